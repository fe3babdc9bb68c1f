#include "kivora/team/KivoraPlayerListView.h"

#include <cstdio>

#include "base/Dispatch.h"
#include "base/Text.h"
#include "kit/Analytics.h"
#include "kit/PopupMenu.h"
#include "kit/ProgressOverlay.h"
#include "kit/Services.h"
#include "kivora/common/CustomAlertView.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/model/ModelUser.h"
#include "kivora/player/KivoraPlayerTableCell.h"
#include "kivora/player/PlayerViewController.h"
#include "kivora/team/TeamMembership.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

namespace {

constexpr std::int32_t kFirstRowType = 1;
constexpr std::int32_t kOtherRowType = 3;

}  // namespace

KivoraPlayerListView::KivoraPlayerListView() = default;
KivoraPlayerListView::KivoraPlayerListView(std::int64_t tableType) : playerListTableType_(tableType) {}

std::shared_ptr<KivoraPlayerListView> KivoraPlayerListView::self() {
    return std::static_pointer_cast<KivoraPlayerListView>(shared_from_this());
}

std::int64_t KivoraPlayerListView::mainTeamId() {
    auto stored = ModelUser::shareUser();
    auto team = stored ? stored->teamUserBelongToMainTeamInstance() : nullptr;
    return team ? team->teamId : 0;
}

void KivoraPlayerListView::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(natitle);
    const ui::Size size = ui::Screen::main().bounds().size;
    table_ = ui::make<ui::TableView>(ui::Rect{0, 0, size.width, size.height - navigationBarHeight() - 20},
                                     ui::TableViewStyle::Plain);
    table_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table_->setBackgroundColor(widget::colors::kBackground);
    table_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self()));
    table_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self()));
    view()->addSubview(table_);
}

void KivoraPlayerListView::viewWillAppear(bool) { kit::Services::analytics().beginPage(kAnalyticsPage); }
void KivoraPlayerListView::viewWillDisappear(bool) { kit::Services::analytics().endPage(kAnalyticsPage); }

int KivoraPlayerListView::numberOfRows(ui::TableView&, int) { return static_cast<int>(playerList.size()); }

std::optional<double> KivoraPlayerListView::heightForRow(ui::TableView&, const ui::IndexPath&) { return kRowHeight; }

std::shared_ptr<ui::TableViewCell> KivoraPlayerListView::cellForRow(ui::TableView& tableView,
                                                                    const ui::IndexPath& indexPath) {
    const auto& record = playerList.at(indexPath.row);
    // A row keeps the record it was made for: one that comes back for the same record is reused.
    auto cell = std::dynamic_pointer_cast<KivoraPlayerTableCell>(tableView.dequeueReusableCell(kReuseIdentifier));
    if (!cell || cell->memberModel() != record) {
        const auto style = ui::TableViewCellStyle::Default;
        cell = playerListTableType_ == 1
                   ? KivoraPlayerTableCell::initChangeCaptainListTableCellWithStyle(style, kReuseIdentifier, record)
                   : KivoraPlayerTableCell::initPlayerListTableCellWithStyle(
                         style, kReuseIdentifier, record, indexPath.row == 0 ? kFirstRowType : kOtherRowType, teamID);
    }
    cell->setDelegate(std::weak_ptr<KivoraPlayerListCellDelegate>(self()));
    return cell;
}

void KivoraPlayerListView::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    if (teamID != mainTeamId() || indexPath.row >= static_cast<int>(playerList.size())) return;
    const auto& record = playerList[indexPath.row];
    if (!record) return;
    if (playerListTableType_ == 1) {
        memberuser_ = record;
        auto alert = ui::make<CustomAlertView>(kAlertTitle, base::replaceAll(kHandOverMessage, "%@", record->userName),
                                               std::weak_ptr<ui::AlertViewDelegate>(self()), kCancel,
                                               std::vector<std::string>{kConfirm});
        alert->setTag(kHandOverTag);
        alert->show();
        return;
    }
    auto page = std::make_shared<PlayerViewController>();
    page->isSub = true;
    page->userID = record->userId();
    if (auto* nav = navigationController()) nav->pushViewController(page, true);
}

void KivoraPlayerListView::optionClicked(const std::shared_ptr<ModelTeamPlayer>& member) {
    if (!member || teamID != mainTeamId()) return;
    std::size_t at = 0;
    while (at < playerList.size() && !(playerList[at] && playerList[at]->usersId == member->usersId)) ++at;
    if (at == playerList.size()) return;
    index_ = static_cast<std::int32_t>(at);
    const double w = ui::Screen::main().bounds().width();
    const ui::Rect anchor{w - 40, index_ * kRowHeight + 30 - table_->contentOffset().y, 20, 20};
    const std::weak_ptr<KivoraPlayerListView> weak = self();
    menu_ = kit::PopupMenu::show(*table_, anchor, {kRemoveItem}, [weak](std::size_t, const std::string&) {
        if (auto s = weak.lock()) s->askRemoval();
    });
}

void KivoraPlayerListView::askRemoval() {
    if (index_ < 0 || index_ >= static_cast<std::int32_t>(playerList.size())) return;
    removing_ = playerList[index_];
    auto alert = ui::make<CustomAlertView>(kAlertTitle, base::replaceAll(kRemoveMessage, "%@", removing_->userName),
                                           std::weak_ptr<ui::AlertViewDelegate>(self()), kCancel,
                                           std::vector<std::string>{kConfirm});
    alert->setTag(kRemoveTag);
    alert->show();
}

void KivoraPlayerListView::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    if (index != 1) return;
    if (alert.tag() == kHandOverTag) handOver();
    if (alert.tag() == kRemoveTag && removing_) remove(removing_->usersId);
}

void KivoraPlayerListView::hideHud(const std::string& text) {
    progressHud()->setLabelText(text);
    progressHud()->hide(true, kHideDelay);
}

void KivoraPlayerListView::handOver() {
    if (!memberuser_) return;
    progressHud()->setLabelText(kWorking);
    progressHud()->show(true);
    const std::weak_ptr<KivoraPlayerListView> weak = self();
    TeamMembership::manageTeamMember(
        {11, TeamMembership::Sender::MemberList, mainTeamId(), memberuser_->usersId},
        [weak](const TeamMembership::Result& result) {
            auto s = weak.lock();
            if (!s) return;
            using Outcome = TeamMembership::Outcome;
            if (result.outcome == Outcome::Alert) {
                s->progressHud()->hide(true);
                ui::make<CustomAlertView>(kAlertTitle, result.text, std::weak_ptr<ui::AlertViewDelegate>(), kConfirm)
                    ->show();
            } else if (result.done()) {
                s->hideHud(kDone);
                // Back to the team page, which reloads the team with its new captain.
                base::dispatch::after(kHideDelay, [weak] {
                    auto s = weak.lock();
                    auto* nav = s ? s->navigationController() : nullptr;
                    if (nav && nav->topViewController() == s.get()) nav->popViewController(true);
                });
            } else {
                s->hideHud(TeamMembership::kFailedText);
            }
            s->table_->reloadData();
        });
}

void KivoraPlayerListView::remove(std::int64_t memberId) {
    const std::weak_ptr<KivoraPlayerListView> weak = self();
    TeamMembership::manageTeamMember(
        {9, TeamMembership::Sender::MemberList, mainTeamId(), memberId}, [weak, memberId](const TeamMembership::Result& result) {
            auto s = weak.lock();
            if (!s) return;
            using Outcome = TeamMembership::Outcome;
            if (result.outcome == Outcome::Failed) return;
            if (!result.done()) {
                KivoraProgressHud::showProgressPaneWithString(
                    result.text.empty() ? TeamMembership::kFailedText : result.text, *s->view());
                return;
            }
            // The list may have changed since the menu opened: the member is found again by id.
            auto& list = s->playerList;
            for (auto it = list.begin(); it != list.end(); ++it)
                if (*it && (*it)->usersId == memberId) {
                    list.erase(it);
                    break;
                }
            char title[64];
            std::snprintf(title, sizeof title, kTitleFormat, static_cast<long>(list.size()));
            s->setNavigationBarWithTitle(title);
            s->table_->reloadData();
        });
}
