#pragma once
// The find page of teams or players. Without a search it shows the server's recommended entries
// (three, the rest on the recommended list) and the nearby ones, ten a page, each load sending the
// mobile numbers of the address book; a keyword search replaces both by its results, twenty a
// page. A recommended row can be followed in place; any row opens the team page for outsiders or
// the player page. The players kind shows an invitation strip above the table while not searching.
// The discover load blocks the main thread (the request layer's time-out bounds it). Main thread only.
// Two list loaders page the discover lists and the search: a failed or refused load keeps what is
// shown and says so, and with nothing shown its text stands where the "nothing here" rows would.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/model/DiscoverRecords.h"
#include "kivora/net/ListLoader.h"
#include "kivora/team/FindPlayerTableViewCellDelegate.h"
#include "kivora/team/FindTeamTableViewCellDelegate.h"
#include "kivora/team/RecommendedFollow.h"
#include "kivora/team/TeamSectionHeadTableViewCellDelegate.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

class KivoraProgressHud;
class KivoraRequestController;
class ModelSearchTeamInfo;
class ModelUser;
namespace kit {
struct Person;
}

class FootBallTeamViewController : public BaseViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ui::TextFieldDelegate,
                                   public TeamSectionHeadTableViewCellDelegate,
                                   public FindTeamTableViewCellDelegate,
                                   public FindPlayerTableViewCellDelegate {
public:
    static constexpr const char* kTeamsTitle = "发现球队";
    static constexpr const char* kPlayersTitle = "发现球员";
    static constexpr const char* kTeamsPlaceholder = "搜索球队名";
    static constexpr const char* kPlayersPlaceholder = "搜索球员名";
    static constexpr const char* kCancelText = "取消";
    static constexpr const char* kInviteText = "邀请好友";
    static constexpr const char* kSearchIcon = "icon_player_search";
    static constexpr const char* kInviteImage = "img_find_invite_social";
    static constexpr const char* kSharePicture = "User_shareToFriend";
    static constexpr const char* kNoMoreTeams = "亲，没有更多推荐球队~~";
    static constexpr const char* kNoMorePlayers = "亲，没有更多推荐球员~~";
    static constexpr const char* kAllLoaded = "数据已全部加载";
    static constexpr const char* kSearchAllLoaded = "亲，已加载完全部数据~~";
    static constexpr const char* kTeamFollowed = RecommendedFollow::kTeamFollowed;
    static constexpr const char* kPlayerFollowed = RecommendedFollow::kPlayerFollowed;
    static constexpr const char* kTeamsEvent = "37";
    static constexpr const char* kPlayersEvent = "34";
    static constexpr const char* kTeamSearchPath = "apis/search/allTeam";
    static constexpr const char* kPlayerSearchPath = "apis/search/allUser";
    static constexpr double kRowHeight = 80;
    static constexpr double kHeaderHeight = 50;
    static constexpr double kSearchFirstHeaderHeight = 20;
    static constexpr int kDiscoverPageSize = 10;
    static constexpr int kSearchPageSize = 20;
    // The recommended section shows at most this many; the more link needs more than that.
    static constexpr std::size_t kRecommendedRows = 3;
    static constexpr std::size_t kMoreThreshold = 4;
    // The team page for outsiders as this page opens it, and the player page's list context.
    static constexpr std::int32_t kTeamPageSource = 4;
    static constexpr std::int32_t kPlayerPageSource = 1;

    FootBallTeamViewController();
    ~FootBallTeamViewController() override;

    // Entry: 0 teams; any other value players.
    int VCtype = 0;
    bool isTeams() const { return VCtype == 0; }

    void viewDidLoad() override;

    // The address book's mobile numbers as the discover load sends them.
    static std::string changeToNormalPhoneNumber(const std::vector<kit::Person>& people);
    // Everyone in the address book; waits on this thread for the access answer.
    static std::vector<kit::Person> getAllPhoneNumber();

    void getTeamData();
    void loadMoreData();
    void searchTeamData() { search(search_.reload(searchText_)); }
    void searchPlayerData() { search(search_.reload(searchText_)); }
    void cancleSearch();
    void moreClick() override;
    void nearByClick() override;
    void showLogin();
    void shareTofriend();
    void setAttention();
    void canclesetAttention();

    // Page state.
    const std::shared_ptr<FindTeamListModel>& teamListDataModel() const { return teamListDataModel_; }
    const std::vector<FindTeamListModel::Row>& dataMarr() const { return dataMarr_; }
    std::size_t searchResultCount() const;
    // The page shown last of the discover lists and of the search.
    int page() const { return static_cast<int>(std::max<std::int64_t>(0, discover_.page() - 1)); }
    int searchPage() const { return static_cast<int>(std::max<std::int64_t>(0, search_.page() - 1)); }
    const ListLoader& discoverLoader() const { return discover_; }
    const ListLoader& searchLoader() const { return search_; }
    const std::string& searchText() const { return searchText_; }
    bool starSearch() const { return starSearch_; }
    // Follow requests not yet answered.
    int followsRunning() const { return follows_.running(); }

    ui::View* searchBackView() const { return searchBackView_.get(); }
    ui::TextField* searchTextField() const { return searchTextField_.get(); }
    ui::View* shareBackView() const { return shareBackView_.get(); }
    ui::TableView* mainTableView() const { return mainTableView_.get(); }

    bool shouldReturn(ui::TextField& field) override;

    int numberOfSections(ui::TableView& tableView) override;
    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& tableView, int section) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void followTeam(const std::string& teamId) override;
    void returnTeamRowNum(int rowNum) override;
    void attentionPlayerClick(const std::string& userId) override;
    void returnRowNum(int rowNum) override;

private:
    struct Section;
    const Section& section(int index) const;
    std::shared_ptr<FootBallTeamViewController> self();

    void creatUI();
    void creatSearchBar();
    void creatShareUI();
    void creatTable();
    void placeTableBelow(const ui::View& strip);
    void search(const ListLoader::Ticket& ticket);
    void discover(const ListLoader::Ticket& ticket);
    void toastFailure(const ListLoader& loader);
    void follow(const std::string& id);
    void restartDiscover();
    void reload();

    std::shared_ptr<ModelUser> user_;
    std::shared_ptr<KivoraRequestController> request_;
    RecommendedFollow follows_;
    std::shared_ptr<FindTeamListModel> teamListDataModel_ = std::make_shared<FindTeamListModel>();
    std::vector<FindTeamListModel::Row> dataMarr_;
    template <class Result>
    void loadSearchPage(const ListLoader::Ticket& ticket, const char* path, const char* idKey,
                        std::vector<std::shared_ptr<Result>> FootBallTeamViewController::*results);
    std::vector<std::shared_ptr<ModelSearchTeamInfo>> teamResults_;
    std::vector<std::shared_ptr<ModelUser>> playerResults_;
    ListLoader discover_;
    // The last discover reply's recommended list did not read.
    bool recommendFailed_ = false;
    // Replies of a search that was started again or cancelled are dropped.
    ListLoader search_;
    std::string searchText_;
    bool starSearch_ = false;
    std::string serverResult_;

    std::shared_ptr<ui::View> searchBackView_, shareBackView_;
    std::shared_ptr<ui::TextField> searchTextField_;
    std::shared_ptr<ui::TableView> mainTableView_;
    std::shared_ptr<ui::View> headCell_;
    base::NotificationCenter::Token followed_, unfollowed_;
};
