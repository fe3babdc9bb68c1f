/*
 * Lays out one group row in code: a title, an arrow and a thin rule along the bottom. The fixed
 * parts are built once, while the text is set anew for each group, so a recycled cell needs just
 * setGroup().
 */
#include "kivora/team/GroupListCell.h"

#include "kivora/common/WidgetSupport.h"
#include "kivora/model/GroupRecords.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/TableView.h"

GroupListCell::GroupListCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier),
      title_(ui::make<ui::Label>()),
      arrow_(ui::make<ui::ImageView>()) {
    const double w = widget::screenWidth();
    setFrame({0, 0, w, kHeight});
    setBackgroundColor(widget::colors::kRow);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    title_->setFont(widget::helveticaNeue(15));
    title_->setTextColor(ui::Color::white());
    title_->setTextAlignment(ui::TextAlignment::Left);
    arrow_->setImage(ui::Image::named(kArrowImage));
    contentView().addSubview(title_);
    contentView().addSubview(arrow_);
    contentView().layer().addSublayer(widget::ruleLayer({0, kHeight - 0.5, w, 0.5}, widget::colors::kSecondary));
}

std::shared_ptr<GroupListCell> GroupListCell::cellWithTableView(ui::TableView& tableView) {
    auto cell = std::dynamic_pointer_cast<GroupListCell>(tableView.dequeueReusableCell(kReuseIdentifier));
    return cell ? cell : ui::make<GroupListCell>();
}

std::string GroupListCell::titleOf(const groupModel& group) {
    return group.groupName + "（" + std::to_string(group.groupCount) + "）";
}

// Null empties the title, so a reused row does not keep the name of its former group.
void GroupListCell::setGroup(const groupModel* group) { title_->setText(group ? titleOf(*group) : std::string()); }

void GroupListCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double w = widget::screenWidth();
    // On a 320 point screen the title runs from 15 to 290 and the arrow from 297 to 305, which
    // keeps long names clear of the arrow.
    title_->setFrame({15, 13, w - 15 - 30, 20});
    arrow_->setFrame({w - 23, 17.5, 8, 15});
}
