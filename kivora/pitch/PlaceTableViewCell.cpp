/*
 * Shows one white, centred name in a row of a horizontal table, where the label has to be placed
 * upright. A row comes from the table's reuse queue or is newly made with its label already
 * attached; updateUI then sets the text, and layoutSubviews fits the label to the content view's
 * bounds on every pass.
 */
#include "kivora/pitch/PlaceTableViewCell.h"

#include "kivora/common/HorizontalTableView.h"
#include "kivora/common/InterfaceFileLoad.h"
#include "kivora/common/WidgetSupport.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/TableView.h"

PlaceTableViewCell::PlaceTableViewCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {
    setBackgroundColor(ui::Color::clear());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    name_ = ui::make<ui::Label>();
    name_->setTextColor(ui::Color::white());
    name_->setFont(widget::helveticaNeue(kFontSize));
    name_->setTextAlignment(ui::TextAlignment::Center);
    contentView().addSubview(name_);
}

std::shared_ptr<PlaceTableViewCell> PlaceTableViewCell::cellWithTableView(ui::TableView& table) {
    // A reused row still carries its earlier name, so updateUI has to follow before it is shown.
    if (auto queued = std::dynamic_pointer_cast<PlaceTableViewCell>(table.dequeueReusableCell(kReuseIdentifier)))
        return queued;
    return objectOfInterfaceFile<PlaceTableViewCell>(kInterfaceFile, InterfaceFileEnd::First,
                                                     [] { return ui::make<PlaceTableViewCell>(); });
}

void PlaceTableViewCell::updateUI(const std::string& name) { name_->setText(name); }

void PlaceTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    HorizontalTableView::placeUpright(*name_, contentView().bounds());
}
