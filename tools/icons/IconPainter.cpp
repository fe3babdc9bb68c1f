#include "IconPainter.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ui/GraphicsContext.h"
#include "ui/Image.h"

namespace {

void setSource(cairo_t* cr, const ui::Color& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

ui::Color lighter(const ui::Color& c, double by) {
    return {std::min(1.0, c.r + by), std::min(1.0, c.g + by), std::min(1.0, c.b + by), c.a};
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Mown stripes, the touch lines, the halfway line, the centre circle and both penalty areas.
void pitch(cairo_t* cr, double w, double h, const ui::Color& grass) {
    const int stripes = 10;
    for (int i = 0; i < stripes; ++i) {
        setSource(cr, i % 2 ? lighter(grass, 0.04) : grass);
        cairo_rectangle(cr, w * i / stripes, 0, w / stripes + 0.5, h);
        cairo_fill(cr);
    }
    const double inset = std::min(w, h) * 0.06, line = std::max(1.0, std::min(w, h) * 0.008);
    cairo_set_line_width(cr, line);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.16);
    const double left = inset, top = inset, right = w - inset, bottom = h - inset, mid = h / 2;
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    cairo_move_to(cr, w / 2, top);
    cairo_line_to(cr, w / 2, bottom);
    cairo_stroke(cr);
    cairo_arc(cr, w / 2, mid, (bottom - top) * 0.18, 0, 2 * M_PI);
    cairo_stroke(cr);
    const double boxDepth = (right - left) * 0.14, boxHalf = (bottom - top) * 0.3;
    cairo_rectangle(cr, left, mid - boxHalf, boxDepth, 2 * boxHalf);
    cairo_rectangle(cr, right - boxDepth, mid - boxHalf, boxDepth, 2 * boxHalf);
    cairo_stroke(cr);
}

// A crest: flat top with clipped corners, straight sides, a point at the bottom.
void badge(cairo_t* cr, double w, double h) {
    const double s = std::min(w, h), x = (w - s) / 2, y = (h - s) / 2;
    auto at = [&](double fx, double fy) { return std::pair{x + fx * s, y + fy * s}; };
    auto [x0, y0] = at(0.14, 0.16);
    cairo_move_to(cr, x0, y0);
    for (auto [fx, fy] : {std::pair{0.26, 0.06}, {0.74, 0.06}, {0.86, 0.16}, {0.86, 0.52}}) {
        auto [px, py] = at(fx, fy);
        cairo_line_to(cr, px, py);
    }
    auto [c1x, c1y] = at(0.86, 0.76);
    auto [c2x, c2y] = at(0.62, 0.88);
    auto [bx, by] = at(0.5, 0.96);
    cairo_curve_to(cr, c1x, c1y, c2x, c2y, bx, by);
    auto [d1x, d1y] = at(0.38, 0.88);
    auto [d2x, d2y] = at(0.14, 0.76);
    auto [ex, ey] = at(0.14, 0.52);
    cairo_curve_to(cr, d1x, d1y, d2x, d2y, ex, ey);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// A speech bubble: a rounded body over a tail at the middle of its lower edge, whose tip marks
// the point the bubble speaks for (a map pin under it).
void callout(cairo_t* cr, double w, double h) {
    const double tail = std::min(10.0, h * 0.2), body = h - tail, half = tail;
    roundedRect(cr, 0, 0, w, body, std::min(w, body) * 0.2);
    // Wound as the body is, so the strip where they overlap stays filled.
    cairo_move_to(cr, w / 2 + half, body - 1);
    cairo_line_to(cr, w / 2, h);
    cairo_line_to(cr, w / 2 - half, body - 1);
    cairo_close_path(cr);
}

void ground(cairo_t* cr, const IconRow& row) {
    const double w = row.points.width, h = row.points.height, s = std::min(w, h);
    setSource(cr, row.groundColour);
    switch (row.ground) {
        case IconRow::Ground::Plain:
            return;
        case IconRow::Ground::Fill:
            cairo_rectangle(cr, 0, 0, w, h);
            break;
        case IconRow::Ground::Disc:
            cairo_arc(cr, w / 2, h / 2, s / 2, 0, 2 * M_PI);
            break;
        case IconRow::Ground::Rounded:
            roundedRect(cr, 0, 0, w, h, s * 0.22);
            break;
        case IconRow::Ground::Callout:
            callout(cr, w, h);
            break;
        case IconRow::Ground::Ring:
            cairo_set_line_width(cr, s * 0.1);
            cairo_arc(cr, w / 2, h / 2, s * 0.45, 0, 2 * M_PI);
            cairo_stroke(cr);
            return;
        case IconRow::Ground::Badge:
            badge(cr, w, h);
            return;
        case IconRow::Ground::Pitch:
            pitch(cr, w, h, row.groundColour);
            return;
    }
    cairo_fill(cr);
}

}  // namespace

IconPainter::IconPainter(IconFont font) : font_(std::move(font)) {
    // The text family's folder and a cache of our own, as the app's fonts.conf has them.
    const std::string conf = std::string("<fontconfig><dir>") + kTextFontDir +
                             "</dir><cachedir prefix=\"xdg\">kivora-fontconfig</cachedir></fontconfig>";
    FcConfig* config = FcConfigCreate();
    FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(conf.c_str()), FcTrue);
    FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(font_.fontFile().c_str()));
    FcConfigBuildFonts(config);
    PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
    FcConfigDestroy(config);
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(map), 72);
    context_ = pango_font_map_create_context(map);
    g_object_unref(map);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context_, FALSE);
}

IconPainter::~IconPainter() {
    if (!context_) return;
    // Pango's font map does not give back its configuration when it ends: take it back first.
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(pango_context_get_font_map(context_)), nullptr);
    g_object_unref(context_);
}

std::shared_ptr<ui::Image> IconPainter::paint(const IconRow& row, std::string& error) const {
    std::string text = row.text;
    if (!row.glyph.empty()) {
        text = font_.glyphText(row.glyph);
        if (text.empty()) {
            error = "\"" + row.name + "\": the icon font has no glyph \"" + row.glyph + "\"";
            return nullptr;
        }
    }
    ui::GraphicsContext context(row.points, row.scale);
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    ground(cr, row);
    cairo_restore(cr);
    if (!text.empty()) {
        PangoFontDescription* d = pango_font_description_new();
        pango_font_description_set_family(d, row.glyph.empty() ? kTextFamily : IconFont::kFamily);
        if (row.glyph.empty()) pango_font_description_set_weight(d, PANGO_WEIGHT_BOLD);
        pango_font_description_set_absolute_size(d, row.glyphSize * PANGO_SCALE);
        PangoLayout* layout = pango_layout_new(context_);
        pango_layout_set_font_description(layout, d);
        pango_font_description_free(d);
        pango_layout_set_text(layout, text.c_str(), -1);
        pango_cairo_update_layout(cr, layout);
        PangoRectangle ink, logical;
        pango_layout_get_extents(layout, &ink, &logical);
        // Icons centre on their em box, which the font designs them in; initials on their ink.
        const PangoRectangle& box = row.glyph.empty() ? ink : logical;
        // A badge's glyph sits in the square at its left end, leaving the rest for a text over it.
        const double across = row.glyphAtLeft ? std::min(row.points.width, row.points.height) : row.points.width;
        const double x = (across - double(box.width) / PANGO_SCALE) / 2 - double(box.x) / PANGO_SCALE;
        // With words, the glyph stands above the middle and the words below it.
        const double middle = row.words.empty() ? row.points.height / 2 : row.points.height * kGlyphAboveWords;
        const double y = middle - double(box.height) / PANGO_SCALE / 2 - double(box.y) / PANGO_SCALE;
        cairo_move_to(cr, x, y);
        setSource(cr, row.colour);
        pango_cairo_show_layout(cr, layout);
        g_object_unref(layout);
    }
    drawWords(cr, row);
    return context.makeImage();
}

void IconPainter::drawWords(cairo_t* cr, const IconRow& row) const {
    // The title in the glyph's colour, the lines after it in a light grey, each centred.
    double top = row.points.height * kWordsTop;
    for (std::size_t i = 0; i < row.words.size(); ++i) {
        const bool title = i == 0;
        PangoFontDescription* d = pango_font_description_new();
        pango_font_description_set_family(d, kTextFamily);
        if (title) pango_font_description_set_weight(d, PANGO_WEIGHT_BOLD);
        pango_font_description_set_absolute_size(d, (title ? kTitleSize : kLineSize) * PANGO_SCALE);
        PangoLayout* layout = pango_layout_new(context_);
        pango_layout_set_font_description(layout, d);
        pango_font_description_free(d);
        pango_layout_set_width(layout, int((row.points.width - 2 * kWordsMargin) * PANGO_SCALE));
        pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_text(layout, row.words[i].c_str(), -1);
        pango_cairo_update_layout(cr, layout);
        PangoRectangle ink, logical;
        pango_layout_get_extents(layout, &ink, &logical);
        cairo_move_to(cr, kWordsMargin, top);
        if (title)
            setSource(cr, row.colour);
        else
            cairo_set_source_rgba(cr, 0.85, 0.85, 0.85, 1);
        pango_cairo_show_layout(cr, layout);
        top += double(logical.height) / PANGO_SCALE + (title ? 14 : 6);
        g_object_unref(layout);
    }
}
