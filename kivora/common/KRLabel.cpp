/*
 * Makes labels in one call and measures or adjusts their text. The three factories differ in how
 * the font is given and in whether they move the frame or turn touches on. The two spaced measures
 * share measureSpaced, which also restyles the label it measures. getAdaptedLabelFont calls
 * getAdaptedSize again after each step down in size, until the text fits or the lower limit is
 * reached.
 */
#include "kivora/common/KRLabel.h"

#include <cmath>

#include "ui/Make.h"
#include "ui/Screen.h"
#include "ui/TextLayout.h"

namespace {

constexpr double kLineSpacing = 12;
// Bounds the height of the spaced measure; the returned size describes text laid out within this
// limit.
constexpr double kMeasureHeight = 3000;

// Changes the label as well as measuring it. Only the face of `font` counts: a 30-point font with
// a `fontSize` of 15 is used at 15.
ui::Size measureSpaced(ui::Label& label, const ui::Font& font, int fontSize, double width) {
    const ui::Font sized = font.withSize(fontSize);
    label.setFont(sized);
    label.setNumberOfLines(0);
    ui::ParagraphStyle paragraph;
    paragraph.lineSpacing = kLineSpacing;
    ui::TextAttributes attributes;
    attributes.paragraph = paragraph;
    // The font goes into the text too, so what is measured is what the label draws.
    attributes.font = sized;
    // Built from the label's bare string with one set of attributes, so styling that covered only
    // part of the text is replaced.
    const ui::AttributedString text(label.text(), attributes);
    label.setAttributedText(text);
    ui::TextStyle style;
    style.font = sized;
    style.lineSpacing = kLineSpacing;
    return ui::TextLayout::measure(text, style, {width, kMeasureHeight});
}

}  // namespace

std::shared_ptr<ui::Label> setLabelWithFrame(const ui::Rect& frame, double fontSize, const std::string& text,
                                             const ui::Color& textColor, ui::TextAlignment textAlignment) {
    auto label = ui::make<ui::Label>(frame);
    label->setFont(ui::Font::systemFont(fontSize));
    label->setText(text);
    label->setTextColor(textColor);
    label->setTextAlignment(textAlignment);
    return label;
}

std::shared_ptr<ui::Label> setLabelWithFrame(const ui::Rect& frame, const ui::Font& font, const std::string& text,
                                             const ui::Color& textColor, ui::TextAlignment textAlignment) {
    ui::Rect placed = frame;
    // Both conditions must hold: {0, 5, 100, 20} aligned left becomes {10, 5, 90, 20}, while a
    // centred label, or one starting at x 5, stays put.
    if (frame.x() == 0 && textAlignment == ui::TextAlignment::Left)
        placed = {10, frame.y(), frame.width() - 10, frame.height()};
    auto label = ui::make<ui::Label>(placed);
    label->setFont(font);
    label->setText(text);
    label->setTextColor(textColor);
    label->setTextAlignment(textAlignment);
    label->setUserInteractionEnabled(true);
    return label;
}

std::shared_ptr<ui::Label> setLabelWithFrame(const ui::Rect& frame, const ui::Font& font,
                                             const ui::AttributedString& attributedString,
                                             const ui::Color& textColor, ui::TextAlignment textAlignment) {
    auto label = ui::make<ui::Label>(frame);
    label->setFont(font);
    label->setTextColor(textColor);
    label->setAttributedText(attributedString);
    label->setTextAlignment(textAlignment);
    return label;
}

// Leaves the label untouched and reads only its plain text and font, so attributes set on parts of
// the text do not count.
ui::Size getAdaptedSize(const ui::Label& label, ui::Size bound) {
    ui::TextStyle style;
    style.font = label.font();
    style.lineBreakMode = ui::LineBreakMode::TruncateTail;
    return ui::TextLayout::measure(label.text(), style, bound);
}

ui::Size getAdaptedStringRectWithFont(ui::Label& label, const ui::Font& font, int fontSize) {
    return measureSpaced(label, font, fontSize, ui::Screen::main().bounds().width() - 40);
}

ui::Size getAdaptedStringRectWithFont(ui::Label& label, const ui::Font& font, int fontSize, float labelWidth) {
    return measureSpaced(label, font, fontSize, labelWidth);
}

void getAdaptedLabelFont(ui::Label& label) {
    for (;;) {
        // The wide bound keeps the text from wrapping at the label's own width, so the width it
        // really needs can be compared.
        const ui::Size size = getAdaptedSize(label, {1000, label.frame().height()});
        // The text must be strictly narrower than the label; an equal width still shrinks the
        // font.
        if (size.width < label.frame().width()) return;
        const double whole = std::trunc(label.font().pointSize());
        // A size that is not a finite number settles at once instead of shrinking forever.
        if (!std::isfinite(whole) || whole <= 12) {
            // Ends here without measuring again, so the text may still be too wide at 11. A
            // 10-point label that does not fit is raised to 11.
            label.setFont(label.font().withSize(11));
            return;
        }
        // The fraction goes with the first step: 16.7 becomes 15, then 14.
        label.setFont(label.font().withSize(whole - 1));
    }
}
