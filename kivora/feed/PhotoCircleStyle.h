#pragma once
// What the photo circle's pages have in common: counts as "%ld", the post's author, colours and
// how pictures and avatars are drawn, and how a post card shows its post.
#include <cstdint>
#include <memory>
#include <string>

#include "ui/Color.h"
#include "ui/Geometry.h"

class ModelAdvanceTweet;
class ModelTweet;
class ModelUser;
namespace ui {
class ImageView;
class Label;
class View;
}

namespace photocircle {

inline constexpr ui::Color kCellColor = ui::Color::rgb(40, 40, 40);
inline constexpr ui::Color kListColor = ui::Color::rgb(30, 30, 30);
inline constexpr ui::Color kBarColor = ui::Color::rgb(20, 20, 20);
inline constexpr double kAvatarRadius = 5;
inline constexpr const char* kAvatarPlaceholder = "icon－football－moren.png";
inline constexpr const char* kPicturePlaceholder = "zhanweituxiao.png";
// The marks in front of a card's praise and comment counts.
inline constexpr const char* kPraiseIcon = "icon-like-negative.png";
inline constexpr const char* kCommentIcon = "icon_dynamic_comment";
inline constexpr double kCountIconGap = 3;

inline std::string count(std::int64_t n) { return std::to_string(n); }
// The author, or nullptr for a post that names none.
const ModelUser* author(const ModelTweet& tweet);
// Aspect fill, clipped, flexible height.
void stylePicture(ui::ImageView& picture);
// Corner radius 5, clipped.
void styleAvatar(ui::View& avatar);
// A count's mark, added to `into`.
std::shared_ptr<ui::ImageView> addCountIcon(ui::View& into, const char* image);
// The mark square at the left of `frame`, as high as the text, and the count right after it.
void placeCount(ui::ImageView& icon, ui::Label& count, const ui::Rect& frame);

// The views a post card shows a post in.
struct PostViews {
    ui::Label& name;
    ui::Label& text;
    ui::Label& likes;
    ui::Label& comments;
    ui::ImageView& avatar;
    ui::ImageView& picture;
};
// The author's name and avatar, the text, the like and comment counts and the picture, each
// image over its placeholder.
void showPost(const ModelAdvanceTweet& tweet, const PostViews& views);

}  // namespace photocircle
