/*
 * Builds a clear table cell with one avatar view turned by a quarter, sizes that view whenever the
 * cell is laid out, and fills it from a comment's writer.
 */
#include "kivora/feed/ImageViewCell.h"

#include <algorithm>
#include <numbers>

#include "kivora/common/ServerImage.h"
#include "kivora/feed/PhotoCircleStyle.h"
#include "kivora/feed/TweetCell3.h"
#include "kivora/model/ModelTweetComment.h"
#include "kivora/model/ModelUser.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Make.h"

std::shared_ptr<ImageViewCell> ImageViewCell::create(const std::string& reuseIdentifier) {
    auto cell = ui::make<ImageViewCell>(ui::TableViewCellStyle::Default, reuseIdentifier);
    cell->setBackgroundColor(ui::Color::clear());
    cell->contentView().setBackgroundColor(ui::Color::clear());
    cell->imagevie = ui::make<ui::ImageView>(ui::Rect{});
    cell->imagevie->setTransform(ui::AffineTransform::rotation(std::numbers::pi / 2));
    photocircle::styleAvatar(*cell->imagevie);
    cell->contentView().addSubview(cell->imagevie);
    return cell;
}

void ImageViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    if (!imagevie) return;
    // A turned view keeps its size through setFrame, so its frame is set by bounds and centre;
    // a quarter turn swaps the sides.
    const ui::Rect b = bounds();
    // A 60 by 50 cell gives w 45 and h 35: bounds of 35 by 45 which, once turned, cover 45 by 35
    // around (29.5, 24.5), leaving 7 at the left and top and 8 at the right and bottom. The floor
    // of 0 keeps a cell smaller than 15 from giving negative sides.
    const double w = std::max(0.0, b.width() - 15), h = std::max(0.0, b.height() - 15);
    imagevie->setBounds({0, 0, h, w});
    imagevie->setCenter({7 + w / 2, 7 + h / 2});
}

void ImageViewCell::GetModel(const std::shared_ptr<ModelTweetComment>& record) {
    const ModelUser* writer = record ? record->usersTweetCommentUserInstance.get() : nullptr;
    // The call is made without a writer too, so a reused cell doesn't return early.
    setImageWithURLString(*imagevie, writer ? std::optional(writer->userImage) : std::nullopt,
                          ui::Image::named(TweetCell3::kAvatarPlaceholder));
}
