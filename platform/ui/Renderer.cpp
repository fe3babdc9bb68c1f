#include "ui/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "ui/GraphicsContext.h"
#include "ui/Image.h"
#include "ui/Layer.h"
#include "ui/View.h"

namespace ui {

namespace {

constexpr int kMaxDepth = 256;

// The device scale of a context's current transform (how many pixels one point covers).
double deviceScale(cairo_t* cr) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const double s = std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx));
    return std::isfinite(s) && s > 0 ? s : 1;
}

Rect roundedOut(const Rect& r) { return r.integral(); }

class Painter {
public:
    explicit Painter(GraphicsContext& ctx) : ctx_(ctx), cr_(ctx.cairo()) {}

    // Draws `layer` in its superlayer's space (own geometry applied) or, at the root, in its own.
    void draw(const Layer& layer, bool ownGeometry, int depth) {
        if (depth > kMaxDepth) return;
        const double opacity = std::clamp(layer.presentationNumber("opacity").value_or(layer.opacity()), 0.0, 1.0);
        if (layer.isHidden() || opacity <= 0) return;
        ctx_.save();
        if (ownGeometry) {
            const auto& t3 = layer.transform3D();
            if (t3 && !t3->isAffine()) {
                drawInPerspective(layer, *t3, depth);
                ctx_.restore();
                return;
            }
            ctx_.concat(geometry(layer));
        }
        const bool group = opacity < 1 || layer.mask();
        if (group) cairo_push_group(cr_);
        drawShadow(layer);
        drawBody(layer, depth);
        if (group) {
            cairo_pattern_t* content = cairo_pop_group(cr_);
            if (layer.mask()) {
                cairo_push_group(cr_);
                draw(*layer.mask(), true, depth + 1);
                cairo_pattern_t* mask = cairo_pop_group(cr_);
                cairo_push_group(cr_);
                cairo_set_source(cr_, content);
                cairo_mask(cr_, mask);
                cairo_pattern_destroy(content);
                cairo_pattern_destroy(mask);
                content = cairo_pop_group(cr_);
            }
            cairo_set_source(cr_, content);
            cairo_paint_with_alpha(cr_, opacity);
            cairo_pattern_destroy(content);
        }
        ctx_.restore();
    }

private:
    // Bounds space → superlayer space, with an animated position showing through.
    static AffineTransform geometry(const Layer& layer) {
        const AffineTransform t = layer.transformToSuperlayer();
        const auto animated = layer.presentationPoint("position");
        if (!animated) return t;
        return t.concat(AffineTransform::translation(animated->x - layer.position().x, animated->y - layer.position().y));
    }

    void drawBody(const Layer& layer, int depth) {
        const Rect& b = layer.bounds();
        const double radius = std::min(layer.cornerRadius(), std::min(b.width(), b.height()) / 2);
        ctx_.save();
        if (layer.masksToBounds()) ctx_.clipToRoundedRect(b, radius);
        if (layer.backgroundColor() && !layer.backgroundColor()->isClear()) {
            ctx_.setFillColor(*layer.backgroundColor());
            ctx_.fillRoundedRect(b, radius);
        }
        if (const auto& image = layer.contents()) {
            // Images carry their own scale, so an unscaled gravity shows one at its point size.
            ctx_.save();
            ctx_.clipToRect(b);
            ctx_.drawImage(*image, contentsRect(layer.contentsGravity(), image->size(), b));
            ctx_.restore();
        }
        const_cast<Layer&>(layer).drawInContext(ctx_);
        drawSublayers(layer, depth);
        ctx_.restore();
        if (layer.borderWidth() > 0 && !layer.borderColor().isClear()) {
            // Inside the bounds, above the sublayers.
            ctx_.save();
            const double w = std::min(layer.borderWidth(), std::min(b.width(), b.height()) / 2);
            ctx_.setFillColor(layer.borderColor());
            Path ring = Path::roundedRect(b, radius);
            ring.addPath(Path::roundedRect(b.insetBy(w, w), std::max(0.0, radius - w)));
            ctx_.fillPath(ring, true);
            ctx_.restore();
        }
    }

    void drawSublayers(const Layer& layer, int depth) {
        std::vector<const Layer*> order;
        for (const auto& s : layer.sublayers()) order.push_back(s.get());
        std::stable_sort(order.begin(), order.end(),
                         [](const Layer* a, const Layer* b) { return a->zPosition() < b->zPosition(); });
        for (const Layer* s : order) draw(*s, true, depth + 1);
    }

    // A blurred copy of the shadow's shape: the shadow path, or the rounded bounds of a layer that
    // paints a background or an image.
    void drawShadow(const Layer& layer) {
        if (layer.shadowOpacity() <= 0 || layer.shadowColor().isClear()) return;
        const Rect& b = layer.bounds();
        Path shape;
        if (layer.shadowPath()) {
            shape = *layer.shadowPath();
        } else if ((layer.backgroundColor() && !layer.backgroundColor()->isClear()) || layer.contents()) {
            shape = Path::roundedRect(b, layer.cornerRadius());
        } else {
            return;
        }
        const Rect box = shape.bounds();
        if (box.isEmpty()) return;
        const double radius = layer.shadowRadius();
        const double pad = std::ceil(radius * 1.5 + 1);
        const Rect area = roundedOut(box.insetBy(-pad, -pad));
        const double scale = std::min(deviceScale(cr_), 4.0);
        if (area.width() * area.height() * scale * scale > 4e7) return;
        GraphicsContext shadow(area.size, scale);
        shadow.translate(-area.x(), -area.y());
        shadow.setFillColor(layer.shadowColor());
        shadow.fillPath(shape);
        // The shadow's radius spreads like a Gaussian of half its size.
        auto image = shadow.takeImage()->blurred(radius / 2);
        const Size offset = layer.shadowOffset();
        ctx_.drawImage(*image, area.offsetBy(offset.width, offset.height), layer.shadowOpacity());
    }

    // A perspective transform: the layer drawn flat into an image, then each device pixel of the
    // projected quad sampled back through the inverse projection.
    void drawInPerspective(const Layer& layer, const Transform3D& t, int depth) {
        const Rect& b = layer.bounds();
        if (b.isEmpty()) return;
        const double scale = std::min(deviceScale(cr_), 4.0);
        if (b.width() * b.height() * scale * scale > 4e7) return;
        GraphicsContext flat(b.size, scale);
        flat.translate(-b.x(), -b.y());
        Painter(flat).draw(layer, false, depth + 1);
        auto source = flat.takeImage();

        // Layer point q → superlayer: homography of (q − anchor), then + position.
        const Point anchor{b.x() + layer.anchorPoint().x * b.width(), b.y() + layer.anchorPoint().y * b.height()};
        const Point pos = layer.presentationPoint("position").value_or(layer.position());
        const std::array<double, 9> h = {t.m11, t.m12, t.m14, t.m21, t.m22, t.m24, t.m41, t.m42, t.m44};
        const auto inv = invert3(h);
        if (!inv) return;
        cairo_matrix_t user;
        cairo_get_matrix(cr_, &user);
        cairo_matrix_t toUser = user;
        if (cairo_matrix_invert(&toUser) != CAIRO_STATUS_SUCCESS) return;

        // Device bounding box of the projected corners.
        double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
        for (Point c : {Point{b.minX(), b.minY()}, Point{b.maxX(), b.minY()}, Point{b.minX(), b.maxY()},
                        Point{b.maxX(), b.maxY()}}) {
            const auto p = t.apply(c - anchor);
            if (!p) return;
            double dx = p->x + pos.x, dy = p->y + pos.y;
            cairo_matrix_transform_point(&user, &dx, &dy);
            x0 = std::min(x0, dx), y0 = std::min(y0, dy), x1 = std::max(x1, dx), y1 = std::max(y1, dy);
        }
        for (double v : {x0, y0, x1, y1})
            if (!(std::abs(v) < 1e7)) return;
        const int ix0 = static_cast<int>(std::floor(x0)), iy0 = static_cast<int>(std::floor(y0));
        const int w = static_cast<int>(std::ceil(x1)) - ix0, hgt = static_cast<int>(std::ceil(y1)) - iy0;
        if (w <= 0 || hgt <= 0 || double(w) * hgt > 4e7) return;
        std::vector<std::uint32_t> out(std::size_t(w) * hgt, 0);
        for (int y = 0; y < hgt; ++y) {
            for (int x = 0; x < w; ++x) {
                double ux = ix0 + x + 0.5, uy = iy0 + y + 0.5;
                cairo_matrix_transform_point(&toUser, &ux, &uy);
                const double px = ux - pos.x, py = uy - pos.y;
                const double X = px * (*inv)[0] + py * (*inv)[3] + (*inv)[6];
                const double Y = px * (*inv)[1] + py * (*inv)[4] + (*inv)[7];
                const double W = px * (*inv)[2] + py * (*inv)[5] + (*inv)[8];
                if (std::abs(W) < 1e-12) continue;
                const double qx = X / W + anchor.x - b.x(), qy = Y / W + anchor.y - b.y();
                out[std::size_t(y) * w + x] = sample(*source, qx * scale - 0.5, qy * scale - 0.5);
            }
        }
        Image warped(w, hgt, std::move(out), 1);
        cairo_save(cr_);
        cairo_identity_matrix(cr_);
        GraphicsContext device(cr_, {double(w), double(hgt)}, 1);
        device.drawImage(warped, {double(ix0), double(iy0), double(w), double(hgt)});
        cairo_restore(cr_);
    }

    // Bilinear sample of premultiplied pixels at (x, y) in pixel centres; clear outside.
    static std::uint32_t sample(const Image& image, double x, double y) {
        const int w = image.pixelWidth(), h = image.pixelHeight();
        if (!(x > -1 && y > -1 && x < w && y < h)) return 0;
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const double fx = x - x0, fy = y - y0;
        const auto& px = image.pixels();
        auto at = [&](int cx, int cy) -> std::uint32_t {
            return cx < 0 || cy < 0 || cx >= w || cy >= h ? 0 : px[std::size_t(cy) * w + cx];
        };
        const std::uint32_t p00 = at(x0, y0), p10 = at(x0 + 1, y0), p01 = at(x0, y0 + 1), p11 = at(x0 + 1, y0 + 1);
        std::uint32_t result = 0;
        for (int shift : {0, 8, 16, 24}) {
            auto c = [shift](std::uint32_t p) { return double((p >> shift) & 0xFF); };
            const double v = (c(p00) * (1 - fx) + c(p10) * fx) * (1 - fy) + (c(p01) * (1 - fx) + c(p11) * fx) * fy;
            result |= static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L)) << shift;
        }
        return result;
    }

    static std::optional<std::array<double, 9>> invert3(const std::array<double, 9>& m) {
        const double a = m[0], b = m[1], c = m[2], d = m[3], e = m[4], f = m[5], g = m[6], h = m[7], i = m[8];
        const double A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
        const double det = a * A + b * B + c * C;
        if (!std::isfinite(det) || std::abs(det) < 1e-15) return std::nullopt;
        return std::array<double, 9>{A / det, -(b * i - c * h) / det, (b * f - c * e) / det,
                                     B / det, (a * i - c * g) / det,  -(a * f - c * d) / det,
                                     C / det, -(a * h - b * g) / det, (a * e - b * d) / det};
    }

    GraphicsContext& ctx_;
    cairo_t* cr_;
};

}  // namespace

void Renderer::renderInContext(const Layer& layer, GraphicsContext& context) { Painter(context).draw(layer, false, 0); }

std::shared_ptr<Image> Renderer::render(const Layer& layer, double scale) {
    return render(layer, layer.bounds().size, scale);
}

std::shared_ptr<Image> Renderer::render(const Layer& layer, Size size, double scale, std::optional<Color> background) {
    GraphicsContext ctx(size, scale);
    if (background) {
        ctx.setFillColor(*background);
        ctx.fillRect({{0, 0}, size});
    }
    ctx.translate(-layer.bounds().x(), -layer.bounds().y());
    renderInContext(layer, ctx);
    return ctx.takeImage();
}

std::vector<std::uint8_t> Renderer::renderPng(const Layer& layer, double scale) {
    auto image = render(layer, scale);
    return image ? image->pngData() : std::vector<std::uint8_t>{};
}

std::shared_ptr<Image> Renderer::render(const View& view, double scale) { return render(view.layer(), scale); }

std::vector<std::uint8_t> Renderer::renderPng(const View& view, double scale) {
    return renderPng(view.layer(), scale);
}

}  // namespace ui
