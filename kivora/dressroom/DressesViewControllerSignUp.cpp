// The hub's sign-up actions: the own sign-up bar and its requests, the leave-reason pop-up, the
// member-limit tag, the captain's swipe that cancels a member's answer and the other-members
// pop-up.
#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/common/KRLabel.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/dressroom/DressRoomColours.h"
#include "kivora/dressroom/DressesViewController.h"
#include "kivora/match/KivoraLeaveReasonView.h"
#include "kivora/match/KivoraMatchManager.h"
#include "kivora/match/KivoraOtherMemberListPopView.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelMatchMember.h"
#include "kivora/net/KivoraRequestController.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Path.h"
#include "ui/Screen.h"
#include "ui/ShapeLayer.h"

using namespace dressroom;

namespace {

constexpr int kMemberSection = 3;
constexpr double kPopUpSeconds = 0.15;

// The bar's buttons. A frame's x and width are a share of W plus points.
enum Face { Pending, Leave, SignUp, Queued };
// For W = 375, {SignUp, 0.5, 10, 0.5, -20} starts at 197.5 and is 167.5 wide, ending 10 points
// before the right edge.
struct Place {
    Face face;
    double xShare, xPlus, widthShare, widthPlus;
};
// The bar by the own answer: icon, text, colour, the text's width as a share of W less 40, buttons.
struct BarState {
    const char* icon;
    const char* text;
    ui::Color colour;
    double textShare;
    double buttonHeight;
    std::vector<Place> buttons;
};

// The bars are built once and handed out by reference. States 2 and 3 share one bar. A state
// outside 0 to 4 counts as no answer yet and offers all three buttons.
const BarState& barState(std::int64_t userState) {
    static const BarState kSigned{"icon_state_lineup", "已完成报名", kGreen, 0.5, 35, {{Leave, 0.5, 0, 0.5, -10}}};
    static const BarState kUndecided{"icon_state_unditermined", "已待定", kLightGrey, 0.25, 35,
                                     {{Leave, 0.25, 5, 0.25, -5}, {SignUp, 0.5, 10, 0.5, -20}}};
    static const BarState kOnLeave{"icon_state_leave", "已完成请假", kLeaveOrange, 0.5, 35, {{SignUp, 0.5, 10, 0.5, -20}}};
    static const BarState kQueued{"icon_state_lineup", "排队中。。。", kGreen, 0.5, 35, {{Queued, 0.5, 0, 0.5, -10}}};
    static const BarState kNoAnswer{nullptr, nullptr, kGreen, 0, 40,
                                    {{Pending, 0, 10, 0.25, -5}, {Leave, 0.25, 10, 0.25, -5}, {SignUp, 0.5, 10, 0.5, -20}}};
    switch (userState) {
        case 0: return kSigned;
        case 1: return kUndecided;
        case 2:
        case 3: return kOnLeave;
        case 4: return kQueued;
        default: return kNoAnswer;
    }
}

// Takes the pointer by value, which keeps the view alive during its removal; null is passed over.
void dropView(std::shared_ptr<ui::View> view) {
    if (view) view->removeFromSuperview();
}

}  // namespace

// The bar.

void DressesViewController::setUpBottomSignUpBtn() {
    // Tears the old bar down before deciding whether a new one is due, so a load made after the
    // mark removes a bar that was built earlier. The buttons and label leave the screen with their
    // parent; their pointers are only cleared.
    dropView(bottomBtnBackView_);
    bottomBtnBackView_.reset();
    signUpBtn_.reset();
    leaveBtn_.reset();
    pendingBtn_.reset();
    signUpStateImageView_.reset();
    signUpStateDescLabel_.reset();
    // From the mark on attendance replaces sign-up.
    if (dressRoomType != 1 || isFortyFiveMinsBeforeMatch_) return;

    const double W = widget::screenWidth();
    const double H = ui::Screen::main().bounds().height();
    // The frame is in view()'s coordinates, which here begin below the navigation bar and 20
    // points more, so both are subtracted from the screen height to set the bar on the bottom
    // edge.
    bottomBtnBackView_ = ui::make<ui::View>(ui::Rect{0, H - kSignUpBarHeight - (navigationBarHeight() + 20), W, kSignUpBarHeight});
    bottomBtnBackView_->setBackgroundColor(kDarkText);
    view()->addSubview(bottomBtnBackView_);

    const BarState& state = barState(match->userState);
    // Without an answer both icon and text are null, so neither view is made and the bar holds
    // buttons only.
    if (state.icon) {
        signUpStateImageView_ = ui::make<ui::ImageView>(ui::Rect{15, 19, 14, 14});
        signUpStateImageView_->setImage(ui::Image::named(state.icon));
        bottomBtnBackView_->addSubview(signUpStateImageView_);
        // The 40 points on the left are taken off the width, so the text ends at W * textShare:
        // for the undecided bar at W = 375 that is 93.75, 5 points before the Leave button at
        // 98.75.
        signUpStateDescLabel_ = setLabelWithFrame({40, 0, W * state.textShare - 40, kSignUpBarHeight},
                                                  widget::helveticaNeue(15), state.text, state.colour,
                                                  ui::TextAlignment::Left);
        bottomBtnBackView_->addSubview(signUpStateDescLabel_);
    }
    for (const Place& p : state.buttons)
        addSignUpBarButton(p.face, W * p.xShare + p.xPlus, W * p.widthShare + p.widthPlus, state.buttonHeight);
}

// Makes one button and keeps it in a member chosen by its face. The bar must exist already, as the
// button is added to it at the end.
void DressesViewController::addSignUpBarButton(int face, double x, double width, double height) {
    auto button = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{x, 8, width, height});
    button->layer().setCornerRadius(3);
    button->setClipsToBounds(true);
    button->titleLabel()->setFont(widget::helveticaNeue(15));
    button->setTitleColor(kDarkText, ui::ControlState::Normal);
    // The target is weak, so a button inside the hub's own view does not keep the hub alive in
    // turn.
    const std::weak_ptr<DressesViewController> weak = self();
    // A null action adds no target, so a tap on such a button does nothing.
    auto face_ = [&](const char* title, ui::Color back, void (DressesViewController::*action)()) {
        button->setTitle(std::string(title), ui::ControlState::Normal);
        button->setBackgroundColor(back);
        if (action) button->addTarget(weak, action, ui::ControlEvents::TouchUpInside);
    };
    switch (face) {
        case Pending:
            face_(kPendingTitle, kLightGrey, &DressesViewController::pendingBtnClicked);
            pendingBtn_ = button;
            break;
        case Leave:
            face_(kLeaveTitle, kLeaveOrange, &DressesViewController::leaveBtnClicked);
            leaveBtn_ = button;
            break;
        case SignUp: {
            // Closed only once the deadline has passed; exactly at it, or without one, still open.
            const bool closed = match->deadline && *match->deadline < KivoraMatchManager::now();
            if (closed)
                face_(kSignUpClosedTitle, kClosedGrey, nullptr);
            else
                face_(kSignUpTitle, kGreen, &DressesViewController::signUpBtnClicked);
            signUpBtn_ = button;
            break;
        }
        default:
            // What cancelling a queued sign-up should do is not settled: no action.
            face_(kQueuedTitle, kLightGrey, nullptr);
            // The queued bar has no Leave button, so the two faces never compete for this pointer.
            leaveBtn_ = button;
            break;
    }
    bottomBtnBackView_->addSubview(button);
}

// Runs one server request behind the overlay. The request returns "0" for success; other text is
// shown to the user as it is. After success come the toast, then applied, then a reload, which
// brings the new answer into the bar. After a refusal nothing is reloaded, so the match and lists
// stay as they were.
void DressesViewController::runUnderOverlay(std::function<std::string(KivoraRequestController&)> request,
                                            std::string success, std::function<void()> applied) {
    // The overlay covers the screen while a request runs; a second tap meanwhile does nothing.
    if (progressHud_->isTaskInProgress()) return;
    // The request works on its own copy of the controller pointer and writes into a shared string,
    // so it does not touch the hub and can finish after the hub is gone. The completion does need
    // the hub and therefore locks the weak pointer first.
    auto controller = requestController_;
    auto result = std::make_shared<std::string>();
    const std::weak_ptr<DressesViewController> weak = self();
    view()->addSubview(progressHud_);
    progressHud_->showAnimated(
        true, [controller, request = std::move(request), result] { *result = request(*controller); },
        [weak, result, success = std::move(success), applied = std::move(applied)] {
            auto s = weak.lock();
            if (!s) return;
            s->serverResult_ = *result;
            if (*result != "0") return KivoraProgressHud::showProgressPaneWithString(*result, *s->view());
            if (!success.empty()) KivoraProgressHud::showProgressPaneWithString(success, *s->view());
            if (applied) applied();
            s->receiveMatchDetail();
        });
}

void DressesViewController::signUpBtnClicked() {
    // The ids are copied before the request starts, so a reload that replaces the match cannot
    // change what is sent.
    const std::string matchId = std::to_string(match->matchId), teamId = std::to_string(match->teamA);
    runUnderOverlay([matchId, teamId](KivoraRequestController& c) { return c.signUpForMatchWithMatchID(matchId, teamId); },
                    kSignedUpToast);
}

void DressesViewController::pendingBtnClicked() {
    const std::string matchId = std::to_string(match->matchId), teamId = std::to_string(match->teamA);
    runUnderOverlay([matchId, teamId](KivoraRequestController& c) { return c.pendingForMatchWithMatchID(matchId, teamId); },
                    kPendingToast);
}

// The leave reason.

void DressesViewController::leaveBtnClicked() {
    // Dropped first, so repeated taps do not stack two pop-ups.
    dropView(leaveReasonView_);
    leaveReasonView_ = KivoraLeaveReasonView::initWithFrame(ui::Screen::main().bounds());
    leaveReasonView_->setLeaveReasonProtocol(std::weak_ptr<KivoraLeaveReasonViewProtocol>(self()));
    // Over the navigation controller's view, so that it covers the bar too.
    if (auto* nav = navigationController())
        nav->view()->addSubview(leaveReasonView_);
    else
        view()->addSubview(leaveReasonView_);
}

void DressesViewController::leaveReasonCloseAreaClicked() {
    // Moved out of the member before the fade, so a second tap during the fade finds nothing to
    // close and a new pop-up can already take the place.
    auto popUp = std::move(leaveReasonView_);
    if (popUp) popUp->fadeOut();
}

void DressesViewController::resonChoosed(const std::string& reason) {
    // The pop-up goes first: it may lie in the navigation controller's view, above the overlay
    // that is about to be shown in the hub's.
    leaveReasonCloseAreaClicked();
    const std::string matchId = std::to_string(match->matchId), teamId = std::to_string(match->teamA);
    runUnderOverlay(
        [matchId, teamId, reason](KivoraRequestController& c) { return c.leaveForMatchWithMatchID(matchId, teamId, reason); },
        kLeaveToast);
}

// The member-limit tag.

double DressesViewController::memberLimitTagY() {
    // The bottom edge of row `limit` of the first member list, from the table's own heights, so
    // that games and activities, whose upper blocks differ, both line up.
    auto& table = *backTableView_;
    // Adds up headers, footers and rows of sections 0 to 2, then the member section's header and
    // its first upperLimitNumber_ rows. With 200 points above, a header of 30 and 11 rows of 50,
    // the edge lies at 780 and the result is 773.
    double y = 0;
    for (int section = 0; section < kMemberSection; ++section) {
        y += heightForHeader(table, section).value_or(0) + heightForFooter(table, section).value_or(0);
        for (int row = 0; row < numberOfRows(table, section); ++row) y += heightForRow(table, {section, row}).value_or(0);
    }
    y += heightForHeader(table, kMemberSection).value_or(0);
    for (std::int64_t row = 0; row < upperLimitNumber_; ++row)
        y += heightForRow(table, {kMemberSection, static_cast<int>(row)}).value_or(0);
    // The tag's line covers 6.5 to 8.5 of its height, so moving the tag 7 points up brings the
    // line onto the edge.
    return y - 7;
}

void DressesViewController::setUpMemberLimitView() {
    const double W = widget::screenWidth();
    memberLimitTagView_ = ui::make<ui::View>(ui::Rect{15, memberLimitTagY(), W - 40, 15});
    auto line = ui::make<ui::View>(ui::Rect{0, 6.5, W - 85, 2});
    line->setBackgroundColor(kGreen);
    memberLimitTagView_->addSubview(line);
    auto pennant = ui::make<ui::ShapeLayer>();
    pennant->setFrame({0, 0, W - 40, 15});
    // For W = 375 the tip is at 282.5 and the box runs from 290 to 345; the line ends at 290,
    // where the box begins.
    pennant->setPath(ui::Path::polygon({{W - 92.5, 7.5}, {W - 85, 0}, {W - 30, 0}, {W - 30, 15}, {W - 85, 15}}));
    pennant->setFillColor(kGreen);
    pennant->setStrokeColor(ui::Color::rgb(60, 60, 60));
    pennant->setLineWidth(0.5);
    memberLimitTagView_->layer().addSublayer(pennant);
    memberLimitTagView_->addSubview(setLabelWithFrame({0, 0, W - 35, 15}, widget::helveticaNeue(10),
                                                      "已满" + std::to_string(upperLimitNumber_) + "人",
                                                      widget::colors::kBackground, ui::TextAlignment::Right));
    // A limit of 0 or less counts as none. With a limit of 11, the eleventh signed member makes
    // the tag appear. It is built in either case but added only when full, and to the table
    // itself, so that it scrolls with the rows.
    const bool full = upperLimitNumber_ > 0 && static_cast<std::int64_t>(signedList_.size()) >= upperLimitNumber_;
    if (dressRoomType == 1 && full) backTableView_->addSubview(memberLimitTagView_);
}

// The captain's swipe.

bool DressesViewController::canEditRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    // The match's own flag shows the strips' buttons but does not open the swipe.
    if (&table != backTableView_.get() || currentChoosedTab_ != kSignUpTab || !managesTeamA()) return false;
    // A section without a member list gives null, and the bounds check rejects a row that a reload
    // has since removed.
    const Members* list = listOfSection(indexPath.section);
    return list && indexPath.row >= 0 && indexPath.row < static_cast<int>(list->size());
}

void DressesViewController::commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle,
                                               const ui::IndexPath& indexPath) {
    // Asked again at commit, because the lists may have changed since the swipe was opened; the
    // indexing below relies on this check.
    if (!canEditRow(table, indexPath)) return;
    const Member member = (*listOfSection(indexPath.section))[indexPath.row];
    // Plain numbers are captured, not the member or the hub, so later reloads do not affect the
    // request. The state sent is matchState, not the matchMemberState that locationUpdate tests.
    const std::int64_t matchId = match->matchId, teamId = teamAId();
    const std::int64_t memberId = member->matchMemberId, state = member->matchState;
    runUnderOverlay(
        [=](KivoraRequestController& c) { return c.cancelUserSignUpStateforMatch(matchId, teamId, memberId, state); },
        "");
}

// The other members.

void DressesViewController::addOtherMembers() {
    kit::Services::analytics().event(kOtherMembersEvent);
    // A pop-up still open is cut off from the hub before it is removed, so it cannot call back
    // once the hub has let go of it.
    if (auto shown = std::move(otherMemberPopView_)) {
        shown->setOtherListDelegate({});
        shown->removeFromSuperview();
    }
    // The type is fixed here, by the mark as it stands now.
    otherMemberPopView_ =
        isFortyFiveMinsBeforeMatch_
            ? KivoraOtherMemberListPopView::initHisToryMatchOtherMemberViewWith(otherList_, teamAId(), match->matchId)
            : KivoraOtherMemberListPopView::initCurrentMatchOtherMemberViewWith(otherList_, teamAId(), match->matchId);
    otherMemberPopView_->setOtherListDelegate(std::weak_ptr<KivoraOtherMemberListPoPViewProtocol>(self()));
    // Starting values for the animation below, set before the view is added so that it does not
    // first show at full size.
    otherMemberPopView_->setAlpha(0);
    otherMemberPopView_->setTransform(ui::AffineTransform::scale(0.8, 0.8));
    view()->addSubview(otherMemberPopView_);
    // The pop-up is captured itself rather than reached through the member, which dismissOtherList
    // may empty meanwhile.
    ui::View::animate(kPopUpSeconds, [popUp = otherMemberPopView_] {
        popUp->setAlpha(1);
        popUp->setTransform(ui::AffineTransform::identity());
    });
}

void DressesViewController::dismissOtherList() {
    // Moving the pointer out makes a second call find no pop-up and only reload. The closures own
    // the view until the fade ends; then its delegate is cleared and it is removed.
    if (auto popUp = std::move(otherMemberPopView_)) {
        ui::View::animate(
            kPopUpSeconds,
            [popUp] {
                popUp->setAlpha(0);
                popUp->setTransform(ui::AffineTransform::scale(0.8, 0.8));
            },
            [popUp](bool) {
                popUp->setOtherListDelegate({});
                popUp->removeFromSuperview();
            });
    }
    // At once, not after the animation: the lists show the members just acted for.
    receiveMatchDetail();
}
