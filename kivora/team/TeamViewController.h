#pragma once
// The page of one team: a two-row table of the team card and its statistics, hosted with the page
// as their delegate. The team reloads each time the page is shown (except once after the logo
// viewer); the user's memberships load once and decide the role and the bottom bar's halves. Until
// they have loaded the halves stay hidden: a failed load is no answer that the user is an outsider,
// so it is told, and asked again when the page shows again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kivora/base/BaseViewController.h"
#include "kivora/net/ListLoader.h"
#include "kivora/net/RecordLoader.h"
#include "kivora/team/RequestViewDelegate.h"
#include "kivora/team/TeamDetailViewDelegate.h"
#include "kivora/team/TeamViewDelegate.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/TableView.h"

namespace kit {
class RefreshHeader;
}  // namespace kit
namespace ui {
class Button;
class ImageView;
class Label;
class View;
}  // namespace ui
class KivoraProgressHud;
class KivoraRequestController;
class ModelUser;
class RequestView;
class TeamCell_1;
class TeamCell_3;
class WrapperTeamAllInfo;
class WrappersTeamMembers;

class TeamViewController : public BaseViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public TeamViewDelegate,
                           public TeamDetailViewDelegate,
                           public RequestViewDelegate,
                           public ui::ActionSheetDelegate,
                           public ui::AlertViewDelegate {
public:
    static constexpr const char* kTitle = "球队详情";
    static constexpr const char* kInterfaceFile = "TeamViewController";
    static constexpr const char* kAnalyticsPage = "球队页面";
    static constexpr const char* kTeamPath = "apis/team/getTeamInfoById";
    static constexpr const char* kMineTeamPath = "apis/team/getMineTeam";
    static constexpr const char* kLoadFailed = "加载失败";
    static constexpr double kLoadFailedDuration = 1;
    static constexpr const char* kEditTitle = "编辑";
    static constexpr const char* kOptionsTitle = "选 项 ";
    static constexpr const char* kAddAgree = "addAgree";
    static constexpr const char* kAddChart = "addChart";
    static constexpr const char* kChartText = "给他留言";
    static constexpr double kAnswerBarHeight = 55;
    static constexpr double kDetailRowHeight = 492;
    static constexpr double kDesignWidth = 320;
    static constexpr double kBarDesignHeight = 47;
    // The bottom bar's halves.
    static constexpr const char* kApplyText = "申请入队";
    static constexpr const char* kApplyImage = "icon_gunzhu";
    static constexpr const char* kJoinedText = "已加入球队";
    static constexpr const char* kJoinedImage = "icon_gunzhu_hui";
    static constexpr const char* kBabyText = "申请足球宝贝";
    static constexpr const char* kBabyImage = "icon_beibi";
    static constexpr const char* kIsBabyText = "已为足球宝贝";
    static constexpr const char* kIsBabyImage = "icon_beibi_hui";
    // Delegate answers.
    static constexpr const char* kNoBaby = "NoBaby";
    static constexpr const char* kNoBabyMessage = "您的球队暂无足球宝贝";
    static constexpr const char* kAlertButton = "确定";
    static constexpr const char* kFromTeam = "isfromFindteam";
    static constexpr const char* kScheduleTitle = "球队赛程";
    static constexpr const char* kCoinTitle = "球币";
    static constexpr const char* kRosterTitle = "大名单(%lu)";
    static constexpr int kRecordPlace = 3;
    static constexpr int kAttendancePlace = 2;

    // Actions: menus, confirmations and results.
    static constexpr const char* kMenuTitle = "请选择";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kEditTeamItem = "编辑球队";
    static constexpr const char* kArmbandItem = "移交队长袖标";
    static constexpr const char* kDissolveItem = "解散球队";
    static constexpr const char* kQuitItem = "退出球队";
    static constexpr const char* kNotMemberMessage = "你还未加入该球队";
    static constexpr int kApplyTag = 357;
    static constexpr int kRemoveManagerTag = 358;
    static constexpr int kQuitTag = 359;
    static constexpr int kDissolveTag = 360;
    static constexpr int kBabyTag = 0;
    static constexpr const char* kPendingMessage = "申请处理中，24小时后方可再次提出申请哦";
    static constexpr const char* kBusyMessage = "服务器繁忙，请稍后再试";
    static constexpr const char* kPendingButton = "确认";
    static constexpr const char* kDoneText = "操作成功";
    static constexpr const char* kFailedText = "操作失败";
    static constexpr const char* kWorkingText = "正在处理";
    static constexpr const char* kQuitDoneText = "退出球队成功！";
    static constexpr const char* kDissolveDoneText = "球队解散成功！";
    static constexpr const char* kFollowedText = "关注球队成功！";
    static constexpr const char* kUnfollowedText = "取消关注球队成功！";
    static constexpr const char* kDissolvePath = "apis/team/dissolveTheTeam";
    static constexpr const char* kQuitEvent = "40";
    static constexpr const char* kDissolveEvent = "41";
    static constexpr const char* kFollowEvent = "1074";
    static constexpr const char* kShareEvent = "1069";
    static constexpr double kCloseDelay = 1.5;
    static constexpr double kHudHideDelay = 0.5;
    static constexpr double kLabelFade = 0.5;
    static constexpr double kLabelHold = 1;
    static constexpr double kLabelWidth = 200;
    static constexpr double kLabelHeight = 80;
    // The page's picture.
    static constexpr const char* kShareHead = "personal_share_head";
    static constexpr const char* kShareTail = "personal_share_tail";
    static constexpr double kPictureDetailHeight = 480;
    static constexpr double kPictureHeaderOverlap = 98;
    static constexpr double kPictureCut = 138;

    TeamViewController();
    ~TeamViewController() override;

    // Entry:
    // The team, as decimal text.
    std::string teamID;
    // Nothing normally; kAddAgree shows the answer bar, kAddChart the message label.
    std::string isfromeMessage;
    // Not 0: opened from a list, so the card shows its follow button.
    std::int32_t sourceVC = 0;
    // With kAddAgree: the invitation answered is a football baby's.
    bool isBabyChuli = false;
    // The card in its follows-list variant.
    bool isFromAttention = false;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Requests.
    void netRequest();
    void getmineAllTeam();
    // Works out the role from the memberships.
    void setBtns();

    // Table.
    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    // Until the team shows, the one row is the loading or failure face: a tap asks again.
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // The card's and the statistics' answers that open screens.
    void teamClick(ui::ImageView& logo) override;
    void babyOrTeamClick(const std::string& userId) override;
    void capTainImageViewClick(const std::string& userId) override;
    void teamScheduleBtnClicked() override;
    void winProgressGestureRecognizer() override;
    void iconCilck() override;
    void scoreLableGestureRecognizer() override;
    void AttenRateLableGestureRecognizer() override;

    // The bottom bar's halves and the right bar menus (TeamViewControllerActions.cpp).
    void beMembersClick();
    void beBabyClick();
    void leaderOptionCikced();
    void userOptionClicked();
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;
    void applyButtonClicked() override;
    // The answer bar.
    void mrightClick() override;
    void mwrongClick() override;
    // The card's manager slots: 0 appoints, k ≥ 1 removes manager k.
    void managerDeleteBtnClicked(int slot) override;
    void followTeam(const std::string& teamId) override;
    void unFollowTeam(const std::string& teamId) override;
    // Sends membership `code` (apply, apply as football baby, accept, decline) for the page's team.
    void teamReuest(int code);
    // The page's picture, shared (TeamViewControllerPicture.cpp).
    void teamShareClicked() override;

    // State.
    const std::shared_ptr<WrapperTeamAllInfo>& teamAllInfo() const { return teamAllInfo_; }
    const std::shared_ptr<WrappersTeamMembers>& mineAllTeam() const { return mineAllTeam_; }
    const ListLoader& membershipLoader() const { return memberships_; }
    const RecordLoader& teamLoader() const { return team_; }
    kit::RefreshHeader* refreshHeader() const { return refreshHeader_.get(); }
    // 0 not established, 2 member, 3 football baby only, 4 captain, 5 member and football baby.
    int selfMemmberType() const { return selfMemmberType_; }
    bool pageNeedReresh() const { return pageNeedReresh_; }
    // Row 0's height as last given, kept for the page's picture.
    double headerHeight() const { return headerHeight_; }
    ui::TableView* showView() const { return showView_.get(); }
    TeamCell_1* cell_1() const { return cell_1_.get(); }
    TeamCell_3* cell_3() const { return cell_3_.get(); }
    KivoraRequestController& requestVC();
    ui::Button* btn1() const { return btn1_.get(); }
    ui::Button* btn2() const { return btn2_.get(); }
    ui::Label* lShenQing() const { return lShenQing_.get(); }
    ui::ImageView* iShenQing() const { return iShenQing_.get(); }
    ui::Label* lbeibi() const { return lbeibi_.get(); }
    ui::ImageView* ibaibi() const { return ibaibi_.get(); }
    const std::vector<std::shared_ptr<ui::View>>& autoLayout() const { return autoLayout_; }
    RequestView* requestView() const { return requestView_.get(); }
    ui::Label* chartView() const { return chartView_.get(); }
    const std::shared_ptr<ModelUser>& seletedManager() const { return seletedManager_; }
    const std::string& serverResult() const { return serverResult_; }
    // The result label; null until first shown.
    ui::Label* lab() const { return lab_.get(); }

private:
    std::shared_ptr<TeamViewController> self();
    void buildBottomBar();
    void buildAnswerBar();
    ui::TableView& tableView();
    void handleTeamReply(const RecordLoader::Ticket& ticket, const std::string& text);
    void loadFailed(const RecordLoader::Ticket& ticket, const std::string& message = {});
    // The table on the page, with its pull-down: the team or its face.
    void showTable();
    void membershipsArrived(const ListLoader::Ticket& ticket, const std::string* reply);
    // The memberships have not loaded: says so and asks again; false when they have.
    bool membershipsUnknown();
    void setRightBarItem();
    void push(std::shared_ptr<ui::ViewController> screen);
    void openSchedule(bool history);
    void openRoster(int place);
    // Actions.
    struct MenuItem {
        const char* title;
        void (TeamViewController::*action)();
    };
    void showMenu(const std::vector<MenuItem>& items, bool destructive);
    void confirm(int tag, const std::string& name = "");
    void openTeamForm();
    void openArmbandList();
    void confirmQuit();
    void confirmDissolve();
    void quitFromMemberMenu();
    void applyToJoin();
    void applyAsBaby();
    void quit();
    void dissolve();
    void removeManager();
    void runFollow(bool follow, const std::string& teamId);
    void showResult(ui::View& in, const std::string& text);
    void toast(const std::string& text);
    void closeLater();

    std::shared_ptr<WrapperTeamAllInfo> teamAllInfo_;
    std::shared_ptr<WrappersTeamMembers> mineAllTeam_;
    ListLoader memberships_;
    int selfMemmberType_ = 0;
    bool pageNeedReresh_ = true;
    double headerHeight_ = 0;
    // Only the latest team load is applied.
    RecordLoader team_;
    std::shared_ptr<ui::TableView> showView_;
    std::shared_ptr<kit::RefreshHeader> refreshHeader_;
    std::shared_ptr<TeamCell_1> cell_1_;
    std::shared_ptr<TeamCell_3> cell_3_;
    std::shared_ptr<KivoraRequestController> requestVC_;
    std::shared_ptr<ui::Button> btn1_, btn2_;
    std::shared_ptr<ui::Label> lShenQing_, lbeibi_;
    std::shared_ptr<ui::ImageView> iShenQing_, ibaibi_;
    std::vector<std::shared_ptr<ui::View>> autoLayout_;
    std::shared_ptr<RequestView> requestView_;
    std::shared_ptr<ui::Label> chartView_;
    std::vector<MenuItem> menu_;
    std::shared_ptr<ModelUser> seletedManager_;
    std::string serverResult_;
    std::shared_ptr<ui::Label> lab_;
    // Never added to a view: follow changes show nothing while they run.
    std::shared_ptr<KivoraProgressHud> followHud_;
    bool closing_ = false;
};
