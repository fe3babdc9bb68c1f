#include "kivora/feed/ImageViewCell.h"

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
    const ui::Rect b = bounds();
    imagevie->setFrame({7, 7, b.width() - 15, b.height() - 15});
}

void ImageViewCell::GetModel(const std::shared_ptr<ModelTweetComment>& record) {
    const ModelUser* writer = record ? record->usersTweetCommentUserInstance.get() : nullptr;
    setImageWithURLString(*imagevie, writer ? std::optional(writer->userImage) : std::nullopt,
                          ui::Image::named(TweetCell3::kAvatarPlaceholder));
}
