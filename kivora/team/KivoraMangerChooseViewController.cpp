/*
 * Shows a team's plain members under two lines of explanation and has the tapped one made a
 * manager. A tap stores the member in selectedUser_ and raises a confirmation; its second button
 * comes back through clickedButtonAtIndex and starts the request. The owner has to fill teamID and
 * playerList before the view loads, since nothing here reloads the table afterwards. While the
 * request runs the progress overlay is up, and the reply then raises an alert, shows a failure, or
 * shows success and closes the screen.
 */
#include "kivora/team/KivoraMangerChooseViewController.h"

#include <cstdio>

#include "base/Dispatch.h"
#include "kit/ProgressOverlay.h"
#include "kivora/common/CustomAlertView.h"
#include "kivora/common/KRLabel.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/player/KivoraPlayerTableCell.h"
#include "kivora/team/TeamMembership.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

namespace {

constexpr ui::Color kLineColor = ui::Color::rgb(151, 151, 151);
constexpr ui::Color kTableColor = ui::Color::rgb(31, 30, 32);
constexpr double kLineHeight = 25;
// With a height of 25 the lines cover 10 to 35 and 35 to 60, which leaves 10 points free above the
// table at kTableTop.
constexpr double kLineTops[] = {10, 35};

}  // namespace

std::shared_ptr<KivoraMangerChooseViewController> KivoraMangerChooseViewController::self() {
    // shared_from_this needs a screen already owned by a shared_ptr, so this cannot be called from
    // a constructor.
    return std::static_pointer_cast<KivoraMangerChooseViewController>(shared_from_this());
}

std::string KivoraMangerChooseViewController::confirmationFor(const std::string& userName) {
    // Spliced by appending: gcc 12 reads replace() here as an overlapping copy that cannot occur.
    const std::string_view format = kConfirmFormat;
    // The name goes in as plain text, so a percent sign in it stays as it is. For "乙" the
    // placeholder starts at byte 10 and the tail is taken from byte 12. The format has to keep its
    // "%s", or at + 2 would wrap around.
    const std::size_t at = format.find("%s");
    std::string out(format.substr(0, at));
    out.append(userName).append(format.substr(at + 2));
    return out;
}

void KivoraMangerChooseViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
    const ui::Size size = ui::Screen::main().bounds().size;
    const double contentHeight = size.height - navigationBarHeight() - 20;
    const char* texts[] = {kFirstLine, kSecondLine};
    for (int i = 0; i < 2; ++i) {
        lines_[i] = setLabelWithFrame({0, kLineTops[i], size.width, kLineHeight}, widget::helveticaNeue(12), texts[i],
                                      kLineColor, ui::TextAlignment::Center);
        view()->addSubview(lines_[i]);
    }
    table_ = ui::make<ui::TableView>(ui::Rect{0, kTableTop, size.width, contentHeight - kTableTop},
                                     ui::TableViewStyle::Plain);
    table_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table_->setBackgroundColor(kTableColor);
    // Weak, because the screen owns the table and a strong link back would keep both alive.
    table_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self()));
    table_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self()));
    view()->addSubview(table_);
}

int KivoraMangerChooseViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(playerList.size()); }

std::optional<double> KivoraMangerChooseViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

// A new row for every index path: the list is a team's members, a few dozen at most.
std::shared_ptr<ui::TableViewCell> KivoraMangerChooseViewController::cellForRow(ui::TableView&,
                                                                                const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A negative row becomes a huge value in the cast above and ends here too.
    if (row >= playerList.size()) return ui::make<ui::TableViewCell>();
    return KivoraPlayerTableCell::initChangeCaptainListTableCellWithStyle(ui::TableViewCellStyle::Default,
                                                                          kReuseIdentifier, playerList[row]);
}

void KivoraMangerChooseViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= playerList.size() || !playerList[row]) return;
    // Kept for the alert's answer, which brings just a button index. Cancel leaves it set, and the
    // next tap replaces it.
    selectedUser_ = playerList[row];
    ui::make<CustomAlertView>(kConfirmTitle, confirmationFor(selectedUser_->userName),
                              std::weak_ptr<ui::AlertViewDelegate>(self()), std::string(kCancel),
                              std::vector<std::string>{kConfirm})
        ->show();
}

void KivoraMangerChooseViewController::clickedButtonAtIndex(ui::AlertView&, int index) {
    // Index 0 is the cancel button, which needs no work here.
    if (index == 1) applyForManager();
}

void KivoraMangerChooseViewController::hideHud(const std::string& text) {
    progressHud()->setLabelText(text);
    progressHud()->hide(true, kHideDelay);
}

void KivoraMangerChooseViewController::applyForManager() {
    if (!selectedUser_) return;
    progressHud()->setLabelText(kWorking);
    progressHud()->show(true);
    // The reply may come after the screen has gone; the callback then finds nothing to lock and
    // does nothing.
    const std::weak_ptr<KivoraMangerChooseViewController> weak = self();
    TeamMembership::manageTeamMember(
        {12, TeamMembership::Sender::ManagerChooser, teamID, selectedUser_->usersId},
        [weak](const TeamMembership::Result& result) {
            auto s = weak.lock();
            if (!s) return;
            if (result.outcome == TeamMembership::Outcome::Alert) {
                s->progressHud()->hide(true);
                // The empty delegate keeps this alert's button away from clickedButtonAtIndex,
                // where index 1 would send a request.
                ui::make<CustomAlertView>(TeamMembership::kAlertTitle, result.text,
                                          std::weak_ptr<ui::AlertViewDelegate>(), TeamMembership::kAlertButton)
                    ->show();
                return;
            }
            // The screen stays open after a failure, so the captain can tap a member again.
            if (!result.done()) return s->hideHud(TeamMembership::kFailedText);
            s->hideHud(kDone);
            // Timed from the reply; a back tap in between has already closed the screen, and a
            // second pop would take the team page with it.
            base::dispatch::after(kCloseDelay, [weak] {
                // Locked afresh, since the reply's own strong reference ended with its callback
                // and the screen may have been released meanwhile.
                auto s = weak.lock();
                auto* nav = s ? s->navigationController() : nullptr;
                if (nav && nav->topViewController() == s.get()) nav->popViewController(true);
            });
        });
}
