#pragma once
// The match-day hub of one match: the header with its three tabs, the match information and the
// members' sign-up or attendance lists, the automatic check-in near the pitch, and (for the
// captain and administrators) the actions on members, score, formation and the group notice. It
// loads the match itself on every appearance after the first (the first load starts with the
// screen), and the reply of the latest load that holds a match rebuilds all of its state (older
// ones are dropped). A failed load says so and keeps what was shown; with no match shown yet the
// failure stands in the table's place, never an empty sign-up list.
// Split by role: DressesViewController.cpp (entry, appearance, back and swipes),
// DressesViewControllerLoad.cpp (the load, the lists, title and bar buttons, the check-in),
// DressesViewControllerTable.cpp (the table of the sign-up tab), DressesViewControllerSignUp.cpp
// (the own sign-up bar, the leave reason, the member-limit tag, the captain's swipe and the other
// members), DressesViewControllerTabs.cpp (switching tabs, the score tab's events, the report
// page, the formation boards' calls), DressesViewControllerCaptain.cpp (editing, the score
// sheets, the attendance marks and the group notice), DressesViewControllerShare.cpp (sharing the
// match and composing the formation picture).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/NotificationCenter.h"
#include "base/Value.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/formation/KivoraFormationViewProtocol.h"
#include "kivora/location/CLocationUtil.h"
#include "kivora/match/KivoraEventDetailViewProtocol.h"
#include "kivora/match/KivoraLeaveReasonViewProtocol.h"
#include "kivora/match/KivoraOtherMemberListPoPViewProtocol.h"
#include "kivora/net/ListLoader.h"
#include "kivora/player/KivoraPlayerListCellDelegate.h"
#include "ui/TableView.h"
#include "ui/WebView.h"

class DressesPlayerScoreModel;
class KivoraEventDetailView;
class KivoraFormationView;
class KivoraGroupNoticePanel;
class KivoraLeaveReasonView;
class KivoraOtherMemberListPopView;
class KivoraProgressHud;
class KivoraRequestController;
class ModelMatch;
class ModelMatchMember;
class ModelPitch;
class ModelUser;
class WrapperMatch;
namespace kit {
class RefreshHeader;
}
namespace ui {
class Button;
class Image;
class ImageView;
class Layer;
class Label;
class SwipeGestureRecognizer;
}  // namespace ui

class DressesViewController : public BaseViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public KivoraPlayerListCellDelegate,
                              public ui::WebViewDelegate,
                              public CLocationUtilDelegate,
                              public KivoraEventDetailViewProtocol,
                              public KivoraFormationViewProtocol,
                              public KivoraLeaveReasonViewProtocol,
                              public KivoraOtherMemberListPoPViewProtocol {
public:
    using Member = std::shared_ptr<ModelMatchMember>;
    using Members = std::vector<Member>;

    static constexpr const char* kMatchPath = "apis/matches/";
    static constexpr const char* kCheckInPath = "apis/championship/upDataMatchState";
    static constexpr const char* kAnalyticsPageBegin = "赛事/活动详情页面";
    static constexpr const char* kAnalyticsPageEnd = "赛事/活动页面";
    static constexpr const char* kEditImage = "icon_editGame";
    static constexpr const char* kShareImage = "icon－share";
    static constexpr const char* kMemberReuseIdentifier = "DressRoomMember";
    static constexpr const char* kAddPlayerImage = "icon_add_player";
    static constexpr const char* kArrowImage = "arrow-left7";
    static constexpr const char* kShareTitle = "分享给好友";
    static constexpr double kCheckInRadius = 100;  // metres, inclusive
    static constexpr double kSignUpBarHeight = 50;
    static constexpr double kStripHeight = 25;
    static constexpr int kSignUpSections = 7;
    static constexpr int kSignUpTab = 0;
    static constexpr int kFormationTab = 1;
    static constexpr int kScoreTab = 2;
    static constexpr int kReportTab = 3;
    static constexpr const char* kNoDataText = "暂无数据";
    static constexpr const char* kUploadedToast = "提交成功";
    static constexpr const char* kReportLoadedEvent = "1071";
    static constexpr const char* kMyFormationEvent = "1082";
    static constexpr const char* kOwnBoardEvent = "30";
    static constexpr double kBoardFadeDuration = 0.4;
    // The own sign-up bar.
    static constexpr const char* kSignUpTitle = "报名";
    static constexpr const char* kSignUpClosedTitle = "报名已截止";
    static constexpr const char* kPendingTitle = "待定";
    static constexpr const char* kLeaveTitle = "请假";
    static constexpr const char* kQueuedTitle = "取消报名";
    static constexpr const char* kSignedUpToast = "报名成功";
    static constexpr const char* kPendingToast = "待定成功";
    static constexpr const char* kLeaveToast = "请假成功";
    static constexpr const char* kOtherMembersEvent = "1078";

    // Entry:
    // The match; only its id is needed, the hub reloads it.
    std::shared_ptr<ModelMatch> match;
    // 1 a coming or current match (with the sign-up bar), 0 a started or past one.
    std::int32_t dressRoomType = 0;
    // 1 when opened right after a score sheet was sent (back then goes to the stack's root).
    std::int32_t KivoraDressRoomJumpFromType = 0;

    ~DressesViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void backClick() override;

    // The load (also the pull-down's action).
    void receiveMatchDetail();
    // The title by match type, when the match has none of its own.
    void setUpDressRoomTitle();
    static std::string titleForType(std::int64_t matchType);
    void SwipeGestureRecognizer(ui::SwipeGestureRecognizer& recognizer);
    void creatShareBtn();
    // The right bar buttons of tab `tab` (0 to 3).
    void hideNavigationBar(int tab);
    // Sorts ScoreArr into the six lists, grouping each by player after every append.
    void reloadScoreDataArr();
    // Groups `list` in place: each player once, as his first event, his later ones in its personMarr.
    static void selectMarr(std::vector<std::shared_ptr<DressesPlayerScoreModel>>& list, int type);
    // The report page's web view, made on first use.
    ui::WebView& reportWebViewMadeOnDemand();

    // The check-in test of one position (called after each load with the holder's last fix).
    void locationUpdate(const kit::Location& fix) override;
    // True when a member at `fix` is near enough to `pitch` to be checked in; never from the holder's
    // placeholder nor to a pitch without a position.
    static bool isAtPitch(const kit::Location& fix, const ModelPitch* pitch);

    // KivoraEventDetailViewProtocol.
    void jumpToMap() override;
    void recordScoreClicked() override;
    void signUpInfoTabClicked() override;
    void scoreInfoTabClicked() override;
    void formationInfoTabClicked() override;
    void matchReportTabClicked() override;
    void editGamePlyersBox() override;
    void sendMessage() override;

    // The captain's edit form; its save comes back as "updateMtachSuccess".
    static constexpr const char* kEditEvent = "14";
    void gameEditBtnClicked();
    // Patches the match from the form's dictionary of edited values, then ends every observation.
    void updateMatchSucess(const base::Notification& notification);
    // "scoreUpdated": the posted match replaces the hub's, then every observation ends.
    void updateScore(const base::Notification& notification);
    // Registrations for the two notices, one per tap; all end together.
    std::size_t observationCount() const { return observations_.size(); }

    // Sharing the match: the link card's title, text and card picture for a match.
    struct ShareText {
        std::string title, text, image;
    };
    static ShareText shareTextForMatch(const ModelMatch& match);
    void shareMatchButtonClicked();
    static constexpr const char* kFormationShareEvent = "32";
    static constexpr const char* kFormationTitle = "首发阵容";
    static constexpr const char* kVsBadgeImage = "icon_vs_dressRoom";
    // The formation picture: the title strip, the top of the match header with its badge and
    // `board` below; a team picture is square, an own board 0.8 H high under a 0.7 H frame.
    std::shared_ptr<ui::Image> formationPicture(const std::shared_ptr<ui::Image>& board, bool isTeamFormation);
    KivoraGroupNoticePanel* groupNoticePanel() const { return groupNoticePanel_.get(); }
    // The own sign-up bar and the member-limit tag.
    void setUpBottomSignUpBtn();
    void setUpMemberLimitView();
    void signUpBtnClicked();
    void pendingBtnClicked();
    void leaveBtnClicked();
    // KivoraFormationViewProtocol, and the own full-screen board it opens.
    void shareFormationImage(const std::shared_ptr<ui::Image>& image, const std::string& platform,
                             bool isTeamFormation) override;
    void myFormationBtnCicked() override;
    void formationClickedWithFormationLayer(ui::Layer* layer, ui::Point pointInView);
    void disMissFormationViewView() override;
    void uploadFormationImage(const std::shared_ptr<ui::Image>& image, bool pushNotification) override;
    // The report page's loading.
    void didStartLoad(ui::WebView& webView) override;
    void didFinishLoad(ui::WebView& webView) override;
    void didFailLoadWithError(ui::WebView& webView, int code) override;
    // KivoraLeaveReasonViewProtocol.
    void leaveReasonCloseAreaClicked() override;
    void resonChoosed(const std::string& reason) override;
    // The strips' add and arrow buttons open the other members; KivoraOtherMemberListPoPViewProtocol.
    void addOtherMembers();
    void dismissOtherList() override;

    // KivoraPlayerListCellDelegate: the rows' late, check-in and undo calls.
    void chiDaoClickWithMatchMember(const Member& member) override;
    void qianDaoClickWithMatchMember(const Member& member) override;
    void qianChuClickWithMatchMember(const Member& member) override;

    // The table (sign-up tab; the other tabs have only their header until they are filled).
    int numberOfSections(ui::TableView& tableView) override;
    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& tableView, int section) override;
    std::optional<double> heightForFooter(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForFooter(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> headerViewForSection(int section);
    // The captain's swipe on a member row of the sign-up tab.
    bool canEditRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                            const ui::IndexPath& indexPath) override;
    // The notes block's height for the match's notes.
    float getMatchDescriptionHeight() const;

    // State, read by the tests and by the later tabs.
    const std::shared_ptr<WrapperMatch>& wrapperMatch() const { return wrapperMatch_; }
    bool isFortyFiveMinsBeforeMatch() const { return isFortyFiveMinsBeforeMatch_; }
    std::int64_t upperLimitNumber() const { return upperLimitNumber_; }
    std::int64_t cancelAfterSignUpCount() const { return cancelAfterSignUpCount_; }
    const Member& me() const { return me_; }
    const Members& signedList() const { return signedList_; }
    const Members& pendingList() const { return pendingList_; }
    const Members& leavedList() const { return leavedList_; }
    const Members& otherList() const { return *otherList_; }
    const Members& unshowedList() const { return unshowedList_; }
    const Members& showedList() const { return showedList_; }
    std::int32_t currentChoosedTab() const { return currentChoosedTab_; }
    std::int32_t curretnChoosedTabIndex() const { return curretnChoosedTabIndex_; }
    std::int32_t swipeIndex() const { return SwipeIndex_; }
    bool isFristTimeLoad() const { return isFristTimeLoad_; }
    ui::TableView* backTableView() const { return backTableView_.get(); }
    kit::RefreshHeader* refreshHeader() const { return refreshHeader_.get(); }
    KivoraEventDetailView* eventHeaderView() const { return eventHeaderView_.get(); }
    KivoraEventDetailView* eventInfoView() const { return eventInfoView_.get(); }
    KivoraEventDetailView* eventDescriptionView() const { return eventDescriptionView_.get(); }
    ui::WebView* reportWebView() const { return reportWebView_.get(); }
    ui::Button* shareBtn() const { return shareBtn_.get(); }
    ui::View* bottomBtnBackView() const { return bottomBtnBackView_.get(); }
    ui::Button* signUpBtn() const { return signUpBtn_.get(); }
    ui::Button* pendingBtn() const { return pendingBtn_.get(); }
    ui::Button* leaveBtn() const { return leaveBtn_.get(); }
    ui::ImageView* signUpStateImageView() const { return signUpStateImageView_.get(); }
    ui::Label* signUpStateDescLabel() const { return signUpStateDescLabel_.get(); }
    ui::View* memberLimitTagView() const { return memberLimitTagView_.get(); }
    KivoraLeaveReasonView* leaveReasonView() const { return leaveReasonView_.get(); }
    KivoraOtherMemberListPopView* otherMemberPopView() const { return otherMemberPopView_.get(); }
    const std::string& serverResult() const { return serverResult_; }
    using Events = std::vector<std::shared_ptr<DressesPlayerScoreModel>>;
    const Events& scoreArr() const { return ScoreArr_; }
    // The grouped list of score section `section` (1 goals … 6 own goals); nothing for other sections.
    const Events* scoreListOfSection(int section) const;
    KivoraFormationView* matchFormationView() const { return matchFormationView_.get(); }
    KivoraFormationView* myFormationView() const { return myFormationView_.get(); }
    KivoraProgressHud* progressHud() const { return progressHud_.get(); }

    const ListLoader& matchLoader() const { return matchLoader_; }
    const ListLoader& scoreLoader() const { return scoreLoader_; }
    // `text` as the reply of a load of its own, superseding any on the way (the hub's benchmark
    // hands it its replies without a server).
    void handleMatchReply(const std::string& text) { handleMatchReply(matchLoader_.reload(), text); }

private:
    std::shared_ptr<DressesViewController> self();
    double tableHeight() const;
    // The load's reply: a match record rebuilds the state; anything else is a failed load.
    void handleMatchReply(const ListLoader::Ticket& ticket, const std::string& text);
    void loadFailed(const ListLoader::Ticket& ticket, const std::string& message);
    // No match has been shown and the last load failed.
    bool showsFailureFace() const { return matchLoader_.showsFailureFace(); }
    // The failure of `loader` in the table's place.
    std::shared_ptr<ui::TableViewCell> failureCell(ui::TableView& table, const ListLoader& loader);
    // The score tab shows its fetch's failure under the header, no events having been shown.
    bool showsScoreFailure() const { return currentChoosedTab_ == kScoreTab && scoreLoader_.showsFailureFace(); }
    // The events of an event list reply, parsed once by the caller (nullptr: not JSON), nothing
    // when it failed (an element that is no event is skipped; a list of which none is fails).
    static std::optional<Events> readEvents(const nlohmann::json* reply);
    void scoreEventsArrived(const ListLoader::Ticket& ticket, std::optional<Events> events, const std::string& message);
    void sortMembers();
    // Takes the report page off the screen and drops it, so the next visit makes it afresh.
    void removeReportPage();
    // The table's frame for the tab shown.
    void setTableHeight(double height);
    double areaHeight() const;
    bool isCaptainOrAdmin() const;
    // Captain or administrator of team A by the user's own record (the match's flag aside).
    bool managesTeamA() const;
    std::int64_t teamAId() const;
    // The user is the captain of team A by the match's record (the boards' captain mode).
    bool isTeamACaptain() const;
    void addSignUpBarButton(int face, double x, double width, double height);
    // Runs `request` under the overlay; on "0" shows `success` (when any), runs `applied` and loads
    // again, otherwise shows the failure text and changes nothing.
    void runUnderOverlay(std::function<std::string(KivoraRequestController&)> request, std::string success,
                         std::function<void()> applied = {});
    // The late, check-in and undo marks: `state` is the member's state after a success.
    void markMember(const Member& member,
                    std::string (KivoraRequestController::*request)(const std::string&, const std::string&, std::int64_t),
                    std::int64_t state);
    void observe(const char* name, void (DressesViewController::*handler)(const base::Notification&));
    double memberLimitTagY();
    bool isActivity() const;
    const Members* listOfSection(int section) const;
    std::shared_ptr<ui::View> listStrip(int section);
    void addStripButton(ui::View& box, bool arrow);
    std::shared_ptr<ui::TableViewCell> scoreCell(ui::TableView& table, const ui::IndexPath& indexPath);
    // The formation tab's dressing-room board, one per reload of the table.
    std::shared_ptr<ui::View> dressRoomFormationView();

    // The last reply, and the lists built from it.
    std::shared_ptr<WrapperMatch> wrapperMatch_;
    bool isFortyFiveMinsBeforeMatch_ = false;
    std::int64_t upperLimitNumber_ = 0;
    std::int64_t cancelAfterSignUpCount_ = 0;
    Member me_;
    Members signedList_, pendingList_, leavedList_, unshowedList_, showedList_;
    // Shared with the other-members pop-up, which removes from it.
    std::shared_ptr<Members> otherList_ = std::make_shared<Members>();

    // Tabs and swipes.
    std::int32_t currentChoosedTab_ = 0;
    std::int32_t curretnChoosedTabIndex_ = 0;
    std::int32_t SwipeIndex_ = 0;
    bool isFristTimeLoad_ = false;

    // Views.
    std::shared_ptr<ui::TableView> backTableView_;
    std::shared_ptr<kit::RefreshHeader> refreshHeader_;
    std::shared_ptr<KivoraEventDetailView> eventHeaderView_, eventInfoView_, eventDescriptionView_;
    std::shared_ptr<ui::View> bottomBtnBackView_;
    std::shared_ptr<ui::Button> signUpBtn_, leaveBtn_, pendingBtn_;
    std::shared_ptr<ui::ImageView> signUpStateImageView_;
    std::shared_ptr<ui::Label> signUpStateDescLabel_;
    std::shared_ptr<ui::View> memberLimitTagView_;
    std::shared_ptr<KivoraLeaveReasonView> leaveReasonView_;
    // The other-members pop-up while shown.
    std::shared_ptr<KivoraOtherMemberListPopView> otherMemberPopView_;
    std::shared_ptr<KivoraFormationView> matchFormationView_, myFormationView_;
    // Reloads of the table counted, and the one the dressing-room board was made for.
    std::uint64_t tableReloads_ = 0, formationBoardReload_ = 0;
    std::shared_ptr<ui::WebView> reportWebView_;
    bool reportLoading_ = false;
    std::shared_ptr<ui::Button> shareBtn_;
    std::shared_ptr<ui::SwipeGestureRecognizer> leftSwipeGestureRecognizer_, rightSwipeGestureRecognizer_;

    // Requests.
    std::shared_ptr<KivoraProgressHud> progressHud_;
    std::shared_ptr<KivoraRequestController> requestController_;
    std::string serverResult_;
    ListLoader matchLoader_, scoreLoader_;

    // The score tab's events: all, goals, assists, saves, yellow cards, red cards, own goals.
    std::vector<std::shared_ptr<DressesPlayerScoreModel>> ScoreArr_, scoreCardMarr_, assistCardMarr_, saveCardMarr_, yellowCardMarr_,
        readCardMarr_, ownCardMarr_;

    std::vector<base::NotificationCenter::Token> observations_;

    // The group notice panel keeps its groups, members and quota itself; made on first use.
    std::shared_ptr<KivoraRequestController> requestVC_;
    std::shared_ptr<KivoraGroupNoticePanel> groupNoticePanel_;
};
