#pragma once
// A photo post in the photo circle's grid: avatar, name, text, praise and comment counts and the
// picture; the picture and the avatar tell the owner. Built by the interface file "TweetCell3".
#include <memory>

#include "kivora/feed/PhotoCircleStyle.h"
#include "ui/CollectionViewCell.h"

class ModelAdvanceTweet;
namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class TweetCell3;

class TweetCell3Delegate {
public:
    virtual ~TweetCell3Delegate() = default;
    virtual void phontoClick(const std::shared_ptr<ModelAdvanceTweet>& tweet) = 0;
    virtual void iconClick(const std::shared_ptr<ModelAdvanceTweet>& tweet) = 0;
};

class TweetCell3 : public ui::CollectionViewCell {
public:
    static constexpr const char* kInterfaceFile = "TweetCell3";
    static constexpr const char* kAvatarPlaceholder = photocircle::kAvatarPlaceholder;
    static constexpr const char* kPicturePlaceholder = photocircle::kPicturePlaceholder;

    // Registers the layout once; the grid's cells come from here.
    static std::shared_ptr<TweetCell3> fromInterfaceFile();

    std::shared_ptr<ModelAdvanceTweet> model;
    std::weak_ptr<TweetCell3Delegate> delegate;

    std::shared_ptr<ui::ImageView> iconview, picture, zanIcon, commentsIcon;
    std::shared_ptr<ui::Label> name, textwen, zan, comments;
    std::shared_ptr<ui::Button> pictureclic, iconclicButton;

    void GiveMessage(const std::shared_ptr<ModelAdvanceTweet>& tweet);
    void btnClick();
    void iconclic();
    void butenClick() {}

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    void build();
};
