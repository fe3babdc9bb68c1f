/*
 * Builds the reminder pop-up, loads the members in arrears into its table and sends the reminder
 * for the ticked ones. Loading and sending take the same route: a HUD runs the manager's call, the
 * result comes back as a string, and loaded() or sent() acts on it. Ticks live on the manager's
 * records and not in the view, so a row must stay tied to the record it was made from until the
 * next successful load. Closing only informs the delegate, which takes the pop-up away.
 */
#include "kivora/finance/KivoraFinanceAlertPopUpView.h"

#include <cstdio>

#include "base/Dispatch.h"
#include "kit/RefreshControl.h"
#include "kivora/common/KRLabel.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/finance/KivoraFinanceManager.h"
#include "kivora/model/KivoraFeeListMember.h"
#include "kivora/player/KivoraPlayerTableCell.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/Screen.h"

using AlertPopUp = KivoraFinanceAlertPopUpView;

// Built in two steps because build() calls shared_from_this(), which works only once a shared
// pointer owns the object and so cannot run in the constructor.
std::shared_ptr<AlertPopUp> AlertPopUp::initFinanceAlertPopViewWithTeamId(std::int64_t teamId) {
    auto view = ui::make<AlertPopUp>(teamId);
    view->build();
    return view;
}

AlertPopUp::KivoraFinanceAlertPopUpView(std::int64_t teamId)
    : teamId_(teamId), manager_(std::make_shared<KivoraFinanceManager>()) {}

void AlertPopUp::build() {
    buildFrame();
    const double w = panelWidth();
    const double h = panelHeight();
    const auto self = std::static_pointer_cast<AlertPopUp>(shared_from_this());
    ui::View& box = panel();

    box.addSubview(setLabelWithFrame({0, 0, w, 30}, widget::helveticaNeue(15), kTitle, kTitleColor,
                                     ui::TextAlignment::Center));
    box.addSubview(setLabelWithFrame({0, 30, w, 25}, widget::helveticaNeue(13), kNote, ui::Color::white(),
                                     ui::TextAlignment::Center));
    addRule(0, 54.5, w);

    // The table gets what is left of the panel between two bands of equal height, the titles above
    // and the buttons below.
    table_ = ui::make<ui::TableView>(ui::Rect{0, kBandHeight, w, h - 2 * kBandHeight}, ui::TableViewStyle::Plain);
    table_->setBackgroundColor(ui::Color::clear());
    table_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table_->setShowsVerticalScrollIndicator(false);
    // Held weakly: the pop-up owns the table, so a strong pointer back would keep both alive for
    // good.
    table_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    table_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    box.addSubview(table_);

    auto bar = addButtonBar();
    // Each button is w / 2 - 15 wide, which leaves 10 at both edges and 10 between them. With w =
    // 320 they span 10 to 155 and 165 to 310.
    cancel_ = addBarButton(*bar, {10, 7, w / 2 - 15, 40}, kCancelTitle, kCancelColor, kPanelColor);
    cancel_->layer().setBorderWidth(0.5);
    cancel_->layer().setBorderColor(kRuleColor);
    cancel_->addTarget(std::weak_ptr<AlertPopUp>(self), &AlertPopUp::cancelButtonClicked, ui::ControlEvents::TouchUpInside);
    send_ = addBarButton(*bar, {w / 2 + 5, 7, w / 2 - 15, 40}, kSendTitle, kButtonTitleColor, kAccentColor);
    send_->addTarget(std::weak_ptr<AlertPopUp>(self), &AlertPopUp::sendBtnClicked, ui::ControlEvents::TouchUpInside);

    hud_ = ui::make<KivoraProgressHud>(*this);
    refreshHeader_ = kit::RefreshHeader::attach(*table_, std::weak_ptr<AlertPopUp>(self), &AlertPopUp::refreshMemberListData);
    // Comes last, since it starts the first load, which needs the HUD, the table and the header in
    // place.
    refreshHeader_->beginRefreshing();
}

void AlertPopUp::cancelButtonClicked() {
    if (auto d = delegate_.lock()) d->financeAlertViewDismiss();
}

void AlertPopUp::dismissClicked() { cancelButtonClicked(); }

void AlertPopUp::refreshMemberListData() {
    auto manager = manager_;
    const std::int64_t team = teamId_;
    // Shared by both blocks: the first writes the manager's answer and the second reads it. The
    // first also holds the manager itself, so the call can finish even if the pop-up has gone by
    // then; the second holds the pop-up weakly and then does nothing.
    auto result = std::make_shared<std::string>();
    addSubview(hud_);
    std::weak_ptr<AlertPopUp> weak = std::static_pointer_cast<AlertPopUp>(shared_from_this());
    hud_->showAnimated(
        true, [manager, team, result] { *result = manager->receiveFinanceAlertMemberList(team); },
        [weak, result] {
            if (auto s = weak.lock()) s->loaded(*result);
        });
}

void AlertPopUp::loaded(const std::string& result) {
    resultString_ = result;
    // Done for each outcome, failures included, or the header would go on refreshing.
    refreshHeader_->endRefreshing();
    if (result == KivoraFinanceManager::kLoaded || result == KivoraFinanceManager::kEmptyFirstPage) {
        // New records, all unticked: rows are made again from them, so a tick lands where it shows.
        rows_.clear();
        table_->reloadData();
    }
    // Past this point there is something to say. An empty list is reported on the panel, a failure
    // on the table, whose rows were kept above.
    if (result == KivoraFinanceManager::kLoaded) return;
    if (result == KivoraFinanceManager::kEmptyFirstPage)
        KivoraProgressHud::showProgressPaneWithString(kNobodyOwes, panel());
    else
        KivoraProgressHud::showProgressPaneWithString(result, *table_);
}

void AlertPopUp::sendBtnClicked() {
    auto manager = manager_;
    const std::int64_t team = teamId_;
    auto result = std::make_shared<std::string>();
    addSubview(hud_);
    std::weak_ptr<AlertPopUp> weak = std::static_pointer_cast<AlertPopUp>(shared_from_this());
    hud_->showAnimated(
        true, [manager, team, result] { *result = manager->sendFinanceAlertWithTeamId(team); },
        [weak, result] {
            if (auto s = weak.lock()) s->sent(*result);
        });
}

void AlertPopUp::sent(const std::string& result) {
    resultString_ = result;
    // kLoaded also stands for a successful send. With another result the pop-up stays open with
    // its ticks, ready for a second try.
    if (result != KivoraFinanceManager::kLoaded) {
        KivoraProgressHud::showProgressPaneWithString(result, *this);
        return;
    }
    KivoraProgressHud::showProgressPaneWithString(kSent, *this);
    std::weak_ptr<AlertPopUp> weak = std::static_pointer_cast<AlertPopUp>(shared_from_this());
    base::dispatch::after(kCloseDelay, [weak] {
        auto s = weak.lock();
        // The user may have closed the pop-up during the delay. The weak pointer covers a
        // destroyed one and the superview check one that is merely off screen, so the delegate is
        // not told twice.
        if (s && s->superview()) s->dismissClicked();
    });
}

int AlertPopUp::numberOfRows(ui::TableView&, int) { return static_cast<int>(manager_->getFinanceAlertMemberCount()); }

// Rows are created on demand and then kept, so a row scrolled away comes back with its tick.
// Asking for row 4 first grows the list to five slots, four of them still empty; a negative row
// gives null.
std::shared_ptr<KivoraPlayerTableCell> AlertPopUp::rowAt(int row) {
    if (row < 0) return nullptr;
    if (rows_.size() <= static_cast<std::size_t>(row)) rows_.resize(static_cast<std::size_t>(row) + 1);
    // Taken after the resize, which may move the elements and would leave an earlier reference
    // dangling.
    auto& cell = rows_[static_cast<std::size_t>(row)];
    if (!cell) {
        char identifier[64];
        std::snprintf(identifier, sizeof identifier, kCellIdentifier, row);
        cell = KivoraPlayerTableCell::initFinanceAlertListMemberCellWithStyle(
            ui::TableViewCellStyle::Default, identifier, manager_->getFinanceAlertListMemberAtIndex(row));
    }
    return cell;
}

std::shared_ptr<ui::TableViewCell> AlertPopUp::cellForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    return rowAt(indexPath.row);
}

std::optional<double> AlertPopUp::heightForRow(ui::TableView&, const ui::IndexPath&) { return kRowHeight; }

void AlertPopUp::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    auto cell = rowAt(indexPath.row);
    const auto& record = cell ? cell->feeListMember() : nullptr;
    if (!record) return;
    // The cell flips its tick and returns the new state, which is copied to the record at once so
    // that the screen and the next send agree.
    const bool tick = cell->toggleTick(kTickImage);
    record->isSelected = tick;
}
