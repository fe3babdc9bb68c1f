#pragma once
// How a text is set: the defaults for characters without their own attributes, and the paragraph
// settings (alignment, line-break mode, line count, line spacing).
#include "ui/Color.h"
#include "ui/Font.h"

namespace ui {

// Numbered as the platform numbers them: left 0, centre 1, right 2.
enum class TextAlignment { Left = 0, Center = 1, Right = 2, Justified = 3, Natural = 4 };
enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

struct TextStyle {
    Font font;
    Color color = Color::black();
    TextAlignment alignment = TextAlignment::Left;
    LineBreakMode lineBreakMode = LineBreakMode::WordWrap;
    // 0 = as many lines as the height limit allows.
    int numberOfLines = 0;
    // Extra space between lines, in points.
    double lineSpacing = 0;
    // Where the first line starts, in points from the left (room for a picture beside it).
    double firstLineIndent = 0;

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

}  // namespace ui
