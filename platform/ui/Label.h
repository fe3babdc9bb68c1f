#pragma once
// A read-only text: plain (one font and colour) or attributed (runs with their own font, colour
// and underline), laid out by TextLayout within the bounds and centred vertically, drawn with the
// same layout it measures with.
#include <memory>
#include <string>

#include "ui/AttributedString.h"
#include "ui/TextStyle.h"
#include "ui/View.h"

namespace ui {

class GraphicsContext;
class TextLayout;

class Label : public View {
public:
    Label();
    explicit Label(const Rect& frame);
    ~Label() override;

    // Setting the text replaces an attributed text; setting an attributed text sets the text to
    // its characters.
    const std::string& text() const { return text_.string(); }
    void setText(const std::string& text);
    // The text with its runs; a plain text comes back as one run in the label's font and colour.
    AttributedString attributedText() const;
    void setAttributedText(const AttributedString& text);
    bool hasAttributedText() const { return attributed_; }

    const Font& font() const { return style_.font; }
    void setFont(const Font& font);
    const Color& textColor() const { return style_.color; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return style_.alignment; }
    void setTextAlignment(TextAlignment alignment);
    // 0 means as many lines as the height allows.
    int numberOfLines() const { return style_.numberOfLines; }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return style_.lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode);
    // Points the first line starts right of the others.
    double firstLineIndent() const { return style_.firstLineIndent; }
    void setFirstLineIndent(double points);

    // A one-line text wider than the label shrinks, down to minimumScaleFactor × the font size.
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    double minimumScaleFactor() const { return minimumScaleFactor_; }
    void setMinimumScaleFactor(double factor);
    // The font the text is drawn with now (smaller than font() when it shrank to fit).
    Font displayFont() const;

    // The text's size within `size`'s width (0 = unlimited), rounded up to whole points.
    Size sizeThatFits(Size size) const override;
    // Where the text is drawn inside `bounds`: its measured box, centred vertically.
    Rect textRectForBounds(const Rect& bounds) const;
    // The layout the text is drawn with in the current bounds (nullptr without text).
    std::shared_ptr<const TextLayout> textLayout() const;

private:
    void init();
    void changed();
    TextStyle styleFor(const Font& font) const;
    std::shared_ptr<const TextLayout> layoutIn(const Rect& bounds) const;
    void draw(GraphicsContext& context, const Rect& bounds) const;

    AttributedString text_;
    bool attributed_ = false;
    TextStyle style_;
    bool adjustsFontSize_ = false;
    double minimumScaleFactor_ = 0;
};

}  // namespace ui
