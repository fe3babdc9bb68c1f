// The home page's schedule slider and what its cards do: the match-day hub, the score sheet, a
// post or the comments about a match, sign-up, leave and undecided after a confirmation, and the
// share of a match.
#include <cstdio>

#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/app/KivoraView.h"
#include "kivora/base/VexorUtil.h"
#include "kivora/common/CustomAlertView.h"
#include "kivora/common/KRString.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/dressroom/DressesViewController.h"
#include "kivora/feed/ReleaseDynamicViewController.h"
#include "kivora/match/KivoraLeaveReasonView.h"
#include "kivora/match/KivoraMatchManager.h"
#include "kivora/match/KivraMatchDetailsViewController.h"
#include "kivora/match/MyGameCell.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelUser.h"
#include "ui/Make.h"
#include "ui/Layer.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/ViewAnimation.h"

namespace {

// Values of userState as the server sends them. States 2 and 3 both count as leave in leaveCount;
// runCardAction sets 2 when the user had not signed up and 3 when a sign-up or a place in the
// queue is given up. State 404 belongs to none of the three counts.
constexpr std::int64_t kSignedUp = 0;
constexpr std::int64_t kUndecided = 1;
constexpr std::int64_t kOnLeave = 2;
constexpr std::int64_t kWithdrew = 3;
constexpr std::int64_t kQueued = 4;
constexpr std::int64_t kNoAnswer = 404;

constexpr const char* kCancelTitle = "算了";
constexpr const char* kConfirmLeave = "请假！";
constexpr const char* kConfirmSignUp = "报名!";
constexpr const char* kConfirmSignUpFromLeave = "报名！";

// The pattern is a run-time pointer, so the arguments must match it by hand: C strings for %s and
// int for %d, not std::string or 64-bit values. Output beyond 511 bytes is cut off.
std::string format(const char* pattern, auto... args) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, args...);
    return buffer;
}

}  // namespace

// Builds a new slider on each call and detaches the previous one, so a view fetched earlier no
// longer shows the cards. The returned container spans the whole width while the slider sits 5
// points in from both sides: on a 375-point screen it starts at 5 and is 365 wide.
std::shared_ptr<ui::View> KivoraView::scheduleSlidesView() {
    if (slider) slider->removeFromSuperview();
    const double w = ui::Screen::main().bounds().size.width;
    const ui::Rect frame{5, 0, w - 10, kSliderHeight};
    // Weak, because the page owns the slider and a strong pointer back would keep both alive.
    std::weak_ptr<KivoraSideScrollViewDelegate> owner = self();
    // The cards of the last schedule that loaded; a failed load keeps them. With none, the empty
    // card only after a load that listed none: a failure says so there.
    if (shownScheduleCount_ == 0) {
        slider = KivoraSideScrollView::initMainPageNoMatchViewWithFrame(frame, owner, scheduleFailureText());
    } else {
        slider = KivoraSideScrollView::initMainPageTeamScheduleSlidesWithFrame(frame, shownMatches_, owner);
    }
    slider->layer().setCornerRadius(2.5);
    // Without clipping, the cards would be drawn past the rounded corners.
    slider->setClipsToBounds(true);
    sliderContainer = ui::make<ui::View>(ui::Rect{0, 0, w, kSliderHeight});
    sliderContainer->addSubview(slider);
    return sliderContainer;
}

// --- Card pushes -----------------------------------------------------------------------------

void KivoraView::currentGameGengYiClick(const std::shared_ptr<ModelMatch>& match) {
    auto hub = std::make_shared<DressesViewController>();
    hub->match = match;
    // The hub opens in mode 1 for a coming match and in mode 0 from historyGameGengYiClick; the
    // two pushes are otherwise alike.
    hub->dressRoomType = 1;
    pushHidingBottomBar(hub);
}

void KivoraView::historyGameGengYiClick(const std::shared_ptr<ModelMatch>& match) {
    auto hub = std::make_shared<DressesViewController>();
    hub->match = match;
    hub->dressRoomType = 0;
    pushHidingBottomBar(hub);
}

void KivoraView::recordScoreClick(const std::shared_ptr<ModelMatch>& match) {
    auto sheet = std::make_shared<KivraMatchDetailsViewController>();
    sheet->matchModel = match;
    sheet->type = 1;
    pushHidingBottomBar(sheet);
}

void KivoraView::postTweetClicked(const std::shared_ptr<ModelMatch>& match) {
    kit::Services::analytics().event("1062");
    auto form = std::make_shared<ReleaseDynamicViewController>();
    // The page can be without a user, in which case the form gets team 0.
    form->userBelongToMainTeam = mUser ? mUser->userBelongToMainTeam : 0;
    form->matchModel = match;
    form->source = 0;
    pushHidingBottomBar(form);
}

void KivoraView::writeCommentClicked(const std::shared_ptr<ModelMatch>& match) {
    // Checked before the event is sent, so a call without a match is not counted.
    if (!match) return;
    kit::Services::analytics().event("1063");
    pushMatchReport(match->matchId);
}

// --- Confirmations ---------------------------------------------------------------------------

void KivoraView::showConfirmation(const std::string& message, const std::string& confirm, int tag) {
    // The title list puts cancel at index 0 and the confirming button at index 1, which is what
    // clickedButtonAtIndex tests for. The tag is the only thing that tells it which action was
    // confirmed, so it must be set before the alert is shown.
    mainPageAlertView = ui::make<CustomAlertView>("", message, std::weak_ptr<ui::AlertViewDelegate>(self()),
                                                  kCancelTitle, std::vector<std::string>{confirm});
    mainPageAlertView->setTag(tag);
    mainPageAlertView->show();
}

void KivoraView::showNotice(const std::string& message) {
    // The empty delegate means that closing the notice starts nothing on the page.
    ui::make<CustomAlertView>("", message, std::weak_ptr<ui::AlertViewDelegate>(), "确认")->show();
}

void KivoraView::baoMingClick(const std::shared_ptr<MyGameCell>& cell) {
    if (!cell || !cell->model()) return;
    // The alert reports back with just a tag and an index, so the card has to be remembered here
    // for runCardAction to find it later.
    selectedScheduleCell = cell;
    const auto& m = cell->model();
    const std::int64_t s = m->userState;
    const std::int64_t n = m->signUpCount;
    const std::int64_t limit = m->upperLimitOfMember;
    // A user who is signed up or queued already holds a place, so the same button offers to give
    // it up.
    if (s == kSignedUp || s == kQueued) {
        showConfirmation("确认取消报名并请假？", kConfirmLeave, kLeaveTag);
    } else if (limit < 1 || n < limit) {
        showConfirmation("确认报名参加该场比赛？", kConfirmSignUp, kSignUpTag);
    } else {
        showConfirmation(format("限额已满，您将进入排队，前面还有%d人", static_cast<int>(n - limit)), kConfirmSignUp,
                         kSignUpTag);
    }
}

void KivoraView::leaveClick(const std::shared_ptr<MyGameCell>& cell) {
    if (!cell || !cell->model()) return;
    selectedScheduleCell = cell;
    const auto& m = cell->model();
    const std::int64_t s = m->userState;
    if (s == kUndecided || s == kNoAnswer) {
        showConfirmation("确认请假该场比赛？", kConfirmLeave, kLeaveTag);
    } else if (s == kSignedUp || s == kQueued) {
        showConfirmation("确认取消报名并请假？", kConfirmLeave, kLeaveTag);
    } else {
        showConfirmation("确认取消请假并参加？", kConfirmSignUpFromLeave, kSignUpTag);
    }
}

void KivoraView::pendingClick(const std::shared_ptr<MyGameCell>& cell) {
    if (!cell || !cell->model()) return;
    selectedScheduleCell = cell;
    const auto& m = cell->model();
    // Undecided can be chosen only before any answer. The other states get a notice without an
    // action, which lets runCardAction raise pendingCount without lowering another count.
    if (m->userState == kNoAnswer) {
        showConfirmation("确认待定该场比赛？", "确认待定", kPendingTag);
    } else if (m->userState == kUndecided) {
        showNotice("您已经待定了哦");
    } else {
        showNotice("报名／请假后 就不能选待定哦");
    }
}

void KivoraView::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    // Any button but the confirming one ends here, so cancelling sends nothing.
    if (index != 1) return;
    switch (alert.tag()) {
    case kSignUpTag:
    case kPendingTag:
        runCardAction(alert.tag(), {});
        break;
    case kLeaveTag: {
        // Confirming leave sends no request yet; it opens the pop-up, and resonChoosed sends the
        // request once a reason is picked. A pop-up still open from before is removed first so
        // that two never stack.
        if (leaveReasonView) leaveReasonView->removeFromSuperview();
        const ui::Rect screen = ui::Screen::main().bounds();
        leaveReasonView = KivoraLeaveReasonView::initWithFrame(screen);
        leaveReasonView->setLeaveReasonProtocol(std::weak_ptr<KivoraLeaveReasonViewProtocol>(self()));
        // Placed on the navigation controller's view when there is one, so that the pop-up also
        // covers the bars around the page.
        if (auto* nav = navigationController()) {
            nav->view()->addSubview(leaveReasonView);
        } else {
            view()->addSubview(leaveReasonView);
        }
        break;
    }
    default:
        break;
    }
}

void KivoraView::closeLeaveReasonView() {
    // The local pointer keeps the pop-up alive for the fade while the member is already empty, so
    // the page counts as having no pop-up from this moment on.
    auto popUp = leaveReasonView;
    leaveReasonView.reset();
    if (popUp) popUp->fadeOut();
}

void KivoraView::leaveReasonCloseAreaClicked() { closeLeaveReasonView(); }

void KivoraView::resonChoosed(const std::string& reason) {
    // The pop-up goes first; the card to act on is still known from selectedScheduleCell.
    closeLeaveReasonView();
    runCardAction(kLeaveTag, reason);
}

void KivoraView::runCardAction(int tag, const std::string& reason) {
    // Held for the whole request. A tap on another card in the meantime changes the member, but
    // the answer must still be applied to this one.
    auto cell = selectedScheduleCell;
    if (!cell || !cell->model()) return;
    auto match = cell->model();
    const std::string matchId = std::to_string(match->matchId);
    const std::string teamId = std::to_string(match->teamA);
    // The state before the request decides which count the user leaves, so it is read before
    // anything changes it.
    const std::int64_t before = match->userState;
    auto manager = matchManager;
    // Shared by both blocks below: the first writes the answer, the second reads it, and both may
    // run after this method has returned.
    auto result = std::make_shared<std::string>();
    view()->addSubview(ownProgressHud);
    // The page may be gone when the answer comes; then the second block returns without touching
    // the card.
    std::weak_ptr<KivoraView> weak = self();
    ownProgressHud->showAnimated(
        true,
        [manager, tag, matchId, teamId, reason, result] {
            if (tag == kSignUpTag) {
                *result = manager->signUpForMatchWithMatchID(matchId, teamId);
            } else if (tag == kPendingTag) {
                *result = manager->pendingForMatchWithMatchID(matchId, teamId);
            } else {
                *result = manager->leaveForMatchWithMatchID(matchId, teamId, reason);
            }
        },
        [weak, cell, match, tag, before, result] {
            auto s = weak.lock();
            if (!s) return;
            s->serverResult = *result;
            // "0" stands for success. Any other result is shown to the user as text, and state and
            // counts stay as they were.
            if (s->serverResult != "0") {
                s->toast(s->serverResult);
                return;
            }
            if (tag == kSignUpTag) {
                // Moves the user between the counts. From no answer there is nothing to take back;
                // undecided lowers pendingCount, and leave lowers leaveCount. With sign-up 3,
                // leave 2 and pending 1, signing up from leave gives 4, 1 and 1.
                if (before != kNoAnswer) {
                    if (before == kUndecided) {
                        --match->pendingCount;
                    } else {
                        --match->leaveCount;
                    }
                }
                ++match->signUpCount;
                match->userState = kSignedUp;
                s->toast("报名成功");
            } else if (tag == kPendingTag) {
                match->userState = kUndecided;
                ++match->pendingCount;
                s->toast("待定成功");
            } else {
                if (before == kNoAnswer) {
                    ++match->leaveCount;
                    match->userState = kOnLeave;
                } else if (before == kUndecided) {
                    --match->pendingCount;
                    ++match->leaveCount;
                    match->userState = kOnLeave;
                } else {
                    ++match->leaveCount;
                    --match->signUpCount;
                    match->userState = kWithdrew;
                }
                s->toast("请假成功");
            }
            // Last, so that the buttons are refreshed from the new state and counts.
            cell->updateMainPageSignButton();
        });
}

// --- Share -----------------------------------------------------------------------------------

KivoraView::ShareText KivoraView::shareTextForMatch(const ModelMatch& m) {
    // A match counts as scored when the two status values do not add up to 0; one side's status is
    // enough.
    const bool scored = m.teamAStatus + m.teamBStatus != 0;
    const char* a = m.teamAname.c_str();
    const char* b = m.teamBname.c_str();
    const int sa = static_cast<int>(m.teamAScore);
    const int sb = static_cast<int>(m.teamBScore);
    ShareText out;
    if (m.matchType == 7) {
        // The types from 30 to 127, both included, share the league wording, and 128 is an
        // activity. An activity is titled by its description and ignores any score. Types outside
        // these branches get the general wording and leave the image name empty.
        out.title = scored ? format("战报：%s %d－%d %s", a, sa, sb, b) : format("比赛报名：%s V.S. %s", a, b);
        out.image = "wechat_warmup";
    } else if (m.matchType >= 30 && m.matchType <= 127) {
        out.title = scored ? format("联赛战报：%s %d－%d %s", a, sa, sb, b) : format("联赛报名： %s V.S. %s", a, b);
        out.image = "wechat_league";
    } else if (m.matchType == 128) {
        out.title = format("活动报名： %s", m.matchDescription.c_str());
        out.image = "wechat_activity";
    } else {
        out.title = scored ? format("比赛战报：%s %d－%d %s", a, sa, sb, b) : format("比赛报名： %s V.S. %s", a, b);
    }
    // A match without a time gives an empty string, and the time line then holds just its label.
    const std::string time = m.matchTime ? getNormalDateWeekStringFromDate(*m.matchTime) : std::string();
    const bool activity = m.matchType == 128;
    // The shirt line appears only before a score is in and only if a colour is set. A scored match
    // replaces time and place with the pointer to the statistics. Activities always take the last
    // branch, whatever their colour or score.
    if (!activity && !scored && !m.teamAColor.empty()) {
        out.text = "时间：" + time + "\n地点：" + m.pitchName + "\n球衣：" + m.teamAColor;
    } else if (!activity && scored) {
        out.text = "战报中有详细的进球，助攻，红黄牌等技术统计哦！";
    } else {
        out.text = "时间：" + time + "\n地点：" + m.pitchName;
    }
    return out;
}

void KivoraView::shareClick(const std::shared_ptr<MyGameCell>& cell) {
    if (!cell || !cell->model()) return;
    // The wording depends on the match alone and not on the page, which lets it be tested without
    // opening one.
    const ShareText share = shareTextForMatch(*cell->model());
    VexorUtil::shareMatchInfoWithGameID(std::to_string(cell->model()->matchId), *this, {}, share.title, share.text,
                                        share.image);
}
