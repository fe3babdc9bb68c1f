#pragma once
// Pictures named by the server: a full "http://" or "https://" address, or a path on the image
// host. Loading into image views and button states through the shared image downloader; each view
// has one current load, so a reused view shows only its latest picture. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kit/ImageManager.h"
#include "ui/Control.h"

namespace ui {
class Button;
class Image;
class ImageView;
}  // namespace ui

// The address of a server text: a path gets `imageBase` in front; every "//" after the scheme's
// "://" becomes "/" (one pass, left to right). Nothing when the result is no valid address.
std::optional<std::string> serverImageURL(std::string_view text, std::string_view imageBase);
// The same on the configured image host.
std::optional<std::string> serverImageURL(std::string_view text);

// Nothing, "NULL" or the empty text: the placeholder only, no load.
void setImageWithURLString(ui::ImageView& view, const std::optional<std::string>& text,
                           std::shared_ptr<ui::Image> placeholder);
// With the named application image as placeholder; `completed` runs when the load has finished.
void setImageWithURLString(ui::ImageView& view, const std::optional<std::string>& text,
                           const std::string& placeholderImageName, kit::ImageCompletion completed);
// Without placeholder.
void setImageWithURLString(ui::ImageView& view, const std::optional<std::string>& text,
                           kit::ImageCompletion completed);
// An address as it is, with a placeholder and no completion.
void setImageWithIndicatorWithURL(ui::ImageView& view, const std::optional<std::string>& url,
                                  std::shared_ptr<ui::Image> placeholder);
// The downloader's own load of an address. Without one, only the placeholder shows (none clears
// the view) and `completed` is never called.
void setImageWithURL(ui::ImageView& view, const std::optional<std::string>& url,
                     std::shared_ptr<ui::Image> placeholder = {}, kit::ImageLoadOptions options = {},
                     kit::ImageProgress progress = {}, kit::ImageCompletion completed = {});
void cancelCurrentImageLoad(ui::ImageView& view);

// A button's image in one state, by the same address rule; nothing, "NULL" or the empty text
// keep the placeholder.
void setImageWithURLString(ui::Button& button, const std::optional<std::string>& text, ui::ControlState state,
                           std::shared_ptr<ui::Image> placeholder);
