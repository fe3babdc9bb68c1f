/*
 * Builds one table row with a rounded picture, a name and a thin line along the bottom.
 * cellWithTableView hands back a queued row if the table has one of this type and makes a new one
 * otherwise. The constructor sets fonts and colours but gives the subviews no frames;
 * layoutSubviews works those out from the content view's current size.
 */
#include "kivora/app/DressesBookTableViewCell.h"

#include <algorithm>

#include "kivora/common/Clipping.h"
#include "kivora/common/InterfaceFileLoad.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/TableView.h"

namespace {
constexpr ui::Color kRowColor = ui::Color::rgb(51, 50, 52);
constexpr double kIconSize = 40, kInset = 15;
}  // namespace

DressesBookTableViewCell::DressesBookTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier),
      iconImageView_(ui::make<ui::ImageView>()),
      nameLabel_(ui::make<ui::Label>()),
      cellLine_(ui::make<ui::View>()) {
    setFrame({0, 0, 320, kHeight});
    nameLabel_->setFont(ui::Font::systemFont(15));
    nameLabel_->setTextColor(ui::Color::white());
    cellLine_->setBackgroundColor(ui::Color::rgb(70, 70, 72));
    contentView().addSubview(iconImageView_);
    contentView().addSubview(nameLabel_);
    contentView().addSubview(cellLine_);
}

std::shared_ptr<DressesBookTableViewCell> DressesBookTableViewCell::cellWithTableView(ui::TableView& tableView) {
    if (auto cell = std::dynamic_pointer_cast<DressesBookTableViewCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
        return cell;
    // Row colour and selection style are set only on this path. A queued row is returned above
    // just as it is, and a row built directly through the constructor has neither setting.
    auto cell = objectOfInterfaceFile<DressesBookTableViewCell>(kInterfaceFile, InterfaceFileEnd::First,
                                             [] { return ui::make<DressesBookTableViewCell>(); });
    cell->setBackgroundColor(kRowColor);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

void DressesBookTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect area = contentView().bounds();
    iconImageView_->setFrame({kInset, (area.height() - kIconSize) / 2, kIconSize, kIconSize});
    kr__makeRounded(*iconImageView_);
    const double textX = kInset + kIconSize + 10;
    // The text starts at 15 + 40 + 10 = 65, so a row 320 wide leaves 320 - 65 - 15 = 240 for the
    // name. The clamp keeps the width from going negative in a very narrow row.
    nameLabel_->setFrame({textX, 0, std::max(0.0, area.width() - textX - kInset), area.height()});
    cellLine_->setFrame({kInset, area.height() - 0.5, std::max(0.0, area.width() - kInset), 0.5});
}
