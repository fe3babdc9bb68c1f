/*
 * Builds a bench cell from a player record and switches it between a plain and a highlighted look.
 * Every way in that takes a record stores it first, because the set-up reads the picture path and
 * the name from user_. The set-up requests an avatar only when the cell holds none, and it ends in
 * the plain look, so a highlight has to be applied after it.
 */
#include "kivora/formation/KivoraFormationPlayerCell.h"

#include "kivora/common/KRLabel.h"
#include "kivora/common/KivoraDiskImageCache.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/formation/KRFormationPlayerModel.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"

namespace {
const ui::Color kHighlight = ui::Color::rgb(108, 204, 230);
}

std::shared_ptr<KivoraFormationPlayerCell> KivoraFormationPlayerCell::initWithUserModel(
    std::shared_ptr<KRFormationPlayerModel> user) {
    auto cell = ui::make<KivoraFormationPlayerCell>();
    cell->contentView().setBackgroundColor(ui::Color::clear());
    cell->user_ = std::move(user);
    cell->setUpPlayerCellView();
    return cell;
}

void KivoraFormationPlayerCell::setUpPlayerCellView(std::shared_ptr<KRFormationPlayerModel> user) {
    user_ = std::move(user);
    setUpPlayerCellView();
}

void KivoraFormationPlayerCell::setUpHilightCellView(std::shared_ptr<KRFormationPlayerModel> user) {
    setUpPlayerCellView(std::move(user));
    hilightUserCell();
}

// The avatar is a square centred in the upper four fifths of the cell, with 10 points free above
// and below it. In an 80 by 100 content view the side is 100 * 4 / 5 - 20 = 60 and the frame {10,
// 10, 60, 60}. The height must exceed 25 for the side to be positive.
ui::Rect KivoraFormationPlayerCell::headFrame() const {
    const double w = contentView().bounds().size.width, h = contentView().bounds().size.height;
    const double side = h * 4 / 5 - 20;
    return {w / 2 - side / 2, h * 2 / 5 - side / 2, side, side};
}

void KivoraFormationPlayerCell::setUpHeadImageView() {
    const ui::Rect frame = headFrame();
    playerHeadImageView_ = ui::make<ui::ImageView>(frame);
    // The callback holds its own copy of the path, so the picture is stored under the path it was
    // requested with even if the record changes meanwhile.
    std::optional<std::string> path = user_ ? user_->playerImageUrl : std::nullopt;
    setImageWithURLString(*playerHeadImageView_, path, kPlaceholder,
                          [path](std::shared_ptr<ui::Image> image, kit::ImageError error, kit::ImageCacheType) {
                              if (!error && image && path)
                                  KivoraDiskImageCache::sharedInstance()->store(image, *path, false);
                          });
    playerHeadImageView_->layer().setCornerRadius(frame.size.width / 2);
    playerHeadImageView_->setClipsToBounds(true);
    if (backView_) backView_->addSubview(playerHeadImageView_);
}

void KivoraFormationPlayerCell::setUpPlayerCellView() {
    const double w = contentView().bounds().size.width, h = contentView().bounds().size.height;
    backView_ = ui::make<ui::View>(ui::Rect{0, 0, w, h});
    contentView().addSubview(backView_);
    if (!playerHeadImageView_)
        setUpHeadImageView();
    else
        backView_->addSubview(playerHeadImageView_);
    if (!playerNameLabel_)
        playerNameLabel_ = setLabelWithFrame({0, h * 4 / 5, w, h / 5}, widget::helveticaNeue(12),
                                             user_ ? user_->playerName.value_or("") : "", ui::Color::white(),
                                             ui::TextAlignment::Center);
    backView_->addSubview(playerNameLabel_);
    // Undoes everything hilightUserCell sets, the flag included: with the flag left on, the next
    // highlight would return early and show nothing.
    playerHeadImageView_->layer().setBorderColor(ui::Color::clear());
    playerHeadImageView_->layer().setBorderWidth(0);
    playerHeadImageView_->setTransform(ui::AffineTransform::identity());
    highLighted_ = false;
}

void KivoraFormationPlayerCell::hilightUserCell() {
    if (highLighted_ || !playerHeadImageView_) return;
    playerHeadImageView_->layer().setBorderColor(kHighlight);
    playerHeadImageView_->layer().setBorderWidth(2);
    playerHeadImageView_->setTransform(ui::AffineTransform::scale(1.3, 1.3));
    highLighted_ = true;
}
