// What the schedule list's cards ask for: sign-up and leave after a confirmation (leave with a
// reason from the pop-up), the row's match patched in place on success, and the share of a match.
#include <cstdio>
#include <initializer_list>

#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/base/VexorUtil.h"
#include "kivora/common/CustomAlertView.h"
#include "kivora/common/KRString.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/match/KivoraLeaveReasonView.h"
#include "kivora/match/KivoraMatchManager.h"
#include "kivora/match/KivoraMyGameView.h"
#include "kivora/match/MyGameCell.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelTeam.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/ViewAnimation.h"

namespace {

// Which of a card's two buttons was tapped. It does not settle what is sent: the dialog's tag
// does, since either button can lead to a sign-up or a leave.
enum class Button { SignUp, Leave };

// An empty list gives false, so callers whose empty list means "any state" test its size first.
bool among(std::int64_t state, std::initializer_list<std::int64_t> states) {
    for (auto s : states)
        if (s == state) return true;
    return false;
}

// The dialog a card's button asks for; an empty state list stands for any other state.
struct Confirmation {
    Button button;
    std::initializer_list<std::int64_t> states;
    const char* message;
    const char* confirm;
    int tag;
};
// Searched from the top, so each button's any-state row must stay its last. A Leave tap in state 0
// passes the {1, 404} row and stops at {0, 4}; in state 2 it reaches the last row and asks about
// signing up.
const Confirmation kConfirmations[] = {
    {Button::SignUp, {0, 4}, "确认取消报名并请假？", "请假！", KivoraMyGameView::kLeaveTag},
    {Button::SignUp, {}, "确认报名参加该场比赛？", "报名!", KivoraMyGameView::kSignUpTag},
    {Button::Leave, {1, 404}, "确认请假该场比赛？", "请假！", KivoraMyGameView::kLeaveTag},
    {Button::Leave, {0, 4}, "确认取消报名并请假？", "请假！", KivoraMyGameView::kLeaveTag},
    {Button::Leave, {}, "确认取消请假并参加？", "报名！", KivoraMyGameView::kSignUpTag},
};

// The result refers into the static table, so callers may keep the reference.
const Confirmation& confirmationFor(Button button, std::int64_t state) {
    for (const auto& c : kConfirmations)
        if (c.button == button && (c.states.size() == 0 || among(state, c.states))) return c;
    return kConfirmations[0];  // unreachable: each button ends with an any-state row
}

// How a successful call changes the row's match, by the state it had.
struct Patch {
    int tag;
    std::initializer_list<std::int64_t> states;
    int leave, players;
    std::int64_t state;
};
// The first fit wins here too. A leave from state 4 with 2 on leave and 5 players gives 3, 4 and
// state 3; from 404 it gives 3, 5 and state 2, as the user was not among the players.
const Patch kPatches[] = {
    {KivoraMyGameView::kSignUpTag, {1, 404}, 0, +1, 0},
    // The server may have queued the user; the next reload shows it.
    {KivoraMyGameView::kSignUpTag, {}, -1, +1, 0},
    {KivoraMyGameView::kLeaveTag, {1, 404}, +1, 0, 2},
    {KivoraMyGameView::kLeaveTag, {}, +1, -1, 3},
};

// `before` is a copy, so writing userState cannot disturb the choice of row.
void patch(ModelMatch& match, int tag, std::int64_t before) {
    for (const auto& p : kPatches) {
        if (p.tag != tag || (p.states.size() != 0 && !among(before, p.states))) continue;
        match.leaveCount += p.leave;
        match.playerCount += p.players;
        match.userState = p.state;
        // Without this stop a sign-up from 404 would take the any-state row as well, and 5 players
        // would become 7.
        return;
    }
}

// The arguments pass through C varargs, so each must have exactly the type its pattern names:
// c_str() for %s, int for %d. Output is cut at 1023 bytes.
std::string format(const char* pattern, auto... args) {
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, pattern, args...);
    return buffer;
}

// Share titles by match type: [from, to], the title before and after the score, the picture.
struct ShareKind {
    // Both ends are included, and the ranges do not overlap.
    std::int64_t from, to;
    const char* open;
    const char* scored;
    const char* image;
};
const ShareKind kShareKinds[] = {
    {7, 7, "比赛报名：%s V.S. %s", "战报：%s %d－%d %s", "wechat_warmup"},
    {30, 127, "联赛报名： %s V.S. %s", "联赛战报：%s %d－%d %s", "wechat_league"},
    {128, 128, "活动报名： %s", "活动报名： %s", "wechat_activity"},
};
// For match types outside the table; it names no picture.
const ShareKind kOtherShare = {0, 0, "比赛报名： %s V.S. %s", "比赛战报：%s %d－%d %s", ""};

std::string teamName(const std::shared_ptr<ModelTeam>& team) { return team ? team->teamName : std::string(); }

}  // namespace

// --- Confirmations ---------------------------------------------------------------------------

void KivoraMyGameView::showConfirmation(const std::string& message, const std::string& confirm, int tag) {
    // The cancel title takes index 0 and the confirm title index 1, which clickedButtonAtIndex
    // relies on.
    mainPageAlertView_ = ui::make<CustomAlertView>("", message, std::weak_ptr<ui::AlertViewDelegate>(self()),
                                                   kCancelTitle, std::vector<std::string>{confirm});
    // The tag is how the answer knows which action was confirmed.
    mainPageAlertView_->setTag(tag);
    mainPageAlertView_->show();
}

void KivoraMyGameView::baoMingClick(const std::shared_ptr<MyGameCell>& cell) {
    if (!cell || !cell->model()) return;
    // The dialog's answer names no card, so the tapped one is kept here for runAttendance.
    selectedScheduleCell_ = cell;
    const auto& c = confirmationFor(Button::SignUp, cell->model()->userState);
    showConfirmation(c.message, c.confirm, c.tag);
}

void KivoraMyGameView::leaveClick(const std::shared_ptr<MyGameCell>& cell) {
    if (!cell || !cell->model()) return;
    selectedScheduleCell_ = cell;
    // The user's state may turn this into a sign-up: in state 2 the dialog carries kSignUpTag.
    const auto& c = confirmationFor(Button::Leave, cell->model()->userState);
    showConfirmation(c.message, c.confirm, c.tag);
}

void KivoraMyGameView::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    if (index != 1) return;
    if (alert.tag() == kSignUpTag) {
        runAttendance(kSignUpTag, {});
    } else if (alert.tag() == kLeaveTag) {
        // A leave sends nothing yet; the call waits until a reason is chosen.
        openLeaveReasonView();
    }
}

// --- The leave-reason pop-up -----------------------------------------------------------------

void KivoraMyGameView::openLeaveReasonView() {
    // An earlier pop-up goes at once, without a fade, so two are not stacked.
    if (leaveReasonView_) leaveReasonView_->removeFromSuperview();
    leaveReasonView_ = KivoraLeaveReasonView::initWithFrame(ui::Screen::main().bounds());
    leaveReasonView_->setLeaveReasonProtocol(std::weak_ptr<KivoraLeaveReasonViewProtocol>(self()));
    // Over the bars.
    if (auto* nav = navigationController()) {
        nav->view()->addSubview(leaveReasonView_);
    } else {
        view()->addSubview(leaveReasonView_);
    }
}

void KivoraMyGameView::closeLeaveReasonView() {
    // Emptying the member first makes leaveReasonView() null at once, while the local pointer
    // holds the view for the fade.
    auto popUp = std::move(leaveReasonView_);
    leaveReasonView_.reset();
    if (popUp) popUp->fadeOut();
}

void KivoraMyGameView::leaveReasonCloseAreaClicked() { closeLeaveReasonView(); }

void KivoraMyGameView::resonChoosed(const std::string& reason) {
    closeLeaveReasonView();
    runAttendance(kLeaveTag, reason);
}

// --- Sign-up and leave -----------------------------------------------------------------------

void KivoraMyGameView::runAttendance(int tag, const std::string& reason) {
    // A copy, so a tap on another card while this job waits cannot redirect it.
    auto cell = selectedScheduleCell_;
    if (!cell || !cell->model()) return;
    // The job sits in the screen's own queue; a strong pointer there would keep the screen alive
    // through itself.
    std::weak_ptr<KivoraMyGameView> weak = self();
    enqueue([weak, cell, tag, reason] {
        auto s = weak.lock();
        if (!s) return;
        // Held from here to the answer, so the patch reaches the match the call was made for.
        auto match = cell->model();
        const std::string matchId = format("%d", static_cast<int>(match->matchId));
        const std::string teamId = format("%d", static_cast<int>(match->teamA));
        auto manager = s->matchManager_;
        // Carries the answer from the first callback to the second. The first captures no screen,
        // only shared pointers and copies, so it can finish after the screen is gone.
        auto result = std::make_shared<std::string>();
        s->view()->addSubview(s->progressHud_);
        s->progressHud_->showAnimated(
            true,
            [manager, tag, matchId, teamId, reason, result] {
                *result = tag == kSignUpTag ? manager->signUpForMatchWithMatchID(matchId, teamId)
                                            : manager->leaveForMatchWithMatchID(matchId, teamId, reason);
            },
            [weak, cell, match, tag, result] {
                auto s = weak.lock();
                if (!s) return;
                s->serverResult_ = *result;
                // "0" is success; any other result is itself the text shown to the user.
                if (*result == "0") {
                    patch(*match, tag, match->userState);
                    kit::Services::analytics().event(tag == kSignUpTag ? kSignUpEvent : kLeaveEvent);
                    s->toastOnView(tag == kSignUpTag ? kSignedUpText : kLeftText);
                    cell->updateMainPageSignButton();
                } else {
                    s->toastOnView(*result);
                }
                // Reached after success and refusal alike. The overlay comes off before
                // jobFinished, because the next job may put the same one up again.
                s->progressHud_->removeFromSuperview();
                s->jobFinished();
            });
    });
}

// --- Share -----------------------------------------------------------------------------------

KivoraMyGameView::ShareText KivoraMyGameView::shareTextForMatch(const ModelMatch& m) {
    const ShareKind* kind = &kOtherShare;
    for (const auto& k : kShareKinds)
        if (m.matchType >= k.from && m.matchType <= k.to) kind = &k;
    // The two status values decide this, not the goals, so a scored 0–0 still counts.
    const bool scored = m.teamAStatus + m.teamBStatus != 0;
    const bool activity = m.matchType == 128;
    const std::string a = teamName(m.teamTeamAInstance), b = teamName(m.teamTeamBInstance);
    const int sa = static_cast<int>(m.teamAScore), sb = static_cast<int>(m.teamBScore);
    ShareText out;
    out.image = kind->image;
    // Tested before the score, because both activity patterns take a single string.
    if (activity) {
        out.title = format(kind->open, m.matchDescription.c_str());
    } else if (scored) {
        out.title = format(kind->scored, a.c_str(), sa, sb, b.c_str());
    } else {
        out.title = format(kind->open, a.c_str(), b.c_str());
    }
    // Without a time or a pitch the label stays, followed by nothing.
    const std::string time = m.matchTime ? getNormalDateStringFromDate(*m.matchTime) : std::string();
    const std::string place = m.pitchMatchPitchInstance ? m.pitchMatchPitchInstance->pitchName : std::string();
    if (!activity && scored) {
        out.text = "战报中有详细的进球，助攻，红黄牌等技术统计哦！";
    } else if (!activity && !m.teamAColor.empty()) {
        // The kit line is added only for an unscored game with a colour set.
        out.text = "时间：" + time + "\n地点：" + place + "\n球衣：" + m.teamAColor;
    } else {
        out.text = "时间：" + time + "\n地点：" + place;
    }
    return out;
}

void KivoraMyGameView::shareClick(const std::shared_ptr<MyGameCell>& cell) {
    if (!cell || !cell->model()) return;
    const ShareText share = shareTextForMatch(*cell->model());
    VexorUtil::shareMatchInfoWithGameID(format("%d", static_cast<int>(cell->model()->matchId)), *this, {},
                                        share.title, share.text, share.image);
}
