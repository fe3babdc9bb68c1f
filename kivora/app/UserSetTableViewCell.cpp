/*
 * Builds one row of a table as an icon on the left and a name beside it. Rows come from the
 * table's reuse queue or are newly loaded, and the setters then fill them. Each setter keeps the
 * given string as well as updating its subview, while positions are worked out at layout.
 */
#include "kivora/app/UserSetTableViewCell.h"

#include <algorithm>

#include "kivora/common/InterfaceFileLoad.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/TableView.h"

UserSetTableViewCell::UserSetTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier),
      iconImageView_(ui::make<ui::ImageView>()),
      cellNameLabel_(ui::make<ui::Label>()) {
    setFrame({0, 0, 320, kHeight});
    setBackgroundColor(ui::Color::rgb(31, 30, 32));
    cellNameLabel_->setFont(ui::Font::systemFont(15));
    cellNameLabel_->setTextColor(ui::Color::white());
    contentView().addSubview(iconImageView_);
    contentView().addSubview(cellNameLabel_);
}

// A queued row may still carry the name and icon of its last use, so callers set both.
std::shared_ptr<UserSetTableViewCell> UserSetTableViewCell::cellWithTableView(ui::TableView& tableView) {
    if (auto cell = std::dynamic_pointer_cast<UserSetTableViewCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
        return cell;
    auto cell = objectOfInterfaceFile<UserSetTableViewCell>(kInterfaceFile, InterfaceFileEnd::First,
                                             [] { return ui::make<UserSetTableViewCell>(); });
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

void UserSetTableViewCell::setIconImageStr(const std::string& name) {
    iconImageStr_ = name;
    iconImageView_->setImage(ui::Image::named(name));
}

void UserSetTableViewCell::setCellNameStr(const std::string& name) {
    cellNameStr_ = name;
    cellNameLabel_->setText(name);
}

// In a 320 by 44 area the icon's top is (44 - 20) / 2 = 12, and the name starts at 47 and is 258
// wide. Below a width of 62 the name's width stays at zero instead of going negative.
void UserSetTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect area = contentView().bounds();
    constexpr double kIcon = 20, kInset = 15;
    iconImageView_->setFrame({kInset, (area.height() - kIcon) / 2, kIcon, kIcon});
    const double textX = kInset + kIcon + 12;
    cellNameLabel_->setFrame({textX, 0, std::max(0.0, area.width() - textX - kInset), area.height()});
}
