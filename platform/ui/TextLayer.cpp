/*
 * Turns a layer's text properties into one clipped text draw. The setters hand a field and its new
 * value to change(). drawInContext() takes the attributed string if set, else the plain one, and
 * styles it by textStyle().
 */
#include "ui/TextLayer.h"

#include "ui/GraphicsContext.h"

namespace ui {

void TextLayer::setString(const std::string& s) { change(string_, s); }
void TextLayer::setAttributedString(const std::optional<AttributedString>& s) { change(attributed_, s); }
void TextLayer::setFont(const Font& f) { change(font_, f); }
void TextLayer::setFontSize(double size) {
    // Zero, negative and NaN sizes leave the font as it is.
    if (size > 0) change(font_, font_.withSize(size));
}
void TextLayer::setForegroundColor(const Color& c) { change(foreground_, c); }
void TextLayer::setAlignmentMode(TextAlignment a) { change(alignment_, a); }
void TextLayer::setWrapped(bool w) { change(wrapped_, w); }
void TextLayer::setTruncationMode(TruncationMode m) { change(truncation_, m); }

TextStyle TextLayer::textStyle() const {
    // Indexed by TruncationMode, so the order must stay None, Start, Middle, End.
    static constexpr LineBreakMode modes[] = {LineBreakMode::Clip, LineBreakMode::TruncateHead,
                                              LineBreakMode::TruncateMiddle, LineBreakMode::TruncateTail};
    TextStyle style;
    style.font = font_;
    style.color = foreground_;
    style.alignment = alignment_;
    style.numberOfLines = wrapped_ ? 0 : 1;
    // A truncation mode holds for wrapped text too; without one, unwrapped text clips.
    style.lineBreakMode = truncation_ == TruncationMode::None && wrapped_ ? LineBreakMode::WordWrap
                                                                          : modes[static_cast<int>(truncation_)];
    return style;
}

void TextLayer::drawInContext(GraphicsContext& ctx) {
    Layer::drawInContext(ctx);
    // An attributed string that is set but empty draws nothing, even when string_ has text.
    const AttributedString text = attributed_ ? *attributed_ : AttributedString(string_);
    if (text.empty()) return;
    ctx.save();
    ctx.clipToRect(bounds());
    ctx.drawText(text, bounds(), textStyle());
    ctx.restore();
}

}  // namespace ui
