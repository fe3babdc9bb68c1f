#include "kivora/team/KivoraMangerChooseViewController.h"

#include "base/Dispatch.h"
#include "kit/ProgressOverlay.h"
#include "kivora/common/CustomAlertView.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/player/KivoraPlayerTableCell.h"
#include "kivora/team/TeamMembership.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

std::shared_ptr<KivoraMangerChooseViewController> KivoraMangerChooseViewController::self() {
    return std::static_pointer_cast<KivoraMangerChooseViewController>(shared_from_this());
}

void KivoraMangerChooseViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
    const ui::Size size = ui::Screen::main().bounds().size;
    table_ = ui::make<ui::TableView>(ui::Rect{0, 0, size.width, size.height - navigationBarHeight() - 20},
                                     ui::TableViewStyle::Plain);
    table_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table_->setBackgroundColor(widget::colors::kBackground);
    table_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self()));
    table_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self()));
    view()->addSubview(table_);
}

int KivoraMangerChooseViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(playerList.size()); }

std::optional<double> KivoraMangerChooseViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

std::shared_ptr<ui::TableViewCell> KivoraMangerChooseViewController::cellForRow(ui::TableView& tableView,
                                                                                const ui::IndexPath& indexPath) {
    const auto& record = playerList.at(indexPath.row);
    auto cell = std::dynamic_pointer_cast<KivoraPlayerTableCell>(tableView.dequeueReusableCell(kReuseIdentifier));
    if (cell && cell->memberModel() == record) return cell;
    return KivoraPlayerTableCell::initChangeCaptainListTableCellWithStyle(ui::TableViewCellStyle::Default,
                                                                          kReuseIdentifier, record);
}

void KivoraMangerChooseViewController::hideHud(const std::string& text) {
    progressHud()->setLabelText(text);
    progressHud()->hide(true, kHideDelay);
}

void KivoraMangerChooseViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.row >= static_cast<int>(playerList.size()) || !playerList[indexPath.row]) return;
    progressHud()->setLabelText(kWorking);
    progressHud()->show(true);
    const std::weak_ptr<KivoraMangerChooseViewController> weak = self();
    TeamMembership::manageTeamMember(
        {12, TeamMembership::Sender::ManagerChooser, teamID, playerList[indexPath.row]->usersId},
        [weak](const TeamMembership::Result& result) {
            auto s = weak.lock();
            if (!s) return;
            if (result.outcome == TeamMembership::Outcome::Alert) {
                s->progressHud()->hide(true);
                ui::make<CustomAlertView>(TeamMembership::kAlertTitle, result.text,
                                          std::weak_ptr<ui::AlertViewDelegate>(), TeamMembership::kAlertButton)
                    ->show();
                return;
            }
            if (!result.done()) return s->hideHud(TeamMembership::kFailedText);
            s->hideHud(kDone);
            base::dispatch::after(kHideDelay, [weak] {
                auto s = weak.lock();
                auto* nav = s ? s->navigationController() : nullptr;
                if (nav && nav->topViewController() == s.get()) nav->popViewController(true);
            });
        });
}
