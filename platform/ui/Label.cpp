/*
 * Holds a text and its style, and draws through a hook on the view's layer. Each setter returns
 * early when nothing changes and otherwise ends in changed(), which asks for a redraw and a new
 * layout of the superview. Nothing is cached here: drawing, textLayout() and textRectForBounds()
 * each ask layoutIn() for a layout, in the font displayFont() picks, so measuring and drawing
 * agree.
 */
#include "ui/Label.h"

#include <algorithm>
#include <cmath>

#include "ui/GraphicsContext.h"
#include "ui/Layer.h"
#include "ui/TextLayout.h"

namespace ui {

namespace {
// Shrinking stops at this size whatever the factor says.
constexpr double kSmallestFontSize = 1;
// Each step of the shrink search, in points.
constexpr double kShrinkStep = 0.5;
}  // namespace

Label::Label() { init(); }

Label::Label(const Rect& frame) : View(frame) { init(); }

// The hook holds a bare `this`, and the View part with its layer outlives this body.
Label::~Label() { layer().setDrawFunction({}); }

void Label::init() {
    style_.numberOfLines = 1;
    style_.lineBreakMode = LineBreakMode::TruncateTail;
    setUserInteractionEnabled(false);
    setContentMode(ContentMode::Redraw);
    // The layer is ours and cleared of this hook before we go.
    layer().setDrawFunction([this](GraphicsContext& context, const Rect& bounds) { draw(context, bounds); });
}

void Label::changed() {
    setNeedsDisplay();
    // A container sizing itself or its parts by this text lays out again.
    if (superview()) superview()->setNeedsLayout();
}

void Label::setText(const std::string& text) {
    // An attributed text goes on even when the characters match, because its runs still have to be
    // dropped.
    if (!attributed_ && text_.string() == text) return;
    text_ = AttributedString(text);
    attributed_ = false;
    changed();
}

AttributedString Label::attributedText() const {
    // Plain text is stored without attributes; font and colour live in style_ and are put on only
    // in the copy handed out.
    if (attributed_) return text_;
    TextAttributes a;
    a.font = style_.font;
    a.color = style_.color;
    return AttributedString(text_.string(), a);
}

void Label::setAttributedText(const AttributedString& text) {
    if (attributed_ && text_ == text) return;
    text_ = text;
    attributed_ = true;
    changed();
}

void Label::setFont(const Font& font) {
    if (style_.font == font) return;
    style_.font = font;
    changed();
}

void Label::setTextColor(const Color& color) {
    if (style_.color == color) return;
    style_.color = color;
    changed();
}

void Label::setTextAlignment(TextAlignment alignment) {
    if (style_.alignment == alignment) return;
    style_.alignment = alignment;
    changed();
}

void Label::setNumberOfLines(int lines) {
    // Negative counts become 0, which stands for no limit.
    lines = std::max(0, lines);
    if (style_.numberOfLines == lines) return;
    style_.numberOfLines = lines;
    changed();
}

void Label::setLineBreakMode(LineBreakMode mode) {
    if (style_.lineBreakMode == mode) return;
    style_.lineBreakMode = mode;
    changed();
}

void Label::setFirstLineIndent(double points) {
    // NaN and infinity become 0. A stored NaN would never equal itself, so every later call would
    // count as a change.
    points = std::isfinite(points) ? std::max(0.0, points) : 0;
    if (style_.firstLineIndent == points) return;
    style_.firstLineIndent = points;
    changed();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts) {
    if (adjustsFontSize_ == adjusts) return;
    adjustsFontSize_ = adjusts;
    changed();
}

void Label::setMinimumScaleFactor(double factor) {
    factor = std::clamp(factor, 0.0, 1.0);
    if (minimumScaleFactor_ == factor) return;
    minimumScaleFactor_ = factor;
    changed();
}

TextStyle Label::styleFor(const Font& font) const {
    TextStyle style = style_;
    style.font = font;
    return style;
}

// Shrinking applies only to a single line with text in a label that has a width; otherwise the set
// font is used as it is. The search goes down from the full size and takes the first size that
// fits, so each step costs a layout.
Font Label::displayFont() const {
    const double width = bounds().width();
    if (!adjustsFontSize_ || style_.numberOfLines != 1 || width <= 0 || text_.empty()) return style_.font;
    // Measured on one unbroken line, as the shrink decides on the whole text's width.
    auto fits = [&](const Font& f) {
        TextStyle style = styleFor(f);
        style.lineBreakMode = LineBreakMode::Clip;
        // The zero width lays the text out without a limit. The small allowance keeps rounding
        // errors from shrinking a text that fits exactly.
        return TextLayout::make(text_, style, {0, 0})->size().width <= width + 1e-6;
    };
    if (fits(style_.font)) return style_.font;
    // With a 17 point font and a factor of 0.9 the limit is 15.3.
    const double smallest = std::max(kSmallestFontSize, style_.font.pointSize() * minimumScaleFactor_);
    double size = style_.font.pointSize();
    // From 17 with a limit of 15.3 this tries 16.5, 16 and 15.5, then stops, as 15 would be below
    // the limit.
    while (size - kShrinkStep >= smallest) {
        size -= kShrinkStep;
        if (fits(style_.font.withSize(size))) return style_.font.withSize(size);
    }
    // Used whether or not the text fits at this size; what is still too wide is left to the line
    // break mode.
    return style_.font.withSize(smallest);
}

std::shared_ptr<const TextLayout> Label::layoutIn(const Rect& bounds) const {
    return TextLayout::make(text_, styleFor(displayFont()), bounds.size);
}

std::shared_ptr<const TextLayout> Label::textLayout() const {
    if (text_.empty()) return nullptr;
    return layoutIn(bounds());
}

Size Label::sizeThatFits(Size size) const {
    if (text_.empty()) return {0, 0};
    // Measured in the full font, not the shrunk one, so the answer does not depend on the label's
    // present width. A negative width counts as unlimited, and the height is never limited.
    const Size s = TextLayout::measure(text_, style_, {size.width > 0 ? size.width : 0, 0});
    // Rounding up keeps the text from being cut in a label given exactly this size: 40.2 becomes
    // 41.
    return {std::ceil(s.width), std::ceil(s.height)};
}

Rect Label::textRectForBounds(const Rect& bounds) const {
    if (text_.empty()) return {bounds.x(), bounds.midY(), 0, 0};
    const Size s = layoutIn(bounds)->size();
    // Text 20 high in bounds 40 high starts 10 down. Text taller than the bounds gets a negative
    // offset and sticks out equally above and below.
    return {bounds.x(), bounds.y() + (bounds.height() - s.height) / 2, s.width, s.height};
}

void Label::draw(GraphicsContext& context, const Rect& bounds) const {
    if (text_.empty()) return;
    auto layout = layoutIn(bounds);
    // The same centring as textRectForBounds(); the two must change together or the reported box
    // no longer matches the drawing.
    context.drawText(*layout, {bounds.x(), bounds.y() + (bounds.height() - layout->size().height) / 2});
}

}  // namespace ui
