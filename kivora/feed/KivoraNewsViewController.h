#pragma once
// The feed tab's root: three pages side by side, chosen by a strip of buttons or by swiping —
// 关注 (followed players' posts), 广场 (all or local posts, picked with the 全部/本地 chooser) and
// 资讯 (the news site). Both lists page by the server's cursor, kept device-wide, on their loaders. Guest or member is
// decided once, when the view is built: a guest gets login prompts in place of the lists. The lists
// and the praise call the server synchronously on the main thread, as they always have.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "kivora/base/BaseViewController.h"
#include "kivora/feed/NewsListCellDelegate.h"
#include "kivora/net/ListLoader.h"
#include "ui/TableView.h"
#include "ui/WebView.h"

namespace ui {
class Button;
class ImageView;
class Label;
class ScrollView;
}  // namespace ui
class KivoraProgressHud;
class KivoraRequestController;
class ModelUser;
class NewsFrame;
struct NewsModel;

class KivoraNewsViewController : public BaseViewController,
                                 public NewsListCellDelegate,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ui::WebViewDelegate {
public:
    static constexpr const char* kTitle = "动态";
    static constexpr const char* kAnalyticsPage = "动态页面";
    static constexpr const char* kFollowEvent = "1085";
    static constexpr const char* kPraiseEvent = "1065";
    static constexpr const char* kPostEvent = "1100";
    static constexpr const char* kPageTitles[3] = {"关注", "广场", "资讯"};
    static constexpr const char* kAll = "全部";
    static constexpr const char* kLocal = "本地";
    static constexpr const char* kNoFollowed = "亲，你还没有关注的球员~~";
    static constexpr const char* kNoPosts = "亲，还没有动态，赶紧去发布吧~~";
    static constexpr const char* kGuestText = "游客状态无法创建球队记录比赛\n  快去登录享受更多精彩";
    static constexpr const char* kLoginTitle = "登 录";
    static constexpr const char* kNoTeam = "您还没有加入球队哦";
    static constexpr const char* kDissolved = "该球队已经解散";
    static constexpr const char* kNewsFailure = "服务器忙，请稍后再试";
    static constexpr const char* kShareText = "来自凯沃科技";
    static constexpr const char* kShareImage = "message_share_logo";
    static constexpr const char* kArrowDown = "match_down";
    static constexpr const char* kArrowUp = "match_up";
    static constexpr const char* kNewsShareImage = "icon－share";
    static constexpr double kEmptyRowHeight = 129;
    static constexpr int kFollowTableTag = 1;
    static constexpr int kSquareTableTag = 2;
    static constexpr int kPagerTag = 99;
    static constexpr int kAllTag = 100;
    static constexpr int kLocalTag = 101;

    // The 广场 filter: 0 all posts, 1 local posts.
    std::int32_t AllOrLocal = 0;
    std::vector<std::shared_ptr<NewsModel>> newsDataArray1, newsDataArray2;
    std::vector<std::shared_ptr<NewsFrame>> newsFrames1, newsFrames2;
    // The news page last loaded that was not the start page, and its title.
    std::string currentPageUrl, titleStr;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Lists.
    void loadMyFollowData();
    void loadSquareData();
    void headRefreshing1();
    void headRefreshing2();
    void footerRefreshing1();
    void footerRefreshing2();
    // Frames for the whole list (0) or only for the records beyond those held (1).
    void exchangeModel1(int more);
    void exchangeModel2(int more);

    // Pages, the chooser and the bar.
    void newsSelectButton(int tag);
    void rightSelectClick();
    void allOrLocalClick(int tag);
    void IssueClick();
    void showLoginView();
    void webViewBackClicked();
    void shareButtonClicked();
    bool isChooserOpen() const;
    int currentPage() const { return shownPage_; }
    // The loader of list 1 (关注) or 2 (广场).
    const ListLoader& loader(int which) const { return loaders_[which == 1 ? 0 : 1]; }

    // The news site's start page.
    static std::string newsStartPage();

    // Parts, for tests.
    ui::ScrollView* pager() const { return sc_.get(); }
    ui::TableView* followTable() const { return myFollowTableView_.get(); }
    ui::TableView* squareTable() const { return squareTableView_.get(); }
    ui::WebView* newsView() const { return webView_.get(); }
    ui::View* indicator() const { return xian_.get(); }
    ui::Button* pageButton(int tag) const { return pageButtons_[tag].get(); }
    ui::Button* filterButton() const { return rightButton_.get(); }
    ui::Label* filterLabel() const { return titleLabel_.get(); }
    ui::ImageView* filterArrow() const { return arrowImage_.get(); }
    ui::View* chooser() const { return filterfeldBackView_.get(); }
    ui::View* guestPanel(int page) const { return page == 0 ? noLoginView_.get() : SquarenoLoginView_.get(); }

    // Tables.
    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    // Rows.
    void iconClicked(const std::shared_ptr<NewsModel>& post) override;
    void teamAClicked(const std::shared_ptr<NewsModel>& post) override;
    void teamBClicked(const std::shared_ptr<NewsModel>& post) override;
    void praiseClicked(const std::shared_ptr<NewsModel>& post, std::int32_t praised) override;
    void pictureShow(const std::shared_ptr<NewsFrame>& frame, ui::View* image,
                     const std::vector<std::shared_ptr<ui::View>>& framArray) override;

    // News page.
    void didStartLoad(ui::WebView& web) override;
    void didFinishLoad(ui::WebView& web) override;
    void didFailLoadWithError(ui::WebView& web, int code) override;

private:
    std::shared_ptr<KivoraNewsViewController> self();
    KivoraRequestController& requestController();
    void createFilterButton();
    void createButtons();
    void createScrollView();
    std::shared_ptr<ui::TableView> makeTable(double x, int tag);
    void showLoginWithMessage();
    std::shared_ptr<ui::View> guestPanelAt(double x);
    void ShowIssueNews();
    void showPage(int page);
    void closeChooser();
    void setChooserOpen(bool open);
    void showBackAndShareButton();
    void hideBackAndShareButton();
    bool isStartPage(const ui::WebView& web) const;
    // List 1 is 关注, list 2 广场.
    std::vector<std::shared_ptr<NewsModel>>& posts(int which) { return which == 1 ? newsDataArray1 : newsDataArray2; }
    std::vector<std::shared_ptr<NewsFrame>>& frames(int which) { return which == 1 ? newsFrames1 : newsFrames2; }
    ui::TableView* table(int which) const { return which == 1 ? myFollowTableView_.get() : squareTableView_.get(); }
    const char* cursorKey(int which) const;
    void loadFirstPage(int which);
    void load(int which, const ListLoader::Ticket& ticket);
    void loadMore(int which);
    void exchangeModel(int which, int more);
    void endRefreshing(ui::TableView& table);
    void toast(const std::string& text);

    int shownPage_ = 1;
    bool member_ = false;
    std::array<ListLoader, 2> loaders_;
    std::shared_ptr<KivoraRequestController> requestController_;
    std::shared_ptr<KivoraProgressHud> progressHud_;
    std::shared_ptr<ui::View> upView_, xian_, noLoginView_, SquarenoLoginView_, filterfeldBackView_;
    std::shared_ptr<ui::Button> pageButtons_[3];
    std::shared_ptr<ui::Button> rightButton_;
    std::shared_ptr<ui::BarButtonItem> filterItem_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> arrowImage_;
    std::shared_ptr<ui::ScrollView> sc_;
    std::shared_ptr<ui::TableView> myFollowTableView_, squareTableView_;
    std::shared_ptr<ui::WebView> webView_;
};
