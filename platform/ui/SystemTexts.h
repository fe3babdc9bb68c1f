#pragma once
// The few words the toolkit's own controls show (a back button, a search bar's cancel, a row's
// delete), in the device's language: Chinese for a "zh" locale, English otherwise.
#include <string>

namespace ui {

class SystemTexts {
public:
    enum class Key { Back, Cancel, Delete };
    static std::string text(Key key);
};

}  // namespace ui
