/*
 * Runs a table of locales and keys through the text lookup and compares each result with the
 * expected word.
 */
#include "ui/SystemTexts.h"

#include <gtest/gtest.h>

#include "base/DeviceSettings.h"
#include "testing/core/Fixture.h"

namespace ui {
namespace {

class SystemTextsTest : public uitest::Fixture {};

TEST_F(SystemTextsTest, ChineseForAnyChineseLocaleEnglishOtherwise) {
    using Key = SystemTexts::Key;
    // Covers a longer Chinese locale besides the short one, and French and an empty locale, which
    // both fall back to English.
    const struct {
        const char* locale;
        Key key;
        const char* text;
    } cases[] = {
        {"zh_CN", Key::Back, "返回"},     {"zh_CN", Key::Cancel, "取消"}, {"zh_CN", Key::Delete, "删除"},
        {"zh_Hans_HK", Key::Cancel, "取消"}, {"en_US", Key::Back, "Back"}, {"en_US", Key::Cancel, "Cancel"},
        {"fr_FR", Key::Delete, "Delete"}, {"", Key::Cancel, "Cancel"},
    };
    for (const auto& c : cases) {
        base::DeviceSettings::setLocale(c.locale);
        // The locale is printed on failure to show which row broke.
        EXPECT_EQ(SystemTexts::text(c.key), c.text) << c.locale;
    }
}

}  // namespace
}  // namespace ui
