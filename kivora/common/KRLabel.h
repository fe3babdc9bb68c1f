#pragma once
// Label factories and text measuring shared by the screens that lay out in code. Main thread only.
#include <memory>
#include <string>

#include "ui/AttributedString.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Geometry.h"
#include "ui/Label.h"
#include "ui/TextStyle.h"

// The system font of `fontSize`; the frame as given.
std::shared_ptr<ui::Label> setLabelWithFrame(const ui::Rect& frame, double fontSize, const std::string& text,
                                             const ui::Color& textColor, ui::TextAlignment textAlignment);
// Takes touches; a left-aligned label asked for at x 0 sits at x 10, 10 points narrower.
std::shared_ptr<ui::Label> setLabelWithFrame(const ui::Rect& frame, const ui::Font& font, const std::string& text,
                                             const ui::Color& textColor, ui::TextAlignment textAlignment);
// Font and colour first, then the attributed text, then the alignment; the frame as given.
std::shared_ptr<ui::Label> setLabelWithFrame(const ui::Rect& frame, const ui::Font& font,
                                             const ui::AttributedString& attributedString,
                                             const ui::Color& textColor, ui::TextAlignment textAlignment);

// The size of the label's text in its font within `bound` (0 on an axis: unlimited), the last
// visible line truncated; not rounded.
ui::Size getAdaptedSize(const ui::Label& label, ui::Size bound);
// Makes the label multi-line in `font`'s face at `fontSize`, its text spaced 12 points between
// lines, and returns the text's size within the screen width − 40.
ui::Size getAdaptedStringRectWithFont(ui::Label& label, const ui::Font& font, int fontSize);
// The same within `labelWidth`.
ui::Size getAdaptedStringRectWithFont(ui::Label& label, const ui::Font& font, int fontSize, float labelWidth);
// Shrinks the font a point at a time until the one-line text fits the label's width; a label at
// 12 points or less that still does not fit ends at 11.
void getAdaptedLabelFont(ui::Label& label);
