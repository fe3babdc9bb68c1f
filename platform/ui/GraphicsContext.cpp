#include "ui/GraphicsContext.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ui/Image.h"
#include "ui/ImageCodecs.h"
#include "ui/TextLayout.h"

namespace ui {

namespace {

int pixelsFor(double points, double scale) {
    const double v = std::ceil(points * scale - 1e-9);
    return std::isfinite(v) ? static_cast<int>(std::clamp(v, 0.0, double(1 << 15))) : 0;
}

bool finite(const Rect& r) {
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

bool finite(const Path& p) {
    for (const auto& e : p.elements())
        for (const Point& q : e.points)
            if (!std::isfinite(q.x) || !std::isfinite(q.y)) return false;
    return true;
}

// Beyond this many pixels an image context stays empty rather than exhaust memory.
constexpr double kMaxContextPixels = double(1 << 26);

// A Cairo surface over an image's pixels (read only: Cairo never writes to a source).
cairo_surface_t* surfaceOf(const Image& image) {
    return cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.pixels().data())), CAIRO_FORMAT_ARGB32,
        image.pixelWidth(), image.pixelHeight(), image.pixelWidth() * 4);
}

}  // namespace

GraphicsContext::GraphicsContext(Size size, double scale, bool opaque)
    : size_(size), scale_(std::isfinite(scale) && scale > 0 ? scale : 1) {
    pixelWidth_ = pixelsFor(size.width, scale_);
    pixelHeight_ = pixelsFor(size.height, scale_);
    if (double(pixelWidth_) * pixelHeight_ > kMaxContextPixels) pixelWidth_ = pixelHeight_ = 0;
    // Cairo draws straight into the pixels the image will own.
    pixels_.assign(std::size_t(pixelWidth_) * pixelHeight_, opaque ? 0xFF000000u : 0u);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels_.data()),
                                                                   CAIRO_FORMAT_ARGB32, pixelWidth_, pixelHeight_,
                                                                   pixelWidth_ * 4);
    surface_ = surface;
    cr_ = cairo_create(surface);
    cairo_scale(cr_, scale_, scale_);
}

GraphicsContext::GraphicsContext(cairo_t* cairo, Size size, double scale)
    : cr_(cairo_reference(cairo)), size_(size), scale_(scale) {}

GraphicsContext::~GraphicsContext() {
    cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(static_cast<cairo_surface_t*>(surface_));
}

std::shared_ptr<Image> GraphicsContext::makeImage() const {
    if (!surface_) return nullptr;
    cairo_surface_flush(static_cast<cairo_surface_t*>(surface_));
    return std::make_shared<Image>(pixelWidth_, pixelHeight_, pixels_, scale_);
}

std::shared_ptr<Image> GraphicsContext::takeImage() {
    if (!surface_) return nullptr;
    cairo_surface_flush(static_cast<cairo_surface_t*>(surface_));
    // Drop Cairo's hold on the pixels before they move, and keep a harmless context behind.
    cairo_destroy(cr_);
    cairo_surface_destroy(static_cast<cairo_surface_t*>(surface_));
    auto image = std::make_shared<Image>(pixelWidth_, pixelHeight_, std::move(pixels_), scale_);
    pixels_.clear();
    cairo_surface_t* empty = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0);
    surface_ = empty;
    pixelWidth_ = pixelHeight_ = 0;
    cr_ = cairo_create(empty);
    cairo_scale(cr_, scale_, scale_);
    alphaStack_.clear();
    colorStack_.clear();
    return image;
}

void GraphicsContext::save() {
    cairo_save(cr_);
    alphaStack_.push_back(alpha_);
    colorStack_.emplace_back(fill_, stroke_);
}

void GraphicsContext::restore() {
    if (alphaStack_.empty()) return;
    cairo_restore(cr_);
    alpha_ = alphaStack_.back();
    alphaStack_.pop_back();
    std::tie(fill_, stroke_) = colorStack_.back();
    colorStack_.pop_back();
}

// Cairo stops drawing for good after one bad number, so bad numbers are dropped here.
void GraphicsContext::translate(double dx, double dy) {
    if (std::isfinite(dx) && std::isfinite(dy)) cairo_translate(cr_, dx, dy);
}
void GraphicsContext::scaleBy(double sx, double sy) {
    if (sx != 0 && sy != 0 && std::isfinite(sx) && std::isfinite(sy)) cairo_scale(cr_, sx, sy);
}
void GraphicsContext::rotate(double radians) {
    if (std::isfinite(radians)) cairo_rotate(cr_, radians);
}

void GraphicsContext::concat(const AffineTransform& t) {
    // Cairo refuses singular matrices.
    if (!t.isInvertible() || !std::isfinite(t.tx) || !std::isfinite(t.ty)) return;
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(cr_, &m);
}

AffineTransform GraphicsContext::currentTransform() const {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    // Points, not device pixels: the context's own scale is left out.
    const AffineTransform device{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
    return surface_ ? device.concat(AffineTransform::scale(1 / scale_, 1 / scale_)) : device;
}

void GraphicsContext::appendPath(const Path& p) {
    cairo_new_path(cr_);
    if (!finite(p)) return;
    for (const Path::Element& e : p.elements()) {
        switch (e.type) {
            case Path::ElementType::MoveTo: cairo_move_to(cr_, e.points[0].x, e.points[0].y); break;
            case Path::ElementType::LineTo: cairo_line_to(cr_, e.points[0].x, e.points[0].y); break;
            case Path::ElementType::CurveTo:
                cairo_curve_to(cr_, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x, e.points[2].y);
                break;
            case Path::ElementType::Close: cairo_close_path(cr_); break;
        }
    }
}

void GraphicsContext::setSource(const Color& c) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a * alpha_); }

void GraphicsContext::clipToRect(const Rect& r) {
    cairo_new_path(cr_);
    if (!finite(r)) return;
    cairo_rectangle(cr_, r.x(), r.y(), r.width(), r.height());
    cairo_clip(cr_);
}

void GraphicsContext::clipToRoundedRect(const Rect& r, double radius) { clipToPath(Path::roundedRect(r, radius)); }

void GraphicsContext::clipToPath(const Path& p, bool evenOdd) {
    appendPath(p);
    cairo_set_fill_rule(cr_, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr_);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
}

void GraphicsContext::setLineWidth(double width) {
    if (std::isfinite(width) && width >= 0) cairo_set_line_width(cr_, width);
}

void GraphicsContext::setLineCap(LineCap cap) {
    static constexpr cairo_line_cap_t caps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE};
    cairo_set_line_cap(cr_, caps[static_cast<int>(cap)]);
}

void GraphicsContext::setLineJoin(LineJoin join) {
    static constexpr cairo_line_join_t joins[] = {CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND, CAIRO_LINE_JOIN_BEVEL};
    cairo_set_line_join(cr_, joins[static_cast<int>(join)]);
}

void GraphicsContext::setMiterLimit(double limit) {
    if (std::isfinite(limit)) cairo_set_miter_limit(cr_, limit);
}

void GraphicsContext::setLineDash(double phase, const std::vector<double>& lengths) {
    const bool valid = std::all_of(lengths.begin(), lengths.end(), [](double v) { return v >= 0 && std::isfinite(v); }) &&
                       std::any_of(lengths.begin(), lengths.end(), [](double v) { return v > 0; });
    if (!valid) return cairo_set_dash(cr_, nullptr, 0, 0);
    cairo_set_dash(cr_, lengths.data(), static_cast<int>(lengths.size()), phase);
}

void GraphicsContext::setBlendMode(BlendMode mode) {
    static constexpr cairo_operator_t ops[] = {CAIRO_OPERATOR_OVER, CAIRO_OPERATOR_SOURCE, CAIRO_OPERATOR_CLEAR,
                                               CAIRO_OPERATOR_MULTIPLY, CAIRO_OPERATOR_SCREEN};
    cairo_set_operator(cr_, ops[static_cast<int>(mode)]);
}

void GraphicsContext::fillRect(const Rect& r) { fillPath(Path::rect(r)); }
void GraphicsContext::strokeRect(const Rect& r) { strokePath(Path::rect(r)); }

void GraphicsContext::clearRect(const Rect& r) {
    if (!finite(r)) return;
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr_, r.x(), r.y(), r.width(), r.height());
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void GraphicsContext::fillRoundedRect(const Rect& r, double radius) { fillPath(Path::roundedRect(r, radius)); }
void GraphicsContext::strokeRoundedRect(const Rect& r, double radius) { strokePath(Path::roundedRect(r, radius)); }
void GraphicsContext::fillEllipse(const Rect& r) { fillPath(Path::oval(r)); }
void GraphicsContext::strokeEllipse(const Rect& r) { strokePath(Path::oval(r)); }

void GraphicsContext::fillPath(const Path& p, bool evenOdd) {
    appendPath(p);
    setSource(fill_);
    cairo_set_fill_rule(cr_, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr_);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
}

void GraphicsContext::strokePath(const Path& p) {
    appendPath(p);
    setSource(stroke_);
    cairo_stroke(cr_);
}

void GraphicsContext::strokeLine(Point from, Point to) {
    Path p;
    p.moveTo(from);
    p.lineTo(to);
    strokePath(p);
}

void GraphicsContext::drawImage(const Image& image, const Rect& rect, double alpha) {
    if (image.pixelWidth() == 0 || image.pixelHeight() == 0 || rect.isEmpty() || !finite(rect)) return;
    cairo_surface_t* surface = surfaceOf(image);
    const double a = std::clamp(alpha, 0.0, 1.0) * alpha_;
    // One piece: the source rectangle (pixels) drawn into the destination (points).
    auto piece = [&](double sx, double sy, double sw, double sh, double dx, double dy, double dw, double dh) {
        if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
        cairo_save(cr_);
        cairo_rectangle(cr_, dx, dy, dw, dh);
        cairo_clip(cr_);
        cairo_translate(cr_, dx, dy);
        cairo_scale(cr_, dw / sw, dh / sh);
        // A sub-surface, so edge pixels repeat from the piece itself, not from its neighbours.
        cairo_surface_t* part = cairo_surface_create_for_rectangle(surface, sx, sy, sw, sh);
        cairo_set_source_surface(cr_, part, 0, 0);
        cairo_surface_destroy(part);
        cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
        cairo_paint_with_alpha(cr_, a);
        cairo_restore(cr_);
    };
    const Rect r = rect.standardized();
    if (!image.isResizable()) {
        piece(0, 0, image.pixelWidth(), image.pixelHeight(), r.x(), r.y(), r.width(), r.height());
    } else {
        // Nine pieces: corners fixed, edges and middle stretched.
        const EdgeInsets c = image.capInsets();
        const double s = image.scale();
        const double sxs[4] = {0, c.left * s, image.pixelWidth() - c.right * s, double(image.pixelWidth())};
        const double sys[4] = {0, c.top * s, image.pixelHeight() - c.bottom * s, double(image.pixelHeight())};
        double dxs[4] = {r.x(), r.x() + c.left, r.maxX() - c.right, r.maxX()};
        double dys[4] = {r.y(), r.y() + c.top, r.maxY() - c.bottom, r.maxY()};
        // Two pieces meeting inside a pixel each cover only part of it, and the ground shows
        // through the seam: the inner edges fall on whole device pixels.
        for (int k = 1; k <= 2; ++k) {
            double x = dxs[k], y = dys[k];
            cairo_user_to_device(cr_, &x, &y);
            x = std::round(x), y = std::round(y);
            cairo_device_to_user(cr_, &x, &y);
            dxs[k] = std::clamp(x, dxs[0], dxs[3]);
            dys[k] = std::clamp(y, dys[0], dys[3]);
        }
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                piece(sxs[i], sys[j], sxs[i + 1] - sxs[i], sys[j + 1] - sys[j], dxs[i], dys[j], dxs[i + 1] - dxs[i],
                      dys[j + 1] - dys[j]);
    }
    cairo_surface_destroy(surface);
}

void GraphicsContext::drawText(const AttributedString& text, const Rect& rect, const TextStyle& style) {
    auto layout = TextLayout::make(text, style, rect.size);
    drawText(*layout, rect.origin);
}

void GraphicsContext::drawText(const TextLayout& layout, Point origin) {
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y)) return;
    if (alpha_ >= 1) return layout.draw(cr_, origin);
    cairo_push_group(cr_);
    layout.draw(cr_, origin);
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, alpha_);
}

void GraphicsContext::drawLinearGradient(const std::vector<Color>& colors, const std::vector<double>& locations,
                                         Point start, Point end) {
    if (colors.empty() || !std::isfinite(start.x) || !std::isfinite(start.y) || !std::isfinite(end.x) ||
        !std::isfinite(end.y))
        return;
    cairo_pattern_t* pattern = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const double at = locations.size() == colors.size()
                              ? locations[i]
                              : (colors.size() == 1 ? 0 : double(i) / double(colors.size() - 1));
        const Color& c = colors[i];
        cairo_pattern_add_color_stop_rgba(pattern, std::clamp(at, 0.0, 1.0), c.r, c.g, c.b, c.a * alpha_);
    }
    cairo_set_source(cr_, pattern);
    cairo_paint(cr_);
    cairo_pattern_destroy(pattern);
}

}  // namespace ui
