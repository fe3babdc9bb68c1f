/*
 * Makes or reuses the rows of the time list and keeps the label's background in step with the
 * row's state. Both state setters and the factory finish with updateLabelBackground, so a reused
 * row is painted for its present state and not its former one.
 */
#include "kivora/match/KivoraTimeChooseCell.h"

#include "kivora/common/WidgetSupport.h"
#include "ui/Label.h"
#include "ui/Make.h"

KivoraTimeChooseCell::KivoraTimeChooseCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {
    const double w = widget::screenWidth();
    setBackgroundColor(widget::colors::kBar);
    auto selected = ui::make<ui::View>(ui::Rect{0, 0, w, kHeight});
    selected->setBackgroundColor(widget::colors::kAccent);
    setSelectedBackgroundView(selected);
    timeLabel_ = ui::make<ui::Label>(ui::Rect{15, 0, w - 15, kHeight});
    timeLabel_->setFont(widget::helveticaNeue(15));
    timeLabel_->setTextColor(ui::Color::white());
    timeLabel_->setBackgroundColor(widget::colors::kBar);
    contentView().addSubview(timeLabel_);
}

void KivoraTimeChooseCell::setSelected(bool selected, bool animated) {
    // The base class goes first, because updateLabelBackground reads the state it stores.
    ui::TableViewCell::setSelected(selected, animated);
    updateLabelBackground();
}

void KivoraTimeChooseCell::setHighlighted(bool highlighted, bool animated) {
    ui::TableViewCell::setHighlighted(highlighted, animated);
    updateLabelBackground();
}

// The label's own grey would hide the accent behind a selected row.
void KivoraTimeChooseCell::updateLabelBackground() {
    // The check lets a state change arrive before the constructor has made the label.
    if (timeLabel_) timeLabel_->setBackgroundColor(isSelected() || isHighlighted() ? ui::Color::clear() : widget::colors::kBar);
}

std::shared_ptr<KivoraTimeChooseCell> KivoraTimeChooseCell::cellWithTableView(ui::TableView& tableView,
                                                                             const std::string& slot) {
    // An empty queue and a cell of another class both give null here, and both lead to a new row.
    auto cell = std::dynamic_pointer_cast<KivoraTimeChooseCell>(tableView.dequeueReusableCell(kIdentifier));
    if (!cell) cell = ui::make<KivoraTimeChooseCell>();
    cell->timeLabel_->setText(slot);
    cell->updateLabelBackground();
    return cell;
}
