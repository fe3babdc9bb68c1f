#pragma once
// "我的关注": what the signed-in user follows, on three paged tables under a three-button header —
// championships as cards, teams and players as rows. A card unfollows its championship; a row
// opens the championship, team or player page; a team row opens a chat with its captain. A follow
// change on a team or player page opened from here reloads that list at once. Every load is a
// blocking request on the main thread, as the page was designed. Each list has its loader: its
// "nothing followed" row only after a reply that listed nothing, its failure row when a load failed
// with nothing shown, and a failed reload keeps the rows it had and says so.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/model/AttentionRecords.h"
#include "kivora/net/ListLoader.h"
#include "kivora/player/AttentionTeamCellDelegate.h"
#include "kivora/player/KivoraChanpionShipCellDelegate.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"

class KivoraChamptionManager;
class KivoraRequestController;
namespace ui {
class Button;
}

class MyAttentionViewController : public BaseViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public KivoraChanpionShipCellDelegate,
                                  public AttentionTeamCellDelegate {
public:
    static constexpr const char* kInterfaceFile = "MyAttentionViewController";
    static constexpr const char* kTitle = "我的关注";
    static constexpr const char* kAnalyticsPage = "我的关注页面";
    static constexpr std::array<const char*, 3> kButtonTitles{"赛事", "球队", "球员"};
    static constexpr const char* kNoChampionships = "亲，您还没有关注的赛事哦~~";
    static constexpr const char* kNoTeams = "亲，您还没有关注的球队哦~~";
    static constexpr const char* kNoPlayers = "亲，您还没有关注的球员哦~~";
    static constexpr int kPagerTag = 99;
    enum Table { Championships = 1, Teams = 2, Players = 3 };
    static constexpr double kCardHeight = 253;
    static constexpr double kRowHeight = 80;
    static constexpr std::int32_t kTeamPageSource = 3;
    static constexpr std::int32_t kPlayerPageSource = 1;
    // Followed lists are short; a reply past this is refused rather than laid out.
    static constexpr std::size_t kMostInAReply = 1000;

    MyAttentionViewController();
    ~MyAttentionViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void selectButton(int tag);
    void loadData();
    void loadMatchData();
    void loadCollectionChamptionShip();
    void loadTeamData();
    void loadPlayerData();
    void reloadAttentionTeam() { loadTeamData(); }
    void reloadAttentionPlayer() { loadPlayerData(); }

    const std::string& serverResult() const { return serverResult_; }
    const std::vector<MyAttentionTeamModel>& attentionTeams() const { return teams_; }
    const std::vector<MyAttentionPlayerModel>& attentionPlayers() const { return players_; }
    ui::ScrollView* sc() const { return sc_.get(); }
    ui::View* xian() const { return xian_.get(); }
    ui::Button* button(int tag) const { return buttons_.at(static_cast<std::size_t>(tag)).get(); }
    // Tables 1 to 3.
    ui::TableView* tableView(int tag) const { return tables_.at(static_cast<std::size_t>(tag - 1)).get(); }
    // The selected header button, -1 for none.
    int selectedButton() const;
    // The loader of table 1 to 3; the championships' is their manager's.
    const ListLoader& loader(int tag) const;
    const KivoraChamptionManager* champtionManager() const { return champtionManager_.get(); }

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void championShipInfoLabelClicked(const std::shared_ptr<ModelChampionship>& model) override;
    void rankChartLabelClicked(const std::shared_ptr<ModelChampionship>& model) override;
    void attentionChampion(ChampionshipTableViewCell& cell, const std::shared_ptr<ModelChampionship>& model,
                           int index) override;
    void contactCapitain(const MyAttentionTeamModel& team) override;

private:
    std::shared_ptr<MyAttentionViewController> self();
    void buildHeader();
    void buildPager();
    void highlight(int tag);
    ListLoader& loaderOf(int tag) { return loaders_.at(static_cast<std::size_t>(tag - 2)); }
    // The row of a table with no records: its failure or its "nothing followed" notice.
    bool showsNoRecords(int tag) const;
    std::shared_ptr<ui::TableViewCell> emptyRow(ui::TableView& tableView, const std::string& notice);
    void toastFailure(int tag);
    KivoraRequestController& request();
    // The records of a followed list's "datas", an element whose `idKey` is there but no number left out; nothing
    // for a reply that is not such a list.
    template <class Record>
    static std::optional<std::vector<Record>> readList(const std::shared_ptr<nlohmann::json>& reply, const char* idKey);

    std::shared_ptr<ui::View> upView_, xian_;
    std::shared_ptr<ui::ScrollView> sc_;
    std::array<std::shared_ptr<ui::Button>, 3> buttons_;
    std::array<std::shared_ptr<ui::TableView>, 3> tables_;
    std::string serverResult_;
    std::unique_ptr<KivoraChamptionManager> champtionManager_;
    std::vector<MyAttentionTeamModel> teams_;
    std::vector<MyAttentionPlayerModel> players_;
    // Teams and players.
    std::array<ListLoader, 2> loaders_;
    std::unique_ptr<KivoraRequestController> kivoraRequest_;
    base::NotificationCenter::Token playersChanged_, teamsChanged_;
};
