#include "testing/LayoutCheck.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <memory>
#include <sstream>
#include <typeinfo>
#include <unordered_map>

#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/ShapeLayer.h"
#include "ui/TextLayout.h"
#include "ui/Window.h"

namespace uitest {

namespace {

using Kind = LayoutFinding::Kind;

// A ground this much opaque hides what lies under it.
constexpr double kOpaque = 0.95;
// A view this transparent shows nothing (as hit testing counts it).
constexpr double kInvisible = 0.01;

std::string className(const ui::View& view) {
    const char* mangled = typeid(view).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

// What a picture looks like as a whole, and along which axis stretching it changes nothing.
struct ImageLook {
    ui::Color mean;         // average colour, alpha included
    bool sameAlongRows;     // each row one colour: stretching it sideways loses nothing
    bool sameAlongColumns;  // each column one colour: stretching it upwards loses nothing
};

ImageLook lookOf(const std::shared_ptr<ui::Image>& image) {
    // Pictures are immutable: each is measured once while it lives.
    struct Kept {
        std::weak_ptr<ui::Image> image;
        ImageLook look;
    };
    static std::unordered_map<const ui::Image*, Kept> kept;
    if (auto it = kept.find(image.get()); it != kept.end() && it->second.image.lock() == image) return it->second.look;
    if (kept.size() > 4096) kept.clear();

    const int w = image->pixelWidth(), h = image->pixelHeight();
    const auto& px = image->pixels();
    auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y) * w + x]; };
    ImageLook look{ui::Color::clear(), true, true};
    for (int y = 0; y < h && look.sameAlongRows; ++y)
        for (int x = 1; x < w; ++x)
            if (at(x, y) != at(0, y)) {
                look.sameAlongRows = false;
                break;
            }
    for (int x = 0; x < w && look.sameAlongColumns; ++x)
        for (int y = 1; y < h; ++y)
            if (at(x, y) != at(x, 0)) {
                look.sameAlongColumns = false;
                break;
            }
    // A sample of at most 64 × 64 pixels is enough for an average.
    const int sx = std::max(1, w / 64), sy = std::max(1, h / 64);
    double sum[4] = {0, 0, 0, 0};
    int n = 0;
    for (int y = 0; y < h; y += sy)
        for (int x = 0; x < w; x += sx, ++n) {
            const std::uint32_t p = at(x, y);  // premultiplied ARGB
            sum[0] += ((p >> 16) & 0xff) / 255.0;
            sum[1] += ((p >> 8) & 0xff) / 255.0;
            sum[2] += (p & 0xff) / 255.0;
            sum[3] += (p >> 24) / 255.0;
        }
    if (n > 0 && sum[3] > 0)
        look.mean = {sum[0] / sum[3], sum[1] / sum[3], sum[2] / sum[3], sum[3] / n};
    kept[image.get()] = {image, look};
    return look;
}

ui::Color over(const ui::Color& top, const ui::Color& bottom) {
    const double a = std::clamp(top.a, 0.0, 1.0);
    return {top.r * a + bottom.r * (1 - a), top.g * a + bottom.g * (1 - a), top.b * a + bottom.b * (1 - a), 1};
}

double luminance(const ui::Color& c) {
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double contrast(const ui::Color& a, const ui::Color& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string number(double v) {
    std::ostringstream out;
    out << std::round(v * 100) / 100;
    return out.str();
}

std::string rectText(const ui::Rect& r) {
    return "(" + number(r.x()) + "," + number(r.y()) + " " + number(r.width()) + "x" + number(r.height()) + ")";
}

// Whether `inner` pokes out of `outer` by more than the slack on any side.
bool overhangs(const ui::Rect& inner, const ui::Rect& outer, double slack, double verticalSlack) {
    return inner.minX() < outer.minX() - slack || inner.maxX() > outer.maxX() + slack ||
           inner.minY() < outer.minY() - verticalSlack || inner.maxY() > outer.maxY() + verticalSlack;
}

bool overhangs(const ui::Rect& inner, const ui::Rect& outer, double slack) {
    return overhangs(inner, outer, slack, slack);
}

// A line's box holds its leading: a box this much taller than its room still shows its glyphs.
double lineSlack(const ui::Rect& text) { return std::max(LayoutCheck::kSlack, 0.2 * text.height()); }

}  // namespace

const char* LayoutFinding::kindName(Kind kind) {
    static constexpr const char* names[] = {"cut",       "outside-superview", "overlap",     "scaled-up",
                                            "out-of-aspect", "off-screen",    "low-contrast"};
    return names[static_cast<int>(kind)];
}

std::string LayoutFinding::describe() const {
    return std::string(kindName(kind)) + " " + viewClass + " \"" + text + "\" " + rectText(frame) +
           (detail.empty() ? "" : ": " + detail);
}

// A ground something else may be drawn on: a background colour or a picture.
struct LayoutCheck::Drawn {
    ui::Rect area;
    ui::Color color;  // a picture's average
    std::size_t order;
    // A picture's own pixels give the ground at a point, where they map plainly.
    std::shared_ptr<ui::Image> image = nullptr;
    ui::Rect drawnAt{};
    double alpha = 1;

    ui::Color colorAt(ui::Point p) const {
        if (!image || image->isResizable() || drawnAt.isEmpty()) return color;
        const int x = static_cast<int>((p.x - drawnAt.x()) / drawnAt.width() * image->pixelWidth());
        const int y = static_cast<int>((p.y - drawnAt.y()) / drawnAt.height() * image->pixelHeight());
        const ui::Color c = image->pixelColor(std::clamp(x, 0, image->pixelWidth() - 1),
                                              std::clamp(y, 0, image->pixelHeight() - 1));
        return c.withAlpha(c.a * alpha);
    }
};

struct LayoutCheck::Text {
    ui::View* view;
    std::string viewClass;
    std::string text;
    ui::Rect area;  // the shown part of the text's box
    double height;  // of the whole box
    std::vector<ui::Color> colors;
    std::size_t order;
};

LayoutCheck::LayoutCheck(ui::Rect screen, double scale) : screen_(screen), scale_(scale) {}

void LayoutCheck::add(ui::View& root, ui::Point origin) {
    root.layoutIfNeeded();
    // Only clipping views clip: what a tree puts past the screen's edge is still found.
    constexpr double far = 1e7;
    const ui::Rect everywhere{-far, -far, 2 * far, 2 * far};
    visit(root, root, origin, {everywhere, everywhere}, 1);
}

void LayoutCheck::visit(ui::View& view, ui::View& root, ui::Point origin, Clip clips, double alpha) {
    const ui::Rect clip = clips.all;
    alpha *= view.alpha();
    if (view.isHidden() || alpha < kInvisible) return;
    const ui::Rect rect = view.convertRectTo(view.bounds(), &root).offsetBy(origin.x, origin.y);
    const ui::Rect shown = rect.intersection(clip);
    const std::size_t order = order_++;
    const ui::Layer& layer = view.layer();

    bool draws = false;
    if (const auto& ground = layer.backgroundColor(); ground && ground->a > 0) {
        drawn_.push_back({shown, ground->withAlpha(ground->a * alpha), order});
        draws = true;
    }
    if (layer.contents()) {
        addImage(view, root, origin, clip, alpha, order);
        draws = true;
    }
    if (layer.borderWidth() > 0 && layer.borderColor().a > 0) draws = true;
    addLayerGrounds(view, root, origin, clip, alpha, order);
    if (auto* label = dynamic_cast<ui::Label*>(&view); label && !label->text().empty()) {
        addText(*label, root, origin, clips, alpha, order);
        draws = true;
    }
    // What the screen shows of it may still be hidden by what is drawn later; what lies wholly
    // past the edge never is.
    if (draws && !shown.isEmpty() && overhangs(shown, screen_, kSlack))
        pending_.push_back({{Kind::OffScreen, className(view), shownText(view), rect,
                             "past the screen " + rectText(screen_)},
                            shown.intersection(screen_), order});

    Clip inner = clips;
    if (view.clipsToBounds()) {
        inner.all = clips.all.intersection(rect);
        // A scroll view's edge cuts its content as it scrolls; any other edge cuts what it holds.
        if (!dynamic_cast<ui::ScrollView*>(&view)) inner.frames = clips.frames.intersection(rect);
    }
    for (const auto& child : std::vector(view.subviews())) visit(*child, root, origin, inner, alpha);
}

void LayoutCheck::addLayerGrounds(ui::View& view, ui::View& root, ui::Point origin, ui::Rect clip, double alpha,
                                  std::size_t order) {
    // Layers a view adds of its own (shapes, fills) hide what lies under them as views do.
    std::vector<const ui::Layer*> ofSubviews;
    for (const auto& child : view.subviews()) ofSubviews.push_back(&child->layer());
    std::function<void(const ui::Layer&, ui::Point, double)> walk = [&](const ui::Layer& layer, ui::Point offset,
                                                                      double opacity) {
        for (const auto& sub : layer.sublayers()) {
            if (!sub || sub->isHidden() || std::find(ofSubviews.begin(), ofSubviews.end(), sub.get()) != ofSubviews.end())
                continue;
            const double a = opacity * sub->opacity();
            const ui::Rect frame = sub->frame().offsetBy(offset.x, offset.y);
            std::optional<ui::Color> fill = sub->backgroundColor();
            ui::Rect area = frame;
            if (auto* shape = dynamic_cast<const ui::ShapeLayer*>(sub.get()); shape && shape->path() && shape->fillColor()) {
                fill = shape->fillColor();
                area = shape->path()->bounds().offsetBy(frame.x() - sub->bounds().x(), frame.y() - sub->bounds().y());
            }
            if (fill && fill->a > 0) {
                const ui::Rect onScreen = view.convertRectTo(area, &root).offsetBy(origin.x, origin.y);
                drawn_.push_back({onScreen.intersection(clip), fill->withAlpha(fill->a * a), order});
            }
            walk(*sub, {frame.x() - sub->bounds().x(), frame.y() - sub->bounds().y()}, a);
        }
    };
    walk(view.layer(), {0, 0}, alpha);
}

std::string LayoutCheck::shownText(ui::View& view) {
    if (auto* label = dynamic_cast<ui::Label*>(&view)) return label->text();
    if (auto* button = dynamic_cast<ui::Button*>(&view)) return button->currentTitle();
    if (const auto& image = view.layer().contents(); image && !image->name().empty()) return image->name();
    for (const auto& child : view.subviews())
        if (auto text = shownText(*child); !text.empty()) return text;
    return {};
}

void LayoutCheck::addImage(ui::View& view, ui::View& root, ui::Point origin, ui::Rect clip, double alpha,
                           std::size_t order) {
    const std::shared_ptr<ui::Image>& image = view.layer().contents();
    const ui::Rect local = ui::contentsRect(view.layer().contentsGravity(), image->size(), view.bounds());
    const ui::Rect rect = view.convertRectTo(local, &root).offsetBy(origin.x, origin.y);
    // A layer's picture is cut to its bounds.
    const ui::Rect bounds = view.convertRectTo(view.bounds(), &root).offsetBy(origin.x, origin.y);
    const ui::Rect shown = rect.intersection(bounds).intersection(clip).intersection(screen_);
    const ImageLook look = lookOf(image);
    if (look.mean.a > 0) drawn_.push_back({shown, look.mean.withAlpha(look.mean.a * alpha), order, image, rect, alpha});
    // Stretchable pictures are made to be drawn at any size.
    if (shown.isEmpty() || image->isResizable() || image->pixelWidth() <= 0 || image->pixelHeight() <= 0) return;

    const std::string name = image->name().empty()
                                 ? std::to_string(image->pixelWidth()) + "x" + std::to_string(image->pixelHeight()) + "px"
                                 : image->name();
    const double sx = local.width() * scale_ / image->pixelWidth();
    const double sy = local.height() * scale_ / image->pixelHeight();
    const double up = std::max(look.sameAlongRows ? 0.0 : sx, look.sameAlongColumns ? 0.0 : sy);
    if (up > kMaxUpscale + 1e-9)
        pending_.push_back({{Kind::ScaledUp, className(view), name, rect,
                             "drawn at " + number(up) + " × its pixels"},
                            shown, order});
    if (!look.sameAlongRows && !look.sameAlongColumns && local.height() > 0 && sy > 0) {
        const double error = sx / sy - 1;
        if (std::abs(error) > kMaxAspectError)
            pending_.push_back({{Kind::OutOfAspect, className(view), name, rect,
                                 "width stretched " + number(sx / sy) + " × against its height"},
                                shown, order});
    }
}

void LayoutCheck::addText(ui::Label& label, ui::View& root, ui::Point origin, Clip clips, double alpha,
                          std::size_t order) {
    const ui::Rect& clip = clips.all;
    const auto layout = label.textLayout();
    if (!layout) return;
    const ui::Rect b = label.bounds();
    const ui::Rect box{b.x() + layout->left(), b.y() + (b.height() - layout->size().height) / 2, layout->size().width,
                       layout->size().height};
    const ui::Rect rect = label.convertRectTo(box, &root).offsetBy(origin.x, origin.y);
    const ui::Rect shown = rect.intersection(clip).intersection(screen_);
    if (shown.isEmpty()) return;

    // A button's title is reported as the button's.
    ui::View* holder = label.superview();
    auto* button = dynamic_cast<ui::Button*>(holder);
    const std::string viewClass = button && button->titleLabel() == &label ? className(*button) + ".title"
                                                                         : className(label);
    const std::string& text = label.text();
    if (layout->isTruncated() && !layout->isEllipsized())
        pending_.push_back({{Kind::Cut, viewClass, text, rect,
                             layout->lineCount() < layout->naturalLineCount()
                                 ? "shows " + std::to_string(layout->lineCount()) + " of " +
                                       std::to_string(layout->naturalLineCount()) + " lines"
                                 : "clipped at " + number(b.width()) + " points"},
                            shown, order});
    else if (overhangs(rect, clips.frames, kSlack, lineSlack(rect)))
        pending_.push_back({{Kind::Cut, viewClass, text, rect, "cut by a clipping view at " + rectText(clips.frames)},
                            shown, order});
    if (holder) {
        // A scroll view holds its content, not just what it shows.
        auto* scroll = dynamic_cast<ui::ScrollView*>(holder);
        const ui::Rect room = scroll ? ui::Rect{{0, 0}, scroll->contentSize()}.unionWith(scroll->bounds())
                                     : holder->bounds();
        const ui::Rect inHolder = label.convertRectTo(box, holder);
        if (overhangs(inHolder, room, kSlack, lineSlack(inHolder)))
            pending_.push_back({{Kind::OutsideSuperview, viewClass, text, rect,
                                 "runs past its " + className(*holder) + " " + rectText(room)},
                                shown, order});
    }

    std::vector<ui::Color> colors;
    const auto attributed = label.attributedText();
    for (const auto& run : attributed.runs()) {
        const ui::Color c = run.attributes.color.value_or(label.textColor());
        if (std::find(colors.begin(), colors.end(), c) == colors.end()) colors.push_back(c.withAlpha(c.a * alpha));
    }
    texts_.push_back({&label, viewClass, text, shown, rect.height(), std::move(colors), order});
}

bool LayoutCheck::covered(const ui::Rect& area, std::size_t after) const {
    const ui::Rect inner = area.insetBy(0.5, 0.5);
    for (const Drawn& d : drawn_)
        if (d.order > after && d.color.a >= kOpaque && d.area.contains(inner.isEmpty() ? area : inner)) return true;
    return false;
}

ui::Color LayoutCheck::groundAt(ui::Point p, std::size_t upTo) const {
    ui::Color ground = ui::Color::black();  // what a screen shows where nothing is drawn
    for (const Drawn& d : drawn_) {
        if (d.order > upTo) break;
        if (d.area.contains(p)) ground = over(d.colorAt(p), ground);
    }
    return ground;
}

std::vector<LayoutFinding> LayoutCheck::findings() const {
    std::vector<LayoutFinding> out;
    for (const Pending& p : pending_)
        if (p.shown.isEmpty() || !covered(p.shown, p.order)) out.push_back(p.finding);

    std::vector<const Text*> seen;
    for (const Text& t : texts_)
        if (!covered(t.area, t.order)) seen.push_back(&t);
    for (const Text* t : seen) {
        const ui::Color ground = groundAt(t->area.center(), t->order);
        for (const ui::Color& c : t->colors) {
            if (c.a < kInvisible) continue;
            const double ratio = contrast(over(c, ground), ground);
            if (ratio < kMinContrast) {
                out.push_back({Kind::LowContrast, t->viewClass, t->text, t->area,
                               "contrast " + number(ratio) + ":1 on its ground"});
                break;
            }
        }
    }
    for (std::size_t i = 0; i < seen.size(); ++i)
        for (std::size_t j = i + 1; j < seen.size(); ++j) {
            const Text& a = *seen[i];
            const Text& b = *seen[j];
            const ui::Rect both = a.area.intersection(b.area);
            // Line boxes of stacked lines may touch by their leading without the glyphs meeting.
            if (both.width() <= kSlack || both.height() <= std::max(kSlack, 0.2 * std::max(a.height, b.height))) continue;
            if (a.view->isDescendantOf(b.view) || b.view->isDescendantOf(a.view)) continue;
            // What is drawn over the first one there hides it.
            if (covered(both, a.order)) continue;
            out.push_back({Kind::Overlap, b.viewClass, a.text + " / " + b.text, both,
                           "over " + a.viewClass + " " + rectText(a.area)});
        }
    return out;
}

std::vector<LayoutFinding> LayoutCheck::checkScreen() {
    const ui::Screen& screen = ui::Screen::main();
    LayoutCheck check(screen.bounds(), screen.scale());
    for (const auto& window : ui::Application::shared().windows())
        if (window && window->isVisible()) check.add(*window, window->frame().origin);
    return check.findings();
}

std::vector<LayoutFinding> LayoutCheck::checkView(ui::View& root, double scale) {
    LayoutCheck check(root.bounds(), scale);
    check.add(root);
    return check.findings();
}

}  // namespace uitest
