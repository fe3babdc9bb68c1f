#pragma once
// The one Pango context every text uses: our own fontconfig configuration, 72 dpi (one unit per
// point), no hinting, grey antialiasing, unrounded glyph positions. Pango is not thread-safe, so
// every use holds lock().
#include <mutex>
#include <string>

#include "ui/Font.h"

typedef struct _PangoContext PangoContext;
typedef struct _PangoFontDescription PangoFontDescription;

namespace ui::detail {

class TextEngine {
public:
    static TextEngine& shared();
    std::recursive_mutex& lock() { return mutex_; }
    PangoContext* context() const { return context_; }
    // A new description of the font (the caller frees it with pango_font_description_free).
    static PangoFontDescription* describe(const Font& font);
    // The family of the face fontconfig actually loads for the font (what the screen draws with).
    std::string loadedFamily(const Font& font);

private:
    TextEngine();
    std::recursive_mutex mutex_;
    PangoContext* context_ = nullptr;
};

}  // namespace ui::detail
