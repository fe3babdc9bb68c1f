#pragma once
// What the photo circle's pages have in common: counts as "%ld", the post's author, colours and
// how pictures and avatars are drawn.
#include <cstdint>
#include <memory>
#include <string>

#include "ui/Color.h"

class ModelTweet;
class ModelUser;
namespace ui {
class ImageView;
class View;
}

namespace photocircle {

inline constexpr ui::Color kCellColor = ui::Color::rgb(40, 40, 40);
inline constexpr ui::Color kListColor = ui::Color::rgb(30, 30, 30);
inline constexpr ui::Color kBarColor = ui::Color::rgb(20, 20, 20);
inline constexpr double kAvatarRadius = 5;

inline std::string count(std::int64_t n) { return std::to_string(n); }
// The author, or nullptr for a post that names none.
const ModelUser* author(const ModelTweet& tweet);
// Aspect fill, clipped, flexible height.
void stylePicture(ui::ImageView& picture);
// Corner radius 5, clipped.
void styleAvatar(ui::View& avatar);

}  // namespace photocircle
