/*
 * Builds fonts from names and sizes and measures them with Pango. A size given by a caller goes
 * through validSize on construction, so the stored size is finite, above zero and at most 4096.
 * The metric getters keep nothing: each call measures again through the shared text engine, under
 * its lock.
 */
#include "ui/Font.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "ui/TextEngine.h"

namespace ui {

namespace {

constexpr double kSystemSize = 17;
const std::string kSystemName = "System";
const std::string kBoldSystemName = "System-Bold";

struct NamedFace {
    const char* name;
    FontWeight weight;
};
// Names match exactly, case included. UltraLight shares Thin, the lightest weight there is.
constexpr NamedFace kFaces[] = {
    {"HelveticaNeue", FontWeight::Regular},
    {"HelveticaNeue-Bold", FontWeight::Bold},
    {"HelveticaNeue-Light", FontWeight::Light},
    {"HelveticaNeue-Medium", FontWeight::Medium},
    {"HelveticaNeue-Thin", FontWeight::Thin},
    {"HelveticaNeue-UltraLight", FontWeight::Thin},
    {"Helvetica", FontWeight::Regular},
    {"Helvetica-Bold", FontWeight::Bold},
    {"Helvetica-Light", FontWeight::Light},
    {"System", FontWeight::Regular},
    {"System-Bold", FontWeight::Bold},
};

// Sizes beyond any screen's are capped so Pango's fixed-point units cannot overflow.
double validSize(double size) { return std::isfinite(size) && size > 0 ? std::min(size, 4096.0) : kSystemSize; }

}  // namespace

Font::Font() : name_(kSystemName), size_(kSystemSize), weight_(FontWeight::Regular) {}

Font::Font(std::string name, double size, FontWeight weight)
    : name_(std::move(name)), size_(validSize(size)), weight_(weight) {}

std::optional<Font> Font::named(const std::string& name, double size) {
    // Zero passes here and becomes 17 in validSize. A negative size is refused, whereas
    // systemFont(-3) quietly gives 17 points.
    if (!std::isfinite(size) || size < 0) return std::nullopt;
    for (const NamedFace& face : kFaces)
        if (name == face.name) return Font(name, size, face.weight);
    return std::nullopt;
}

Font Font::systemFont(double size) { return Font(kSystemName, size, FontWeight::Regular); }

Font Font::boldSystemFont(double size) { return Font(kBoldSystemName, size, FontWeight::Bold); }

Font Font::withSize(double size) const { return Font(name_, size, weight_); }

const std::string& Font::resolvedFamily() {
    static const std::string family = "WenQuanYi Micro Hei";
    return family;
}

namespace {
struct Metrics {
    double ascent, descent;
};
Metrics metricsOf(const Font& font) {
    auto& engine = detail::TextEngine::shared();
    // Held until the metrics are read and freed, since the Pango context is shared.
    std::lock_guard lock(engine.lock());
    PangoFontDescription* d = detail::TextEngine::describe(font);
    PangoFontMetrics* m = pango_context_get_metrics(engine.context(), d, nullptr);
    // Pango counts in 1/1024 of a point here, so 15360 units are 15 points.
    const Metrics result{pango_font_metrics_get_ascent(m) / double(PANGO_SCALE),
                         pango_font_metrics_get_descent(m) / double(PANGO_SCALE)};
    pango_font_metrics_unref(m);
    pango_font_description_free(d);
    return result;
}
}  // namespace

double Font::ascender() const { return metricsOf(*this).ascent; }
// Pango reports the descent as a positive distance; the sign is turned for a value below the
// baseline.
double Font::descender() const { return -metricsOf(*this).descent; }
double Font::lineHeight() const {
    // One measurement serves both parts, where calling ascender and descender would take two.
    const Metrics m = metricsOf(*this);
    return m.ascent + m.descent;
}

}  // namespace ui
