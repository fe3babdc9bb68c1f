#include "kivora/player/PVPTimeCell.h"

#include "kivora/common/InterfaceFileLoad.h"
#include "kivora/common/WidgetSupport.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/TableView.h"

PVPTimeCell::PVPTimeCell()
    : BaseTableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier),
      time_(ui::make<ui::Label>(ui::Rect{15, 0, 290, kHeight})) {
    setFrame({0, 0, kDesignWidth, kHeight});
    setBackgroundColor(widget::colors::kBackground);
    contentView().setBackgroundColor(widget::colors::kBackground);
    time_->setFont(widget::helveticaNeue(12));
    time_->setTextColor(widget::colors::kAccent);
    contentView().addSubview(time_);
    autolyout = {time_};
}

std::shared_ptr<PVPTimeCell> PVPTimeCell::cellWithTableView(ui::TableView& tableView) {
    if (auto cell = std::dynamic_pointer_cast<PVPTimeCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
        return cell;
    auto cell = objectOfInterfaceFile<PVPTimeCell>(kInterfaceFile, InterfaceFileEnd::First,
                                                   [] { return ui::make<PVPTimeCell>(); });
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const double width = widget::screenWidth();
    autoLayoutWith(cell->autolyout, width / kDesignWidth);
    cell->setFrame({0, 0, width, kHeight});
    return cell;
}
