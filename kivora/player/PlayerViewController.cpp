/*
 * Runs the player page: it asks for the profile on each appearance, builds a fresh PlayerView from
 * the record it gets, and answers the taps that view passes on. Three inputs set before loading,
 * isSub, sourceVC and isfromeMessage, are turned into two small tables of choices that settle the
 * navigation bar, the scroll height and the bars at the bottom. A ticket ties a reply to its
 * request, so a late one cannot replace newer data. A failed load keeps the profile already shown,
 * or shows a face that can be tapped to try again. Callbacks hold the page weakly, since it may be
 * gone when they run.
 */
#include "kivora/player/PlayerViewController.h"

#include "base/Dispatch.h"
#include "base/Json.h"
#include "base/NotificationCenter.h"
#include "kit/ProgressOverlay.h"
#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/account/LoginViewController.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/base/VexorUtil.h"
#include "kivora/common/Clipping.h"
#include "kivora/common/CustomAlertView.h"
#include "kivora/common/ImvViewController.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/KivoraScrollView.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/match/KivoraMyGameView.h"
#include "kivora/model/AppConfig.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/DataWrapper.h"
#include "kivora/model/KeyValueRecord.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/WrapperAdvanceUser.h"
#include "kivora/net/API.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/net/KivoraResponseUnpacker.h"
#include "kivora/player/PlayerAlbumViewController.h"
#include "kivora/player/PlayerView.h"
#include "kivora/team/AgreeOrRejectView.h"
#include "kivora/team/AllTeamViewController.h"
#include "kivora/team/ContactCapitainViewController.h"
#include "kivora/web/AboutViewContrller.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Window.h"

#include <nlohmann/json.hpp>

namespace {

// Taken off the scroll height for the tab bar and, on a followed player's page, for the chat bar,
// which needs nearly the same room.
constexpr double kTabBarHeight = 49;
constexpr const char* kFollowEvent = "1073";
constexpr const char* kChatEvent = "1075";
constexpr const char* kTeamsEvent = "1061";
constexpr const char* kGuideEvent = "1058";
constexpr const char* kInviteEvent = "1059";
constexpr const char* kShareEvent = "1068";
// Compared letter for letter with isfromeMessage in rebuildFor(); a different text from a message
// page gets the otherMessage row.
constexpr const char* kJoinRequest = "addAgree";
constexpr const char* kChatMessage = "addChart";

// How the scroll view's height follows from the context.
enum class Height { Keep, Full, AboveTabBar };

// The page's role at load, from isSub and isfromeMessage.
struct Role {
    bool pushed;           // back button and the invite button
    bool inviteAllowed;    // the invite button may show
    const char* title;
    Height loadHeight;
};

// What a rebuild adds, from sourceVC and isfromeMessage.
struct Rebuild {
    bool followButton;     // the header's other-player form
    bool answerBar;        // the join-request bar and reason
    Height followed;       // height when the reply says followed (the chat bar comes too)
    Height other;          // height otherwise
    // Has effect only together with a reply that says followed; rebuild() tests both.
    bool chatWhenFollowed;
};

// A message page never offers the invite button, even when it was pushed, so the message is tested
// before isSub. With both set the result is messagePushed; with isSub alone it is pushedPage. The
// references point at statics and stay valid.
const Role& roleFor(bool isSub, bool message) {
    static const Role tabRoot{false, false, PlayerViewController::kOwnTitle, Height::AboveTabBar};
    static const Role pushedPage{true, true, PlayerViewController::kSubTitle, Height::Full};
    static const Role messageTab{true, false, PlayerViewController::kSubTitle, Height::AboveTabBar};
    static const Role messagePushed{true, false, PlayerViewController::kSubTitle, Height::Full};
    if (message) return isSub ? messagePushed : messageTab;
    return isSub ? pushedPage : tabRoot;
}

// The message text counts only when sourceVC is 2. For example, 2 with "addChart" gives the follow
// button, with room for the chat bar if followed and full height if not, while 1 ignores the
// message and leaves the height of an unfollowed player as it was.
const Rebuild& rebuildFor(std::int32_t sourceVC, const std::string& message) {
    static const Rebuild list{true, false, Height::AboveTabBar, Height::Keep, true};
    static const Rebuild join{false, true, Height::Keep, Height::Keep, false};
    static const Rebuild chat{true, false, Height::AboveTabBar, Height::Full, true};
    static const Rebuild otherMessage{false, false, Height::Full, Height::Full, false};
    static const Rebuild plain{false, false, Height::AboveTabBar, Height::AboveTabBar, false};
    if (sourceVC == 1) return list;
    if (sourceVC == 2) {
        if (message == kJoinRequest) return join;
        if (message == kChatMessage) return chat;
        return otherMessage;
    }
    return plain;
}

// 0 stands for no id. Text that is empty, not a number or too large makes stoll throw and ends as
// 0.
std::int64_t toId(const std::string& text) {
    try {
        std::size_t used = 0;
        const long long v = std::stoll(text, &used);
        // stoll stops at the first character it cannot use, so "12a" would pass as 12; comparing
        // the used length with the size turns it into 0.
        return used == text.size() ? v : 0;
    } catch (...) {
        return 0;
    }
}

// A profile is at most a few kilobytes; anything far larger is a fault of the server.
constexpr std::size_t kMaxProfileBytes = 256 * 1024;

// The fields whose type the page relies on: a wrong type makes the whole reply unusable. A whole
// number may come as its text ("178") or with a fraction of nothing (178.0), which the models read
// by its value; the follow flag also as true or false.
bool hasUsableShape(const nlohmann::json& reply) {
    if (!reply.is_object()) return false;
    // A key that is absent or null passes, because the page can do without the value. Only a
    // present value of the wrong kind fails the reply.
    auto integerOrAbsent = [](const nlohmann::json& object, const char* key) {
        auto it = object.find(key);
        return it == object.end() || it->is_null() || kv::wholeNumberAt(object, key) ||
               (it->is_string() && base::textHoldsInteger(it->get<std::string>()));
    };
    if (!integerOrAbsent(reply, "isFollow") && !kv::flagAt(reply, "isFollow")) return false;
    for (const char* key : {"mainTeamMatchCount", "mainTeamAttendCount", "mainTeamSignupCount"})
        if (!integerOrAbsent(reply, key)) return false;
    // A missing or null user record passes here; profileFromReply() turns it away right after this
    // check.
    if (auto data = reply.find("data"); data != reply.end() && !data->is_null()) {
        if (!data->is_object()) return false;
        for (const char* key : {"usersId", "userHeight", "userWeight", "position", "userAreaId"})
            if (!integerOrAbsent(*data, key)) return false;
    }
    return true;
}

// 0 when nobody is stored, the same value toId() gives for an unreadable id.
std::int64_t currentUserId() {
    auto user = CurrentUser::get();
    return user ? user->usersId : 0;
}

}  // namespace

PlayerViewController::PlayerViewController() = default;

// The reason views hang on the window, not on this page's view, so they would stay on the screen
// after the page has gone.
PlayerViewController::~PlayerViewController() {
    if (reasonView_) reasonView_->removeFromSuperview();
    if (reasonBackView_) reasonBackView_->removeFromSuperview();
}

std::shared_ptr<PlayerViewController> PlayerViewController::self() {
    return std::static_pointer_cast<PlayerViewController>(shared_from_this());
}

// The height below the navigation bar and 20 points more. On a screen of 667 with a bar of 44 that
// is 603. The bars at the bottom are placed from this value.
double PlayerViewController::contentHeight() const {
    return ui::Screen::main().bounds().height() - (navigationBarHeight() + 20);
}

// Compares numbers, not texts, so "007" and 7 are the same player. An unreadable id equals a
// missing user, as both are 0; shownOrStored() therefore tests for 0 itself.
bool PlayerViewController::isOwnId() const { return toId(userID) == currentUserId(); }

void PlayerViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // Both helpers must exist before a follow tap can do anything; runFollow() returns at once
    // without them.
    ownHud_ = std::make_shared<KivoraProgressHud>();
    requestVC_ = std::make_shared<KivoraRequestController>();
    view()->setBackgroundColor(kBackgroundColor);
    const double w = widget::screenWidth();
    const double c = contentHeight();
    // Created here but not yet put on the page. showFace() or rebuild() inserts it when there is
    // something to show.
    scrollview_ = ui::make<KivoraScrollView>(ui::Rect{0, 0, w, isSub ? c : c - kTabBarHeight});

    // Read once at load, so isSub and isfromeMessage must be set before the view loads; the
    // navigation bar does not follow later changes.
    const Role& role = roleFor(isSub, !isfromeMessage.empty());
    std::weak_ptr<PlayerViewController> weak = self();
    if (role.pushed) {
        dIYbackBarButtonItem();
        rightButton_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{0, 0, 60, 30});
        rightButton_->setTitle(std::string(kInviteTitle), ui::ControlState::Normal);
        rightButton_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
        rightButton_->setTitleColor(ui::Color::rgb(90, 90, 90), ui::ControlState::Selected);
        if (auto* l = rightButton_->titleLabel()) l->setFont(widget::helveticaNeue(13));
        rightButton_->addTarget(weak, &PlayerViewController::moreClick, ui::ControlEvents::TouchUpInside);
        // One reason is enough to hide the button: a message page, one's own page, or a page
        // opened from a list.
        rightButton_->setHidden(!role.inviteAllowed || isOwnId() || isFromList);
        navigationItem().setRightBarButtonItem(ui::make<ui::BarButtonItem>(rightButton_));
    } else {
        // The page holds the navigation item, which holds the bar button and its closure, so the
        // closure must not own the page.
        navigationItem().setRightBarButtonItem(getBarButtonItemWithImage(ui::Image::named(kSettingsImage), [weak] {
            if (auto s = weak.lock()) s->setClick();
        }));
    }
    setNavigationBarWithTitle(role.title);
    // A page from the attention list shows a followed player, so the chat bar comes at once and
    // does not wait for the reply.
    if (isFromAttention) {
        setScrollHeight(c - kTabBarHeight);
        showChatBar();
    }
    // Stays up until profileArrived() or profileFailed() hides it; the request itself starts in
    // viewWillAppear().
    progressHud()->setLabelText(kLoadingText);
    progressHud()->show(true);
}

// The profile is asked for on each appearance, not just at load, so coming back from a pushed
// screen brings fresh values and a header that fits the current login.
void PlayerViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    kit::Services::analytics().beginPage(kAnalyticsPage);
    requestProfile();
}

void PlayerViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    kit::Services::analytics().endPage(kAnalyticsPage);
}

void PlayerViewController::requestProfile() {
    // The ticket is taken before the request leaves and travels through both callbacks, which is
    // how an answer to an earlier request is told apart from the current one.
    const auto ticket = profile_.reload();
    if (profile_.showsLoadingFace()) showFace();
    std::weak_ptr<PlayerViewController> weak = self();
    API::getPath(
        "api/v1/users/" + userID, {{"user_id", userID}},
        [weak, ticket](const APIRequestOperation& op) {
            if (auto s = weak.lock()) s->profileArrived(ticket, op.responseString());
        },
        [weak, ticket](const APIRequestOperation& op, int) {
            if (auto s = weak.lock()) s->profileFailed(ticket, op.response.status, {});
        });
}

// Picks the record a new reply is laid over: the one on screen if it belongs to this player, else
// the stored user on one's own page, else none.
std::shared_ptr<WrapperAdvanceUser> PlayerViewController::shownOrStored() const {
    const std::int64_t id = toId(userID);
    // The id is compared because userID can be set from outside; another player's record must not
    // lend its values to this one.
    if (user_ && user_->data && user_->data->usersId == id) return user_;
    auto stored = ModelUser::shareUser();
    // The test for 0 is not covered by isOwnId(), which also holds when neither side has an id.
    // The last comparison makes sure the stored record is this very player.
    if (!stored || !isOwnId() || id == 0 || stored->usersId != id) return nullptr;
    auto over = std::make_shared<WrapperAdvanceUser>();
    // Wraps a copy, so that reading the reply into it leaves the stored user as it is.
    over->data = std::make_shared<ModelUser>(*stored);
    return over;
}

void PlayerViewController::profileArrived(const RecordLoader::Ticket& ticket, const std::string& text) {
    // An outdated answer is only counted. It must not touch the record, the progress display or
    // the views, which belong to the newer request.
    if (!profile_.isCurrent(ticket)) return profile_.countReply();
    auto over = shownOrStored();
    // over stays in scope during the call, so the raw pointer is good for as long as it is used.
    auto reply = profileFromReply(text, over.get());
    // Status 0 stands for an answer that arrived but could not be used, which keeps it apart from
    // the 403 case; the text is what the unpacker finds in the reply.
    if (!reply) return profileFailed(ticket, 0, KivoraResponseUnpacker::refusalText(text));
    profile_.succeed(ticket);
    // The record changes only here, after the whole reply has been accepted, and rebuild() below
    // reads it.
    user_ = std::move(reply);
    if (face_) face_->removeFromSuperview();
    face_.reset();
    if (progressHud()) progressHud()->hide(true, 0.5);
    rebuild();
}

void PlayerViewController::profileFailed(const RecordLoader::Ticket& ticket, int httpStatus,
                                         const std::string& message) {
    // A 403 gets the expired text in place of any message. When the loader does not accept the
    // failure for this ticket, nothing on the page changes.
    if (!profile_.fail(ticket, httpStatus == 403 ? kExpiredText : message)) return;
    if (progressHud()) progressHud()->hide(true, 0.5);
    // The profile shown stays and the failure is told; with none, the failure face asks again.
    if (!profile_.hasRecord()) return showFace();
    toast(profile_.failureText());
    // Building again from the kept record is not wasted: the header settles its login-dependent
    // taps at build time, and the login may have changed since the last one.
    rebuild();
}

// One view serves both loading and failure; only its text differs, and it comes from the loader's
// state. Calling this repeatedly is fine, as the view is made once and added only when it is not
// already in place.
void PlayerViewController::showFace() {
    if (!scrollview_) return;
    if (!face_) {
        face_ = NodataTableViewCell::create();
        face_->setIsShowQQAndWechat(true);
        face_->setFrame({0, 0, widget::screenWidth(), NodataTableViewCell::kHeight});
        auto tap = ui::make<ui::TapGestureRecognizer>();
        std::weak_ptr<PlayerViewController> weak = self();
        tap->addTarget([weak](ui::GestureRecognizer&) {
            auto s = weak.lock();
            // Taps during a running request are ignored, so impatient tapping does not start one
            // request after another.
            if (s && !s->profile_.loading()) s->requestProfile();
        });
        face_->addGestureRecognizer(tap);
    }
    face_->setNoticeStr(profile_.faceText());
    if (face_->superview() != scrollview_.get()) scrollview_->addSubview(face_);
    // Index 0 puts the scroll view beneath the chat and answer bars, which may already be on the
    // page and would otherwise be covered.
    if (scrollview_->superview() != view().get()) view()->insertSubview(scrollview_, 0);
    // A join request can be answered without the applicant's profile.
    if (profile_.failed() && rebuildFor(sourceVC, isfromeMessage).answerBar) showAnswerBar();
}

std::shared_ptr<WrapperAdvanceUser> PlayerViewController::profileFromReply(const std::string& text,
                                                                         const WrapperAdvanceUser* over) {
    // The size is tested before parsing, so a text above 262,144 bytes costs no more than this
    // comparison.
    if (text.size() > kMaxProfileBytes) return nullptr;
    auto json = base::parseJson(text);
    if (!json || !hasUsableShape(*json)) return nullptr;
    // A reply without the user record is no profile, whatever its status says.
    if (auto data = json->find("data"); data == json->end() || !data->is_object()) return nullptr;
    // Starts from a copy of the given wrapper, or from an empty one. The caller's user_ still
    // points at the old wrapper until this returns a new one.
    auto reply = over ? std::make_shared<WrapperAdvanceUser>(*over) : std::make_shared<WrapperAdvanceUser>();
    // Status and message copied from an older reply must not speak for this one: without the reset
    // an old negative status could refuse a reply that carries none.
    reply->status = 0;
    reply->msg.clear();
    // A record is refused when it cannot be read, when its status is negative, or when it ends up
    // without user data. The parsed reply is moved from here, so it must not be used afterwards.
    if (!reply->initWithDictionary(std::move(*json)) || reply->status < 0 || !reply->data) return nullptr;
    return reply;
}

// Changes the height and keeps the width; the origin goes back to 0, 0.
void PlayerViewController::setScrollHeight(double height) {
    if (!scrollview_) return;
    auto f = scrollview_->frame();
    scrollview_->setFrame({0, 0, f.width(), height});
}

void PlayerViewController::rebuild() {
    if (!scrollview_) return;
    // The header is replaced as a whole on each rebuild, never updated in place. A follow request
    // still running therefore keeps a weak pointer to the header it started from.
    if (playerView_) playerView_->removeFromSuperview();
    playerView_ = PlayerView::initPersonalViewWithUserModel(user_);
    playerView_->setFrame({0, 0, widget::screenWidth(), kHeaderHeight});
    playerView_->setDelegate(std::weak_ptr<PlayerViewDelegate>(self()));
    // Must come before changeSubViews(), which reads the flag to decide whether the follow button
    // starts selected.
    playerView_->setFromAttention(isFromAttention);

    const Rebuild& step = rebuildFor(sourceVC, isfromeMessage);
    // Any value but 0 counts as followed here, and a missing record counts as not followed.
    const bool followed = user_ && user_->isFollow != 0;
    const double c = contentHeight();
    const Height height = followed ? step.followed : step.other;
    // Keep matches neither test, so the scroll view stays at the height from loading or from an
    // earlier step.
    if (height == Height::Full) setScrollHeight(c);
    if (height == Height::AboveTabBar) setScrollHeight(c - kTabBarHeight);
    if (step.followButton) playerView_->changeSubViews(userID, user_ ? user_->isFollow : 0);

    scrollview_->addKRFirstSubViewwithPoint(playerView_, {0, 0});
    if (scrollview_->superview() != view().get()) view()->insertSubview(scrollview_, 0);
    // Comes after the header has been added and the height set, since both bear on the size to
    // fit.
    scrollview_->fitsToSizeForScroll();
    if (step.chatWhenFollowed && followed) showChatBar();
    if (step.answerBar) showAnswerBar();
}

// Reached from rebuild() and, after a failed load, from showFace(). The bar is made once and then
// only added again.
void PlayerViewController::showAnswerBar() {
    if (isReadReason == 0) showReason();
    if (!agreeView_) {
        // 55 points high and placed 55 above the end of the content height, so it closes flush
        // with the bottom.
        agreeView_ = AgreeOrRejectView::initWithFrame({0, contentHeight() - 55, widget::screenWidth(), 55});
        agreeView_->setDelegate(std::weak_ptr<AgreeOrRejectViewDelegate>(self()));
    }
    view()->addSubview(agreeView_);
}

// Called at load, after a rebuild and after a successful follow, in any combination, so the label
// is made once and added only if it is not on the page.
void PlayerViewController::showChatBar() {
    if (!chartView_) {
        const double w = widget::screenWidth();
        // Starts 43 above the bottom and is 36 high, which leaves 7 below it. A scroll view
        // shortened by 49 ends 6 points above the bar.
        chartView_ = ui::make<ui::Label>(ui::Rect{9, contentHeight() - 43, w - 18, 36});
        chartView_->setText(kChatTitle);
        chartView_->setFont(widget::helveticaNeue(13));
        chartView_->setTextColor(ui::Color::rgb(20, 20, 20));
        chartView_->setTextAlignment(ui::TextAlignment::Center);
        chartView_->setBackgroundColor(kAccentColor);
        kr__makeRoundedWithRadius(*chartView_, 3);
        chartView_->setUserInteractionEnabled(true);
        auto tap = ui::make<ui::TapGestureRecognizer>();
        std::weak_ptr<PlayerViewController> weak = self();
        tap->addTarget([weak](ui::GestureRecognizer&) {
            if (auto s = weak.lock()) s->leaveMessage();
        });
        chartView_->addGestureRecognizer(tap);
    }
    if (chartView_->superview() != view().get()) view()->addSubview(chartView_);
}

void PlayerViewController::removeChatBar() {
    // Only takes the label off the page; it keeps its tap and is used again by the next
    // showChatBar().
    if (chartView_) chartView_->removeFromSuperview();
}

void PlayerViewController::toast(const std::string& text) { KivoraProgressHud::showProgressPaneWithString(text, *view()); }

// --- Header ------------------------------------------------------------------------------------

void PlayerViewController::iconClick(std::shared_ptr<ui::Image> image) {
    auto viewer = ui::make<ImvViewController>();
    viewer->setImage(std::move(image));
    present(viewer, false);
}

void PlayerViewController::gameClick() {
    // The message case is tested first because it has its own text. Only a page that is neither
    // from a message nor pushed goes on to the schedule.
    if (!isfromeMessage.empty()) return toast(kMessageScheduleText);
    if (isSub) return toast(kNoScheduleText);
    auto games = ui::make<KivoraMyGameView>();
    games->requetID = userID;
    games->requestType = "userId";
    games->isPersonalSchedulePage = true;
    pushHidingBottomBar(games);
}

void PlayerViewController::allTeamClick() {
    // A refused tap returns before the event is recorded, so the event counts only visits to the
    // team list.
    if (!isfromeMessage.empty()) return toast(kMessageTeamsText);
    kit::Services::analytics().event(kTeamsEvent);
    auto teams = ui::make<AllTeamViewController>();
    teams->userID = userID;
    pushHidingBottomBar(teams);
}

void PlayerViewController::showLogin() { LoginViewController::presentOver(*this); }

void PlayerViewController::followPlayer(const std::string&) {
    kit::Services::analytics().event(kFollowEvent);
    runFollow(true, userID);
}

void PlayerViewController::unFollowPlayer(const std::string& userId) { runFollow(false, userId); }

// Asks the server in the progress display's work block and settles the page in the completion
// block. The header has already flipped its button by then, so success only adjusts the
// surroundings and refusal flips it back.
void PlayerViewController::runFollow(bool follow, const std::string& id) {
    // The work block holds its own shared pointer, so the request object lives on even if the page
    // is closed meanwhile.
    auto requests = requestVC_;
    if (!requests || !ownHud_) return;
    // Carries the answer from one block to the other. Both share the string, as neither can rely
    // on the page being alive.
    auto result = std::make_shared<std::string>();
    std::weak_ptr<PlayerViewController> weak = self();
    std::weak_ptr<PlayerView> header = playerView_;
    ownHud_->showAnimated(
        true,
        [requests, follow, id, result] {
            // No answer becomes an empty text, which is not "1" and so takes the refusal path
            // below.
            auto r = follow ? requests->followPlayer(id) : requests->unFollowPlayer(id);
            *result = r.value_or(std::string());
        },
        [weak, header, follow, result] {
            auto s = weak.lock();
            if (!s) return;
            s->serverResult = *result;
            if (s->serverResult != "1") {
                // The header flipped its button before asking; the server said no.
                if (auto h = header.lock(); h && h->followBtn()) h->followBtn()->setSelected(!follow);
                s->toast(s->serverResult);
                return;
            }
            const double c = s->contentHeight();
            namespace n = kivora::notification;
            // The scroll view gives up 49 points before the chat bar appears, so the bar does not
            // cover the end of the content. Unfollowing undoes both steps.
            if (follow) {
                s->toast(kFollowedText);
                s->setScrollHeight(c - kTabBarHeight);
                s->showChatBar();
                // Which notification goes out depends on where the page was opened: pages from the
                // attention list post the same one for following and unfollowing, other pages post
                // a separate one for each.
                base::NotificationCenter::defaultCenter().post(s->isFromAttention ? n::kAttentionPlayerChange
                                                                                   : n::kChangeAttentionUI);
            } else {
                s->setScrollHeight(c);
                s->removeChatBar();
                base::NotificationCenter::defaultCenter().post(s->isFromAttention ? n::kAttentionPlayerChange
                                                                                   : n::kCancleAttentionUI);
                s->toast(kUnfollowedText);
            }
        });
}

void PlayerViewController::userGuideClicked() {
    kit::Services::analytics().event(kGuideEvent);
    auto about = ui::make<AboutViewContrller>();
    about->openUrl = AppConfig::guideSite();
    about->setTitleStr(kGuideTitle);
    pushHidingBottomBar(about);
}

void PlayerViewController::inviteFriendClicked() {
    kit::Services::analytics().event(kInviteEvent);
    auto viewer = ModelUser::shareUser();
    // Without a stored user the share title is just the fixed text, with no name in front.
    const std::string name = viewer ? viewer->userName : "";
    VexorUtil::shareWeToFirendWithViewController(AppConfig::appStoreUrl(), *this, {}, name + kInviteShareTitle,
                                                 kInviteShareText, "icon.png");
}

void PlayerViewController::playerAlbumClcik() {
    auto album = ui::make<PlayerAlbumViewController>();
    album->PlayerOrTeam = 0;
    // The album takes a number, so an id that cannot be read reaches it as 0.
    album->createUserId = toId(userID);
    pushHidingBottomBar(album);
}

void PlayerViewController::sharePersonalInfoWithImage(std::shared_ptr<ui::Image> image) {
    kit::Services::analytics().event(kShareEvent);
    // The event above is recorded even when the picture could not be made; only the sharing itself
    // needs an image.
    if (!image) return;
    const std::string title = user_ && user_->data ? user_->data->userName : "";
    VexorUtil::sharePersonalPageWithViewController(*this, {}, image->jpegData(1.0), title);
}

// --- Own controls --------------------------------------------------------------------------------

void PlayerViewController::setClick() {
    // The login is looked up at the moment of the tap, unlike in the header's menu, where it is
    // fixed when the menu is built.
    auto viewer = ModelUser::shareUser();
    if (!viewer || !viewer->isLogined()) return showLogin();
    auto& make = settingsScreen();
    // Without a registered factory the tap does nothing. The record handed over may be null while
    // no profile has arrived.
    if (make) pushHidingBottomBar(make(user_));
}

// Returns a reference to one factory shared by the whole program, so other code can assign it and
// this page need not know the settings class. It starts out empty.
PlayerViewController::SettingsFactory& PlayerViewController::settingsScreen() {
    static SettingsFactory factory;
    return factory;
}

void PlayerViewController::leaveMessage() {
    kit::Services::analytics().event(kChatEvent);
    auto chat = ui::make<ContactCapitainViewController>();
    chat->capitainID = toId(userID);
    chat->capitainName = chartName;
    pushHidingBottomBar(chat);
}

// --- Invitations and join requests -------------------------------------------------------------

void PlayerViewController::moreClick() {
    // The button's visibility is settled once at load, so the tap checks again in case the user or
    // the id has changed since.
    if (isOwnId()) {
        alert_ = ui::make<CustomAlertView>("提示", kSelfText, std::weak_ptr<ui::AlertViewDelegate>(self()),
                                           std::string("确定"));
        alert_->show();
        return;
    }
    // No destructive button is given, so the invitation is the first entry and reports index 0,
    // the one index the handler acts on.
    sheet_ = ui::make<ui::ActionSheet>("请选择", std::weak_ptr<ui::ActionSheetDelegate>(self()), std::string("取消"),
                                       std::nullopt, std::vector<std::string>{kInviteTitle});
    sheet_->showInView(*view());
}

void PlayerViewController::clickedButtonAtIndex(ui::ActionSheet&, int index) {
    if (index != 0) return;
    auto viewer = CurrentUser::get();
    const std::int64_t team = viewer ? viewer->userBelongToMainTeam : 0;
    const std::int64_t me = viewer ? viewer->usersId : 0;
    // The inviter goes in as userId and the invited player as memberId; operationType 1 marks an
    // invitation among the three requests sent from this page.
    teamReuest({{"teamId", std::to_string(team)},
                {"userId", std::to_string(me)},
                {"memberId", userID},
                {"state", "3"},
                {"operationType", "1"}});
}

// Accepting is sent at once, without the question that rejecting asks. The applicant fills both
// userId and memberId, and the team comes from the message, not from the viewer.
void PlayerViewController::agreeClick() {
    teamReuest({{"teamId", messsageTeamId},
                {"userId", userID},
                {"memberId", userID},
                {"type", "0"},
                {"state", "0"},
                {"operationType", "3"}});
}

void PlayerViewController::rejectClick() {
    // Nothing is sent yet: the choice comes back through clickedButtonAtIndex(), which recognizes
    // this alert by its tag.
    alert_ = ui::make<ui::AlertView>(kRejectConfirm, "", std::weak_ptr<ui::AlertViewDelegate>(self()),
                                     std::string(kRethink), std::vector<std::string>{kReject});
    alert_->setTag(kRejectAlertTag);
    alert_->show();
}

void PlayerViewController::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    // The page is also the delegate of the plain notices, which get no tag here, so the tag is
    // tested before the index. Index 0 is the button to think again; the one after it sends the
    // rejection.
    if (alert.tag() != kRejectAlertTag || index == 0) return;
    teamReuest({{"teamId", messsageTeamId},
                {"userId", userID},
                {"memberId", userID},
                {"type", "0"},
                {"state", "0"},
                {"operationType", "4"}});
}

// Shared by inviting, accepting and rejecting. A status of -1 flashes the failure and stays, 2
// shows the server's message in an alert and stays, and other values such as 0 flash success and
// then close the page.
void PlayerViewController::teamReuest(const http::Pairs& parameters) {
    std::weak_ptr<PlayerViewController> weak = self();
    API::postPath(
        kTeamMemberPath, parameters,
        [weak](const APIRequestOperation& op) {
            auto s = weak.lock();
            if (!s) return;
            auto reply = DataWrapper::objectFromJSON(op.responseString());
            // A negative status is the server's refusal, not a success to close on.
            if (!reply || reply->status < 0) return s->flash(kFailedText);
            if (reply->status == 2) {
                s->alert_ = ui::make<ui::AlertView>("", reply->msg, std::weak_ptr<ui::AlertViewDelegate>(s),
                                                    std::string("确定"));
                s->alert_->show();
                return;
            }
            s->flash(kDoneText);
            // The delay leaves the success text time to be read. The page is locked again inside,
            // because the user may have left during the wait, and it may no longer be in a
            // navigation controller.
            base::dispatch::after(kPopDelay, [weak] {
                auto page = weak.lock();
                if (!page) return;
                if (auto* nav = page->navigationController()) nav->popViewController(true);
            });
        },
        [weak](const APIRequestOperation&, int) {
            if (auto s = weak.lock()) s->flash(kFailedText);
        });
}

void PlayerViewController::flash(const std::string& text) {
    const double w = widget::screenWidth();
    const double c = contentHeight();
    if (!lab_) {
        // Centred on the content: a label of 200 by 80 starts 100 left of and 40 above the middle.
        lab_ = ui::make<ui::Label>(ui::Rect{w / 2 - 100, c / 2 - 40, 200, 80});
        lab_->setTextAlignment(ui::TextAlignment::Center);
        lab_->setBackgroundColor(ui::Color::lightGray());
        kr__makeRoundedWithRadius(*lab_, 10);
        lab_->setAlpha(0);
    }
    lab_->setText(text);
    if (lab_->superview() != view().get()) view()->addSubview(lab_);
    // The animations hold only the label, and weakly, so they keep neither it nor the page alive.
    std::weak_ptr<ui::Label> label = lab_;
    ui::View::animate(0.5, [label] {
        if (auto l = label.lock()) l->setAlpha(1);
    }, [label](bool) {
        // Started from the completion of the first animation, so the fade-out cannot begin before
        // the text has fully appeared.
        ui::View::animate(0.5, 1.0, {}, [label] {
            if (auto l = label.lock()) l->setAlpha(0);
        });
    });
}

void PlayerViewController::showReason() {
    auto* window = view()->window();
    // The views are placed on the window so that they also cover the navigation bar. Before the
    // page is in a window there is nowhere to put them, and nothing is shown.
    if (!window) return;
    const double w = widget::screenWidth();
    // Both views are built together on the first call, so testing one is enough. The reason text
    // is read at that time, and a later change of additionStr would not appear.
    if (!reasonBackView_) {
        reasonBackView_ = ui::make<ui::View>(ui::Rect{0, 0, window->bounds().width(), window->bounds().height()});
        reasonBackView_->setBackgroundColor(ui::Color::black());
        reasonBackView_->setAlpha(0.7);
        reasonView_ = ui::make<ui::View>(ui::Rect{50, 160, w - 100, 160});
        reasonView_->setBackgroundColor(widget::colors::kPanel);
        const double pw = w - 100, ph = 160;
        auto title = ui::make<ui::Label>(ui::Rect{(pw - 100) / 2, 5, 100, 20});
        title->setText(kReasonTitle);
        title->setFont(widget::helveticaNeue(15));
        title->setTextColor(ui::Color::white());
        title->setTextAlignment(ui::TextAlignment::Center);
        reasonView_->addSubview(title);
        // Lines at 30 and 130 divide the 160 point panel into title, reason and button.
        for (double y : {30.0, ph - 30}) {
            auto line = ui::make<ui::View>(ui::Rect{0, y, pw, 0.5});
            line->setBackgroundColor(widget::colors::kSecondary);
            reasonView_->addSubview(line);
        }
        auto reason = ui::make<ui::Label>(ui::Rect{(pw - 200) / 2, 31, 200, 80});
        reason->setText(additionStr);
        reason->setFont(widget::helveticaNeue(15));
        reason->setTextColor(ui::Color::white());
        reason->setTextAlignment(ui::TextAlignment::Center);
        reason->setNumberOfLines(0);
        reasonView_->addSubview(reason);
        auto read = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{(pw - 100) / 2, ph - 24, 100, 20});
        read->setTitle(std::string(kReadTitle), ui::ControlState::Normal);
        read->setTitleColor(kAccentColor, ui::ControlState::Normal);
        read->addTarget(std::weak_ptr<PlayerViewController>(self()), &PlayerViewController::readApplyReason,
                        ui::ControlEvents::TouchUpInside);
        reasonView_->addSubview(read);
    }
    // The order decides what lies on top: first the dimmed background, then the panel, whose
    // button must stay within reach.
    window->addSubview(reasonBackView_);
    window->addSubview(reasonView_);
}

void PlayerViewController::readApplyReason() {
    // The views leave the window but stay in their members, so showReason() can add them again
    // without building them.
    if (reasonBackView_) reasonBackView_->removeFromSuperview();
    if (reasonView_) reasonView_->removeFromSuperview();
}
