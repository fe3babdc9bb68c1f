#pragma once
// The championships page "赛事": championship cards five a page, filtered by "全部" or "本地"
// (the filter button only for a user logged in when the page opens), a search by name, follow and
// unfollow from the cards, and the championship page from a row or a card. The list loader pages
// it: a reply is dropped once a later first page (pull-down, filter, cancel, search) has started,
// a first page or a search replaces the list only when its reply arrives, and a failed load keeps
// rows and page number and says so. A reply that does not read as a championship list is a failed
// load; a record in it that does not read is left out.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "http/Pairs.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/net/ListLoader.h"
#include "kivora/player/KivoraChanpionShipCellDelegate.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

class KivoraProgressHud;
class KivoraRequestController;
class ModelChampionship;
class ModelUser;
namespace kit {
class LoadMoreFooter;
class RefreshHeader;
}  // namespace kit
namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class MatchViewController : public BaseViewController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public ui::TextFieldDelegate,
                            public KivoraChanpionShipCellDelegate {
public:
    static constexpr const char* kTitle = "赛事";
    static constexpr const char* kAll = "全部";
    static constexpr const char* kLocal = "本地";
    static constexpr const char* kCancel = "取消";
    static constexpr const char* kPlaceholder = "搜索赛事名";
    static constexpr const char* kSearchImage = "icon_player_search";
    static constexpr const char* kArrowDown = "match_down";
    static constexpr const char* kArrowUp = "match_up";
    static constexpr const char* kNothingFound = "没有找到相关赛事";
    static constexpr const char* kSlowNetwork = "网络很慢，请重新加载";
    static constexpr const char* kFollowed = "赛事关注成功！！";
    static constexpr const char* kUnfollowed = "赛事取消关注！！";
    static constexpr const char* kAnalyticsPage = "赛事页面";
    static constexpr const char* kListPath = "apis/championship/getChampionshipsByFilter";
    static constexpr const char* kSearchPath = "apis/search/allChampionship";
    static constexpr int kPageSize = 5;
    static constexpr int kGuestSearchCount = 10;
    static constexpr double kStripHeight = 40;
    static constexpr double kRowHeight = 253;
    static constexpr int kAllTag = 100, kLocalTag = 101;

    MatchViewController();
    ~MatchViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void getChampionShipData();
    void searchChampionShip();
    void goFresh();
    void loadMoreData();
    void moreClick();
    void filterClick(ui::Button& sender);
    void cancleSearch();
    bool shouldReturn(ui::TextField& field) override;
    void showLogin();

    int numberOfRows(ui::TableView& tableView, int section) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void championShipInfoLabelClicked(const std::shared_ptr<ModelChampionship>& model) override;
    void rankChartLabelClicked(const std::shared_ptr<ModelChampionship>& model) override;
    void attentionChampion(ChampionshipTableViewCell& cell, const std::shared_ptr<ModelChampionship>& model,
                           int index) override;

    // Parts; the filter button and the menu are nullptr until made (the button never for a guest).
    ui::TextField& searchTextField() const { return *searchTextField_; }
    ui::Button& cancelButton() const { return *cancelButton_; }
    ui::TableView& tableView() const { return *tableView_; }
    ui::Button* rightButton() const { return rightButton_.get(); }
    ui::Label* titleLabel() const { return titleLabel_.get(); }
    ui::ImageView* arrowImage() const { return arrowImage_.get(); }
    ui::View* filterMenu() const { return filterfeldBackView_.get(); }
    kit::RefreshHeader& pullDownControl() const { return *header_; }
    kit::LoadMoreFooter& pullUpControl() const { return *footer_; }
    const std::vector<std::shared_ptr<ModelChampionship>>& championShipArr() const { return championShipArr_; }
    std::int32_t allOrLocal() const { return AllOrLocal_; }
    // The page shown last (0 before any).
    std::int32_t page() const { return static_cast<std::int32_t>(std::max<std::int64_t>(0, loader_.page() - 1)); }
    const ListLoader& loader() const { return loader_; }
    const std::string& serverResult() const { return serverResult_; }
    // List and search replies handled, applied or dropped.
    int replies() const { return loader_.replies(); }
    // Follow and unfollow results handled.
    int followReplies() const { return followReplies_; }

private:
    std::shared_ptr<MatchViewController> self();
    bool loggedIn();
    void buildFilterButton();
    void buildSearchStrip();
    void buildTable();
    ui::View& filterfeldBackView();
    KivoraRequestController& requestVC();
    void closeFilterMenu();
    void closeKeyboard();
    void showOverlay();
    void sendList(const ListLoader::Ticket& ticket);
    void send(const char* path, http::Pairs params, const ListLoader::Ticket& ticket, bool search);
    void applyReply(const std::string& text, const ListLoader::Ticket& ticket, bool search);
    void loadFailed(const ListLoader::Ticket& ticket, const std::string& message);
    void openDetail(const std::shared_ptr<ModelChampionship>& model, const char* tab);
    void toast(const std::string& text);

    std::shared_ptr<ui::View> searchBackView_;
    std::shared_ptr<ui::TextField> searchTextField_;
    std::shared_ptr<ui::Button> cancelButton_;
    std::int32_t AllOrLocal_ = 0;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<kit::RefreshHeader> header_;
    std::shared_ptr<kit::LoadMoreFooter> footer_;
    std::shared_ptr<KivoraProgressHud> progressHUD_;
    std::string serverResult_;
    std::shared_ptr<ui::Button> rightButton_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> arrowImage_;
    std::shared_ptr<ModelUser> ModelUser_;
    std::shared_ptr<KivoraRequestController> requestVC_;
    std::shared_ptr<ui::View> filterfeldBackView_;
    std::vector<std::shared_ptr<ModelChampionship>> championShipArr_;
    ListLoader loader_;
    int followReplies_ = 0;
};
