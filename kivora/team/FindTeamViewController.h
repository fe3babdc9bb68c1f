#pragma once
// The page of one team as an outsider sees it, loaded once by its id: a table of two rows, the
// header (badge, name, averages, links, follow button) and the record (coins, goals, results).
// From here the user applies to join with a reason typed into a panel over the whole window,
// follows or unfollows the team, writes to its captain once it is followed, and opens its
// schedule, roster and album. Opened from an invitation (sourceVC 2) it shows an answer bar
// instead of the apply button. Until the team has loaded, the buttons act on nothing.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "kivora/base/BaseViewController.h"
#include "kivora/team/AgreeOrRejectViewDelegate.h"
#include "kivora/team/FindTeamHeadTableViewCellDelegate.h"
#include "ui/TableView.h"
#include "ui/TextView.h"

class AgreeOrRejectView;
class KivoraProgressHud;
class KivoraRequestController;
class WrapperTeamAllInfo;
namespace ui {
class Button;
class Label;
}  // namespace ui

class FindTeamViewController : public BaseViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public FindTeamHeadTableViewCellDelegate,
                               public AgreeOrRejectViewDelegate,
                               public ui::TextViewDelegate {
public:
    static constexpr const char* kTitle = "球队详情";
    static constexpr const char* kLoadPath = "apis/team/getTeamInfoById";
    static constexpr const char* kLoadFailed = "加载失败";
    static constexpr double kLoadFailedHide = 1.0;
    static constexpr const char* kFollowed = "关注球队成功！";
    static constexpr const char* kUnfollowed = "取消关注球队成功！";
    static constexpr const char* kFollowEvent = "1074";

    // The apply button and its panel.
    static constexpr const char* kApplyTitle = "申请加入";
    static constexpr const char* kReasonTitle = "申请理由";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kConfirmTitle = "确定";
    static constexpr int kCancelTag = 100;
    static constexpr int kConfirmTag = 101;
    static constexpr double kPanelWidth = 276;
    static constexpr double kPanelHeight = 170;
    static constexpr double kPanelMoveDuration = 0.3;
    static constexpr const char* kPanelMoveAnimation = "ResizeForKeyboard";
    static constexpr std::size_t kReasonLimit = 40;  // UTF-16 units
    static constexpr const char* kReasonTooLong = "亲，最多40字哦~~";
    static constexpr const char* kAlertTitle = "提示";
    static constexpr const char* kNoReason = "请填写申请理由";
    static constexpr const char* kAlertButton = "ok";
    static constexpr const char* kReasonEmoji = "申请理由不要带表情哦";
    static constexpr const char* kApplyDone = "申请成功";
    static constexpr double kResultHide = 0.5;

    // The answer bar.
    static constexpr double kAnswerBarHeight = 55;
    static constexpr const char* kAnswerDone = "操作成功";
    static constexpr const char* kAnswerFailed = "操作失败";

    // The contact bar.
    static constexpr const char* kContactTitle = "联系队长";
    static constexpr const char* kContactEvent = "1076";
    static constexpr double kContactShrink = 40;
    static constexpr double kContactAnimation = 0.5;

    // The links.
    static constexpr const char* kScheduleTitle = "球队赛程";
    static constexpr const char* kRosterTitle = "大名单(%lu)";

    FindTeamViewController();
    ~FindTeamViewController() override;

    // Entry: the team, as decimal text.
    std::string teamID;
    // Entry: where it was opened from: 1 a team search or ranking, 2 an invitation in the message
    // centre, 3 the follows page, 4 the find page, a list, a message or a push; 0 elsewhere.
    std::int32_t sourceVC = 0;

    void viewDidLoad() override;

    const std::shared_ptr<WrapperTeamAllInfo>& teamAllInfo() const { return teamAllInfo_; }
    ui::TableView* mainTableView() const { return mainTableView_.get(); }
    // The "申请加入" button; selected while the panel is open. None when opened from an invitation.
    ui::Button* navigationRightBtn() const { return navigationRightBtn_.get(); }
    ui::View* applyJoinTeamView() const { return applyJoinTeamView_.get(); }
    ui::View* maskView() const { return maskView_.get(); }
    ui::TextView* reasonTextField() const { return reasonTextField_.get(); }
    const std::string& reasonStr() const { return reasonStr_; }
    // The contact bar, once made; it shows while it has a superview.
    ui::Label* chartView() const { return chartView_.get(); }
    AgreeOrRejectView* agreeView() const { return agreeView_.get(); }
    // The last follow, unfollow or apply result.
    const std::string& serverResult() const { return serverResult_; }
    // The screen below the bar: its height less the bar's and 20.
    double contentHeight() const;

    // Actions.
    void applyToJoinTeam();
    void applySubViewClick(ui::Button& button);
    void leaveMessage();

    // The header's callbacks.
    void FindJumpToMyGameView() override;
    void FindJumpToPlayers() override;
    void FindJumpToGalleryClick() override;
    void FindFollowTeam(const std::string& teamId) override;
    void FindCancleFollowTeam(const std::string& teamId) override;

    // The answer bar's callbacks.
    void agreeClick() override;
    void rejectClick() override;

    // The reason field.
    void didBeginEditing(ui::TextView& textView) override;
    void didChange(ui::TextView& textView) override;
    void didEndEditing(ui::TextView& textView) override;

    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
    struct FollowChange {
        bool follow;
        std::string teamId;
    };

    std::shared_ptr<FindTeamViewController> self();
    void setNavigationBar();
    void creatUI();
    void netRequest();
    void push(std::shared_ptr<ui::ViewController> screen);
    std::int64_t teamNumber() const;

    void changeFollow(bool follow, const std::string& teamId);
    void sendNextFollow();
    void followAnswered(bool follow, const std::string& result);
    void redrawHeader();
    // The table's height for the bars it leaves room for.
    void layoutTable();
    void showContactBar(bool animated);
    void hideContactBar();

    void buildApplyPanel(double windowWidth, double windowHeight);
    void closeApplyPanel();
    void submitReason();
    void moveApplyPanel(double top);
    void teamReuest(int code);
    void showOutcome(const std::string& text);

    std::shared_ptr<WrapperTeamAllInfo> teamAllInfo_;
    std::shared_ptr<ui::TableView> mainTableView_;
    std::shared_ptr<ui::Button> navigationRightBtn_;
    std::shared_ptr<ui::View> applyJoinTeamView_, maskView_;
    std::shared_ptr<ui::TextView> reasonTextField_;
    std::string reasonStr_;
    std::shared_ptr<ui::Label> chartView_;
    std::shared_ptr<AgreeOrRejectView> agreeView_;
    // Runs the follow changes off the main thread; never on a view.
    std::shared_ptr<KivoraProgressHud> followHud_;
    // Used by one follow change at a time; the rest wait in order.
    std::shared_ptr<KivoraRequestController> requestVC_;
    std::deque<FollowChange> pendingFollows_;
    bool followRunning_ = false;
    std::string serverResult_;
};
