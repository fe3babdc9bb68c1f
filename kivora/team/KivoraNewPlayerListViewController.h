#pragma once
// A team's roster on five paged tabs: the members with roles and jersey numbers, then activity,
// attendance, record and cards for a chosen year. Columns sort their tab locally; the captain
// kicks a member or hands over the armband from a row's menu, and rows edit jersey numbers.
// The four statistics loads and the jersey save block the main thread by design: the screen
// freezes until each reply or its time-out. Each statistics page has its own loader: a failed load
// keeps the rows and says so, and only an empty reply shows "暂无数据".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kivora/base/BaseViewController.h"
#include "kivora/net/ListLoader.h"
#include "kivora/team/PlayerListCellDelegate.h"
#include "ui/AlertView.h"
#include "ui/Color.h"
#include "ui/TableView.h"

class KivoraRequestController;
class ModelTeamPlayer;
class PlayerListModel;
class WrapperTeamAllInfo;
namespace kit {
class PopupMenu;
}
namespace ui {
class Button;
class ImageView;
class Label;
class ScrollView;
class View;
}  // namespace ui

class KivoraNewPlayerListViewController : public BaseViewController,
                                          public PlayerListCellDelegate,
                                          public ui::TableViewDataSource,
                                          public ui::TableViewDelegate,
                                          public ui::AlertViewDelegate {
public:
    using Members = std::vector<std::shared_ptr<ModelTeamPlayer>>;
    using Entries = std::vector<std::shared_ptr<PlayerListModel>>;

    static constexpr const char* kTitle = "球员";
    static constexpr const char* kTitleFormat = "大名单(%lu)";
    static constexpr const char* kAnalyticsPage = "球队大名单";
    static constexpr const char* kAllYearsEvent = "1099";
    static constexpr const char* kThisYearEvent = "1098";
    static constexpr const char* kLastYearEvent = "1097";
    static constexpr const char* kRosterTabEvent = "1086";
    static constexpr const char* kTabTitles[5] = {"名单", "活跃", "赴约", "战绩", "吃牌"};
    static constexpr const char* kAllYears = "全部";
    static constexpr const char* kNoData = "暂无数据";
    static constexpr const char* kHint = "点击球衣可编辑自己的球衣号码";
    static constexpr const char* kPlayerHeader = "球员";
    static constexpr const char* kMatchCountPrefix = "总场次：";
    static constexpr const char* kHintImage = "warning";
    static constexpr const char* kClosedArrow = "match_down";
    static constexpr const char* kOpenArrow = "match_up";
    static constexpr const char* kSortDown = "down";
    static constexpr const char* kSortUp = "up";
    // Member actions.
    static constexpr const char* kKickItem = "踢出球队";
    static constexpr const char* kHandOverItem = "移交队长袖标";
    static constexpr const char* kAlertTitle = "提示";
    static constexpr const char* kKickQuestion = "确定将 %s 移出球队?";
    static constexpr const char* kHandOverQuestion = "是否移交袖标给 %s ?";
    static constexpr const char* kCancel = "取消";
    static constexpr const char* kConfirm = "确定";
    static constexpr const char* kWorking = "正在处理";
    static constexpr const char* kDone = "操作成功";
    static constexpr const char* kFailed = "操作失败";
    static constexpr const char* kRefreshing = "正在刷新";
    static constexpr const char* kRefreshFailed = "刷新失败";
    static constexpr const char* kSaved = "编辑成功";
    static constexpr const char* kSaveFailed = "编辑失败";
    static constexpr const char* kTeamPath = "apis/team/getTeamInfoById";
    static constexpr double kDesignWidth = 375;
    static constexpr double kTabBarHeight = 40;
    static constexpr double kHeaderHeight = 25;
    static constexpr double kNoDataY = 80;
    // The tab strip's offset, in screen widths, for the page in view.
    static constexpr double kStripOffsets[5] = {0, 0.0625, 0.125, 0.25, 0.25};
    static constexpr ui::Color kMatchCountColor = ui::Color::rgb(139, 208, 227);

    // Pages, left to right.
    enum Page { Roster, Activity, Attendance, Record, Cards, kPages };

    explicit KivoraNewPlayerListViewController(std::int32_t tableType);
    ~KivoraNewPlayerListViewController() override;

    // Entry:
    // The kind of list; 0 is the roster, the only kind with rows.
    const std::int32_t tableType;
    // Leader first, then admins, then members.
    Members playerList;
    // The team.
    std::int64_t teamID = 0;
    // The title.
    std::string natitle;
    // The page it opens on: 2 attendance, 3 the record; any other the list itself.
    std::int32_t place = 0;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // --- Statistics and pages (KivoraNewPlayerListViewController.cpp) ---------------------------
    const Entries& dataArray(Page page) const;
    // The statistics page's loader (the roster has none: its list comes from the opener).
    const ListLoader& loader(Page page) const { return loaders_[page]; }
    std::int32_t matchCount() const { return matchCount_; }
    int thisYear() const { return thisYear_; }
    int lastYear() const { return lastYear_; }
    // The year sent; 0 for all years.
    int timeSelect() const { return timeSelect_; }
    // Empties the four lists and loads them again, one request after another.
    void loadData();
    // "0" not in the team, "1" captain, "2" administrator, "3" member: written from the list's
    // own flags before rows are built.
    void writeOwnRole();
    void selectButton(int page);
    void rightSelectClick();
    // 0 all years, 1 this year, 2 last year.
    void allOrLocalClick(int row);
    bool isYearListOpen() const;

    ui::ScrollView* buttonSc() const { return buttonSc_.get(); }
    ui::ScrollView* sc() const { return sc_.get(); }
    ui::Button* tabButton(int page) const { return tabs_[page].get(); }
    ui::View* xian() const { return xian_.get(); }
    ui::TableView* tableView(Page page) const { return tables_[page].get(); }
    ui::Label* noDataLabel(Page page) const { return noData_[page].get(); }
    ui::Button* rightButton() const { return rightButton_.get(); }
    ui::Label* yearLabel() const { return yearLabel_.get(); }
    ui::ImageView* arrowImage() const { return arrowImage_.get(); }
    ui::View* filterfeldBackView() const { return filterfeldBackView_.get(); }
    ui::Label* performanceLabel() const { return performanceLabel_.get(); }
    // The highlighted tab.
    int selectedTab() const;

    // --- Columns and sorting (KivoraNewPlayerListViewControllerColumns.cpp) ---------------------
    // A column's header button, by its toggle (1 to 10).
    ui::Button* columnButton(int toggle) const;
    ui::ImageView* upAndDownImageView(int toggle) const;
    int click(int toggle) const;
    // Flips the column's toggle and sorts its page: ascending when it turns 1.
    void sortColumn(int toggle);
    // Stable by the key, in place. The rate flag orders by attend / signUp in single precision
    // (0 without sign-ups); otherwise the key names the field, any unknown key activityCount.
    static Entries& rising(Entries& list, bool probability, const std::string& charge);
    static Entries& falling(Entries& list, bool probability, const std::string& charge);
    // The roster sorts by jersey number only.
    static Members& rising(Members& list, bool probability, const std::string& charge);
    static Members& falling(Members& list, bool probability, const std::string& charge);
    void setAllMatchLabel();

    // --- Member actions (KivoraNewPlayerListViewControllerActions.cpp) -------------------------
    void optionClicked(const std::shared_ptr<ModelTeamPlayer>& member) override;
    bool textfieldClicked(const std::shared_ptr<ModelTeamPlayer>& member, const std::string& number) override;
    int getCellIndexInListWithId(std::int64_t userId) const;
    int index() const { return index_; }
    kit::PopupMenu* menu() const { return menu_.get(); }
    void deleteMemberClick();
    void removeClick();
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;
    void tichuqiuyuan(int position);
    void duizhangyijiaoxiubiao(int position);
    void netRequest();
    void back();
    const std::shared_ptr<WrapperTeamAllInfo>& teamAllInfo() const { return teamAllInfo_; }

    // Tables.
    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

private:
    std::shared_ptr<KivoraNewPlayerListViewController> self();
    KivoraRequestController& requestController();
    double scale() const;
    Page pageOf(const ui::TableView& table) const;
    Entries* entries(Page page);
    void setTitleCount();

    void buildYearButton();
    void createButtons();
    void createScrollView();
    void buildPage(Page page);
    void buildHeaders(Page page, ui::View& header);
    void showPageContents();
    void highlight(int page);
    void showYearButton(bool shown);
    void closeYearList();
    void chooseYear(const std::string& text, int year, const char* event);
    void reloadStatistics();
    // One statistics page's load; false when it failed.
    bool loadPage(Page page);
    void confirm(const char* format, std::shared_ptr<ui::AlertView>& slot);
    void kickAnswered(std::int64_t memberId, bool done, const std::string& text);

    Entries dataArray2_, dataArray3_, dataArray4_, dataArray5_;
    ListLoader loaders_[kPages];
    std::int32_t matchCount_ = 0;
    int thisYear_ = 0;
    int lastYear_ = 0;
    int timeSelect_ = 0;
    int index_ = -1;
    int clicks_[11] = {};
    std::shared_ptr<WrapperTeamAllInfo> teamAllInfo_;
    std::unique_ptr<KivoraRequestController> requestController_;

    std::shared_ptr<ui::ScrollView> buttonSc_;
    std::shared_ptr<ui::Button> tabs_[kPages];
    std::shared_ptr<ui::View> xian_;
    std::shared_ptr<ui::ScrollView> sc_;
    std::shared_ptr<ui::View> pages_[kPages];
    std::shared_ptr<ui::TableView> tables_[kPages];
    std::shared_ptr<ui::Label> noData_[kPages];
    std::shared_ptr<ui::Label> performanceLabel_;
    std::shared_ptr<ui::Button> columnButtons_[11];
    std::shared_ptr<ui::ImageView> arrows_[11];
    std::shared_ptr<ui::Button> rightButton_;
    std::shared_ptr<ui::Label> yearLabel_;
    std::shared_ptr<ui::ImageView> arrowImage_;
    std::shared_ptr<ui::View> filterfeldBackView_;
    std::shared_ptr<kit::PopupMenu> menu_;
    std::shared_ptr<ui::AlertView> kickAlert_, handOverAlert_;
};
