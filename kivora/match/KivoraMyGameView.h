#pragma once
// A schedule list: a team's, or the user's own, in a past and a current tab of day groups with one
// match card per game or activity. From a card the user signs up, takes leave (with a reason),
// shares the match, records its score or enters its match-day hub; a captain or administrator of
// the team adds a game. Another team's schedule shows only its past, and its past cards are inert.
// The screen's server work runs one call at a time through its one overlay: what is asked for
// while a call runs waits for it. The manager's list loader pages the schedule: a newer first
// page drops an older one, a failed page keeps the rows and the page after them.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "kivora/base/BaseViewController.h"
#include "kivora/common/KRIndicatorProtocol.h"
#include "kivora/match/KivoraLeaveReasonViewProtocol.h"
#include "kivora/match/MyGameCellDelegate.h"
#include "kivora/net/ListLoader.h"
#include "ui/AlertView.h"
#include "ui/TableView.h"

namespace kit {
class LoadMoreFooter;
class RefreshHeader;
}  // namespace kit
namespace ui {
class SwipeGestureRecognizer;
}
class CustomAlertView;
class KivoraIndicator;
class KivoraLeaveReasonView;
class KivoraMatchManager;
class KivoraProgressHud;
class ModelMatch;
class MyGameCell;

class KivoraMyGameView : public BaseViewController,
                         public ui::TableViewDataSource,
                         public ui::TableViewDelegate,
                         public MyGameCellDelegate,
                         public KRIndicatorProtocol,
                         public KivoraLeaveReasonViewProtocol,
                         public ui::AlertViewDelegate {
public:
    static constexpr const char* kTitle = "赛程";
    static constexpr const char* kOtherTeamTitle = "赛程记录";
    static constexpr const char* kPastTab = "历史";
    static constexpr const char* kCurrentTab = "当前";
    static constexpr int kPastTabTag = 1000;
    static constexpr int kCurrentTabTag = 1001;
    static constexpr const char* kAddImage = "icon－AddYeQiuChang";
    static constexpr const char* kReuseIdentifier = "MyGameCellDDD";
    static constexpr const char* kInterfaceFile = "MyGameCell";
    static constexpr const char* kTeamPage = "球队日程列表页面";
    static constexpr const char* kPersonalPage = "个人日程列表页面";
    static constexpr const char* kCancelTitle = "算了";
    static constexpr const char* kSignedUpText = "报名成功";
    static constexpr const char* kLeftText = "请假成功";
    static constexpr const char* kSignUpEvent = "25";
    static constexpr const char* kLeaveEvent = "26";
    static constexpr int kSignUpTag = 1001;
    static constexpr int kLeaveTag = 1002;
    static constexpr double kHeaderHeight = 25;

    // Entry:
    // Set by the team openers ("球队赛程"); not shown.
    std::string mtitle;
    // The team (or, on the personal schedule, the user), as decimal text.
    std::string requetID;
    // "teamId" for a team's schedule; anything else is the logged-in user's own.
    std::string requestType;
    // Hides the add button.
    bool isPersonalSchedulePage = false;
    // Set by some openers; the screen opens on the past tab whatever it says.
    bool isHistoryGameStyle = false;
    // Nothing sets or reads it.
    std::int32_t matchListType = 0;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // 1 the past tab, 0 the current one.
    int tableType() const { return tableType_; }
    bool isTeamSchedule() const { return requestType == "teamId"; }
    // A team schedule of a team other than the user's main team.
    bool isOtherTeamSchedule() const;

    // Actions.
    void headRefreshing();
    void footReshing();
    void SwipeGestureRecognizer(ui::SwipeGestureRecognizer& recognizer);
    void addGameSchedule();

    // Table.
    int numberOfSections(ui::TableView& tableView) override;
    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& tableView, int section) override;
    // Unscaled points by tab, by whether the row ends its day group, and by match type.
    static double rowHeight(int tableType, bool lastOfGroup, std::int64_t matchType);

    // Cards.
    void currentGameGengYiClick(const std::shared_ptr<ModelMatch>& match) override;
    void historyGameGengYiClick(const std::shared_ptr<ModelMatch>& match) override;
    void recordScoreClick(const std::shared_ptr<ModelMatch>& match) override;
    void baoMingClick(const std::shared_ptr<MyGameCell>& cell) override;
    void leaveClick(const std::shared_ptr<MyGameCell>& cell) override;
    void shareClick(const std::shared_ptr<MyGameCell>& cell) override;

    // Tabs, the leave-reason pop-up and the confirmation dialog.
    void indicatorButtonClicked(ui::Button& sender) override;
    void resonChoosed(const std::string& reason) override;
    void leaveReasonCloseAreaClicked() override;
    void clickedButtonAtIndex(ui::AlertView& alertView, int index) override;

    // What a share of the match carries.
    struct ShareText {
        std::string title, text, image;
    };
    static ShareText shareTextForMatch(const ModelMatch& match);

    ui::TableView* tableView() const { return tableView_.get(); }
    KivoraIndicator* indicator() const { return indicator_.get(); }
    KivoraMatchManager& matchManager() const { return *matchManager_; }
    const std::string& serverResult() const { return serverResult_; }
    const std::shared_ptr<MyGameCell>& selectedScheduleCell() const { return selectedScheduleCell_; }
    KivoraLeaveReasonView* leaveReasonView() const { return leaveReasonView_.get(); }
    CustomAlertView* mainPageAlertView() const { return mainPageAlertView_.get(); }
    kit::RefreshHeader* refreshHeader() const { return header_.get(); }
    kit::LoadMoreFooter* loadMoreFooter() const { return footer_.get(); }
    // A server call is running or waiting.
    bool hasServerWork() const { return jobRunning_ || !jobs_.empty(); }

private:
    std::shared_ptr<KivoraMyGameView> self();
    void setUpTabs();
    void setUpAddButton();
    void setUpList();
    std::shared_ptr<MyGameCell> makeRow(const std::shared_ptr<ModelMatch>& match) const;
    std::shared_ptr<ModelMatch> matchAt(const ui::IndexPath& indexPath, bool* lastOfGroup = nullptr) const;
    void toastOnList(const std::string& text);
    void toastOnView(const std::string& text);
    void showPageResult(const std::string& result, bool failureOnList);
    void showConfirmation(const std::string& message, const std::string& confirm, int tag);
    void openLeaveReasonView();
    void closeLeaveReasonView();
    void runAttendance(int tag, const std::string& reason);
    void pushScreen(std::shared_ptr<ui::ViewController> screen);

    // One server call at a time: a job starts when the one before has completed.
    void enqueue(std::function<void()> start);
    void runNextJob();
    void jobFinished();
    // The job of one page: asked when it starts, unless a newer load superseded it meanwhile.
    std::function<void()> pageJob(const ListLoader::Ticket& ticket);

    int tableType_ = 1;
    std::shared_ptr<KivoraIndicator> indicator_;
    std::shared_ptr<KivoraMatchManager> matchManager_;
    std::shared_ptr<KivoraProgressHud> progressHud_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<kit::RefreshHeader> header_;
    std::shared_ptr<kit::LoadMoreFooter> footer_;
    std::string serverResult_;
    std::shared_ptr<MyGameCell> selectedScheduleCell_;
    std::shared_ptr<KivoraLeaveReasonView> leaveReasonView_;
    std::shared_ptr<CustomAlertView> mainPageAlertView_;
    std::shared_ptr<ui::SwipeGestureRecognizer> leftSwipeGestureRecognizer_, rightSwipeGestureRecognizer_;
    std::deque<std::function<void()>> jobs_;
    bool jobRunning_ = false;
};
