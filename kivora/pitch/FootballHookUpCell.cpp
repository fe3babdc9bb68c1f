/*
 * Fills one table cell with a vertical stack of slot views, one for each hour passed in. updateUI
 * matches the number of views to the hours, hands each view its grid slot and asks for layout;
 * layoutSubviews then sets the frames. The views stay in slots_, so a cell taken from the reuse
 * queue keeps them for its next row.
 */
#include "kivora/pitch/FootballHookUpCell.h"

#include "kivora/common/HorizontalTableView.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/pitch/FootHookUpViewController.h"
#include "kivora/pitch/FootballHookUpGrid.h"
#include "kivora/pitch/FootballHookUpView.h"
#include "ui/Make.h"
#include "ui/TableView.h"

FootballHookUpCell::FootballHookUpCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {
    setBackgroundColor(ui::Color::clear());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    column_ = ui::make<ui::View>();
    contentView().addSubview(column_);
}

std::shared_ptr<FootballHookUpCell> FootballHookUpCell::cellWithTableView(ui::TableView& table) {
    if (auto queued = std::dynamic_pointer_cast<FootballHookUpCell>(table.dequeueReusableCell(kReuseIdentifier)))
        return queued;
    return ui::make<FootballHookUpCell>();
}

void FootballHookUpCell::updateUI(const std::weak_ptr<FootHookUpViewController>& page, const FootballHookUpGrid& grid,
                                  std::int64_t pitchId, int day, const std::vector<int>& hours) {
    // Surplus views leave both column_ and slots_; popping the vector alone would leave the view
    // on screen.
    while (slots_.size() > hours.size()) {
        slots_.back()->removeFromSuperview();
        slots_.pop_back();
    }
    while (slots_.size() < hours.size()) {
        slots_.push_back(ui::make<FootballHookUpView>(ui::Rect{}));
        column_->addSubview(slots_.back());
    }
    for (std::size_t i = 0; i < hours.size(); ++i) {
        slots_[i]->setContr(page);
        // A key the grid lacks hands nullptr to setModel.
        slots_[i]->setModel(grid.slot(FootballHookUpGrid::slotKey(pitchId, day, hours[i])));
    }
    setNeedsLayout();
}

void FootballHookUpCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // column_ is placed first because its width sizes the slots below.
    HorizontalTableView::placeUpright(*column_, contentView().bounds());
    const double band = widget::screenWidth() * FootHookUpViewController::kBandHeight / FootHookUpViewController::kDesignWidth;
    const double w = column_->bounds().width();
    // Slot i starts at band * i, so three slots start at 0, band and 2 * band.
    for (std::size_t i = 0; i < slots_.size(); ++i) slots_[i]->setFrame({0, band * i, w, band});
}
