/*
 * Finds a key in a small table and returns its Chinese or English text, reading the locale anew on
 * each call.
 */
#include "ui/SystemTexts.h"

#include "base/DeviceSettings.h"

namespace ui {

namespace {

const struct {
    SystemTexts::Key key;
    const char* english;
    const char* chinese;
} kTexts[] = {
    {SystemTexts::Key::Back, "Back", "返回"},
    {SystemTexts::Key::Cancel, "Cancel", "取消"},
    {SystemTexts::Key::Delete, "Delete", "删除"},
};

}  // namespace

std::string SystemTexts::text(Key key) {
    // Searching back from position 0 can only match at the start.
    const bool chinese = base::DeviceSettings::locale().rfind("zh", 0) == 0;
    for (const auto& t : kTexts)
        if (t.key == key) return chinese ? t.chinese : t.english;
    return {};
}

}  // namespace ui
