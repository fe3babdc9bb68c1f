#pragma once
// The screen as the user sees it: every visible window, lowest level first, over black, and the
// keyboard over them while a text input has the focus. The simulator's shots and a desktop window
// show this same picture, with the activity indicators turned to the run loop's clock.
#include <cstdint>
#include <memory>
#include <vector>

namespace ui {

class Image;

class ScreenPicture {
public:
    // At the screen's scale, its pixels the screen's size.
    static std::shared_ptr<Image> take();
    static std::vector<std::uint8_t> png();
};

}  // namespace ui
