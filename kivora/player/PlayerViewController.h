#pragma once
// A player's page; the fourth tab shows the user's own. It loads the profile on every appearance,
// shows it in a new header and adds what the opening context asks for: the settings or the
// "邀请入队" button, the follow button, the "给TA留言" chat bar, and the bar that answers a join
// request (with the applicant's reason over the whole window). Main thread only; follows run on
// the global queue.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "http/Pairs.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/net/RecordLoader.h"
#include "kivora/player/PlayerViewDelegate.h"
#include "kivora/team/AgreeOrRejectViewDelegate.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"

namespace ui {
class Button;
class Label;
class NavigationController;
}  // namespace ui
class AgreeOrRejectView;
class NodataTableViewCell;
class KivoraProgressHud;
class KivoraRequestController;
class KivoraScrollView;
class PlayerView;
class WrapperAdvanceUser;

class PlayerViewController : public BaseViewController,
                             public PlayerViewDelegate,
                             public AgreeOrRejectViewDelegate,
                             public ui::AlertViewDelegate,
                             public ui::ActionSheetDelegate {
public:
    static constexpr const char* kTitle = "个人";
    static constexpr const char* kSubTitle = "球员信息";
    static constexpr const char* kOwnTitle = "我";
    static constexpr const char* kInviteTitle = "邀请入队";
    static constexpr const char* kSettingsImage = "icon_mine_set";
    static constexpr const char* kChatTitle = "给TA留言";
    static constexpr const char* kAnalyticsPage = "球员／“我”页面";
    static constexpr const char* kExpiredText = "登录已过期，请重新登录😔";
    static constexpr const char* kFollowedText = "关注球员成功！";
    static constexpr const char* kUnfollowedText = "取消关注球员成功！";
    static constexpr const char* kNoScheduleText = "还不能查看赛程哦～";
    static constexpr const char* kMessageScheduleText = "查看个人赛程 您需进入主球队大名单";
    static constexpr const char* kMessageTeamsText = "您还不能查看该球员的球队信息";
    static constexpr const char* kGuideTitle = "使用指南";
    static constexpr const char* kInviteShareTitle = "推荐最好用的足球app给你";
    static constexpr const char* kInviteShareText =
        "凯沃APP：足球爱好者的世界。很多球队用它管理球队，统计数据，记录财务，约球比赛。";
    static constexpr const char* kSelfText = "这是你自己呀！";
    static constexpr const char* kDoneText = "操作成功";
    static constexpr const char* kFailedText = "操作失败";
    static constexpr const char* kRejectConfirm = "确定拒绝请求?";
    static constexpr const char* kRethink = "再想想";
    static constexpr const char* kReject = "拒绝";
    static constexpr const char* kReasonTitle = "申请理由";
    static constexpr const char* kReadTitle = "已阅";
    static constexpr const char* kTeamMemberPath = "apis/team/manageTeamMember";
    static constexpr double kHeaderHeight = 612;
    static constexpr double kPopDelay = 1.5;
    static constexpr int kRejectAlertTag = 100;

    // Entry: the player shown, as decimal text ("0" for nobody logged in).
    std::string userID;
    // Entry: opened from another screen (true) rather than as the tab's root.
    bool isSub = false;
    // Entry: 1 a list, 2 the message centre (then isfromeMessage decides).
    std::int32_t sourceVC = 0;
    // Entry: non-empty makes a message page; "addAgree" a join request, "addChart" a chat message.
    std::string isfromeMessage;
    // Entry: the team of the join request being answered, as decimal text.
    std::string messsageTeamId;
    // Entry: the applicant's reason.
    std::string additionStr;
    // Entry: non-zero skips the reason pop-up.
    std::int32_t isReadReason = 0;
    std::string chartName;
    // Entry: opened from a team roster (no invite button).
    bool isFromList = false;
    // Entry: opened from the follows page (chat bar at once, follow button set).
    bool isFromAttention = false;
    bool isFromFind = false;

    // Makes the settings screen for the own tab; the application installs it.
    using SettingsFactory = std::function<std::shared_ptr<ui::ViewController>(std::shared_ptr<WrapperAdvanceUser>)>;
    static SettingsFactory& settingsScreen();

    PlayerViewController();
    ~PlayerViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Header.
    void iconClick(std::shared_ptr<ui::Image> image) override;
    void gameClick() override;
    void allTeamClick() override;
    void showLogin() override;
    void followPlayer(const std::string& userId) override;
    void unFollowPlayer(const std::string& userId) override;
    void userGuideClicked() override;
    void inviteFriendClicked() override;
    void playerAlbumClcik() override;
    void sharePersonalInfoWithImage(std::shared_ptr<ui::Image> image) override;

    // Own controls.
    void setClick();
    void leaveMessage();
    void moreClick();
    void readApplyReason();

    // Invitations and join requests.
    void agreeClick() override;
    void rejectClick() override;
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;
    void teamReuest(const http::Pairs& parameters);

    // The profile in a reply read over `over` (the profile shown, or the stored user): a value
    // missing or null keeps what `over` holds. Nothing for a reply that is not a usable profile
    // (not JSON, wrong types, far too large, refused, or without the user record).
    static std::shared_ptr<WrapperAdvanceUser> profileFromReply(const std::string& text,
                                                                const WrapperAdvanceUser* over = nullptr);

    // What the page shows, for its owner and tests.
    const std::shared_ptr<WrapperAdvanceUser>& user() const { return user_; }
    const RecordLoader& profileLoader() const { return profile_; }
    // The loading or failure face shown in place of the header while no profile is shown; a tap
    // on it asks again. Null once a profile shows.
    NodataTableViewCell* face() const { return face_.get(); }
    PlayerView* playerView() const { return playerView_.get(); }
    KivoraScrollView* scrollview() const { return scrollview_.get(); }
    ui::Button* rightButton() const { return rightButton_.get(); }
    ui::Label* chartView() const { return chartView_.get(); }
    AgreeOrRejectView* agreeView() const { return agreeView_.get(); }
    ui::View* reasonView() const { return reasonView_.get(); }
    ui::View* reasonBackView() const { return reasonBackView_.get(); }
    ui::Label* lab() const { return lab_.get(); }
    // The content height below the navigation bar.
    double contentHeight() const;

private:
    std::shared_ptr<PlayerViewController> self();
    void requestProfile();
    void rebuild();
    void profileArrived(const RecordLoader::Ticket& ticket, const std::string& text);
    void profileFailed(const RecordLoader::Ticket& ticket, int httpStatus, const std::string& message);
    // What a reply is read over: the profile shown, else for the own page the stored user.
    std::shared_ptr<WrapperAdvanceUser> shownOrStored() const;
    void showFace();
    void showAnswerBar();
    void showChatBar();
    void removeChatBar();
    void setScrollHeight(double height);
    void showReason();
    void flash(const std::string& text);
    void toast(const std::string& text);
    void runFollow(bool follow, const std::string& id);
    bool isOwnId() const;

    std::shared_ptr<WrapperAdvanceUser> user_;
    RecordLoader profile_;
    std::shared_ptr<NodataTableViewCell> face_;
    std::shared_ptr<PlayerView> playerView_;
    std::shared_ptr<KivoraScrollView> scrollview_;
    std::shared_ptr<KivoraRequestController> requestVC_;
    std::shared_ptr<KivoraProgressHud> ownHud_;
    std::string serverResult;
    std::shared_ptr<ui::Button> rightButton_;
    std::shared_ptr<ui::Label> chartView_;
    std::shared_ptr<ui::NavigationController> loginOrRegisterNavigationVC;
    std::shared_ptr<ui::Label> lab_;
    std::shared_ptr<AgreeOrRejectView> agreeView_;
    std::shared_ptr<ui::View> reasonView_, reasonBackView_;
    std::shared_ptr<ui::ActionSheet> sheet_;
    std::shared_ptr<ui::AlertView> alert_;
};
