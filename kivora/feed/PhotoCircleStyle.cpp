#include "kivora/feed/PhotoCircleStyle.h"

#include "kivora/common/ServerImage.h"
#include "kivora/model/ModelAdvanceTweet.h"
#include "kivora/model/ModelTweet.h"
#include "kivora/model/ModelUser.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"

#include <algorithm>

namespace photocircle {

const ModelUser* author(const ModelTweet& tweet) { return tweet.usersCreateUserInstance.get(); }

void stylePicture(ui::ImageView& picture) {
    picture.setContentMode(ui::ContentMode::ScaleAspectFill);
    picture.setClipsToBounds(true);
    picture.setAutoresizingMask(picture.autoresizingMask() | ui::AutoresizingMask::FlexibleHeight);
}

void styleAvatar(ui::View& avatar) {
    avatar.layer().setCornerRadius(kAvatarRadius);
    avatar.setClipsToBounds(true);
}

std::shared_ptr<ui::ImageView> addCountIcon(ui::View& into, const char* image) {
    auto icon = ui::make<ui::ImageView>(ui::Rect{});
    icon->setImage(ui::Image::named(image));
    icon->setContentMode(ui::ContentMode::ScaleAspectFit);
    into.addSubview(icon);
    return icon;
}

void placeCount(ui::ImageView& icon, ui::Label& count, const ui::Rect& frame) {
    const double side = std::min(frame.height(), count.font().lineHeight());
    icon.setFrame({frame.x(), frame.y() + (frame.height() - side) / 2, side, side});
    const double textX = frame.x() + side + kCountIconGap;
    count.setFrame({textX, frame.y(), std::max(0.0, frame.maxX() - textX), frame.height()});
}

void showPost(const ModelAdvanceTweet& tweet, const PostViews& views) {
    const ModelUser* user = author(tweet);
    views.name.setText(user ? user->userName : "");
    views.text.setText(tweet.tweetsContent);
    views.likes.setText(count(tweet.likeCount));
    views.comments.setText(count(tweet.commentCount));
    setImageWithURLString(views.avatar, user ? std::optional(user->userImage) : std::nullopt,
                          ui::Image::named(kAvatarPlaceholder));
    setImageWithURLString(views.picture, tweet.tweetsImgUrl, ui::Image::named(kPicturePlaceholder));
}

}  // namespace photocircle
