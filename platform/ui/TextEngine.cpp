/*
 * Builds the process's single Pango context on a private fontconfig configuration and turns Font
 * values into Pango descriptions. The constructor makes a FreeType font map, hands it the
 * configuration, then fixes the resolution and rendering options on the context that every text
 * shares. describe() does not use that context, while loadedFamily() loads a face through it and
 * so takes the mutex.
 */
#include "ui/TextEngine.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <filesystem>

#include "base/Log.h"
#include "base/Sandbox.h"

namespace ui::detail {

namespace {

// Starts from an empty configuration, so no system font setup is read unless fonts.conf asks for
// it. The caller owns the returned reference.
FcConfig* loadConfig() {
    FcConfig* config = FcConfigCreate();
    const std::filesystem::path file = base::Bundle::resourceDirectory() / "fonts.conf";
    // FcTrue makes a missing file count as a failure, which is what leads to the fallback below.
    if (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(file.c_str()), FcTrue)) {
        // Without the file, still use the one family rather than whatever the machine has.
        base::log::warning("ui: font configuration " + file.string() + " not loaded");
        FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>("/usr/share/fonts/truetype/wqy"));
    }
    FcConfigBuildFonts(config);
    return config;
}

}  // namespace

TextEngine& TextEngine::shared() {
    static TextEngine* engine = new TextEngine();  // lives for the process; fonts outlive statics
    return *engine;
}

TextEngine::TextEngine() {
    // The FreeType backend is the fontconfig-based one, which the PANGO_FC_FONT_MAP cast below
    // depends on.
    PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    FcConfig* config = loadConfig();
    // The map takes its own reference to the configuration, so the next line drops only ours. The
    // context likewise keeps the map alive after the unref below.
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
    FcConfigDestroy(config);
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(map), 72);
    context_ = pango_font_map_create_context(map);
    g_object_unref(map);

    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(context_, 72);
    // Keeps fractional advances; rounding would make widths at small sizes drift from the unhinted
    // outlines.
    pango_context_set_round_glyph_positions(context_, FALSE);
    // Guides the choice of glyph forms for Han characters that several languages share.
    pango_context_set_language(context_, pango_language_from_string("zh-cn"));
}

PangoFontDescription* TextEngine::describe(const Font& font) {
    static constexpr struct {
        FontWeight weight;
        PangoWeight pango;
    } weights[] = {{FontWeight::Thin, PANGO_WEIGHT_THIN},
                   {FontWeight::Light, PANGO_WEIGHT_LIGHT},
                   {FontWeight::Regular, PANGO_WEIGHT_NORMAL},
                   {FontWeight::Medium, PANGO_WEIGHT_MEDIUM},
                   {FontWeight::Bold, PANGO_WEIGHT_BOLD}};
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, Font::resolvedFamily().c_str());
    for (const auto& w : weights)
        if (w.weight == font.weight()) pango_font_description_set_weight(d, w.pango);
    // An absolute size is in device units and skips the dpi conversion: 17 points become 17 * 1024
    // = 17408 Pango units.
    pango_font_description_set_absolute_size(d, font.pointSize() * PANGO_SCALE);
    return d;
}

std::string TextEngine::loadedFamily(const Font& font) {
    // The mutex is recursive, so a caller already holding lock() can call this.
    std::lock_guard guard(mutex_);
    PangoFontDescription* d = describe(font);
    PangoFont* loaded = pango_context_load_font(context_, d);
    pango_font_description_free(d);
    if (!loaded) return {};
    PangoFontDescription* actual = pango_font_describe(loaded);
    const char* family = pango_font_description_get_family(actual);
    // Copied before the description is freed, because the family string belongs to it.
    std::string result = family ? family : "";
    pango_font_description_free(actual);
    g_object_unref(loaded);
    return result;
}

}  // namespace ui::detail
