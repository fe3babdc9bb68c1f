#pragma once
// The game form's opponent chooser: the opponents played before (the team manager's history), a
// search of all teams by name, 20 a page, and, when a search finds nothing, the typed name as a
// new opponent. A pick is posted as kChoosedTeamNameChanged with a copy of its KRTeam, then the
// screen pops; the search bar's cancel pops without a post. The history is saved when the screen
// goes and when the application resigns active while it is shown.
//
// Searches run one at a time on the screen's own serial queue, in the order they were started
// (the manager allows one operation at a time); each answer carries a copy of its page's teams
// made on that queue. The list loader pages the results: a new keyword or list supersedes every
// search on its way (its answer is dropped), a pull-up during a first page asks nothing, and a
// failed page keeps the rows and is asked again by the next pull-up. Each rebuild replaces the
// list, so only the list of the current type shows.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "base/Value.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/net/ListLoader.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"

class KivoraProgressHud;
class KivoraSearchBar;
class KivoraTeamManager;
class ModelSearchTeamInfo;
struct KRTeam;
namespace base::dispatch {
class SerialQueue;
}
namespace kit {
class LoadMoreFooter;
class RefreshHeader;
}  // namespace kit
namespace ui {
class Label;
}

class KivoraOpponentChooseViewController : public BaseViewController,
                                           public ui::SearchBarDelegate,
                                           public ui::TableViewDataSource,
                                           public ui::TableViewDelegate {
public:
    static constexpr const char* kInterfaceFile = "KivoraOpponentChooseViewController";
    static constexpr const char* kAnalyticsPage = "对手选择页面";
    static constexpr const char* kPlaceholder = "搜索球队名称";
    static constexpr const char* kEmptyName = "请输入球队名称";
    static constexpr const char* kNewTeamPrefix = "添加对手：";
    static constexpr const char* kHistoryCellIdentifier = "gameCreateFeild";
    static constexpr const char* kTeamPlaceholder = "icon_team_nil";
    static constexpr double kHistoryRowHeight = 55;
    static constexpr double kSearchRowHeight = 80;
    static constexpr double kNewTeamPanelHeight = 130;
    static constexpr double kBottomInset = 55;
    static constexpr ui::Color kHintColor = ui::Color::rgb(199, 199, 199);
    static constexpr ui::Color kHighlight = ui::Color::rgb(108, 204, 230);

    enum TableType { kHistory = 0, kSearchResults = 1, kNothingFound = 2 };

    KivoraOpponentChooseViewController();
    ~KivoraOpponentChooseViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Search bar.
    void textDidChange(ui::SearchBar& bar, const std::string& text) override;
    void searchButtonClicked(ui::SearchBar& bar) override;
    void cancelButtonClicked(ui::SearchBar& bar) override;

    // Pull-down (the first page) and pull-up (the next page).
    void refreshTable();
    void loadMoreFeilds();
    // The new-opponent panel's tap.
    void createNewTeam();
    // Writes the history.
    void saveHistoryFeildFile();

    int numberOfRows(ui::TableView& tableView, int section) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;

    int tableType() const { return tableType_; }
    const std::string& searchText() const { return searchText_; }
    const std::string& serverResult() const { return serverResult_; }
    KivoraTeamManager& teamManager() const { return *teamManager_; }
    const std::shared_ptr<KivoraSearchBar>& searchBar() const { return searchBar_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::View>& newTeamView() const { return newTeamView_; }
    const std::shared_ptr<ui::Label>& newTeamLabel() const { return newTeamLabel_; }
    const std::shared_ptr<ui::Label>& noResultIntroLabel() const { return noResultIntroLabel_; }
    const std::shared_ptr<kit::LoadMoreFooter>& footer() const { return footer_; }
    // Searches started whose answer has not come back yet.
    int pendingSearches() const { return pendingSearches_; }
    // The results on screen.
    const std::vector<std::shared_ptr<ModelSearchTeamInfo>>& searchResults() const { return results_; }
    const ListLoader& loader() const { return loader_; }

private:
    struct Answer;
    std::shared_ptr<KivoraOpponentChooseViewController> self();
    void setUpSearchBar();
    void setUpViews();
    void setUpNoResutlIntroLabel();
    void setUpNewTeamCreateView();
    void clearList();
    std::shared_ptr<ui::TableView> makeTable(const ui::Rect& frame);
    using Teams = std::vector<std::shared_ptr<ModelSearchTeamInfo>>;
    // Asks the page of `ticket` on the search queue; its answer comes back on the main thread.
    void search(const ListLoader::Ticket& ticket);
    void answered(const ListLoader::Ticket& ticket, Answer& answer);
    void pick(const KRTeam& team);
    ui::View& listView();
    std::string pickTime() const;

    int tableType_ = kHistory;
    std::shared_ptr<KivoraTeamManager> teamManager_;
    std::shared_ptr<KivoraProgressHud> progressHud_;
    std::shared_ptr<base::dispatch::SerialQueue> searchQueue_;
    std::shared_ptr<KivoraSearchBar> searchBar_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<kit::RefreshHeader> header_;
    std::shared_ptr<kit::LoadMoreFooter> footer_;
    std::shared_ptr<ui::View> newTeamView_;
    std::shared_ptr<ui::Label> newTeamLabel_;
    std::shared_ptr<ui::Label> noResultIntroLabel_;
    std::string newTeamName_;
    std::string searchText_;
    std::string serverResult_;
    std::vector<std::shared_ptr<ModelSearchTeamInfo>> results_;
    ListLoader loader_;
    int pendingSearches_ = 0;
    base::NotificationCenter::Token resignObservation_;
};
