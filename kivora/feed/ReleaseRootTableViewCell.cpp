/*
 * Builds one row of the visibility chooser and hands taps on its select button to the delegate.
 * The constructor creates the subviews in code, cellWithTableView reuses or makes a cell,
 * setUpCell fills it for a row, and layoutSubviews places the parts by the current width. A tap
 * does not change the cell's own tick: it reports the row last given to setUpCell, and the mark
 * changes when setUpCell runs again.
 */
#include "kivora/feed/ReleaseRootTableViewCell.h"

#include "kivora/common/Clipping.h"
#include "kivora/common/InterfaceFileLoad.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/feed/photoAlbumCollectionViewCell.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/TableView.h"

namespace {

// Row 0 takes the first text; setUpCell folds any other row onto the second, so the index stays in
// range.
constexpr const char* kDetails[] = {"所有人可见", "仅球队队员可见"};

}  // namespace

ReleaseRootTableViewCell::ReleaseRootTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier),
      nameLabel_(ui::make<ui::Label>()),
      detailLabel_(ui::make<ui::Label>()),
      rule_(ui::make<ui::View>()),
      selectButton_(ui::make<ui::Button>(ui::ButtonType::Custom)) {
    setFrame({0, 0, 320, kHeight});
    setBackgroundColor(ui::Color::clear());
    nameLabel_->setFont(widget::helveticaNeue(15));
    nameLabel_->setTextColor(ui::Color::white());
    detailLabel_->setFont(widget::helveticaNeue(12));
    detailLabel_->setTextColor(ui::Color::rgb(153, 153, 153));
    rule_->setBackgroundColor(ui::Color::rgb(90, 90, 90));
    // The picker's tick marks serve as the select button's two looks.
    selectButton_->setImage(ui::Image::named(photoAlbumCollectionViewCell::kNormalMark), ui::ControlState::Normal);
    // shared_from_this cannot be used in a constructor, so the handler captures the raw pointer of
    // the cell that holds the button.
    selectButton_->addTarget([this](ui::Control&) { selectBtnClick(); }, ui::ControlEvents::TouchUpInside);
    for (auto v : std::initializer_list<std::shared_ptr<ui::View>>{nameLabel_, detailLabel_, rule_, selectButton_})
        contentView().addSubview(v);
}

std::shared_ptr<ReleaseRootTableViewCell> ReleaseRootTableViewCell::cellWithTableView(ui::TableView& tableView) {
    if (auto cell = std::dynamic_pointer_cast<ReleaseRootTableViewCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
        return cell;
    // Reached when the table has no cell of this identifier to reuse.
    auto cell = objectOfInterfaceFile<ReleaseRootTableViewCell>(kInterfaceFile, InterfaceFileEnd::First,
                                                                [] { return ui::make<ReleaseRootTableViewCell>(); });
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

void ReleaseRootTableViewCell::setUpCell(const std::string& title, int row, int flag) {
    row_ = row;
    flag_ = flag;
    nameLabel_->setText(title);
    detailLabel_->setText(kDetails[row != 0 ? 1 : 0]);
    // Both marks are set explicitly, since a reused cell may still show the tick of its former
    // row.
    selectButton_->setImage(ui::Image::named(flag == 1 ? photoAlbumCollectionViewCell::kTickedMark
                                                       : photoAlbumCollectionViewCell::kNormalMark),
                            ui::ControlState::Normal);
}

void ReleaseRootTableViewCell::selectBtnClick() {
    if (auto d = delegate_.lock()) d->reloadRootStatues(row_);
}

void ReleaseRootTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // At a width of 320 the labels run from 15 to 255 and the button from 270 to 310. The rule at
    // 51 fills the last point of the 52-point row.
    const double w = bounds().width();
    nameLabel_->setFrame({15, 8, w - 80, 20});
    detailLabel_->setFrame({15, 28, w - 80, 16});
    rule_->setFrame({0, 51, w, 1});
    selectButton_->setFrame({w - 50, 6, 40, 40});
}
