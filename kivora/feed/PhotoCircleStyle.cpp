#include "kivora/feed/PhotoCircleStyle.h"

#include "kivora/common/ServerImage.h"
#include "kivora/model/ModelAdvanceTweet.h"
#include "kivora/model/ModelTweet.h"
#include "kivora/model/ModelUser.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"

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
