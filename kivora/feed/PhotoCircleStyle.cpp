#include "kivora/feed/PhotoCircleStyle.h"

#include "kivora/model/ModelTweet.h"
#include "kivora/model/ModelUser.h"
#include "ui/ImageView.h"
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

}  // namespace photocircle
