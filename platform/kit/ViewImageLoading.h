#pragma once
// Loading an image by address into an image view or a button state through the shared image
// manager. The placeholder shows at once and stays when the load fails. Each view (each button
// state) has one current load: a new one cancels the old, so a late old image never replaces a
// newer one. Main thread only.
#include <memory>
#include <string>

#include "kit/ImageManager.h"
#include "ui/Control.h"

namespace ui {
class Button;
class Image;
class ImageView;
class View;
}  // namespace ui

namespace kit {

void setImage(ui::ImageView& view, const std::string& url, std::shared_ptr<ui::Image> placeholder = {},
              ImageLoadOptions options = {}, ImageProgress progress = {}, ImageCompletion completion = {});
void setImage(ui::Button& button, ui::ControlState state, const std::string& url,
              std::shared_ptr<ui::Image> placeholder = {}, ImageCompletion completion = {});

// Stops the view's current load (every state's, for a button).
void cancelImageLoad(ui::View& view);
// The address the view is loading now, empty when none is under way.
std::string loadingImageURL(const ui::View& view);

}  // namespace kit
