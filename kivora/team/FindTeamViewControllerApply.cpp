// The team page's answers to the team: the apply panel with its reason, and the answer bar of an
// invitation.
#include "base/Text.h"
#include "kit/ProgressOverlay.h"
#include "kivora/common/CustomAlertView.h"
#include "kivora/common/KRString.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/team/FindTeamViewController.h"
#include "kivora/team/TeamMembership.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace {

constexpr ui::Color kLineColor = widget::colors::kSecondary;
constexpr ui::Color kFieldColor = ui::Color::rgb(72, 72, 72);
constexpr ui::Color kCancelColor = ui::Color::rgb(99, 99, 99);
constexpr double kTitleTop = 10;
constexpr double kFirstLineY = 37;
constexpr double kFieldTop = 47.5;
constexpr double kFieldHeight = 80;
// The panel is laid out from the top down: this line falls at 47.5 + 80 + 10 = 137.5, the buttons
// start at 137.5 + 0.5 + 10 = 148 and are 170 - 138 - 20 = 12 high, which leaves 10 points below
// them. A change to the field's height moves all of these.
constexpr double kSecondLineY = kFieldTop + kFieldHeight + 10;
constexpr double kLine = 0.5;
constexpr double kButtonWidth = 137;
constexpr double kButtonTop = kSecondLineY + kLine + 10;
constexpr double kButtonHeight = FindTeamViewController::kPanelHeight - (kSecondLineY + kLine) - 20;

// Prefers the key window and falls back to the one the page stands in. That can be null for a view
// outside a window, so the caller checks.
ui::Window* applicationWindow(ui::View& fallback) {
    if (auto key = ui::Application::shared().keyWindow()) return key.get();
    return fallback.window();
}

double screenHeight() { return ui::Screen::main().bounds().height(); }

// Where the panel's top stands while the reason is not being edited.
double restingTop() { return (screenHeight() - FindTeamViewController::kPanelHeight) / 2 - 50; }

std::shared_ptr<ui::View> rule(const ui::Rect& frame) {
    auto line = ui::make<ui::View>(frame);
    line->setBackgroundColor(kLineColor);
    return line;
}

}  // namespace

// --- The apply panel -----------------------------------------------------------------------------

void FindTeamViewController::applyToJoinTeam() {
    // The button's selected state doubles as the "panel is open" flag, so a second tap does
    // nothing until closeApplyPanel clears it.
    if (!teamAllInfo_ || !navigationRightBtn_ || navigationRightBtn_->isSelected()) return;
    auto* window = applicationWindow(*view());
    // Checked before the button is selected: otherwise it would stay selected with no panel on
    // screen to close, and later taps would be ignored.
    if (!window) return;
    navigationRightBtn_->setSelected(true);
    // Built on the first opening only and kept, so a reason typed before a cancel is still in the
    // field next time.
    if (!applyJoinTeamView_) buildApplyPanel(window->bounds().width(), window->bounds().height());
    // The mask is fitted again on each opening, as the window may have changed since it was built.
    // It goes in before the panel so that the panel lies on top.
    maskView_->setFrame(window->bounds());
    window->addSubview(maskView_);
    window->addSubview(applyJoinTeamView_);
}

// Fills maskView_, applyJoinTeamView_ and reasonTextField_ together but puts nothing on screen.
// Delegate and targets are held weakly, so the panel, which the page owns, does not own the page
// in turn.
void FindTeamViewController::buildApplyPanel(double windowWidth, double windowHeight) {
    maskView_ = ui::make<ui::View>(ui::Rect{0, 0, windowWidth, windowHeight});
    maskView_->setBackgroundColor(ui::Color::black());
    maskView_->setAlpha(0.7);

    const double width = ui::Screen::main().bounds().width();
    applyJoinTeamView_ = ui::make<ui::View>(
        ui::Rect{(width - kPanelWidth) / 2, restingTop() + 64, kPanelWidth, kPanelHeight});
    applyJoinTeamView_->setBackgroundColor(kBackgroundColor);

    auto title = ui::make<ui::Label>(ui::Rect{88, kTitleTop, 100, 17});
    title->setText(kReasonTitle);
    title->setFont(ui::Font::systemFont(17));
    title->setTextColor(ui::Color::white());
    title->setTextAlignment(ui::TextAlignment::Center);
    applyJoinTeamView_->addSubview(title);
    applyJoinTeamView_->addSubview(rule({0, kFirstLineY, kPanelWidth, kLine}));

    reasonTextField_ = ui::make<ui::TextView>(ui::Rect{10, kFieldTop, kPanelWidth - 20, kFieldHeight});
    reasonTextField_->setBackgroundColor(kFieldColor);
    reasonTextField_->setTextColor(ui::Color::white());
    reasonTextField_->setKeyboardType(ui::KeyboardType::Default);
    reasonTextField_->setDelegate(std::weak_ptr<ui::TextViewDelegate>(self()));
    applyJoinTeamView_->addSubview(reasonTextField_);
    applyJoinTeamView_->addSubview(rule({0, kSecondLineY, kPanelWidth, kLine}));

    struct ButtonRow {
        const char* title;
        int tag;
        double x;
        ui::Color color;
    };
    // Both buttons call applySubViewClick and are told apart by tag. The second starts at 138 and
    // ends at 275 of the panel's 276 points.
    const ButtonRow buttons[] = {{kCancelTitle, kCancelTag, 0, kCancelColor},
                                 {kConfirmTitle, kConfirmTag, kButtonWidth + 1, kAccentColor}};
    for (const auto& row : buttons) {
        auto button = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{row.x, kButtonTop, kButtonWidth, kButtonHeight});
        button->setBackgroundColor(ui::Color::clear());
        button->setTitle(row.title, ui::ControlState::Normal);
        button->setTitleColor(row.color, ui::ControlState::Normal);
        button->setTag(row.tag);
        button->addTarget(std::weak_ptr<FindTeamViewController>(self()), &FindTeamViewController::applySubViewClick,
                          ui::ControlEvents::TouchUpInside);
        applyJoinTeamView_->addSubview(button);
    }
    // The divider between the buttons, at x 138 from the second line down to the panel's edge: 170
    // - 137.5 = 32.5 high.
    applyJoinTeamView_->addSubview(rule({kButtonWidth + 1, kSecondLineY, kLine, kPanelHeight - kSecondLineY}));
}

void FindTeamViewController::moveApplyPanel(double top) {
    // The block holds the panel itself and not the page, and changes only the top edge.
    ui::View::animate(kPanelMoveDuration, [panel = applyJoinTeamView_, top] {
        ui::Rect frame = panel->frame();
        frame.origin.y = top;
        panel->setFrame(frame);
    });
}

void FindTeamViewController::didBeginEditing(ui::TextView&) {
    // Lifts the panel while typing. On a 480-point screen its top goes to 64 - 45 = 19 and its
    // bottom to 189; on other heights they are at 74 and 244.
    moveApplyPanel(screenHeight() == 480 ? 64 - 45 : 74);
}

void FindTeamViewController::didEndEditing(ui::TextView&) { moveApplyPanel(restingTop()); }

// Keeps reasonStr_ equal to the field, because submitReason reads the string and not the field.
// Text of up to 40 units passes untouched; longer text ends the editing and is cut in both places.
// With 39 letters and a two-unit emoji, 41 units, the emoji goes and 39 remain.
void FindTeamViewController::didChange(ui::TextView& textView) {
    reasonStr_ = textView.text();
    if (base::utf16Length(reasonStr_) <= kReasonLimit) return;
    textView.resignFirstResponder();
    // Shown on the panel, since the page's own view lies under the mask.
    KivoraProgressHud::showProgressPaneWithString(kReasonTooLong, *applyJoinTeamView_);
    // A character of two units that the limit would split goes whole.
    reasonStr_ = base::utf16Substr(reasonStr_, 0, kReasonLimit);
    textView.setText(reasonStr_);
}

// Leaves reasonStr_ and the field as they are, so submitReason can still read the reason after the
// panel has closed.
void FindTeamViewController::closeApplyPanel() {
    if (reasonTextField_) reasonTextField_->resignFirstResponder();
    if (applyJoinTeamView_) applyJoinTeamView_->removeFromSuperview();
    if (maskView_) maskView_->removeFromSuperview();
    if (navigationRightBtn_) navigationRightBtn_->setSelected(false);
}

void FindTeamViewController::applySubViewClick(ui::Button& button) {
    // Closing comes first for both buttons, so the messages from submitReason appear on a page no
    // longer covered by the mask.
    closeApplyPanel();
    if (button.tag() == kConfirmTag) submitReason();
}

void FindTeamViewController::submitReason() {
    // Spaces are dropped only for this test; a reason that passes is sent with its spaces as
    // typed.
    if (base::replaceAll(reasonStr_, " ", "").empty()) {
        ui::make<CustomAlertView>(kAlertTitle, kNoReason, std::weak_ptr<ui::AlertViewDelegate>(), kAlertButton)->show();
        return;
    }
    if (stringContainsEmoji(reasonStr_)) {
        KivoraProgressHud::showProgressPaneWithString(kReasonEmoji, *view());
        // String and field are emptied together, so the next opening does not show a reason that
        // differs from the one that would be sent.
        reasonStr_.clear();
        reasonTextField_->setText("");
        return;
    }
    const auto user = CurrentUser::get();
    // Blocks until the server answers. Its own controller: a follow may be using the page's.
    KivoraRequestController request;
    const auto answer = request.applyJionTeam(teamNumber(), user ? user->usersId : 0, 0, reasonStr_);
    serverResult_ = answer ? *answer : request.requestFailMsg();
    // Judges the raw answer, not serverResult_, which may hold the controller's failure text. Only
    // a success clears the reason; after a refusal it is still there for another attempt.
    if (TeamMembership::readApplyResult(answer).done()) {
        reasonStr_.clear();
        reasonTextField_->setText("");
        return showOutcome(kApplyDone);
    }
    showOutcome(serverResult_);
}

// Uses the same overlay as the page's load, brought to the front because views added later could
// cover it.
void FindTeamViewController::showOutcome(const std::string& text) {
    auto& overlay = *progressHud();
    view()->bringSubviewToFront(progressHud().get());
    overlay.setLabelText(text);
    overlay.show(true);
    overlay.hide(true, kResultHide);
}

// --- The answer bar ------------------------------------------------------------------------------

void FindTeamViewController::agreeClick() { teamReuest(2); }
void FindTeamViewController::rejectClick() { teamReuest(4); }

// Sends the user's answer to an invitation: 2 from the agree button, 4 from the reject button.
// Nothing is sent before the team has loaded.
void FindTeamViewController::teamReuest(int code) {
    if (!teamAllInfo_) return;
    const std::weak_ptr<FindTeamViewController> weak = self();
    TeamMembership::manageTeamMember(
        {code, TeamMembership::Sender::FindTeamPage, teamNumber(), 0}, [weak](const TeamMembership::Result& r) {
            auto s = weak.lock();
            if (!s) return;
            if (r.done()) return s->showOutcome(kAnswerDone);
            // The server's own text is shown only for a refusal that carries one; a refusal
            // without text, like other failures, reads "操作失败".
            s->showOutcome(r.outcome == TeamMembership::Outcome::Refused && !r.text.empty() ? r.text : kAnswerFailed);
        });
}
