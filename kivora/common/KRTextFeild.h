#pragma once
// Text-field builders shared by the registration steps. Main thread only.
#include <memory>
#include <string>

namespace ui {
class TextField;
}

// A field as wide as the screen and screen width × 50 / 320 high: the named icon in a left view
// that always shows, a clear button that always shows, grey placeholder and text, and a 0.5-point
// RGB(90,90,90) rule along its bottom edge. Callers reframe and colour it themselves.
std::shared_ptr<ui::TextField> getSingleTextFieldWithPlaceHolderText(const std::string& placeHolderText,
                                                                     const std::string& leftImageNamed);
