#pragma once
// The home tab's root: the user's main team in a header, the daily clock-in bar, the team's
// schedule as a slider of cards and its recent posts, with the team drawer, the message button
// and the add menu on top. A guest sees the header and a panel that leads to the login.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/Value.h"
#include "http/Download.h"
#include "kit/UserLocationService.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/common/KRIndicatorProtocol.h"
#include "kivora/feed/NewsListCellDelegate.h"
#include "kivora/net/ListLoader.h"
#include "kivora/net/RecordLoader.h"
#include "kivora/formation/KivoraFormationViewProtocol.h"
#include "kivora/match/KivoraLeaveReasonViewProtocol.h"
#include "kivora/app/KivoraSideScrollView.h"
#include "kivora/team/KivoraDrawerProtocol.h"
#include "kivora/team/TeamViewDelegate.h"
#include "ui/AlertView.h"
#include "ui/TableView.h"

class CustomAlertView;
class KivoraBriefAllTeamListViewController;
class KivoraFormationView;
class KivoraLeaveReasonView;
class KivoraMatchManager;
class KivoraProgressHud;
class KivoraRequestController;
class KivoraSideScrollView;
class ModelMatch;
class ModelTeamPlayer;
class ModelUser;
class MyGameCell;
class NewsFrame;
class TeamView;
class WrapperTeamAllInfo;
struct NewsModel;
namespace kit {
class RefreshHeader;
}
namespace ui {
class Button;
class Image;
class ImageView;
class Label;
}  // namespace ui

class KivoraView : public BaseViewController,
                   public ui::TableViewDataSource,
                   public ui::TableViewDelegate,
                   public ui::AlertViewDelegate,
                   public kit::UserLocationDelegate,
                   public http::DownloadDelegate,
                   public TeamViewDelegate,
                   public KRIndicatorProtocol,
                   public KivoraDrawerProtocol,
                   public KivoraFormationViewProtocol,
                   public KivoraLeaveReasonViewProtocol,
                   public NewsListCellDelegate,
                   public KivoraSideScrollViewDelegate {
public:
    static constexpr const char* kTitle = "凯沃";
    static constexpr const char* kPageName = "主页面";
    static constexpr const char* kLoadFailedText = "加载失败";
    static constexpr const char* kExpiredText = "登录已过期，请重新登录😔";
    static constexpr const char* kGuestText = "游客状态无法创建球队记录比赛\n  快去登录享受更多精彩";
    static constexpr const char* kLoginButtonTitle = "登 录";
    static constexpr const char* kNoTeamText = "还没有加入球队哦";
    static constexpr const char* kNoTeamScheduleText = "还没加入球队哦！";
    static constexpr const char* kNotLoggedInText = "您还没有登陆哦";
    static constexpr double kTabBarHeight = 49;
    static constexpr double kHeaderHeight = 214;
    static constexpr double kCoinBarHeight = 62;
    static constexpr double kSliderHeight = 260;
    static constexpr double kClosingRowHeight = 120;
    static constexpr double kOverlayHideDelay = 0.5;
    static constexpr double kDrawerDuration = 0.4;
    static constexpr double kMenuDuration = 0.15;
    // Confirmation tags, by the action they confirm.
    static constexpr int kSignUpTag = 1001;
    static constexpr int kLeaveTag = 1002;
    static constexpr int kPendingTag = 1003;

    KivoraView();
    ~KivoraView() override;

    // --- Entry and state ------------------------------------------------------------------
    // The session's user when the tab bar was built; replaced by the user request's record.
    std::shared_ptr<ModelUser> mUser;
    // The stored session, re-read before each login test.
    std::shared_ptr<ModelUser> storedUser;
    std::shared_ptr<WrapperTeamAllInfo> teamDate;
    std::vector<std::shared_ptr<ModelTeamPlayer>> totalMemberList;
    std::shared_ptr<KivoraMatchManager> matchManager;
    std::shared_ptr<KivoraRequestController> requestController;
    std::shared_ptr<KivoraRequestController> kivoraRequest;
    // The page's own overlay for background actions (the base screen's one serves the load chain).
    std::shared_ptr<KivoraProgressHud> ownProgressHud;
    std::string serverResult;
    bool needFreshData = false;

    // --- Views ----------------------------------------------------------------------------
    std::shared_ptr<TeamView> header;
    std::shared_ptr<ui::View> coinInfoViewContainer;
    std::shared_ptr<ui::Button> cardButton;
    std::shared_ptr<ui::Label> coinInfoLabel;
    std::string continueCoinDayNumber = "0天";
    std::int32_t coinTotalCollectNumber = 0;
    std::shared_ptr<KivoraSideScrollView> slider;
    std::shared_ptr<ui::View> sliderContainer;
    std::shared_ptr<MyGameCell> selectedScheduleCell;
    std::shared_ptr<CustomAlertView> mainPageAlertView;
    std::shared_ptr<KivoraLeaveReasonView> leaveReasonView;
    std::vector<std::shared_ptr<NewsModel>> newsDataArray;
    std::vector<std::shared_ptr<NewsFrame>> newsFrames;
    std::vector<std::string> photoArray;
    std::shared_ptr<ui::Button> addButton;
    std::shared_ptr<ui::View> backDisolveView;
    std::shared_ptr<ui::View> addMatchOrActivityButtonView;
    std::shared_ptr<ui::View> addTweetsButtonView;
    std::shared_ptr<KivoraFormationView> formationView;
    std::shared_ptr<ui::View> topNavigationView;
    std::shared_ptr<ui::View> allTeamBtnBackView;
    std::shared_ptr<ui::ImageView> allTeamsBtnImageView;
    std::shared_ptr<ui::View> messageBtnBackView;
    std::shared_ptr<ui::ImageView> messageBtnImageView;
    std::shared_ptr<ui::Label> unreadedCountLabel;
    std::shared_ptr<KivoraBriefAllTeamListViewController> briefTeamVC;
    std::shared_ptr<ui::View> noLoginView;
    std::shared_ptr<kit::UserLocationService> locService;
    std::optional<kit::Location> currentLocation;
    std::string receivedLaunchImageName;
    std::string lauchImageRedirectUrl;
    base::Bytes launchImageData;

    // --- Lifecycle --------------------------------------------------------------------------
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The table, its scrolling and pull-to-refresh set for the current session.
    ui::TableView& backTableView();
    // The chain's loads (user, unread count, team) and the schedule's: what each last load did
    // decides the faces. After a failed chain with no team reply the page says so where it would
    // show "no team" or "no schedule"; a user with a stored main team keeps it in the header.
    const RecordLoader& teamLoader() const { return teamLoad_; }
    const ListLoader& scheduleLoader() const { return scheduleLoad_; }

    // --- Load chain -------------------------------------------------------------------------
    void netRequest();
    void messageRequest();
    void headRequest();
    void loadTeamScheduleAndTweets();
    void showLoginWithMessage() override;
    void showLogin();
    void needPushToWebPage();
    void messageClicked();
    void mianTeamClick();

    // --- Header, drawer, position ---------------------------------------------------------
    void teamClick(ui::ImageView& logo) override;
    void creatTeamBtnClicked() override;
    void allTeamButtonClicked() override;
    void disMissDrawer() override;
    // The drawer's controller is a child of the home page while its view is in the window, so it
    // gets its appearance calls; closing removes it once its slide-out is over.
    void closeDrawer();
    void userLocationDidUpdate(const kit::Location& fix) override;
    void userLocationDidFail(kit::LocationError error) override;

    // --- Table ------------------------------------------------------------------------------
    int numberOfSections(ui::TableView&) override { return 4; }
    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& tableView, int section) override;
    std::optional<double> heightForFooter(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& tableView, int section) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    // --- Schedule slider and card actions -----------------------------------------------
    std::shared_ptr<ui::View> scheduleSlidesView();
    void currentGameGengYiClick(const std::shared_ptr<ModelMatch>& match) override;
    void historyGameGengYiClick(const std::shared_ptr<ModelMatch>& match) override;
    void recordScoreClick(const std::shared_ptr<ModelMatch>& match) override;
    void postTweetClicked(const std::shared_ptr<ModelMatch>& match) override;
    void writeCommentClicked(const std::shared_ptr<ModelMatch>& match) override;
    void baoMingClick(const std::shared_ptr<MyGameCell>& cell) override;
    void leaveClick(const std::shared_ptr<MyGameCell>& cell) override;
    void pendingClick(const std::shared_ptr<MyGameCell>& cell) override;
    void shareClick(const std::shared_ptr<MyGameCell>& cell) override;
    void leaveReasonCloseAreaClicked() override;
    void resonChoosed(const std::string& reason) override;
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;
    struct ShareText {
        std::string title, text, image;
    };
    // What the share of a match card says, by the match's kind and whether it was scored.
    static ShareText shareTextForMatch(const ModelMatch& match);

    // --- Clock-in bar and posts -----------------------------------------------------------
    std::shared_ptr<ui::View> coinInfoView();
    void cardButtonClick();
    void exchangeModel();
    void allTweetsClicked();
    void iconClicked(const std::shared_ptr<NewsModel>& news) override;
    void teamAClicked(const std::shared_ptr<NewsModel>& news) override;
    void teamBClicked(const std::shared_ptr<NewsModel>& news) override;
    void praiseClicked(const std::shared_ptr<NewsModel>& news, std::int32_t praised) override;
    void pictureShow(const std::shared_ptr<NewsFrame>& frame, ui::View* image,
                     const std::vector<std::shared_ptr<ui::View>>& thumbnails) override;

    // --- Launch image -----------------------------------------------------------------------
    void requestForLuanchImage();
    void getLaunchImageDataFromStr(const std::string& address);
    void downloadDidReceiveResponse(http::Download& download, const http::Response& response) override;
    void downloadDidReceiveData(http::Download& download, const std::string& data) override;
    void downloadDidFinish(http::Download& download) override;
    void downloadDidFail(http::Download& download, int error) override;

    // --- Add menu, shortcuts, formation board ---------------------------------------------
    void setUpAddGameOrTweetsButtonView();
    void addButtonClicked();
    void setUpSubButtons();
    void addGameOrActivityBtnClicked() override;
    void addTweetsClicked();
    void tabBarButtonClicked(ui::View& item) override;
    void allMemberBtnClicked();
    void tackticalBtnClicked();
    void teamFinanceBtnClicked();
    void scheduleBtnClicked() override;
    void disMissFormationViewView() override;
    void shareFormationImage(const std::shared_ptr<ui::Image>& image, const std::string& platform,
                             bool isTeamFormation) override;
    // The picture the formation share sends: a title bar over the board's picture.
    static std::shared_ptr<ui::Image> composeFormationPicture(const ui::Image& board);

private:
    std::shared_ptr<KivoraView> self();
    bool teamPresent() const;
    std::int64_t mainTeamId() const;
    // Leader, admins, members of the last team-info reply.
    std::vector<std::shared_ptr<ModelTeamPlayer>> memberList() const;
    void refreshStoredUser();
    bool storedUserLoggedIn() const;
    void toast(const std::string& text);
    // The match's comments page and the team's contribution ranking.
    void pushMatchReport(std::int64_t matchId);
    void pushContribution(std::int64_t teamId);

    void buildTopBar();
    void messageRequestFor(const ListLoader::Ticket& ticket);
    void headRequestFor(const ListLoader::Ticket& ticket);
    void handleUserReply(const ListLoader::Ticket& ticket, const std::string& text);
    void handleUnreadReply(const ListLoader::Ticket& ticket, const std::string& text);
    void handleTeamReply(const ListLoader::Ticket& ticket, const std::string& text);
    // The team answer of the chain: the main team, or for a user without one an empty answer.
    void applyTeamReply(const ListLoader::Ticket& ticket, std::shared_ptr<WrapperTeamAllInfo> reply);
    // `why`: the server's words of a refusal, empty for none.
    void loadFailed(const ListLoader::Ticket& ticket, const std::string& why = {});
    void scheduleLoaded(const ListLoader::Ticket& ticket, const std::string& result);
    // The chain failed and no team reply came: no team is known, nor that there is none.
    bool chainFailedWithoutTeam() const;
    // `noTeamText`, or the failure when the chain failed without a team.
    std::string unlessFailed(const char* noTeamText) const;
    // What the schedule card and the posts' row say in place of "nothing here": the loading text
    // while the first load is out, the failure after a failed one; empty when they answered.
    std::string scheduleFailureText() const;
    void showLoadState();
    void showHeaderState();
    void updateBadge(std::int64_t count);

    void showConfirmation(const std::string& message, const std::string& confirm, int tag);
    void showNotice(const std::string& message);
    void runCardAction(int tag, const std::string& reason);
    void closeLeaveReasonView();
    void handleClockState(const std::string& text);
    void handleClockReply(const std::string& text);
    void setCoinLabelText();
    void readCoinData(const base::Dictionary& data);
    std::shared_ptr<ui::TableViewCell> closingRow(ui::TableView& tableView, bool empty);
    std::shared_ptr<ui::View> makeMenuEntry(const std::string& image, const std::string& label);
    void closeMenuAtOnce();
    // The login and team tests of the shortcuts; false after sending a guest to the login.
    bool shortcutAllowed();
    std::int64_t shortcutTeamId();

    void handleLaunchImageRecord(const nlohmann::json& record);

    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<kit::RefreshHeader> refreshHeader_;
    std::shared_ptr<http::Download> launchDownload_;
    int launchImageStatus_ = 0;
    bool scheduleReloadWanted_ = false;
    RecordLoader teamLoad_;
    ListLoader scheduleLoad_;
    bool scheduleShown_ = false;
    std::vector<std::shared_ptr<ModelMatch>> shownMatches_;
    int shownScheduleCount_ = 0;
};
