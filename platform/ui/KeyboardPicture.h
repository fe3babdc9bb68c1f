#pragma once
// The system keyboard as the screen shows it while a text input has the focus. The platform has no
// keyboard of its own to draw, so pictures of the screen (the simulator's shots, a desktop window)
// draw this one over `TextInput::keyboardFrame()`, where the phone's would sit.
#include <memory>

#include "ui/Geometry.h"

namespace ui {

class Image;

class KeyboardPicture {
public:
    // A keyboard `size` points large at `scale`; `candidates` adds the Chinese input's candidate bar
    // along its top (`TextInput::kCandidateBarHeight`).
    static std::shared_ptr<Image> draw(Size size, double scale, bool candidates);
};

}  // namespace ui
