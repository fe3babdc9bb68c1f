#pragma once
// A layer that draws a text from its top-left, in one line unless wrapped.
#include <string>

#include "ui/AttributedString.h"
#include "ui/Layer.h"
#include "ui/TextStyle.h"

namespace ui {

enum class TruncationMode { None, Start, Middle, End };

class TextLayer : public Layer {
public:
    const std::string& string() const { return string_; }
    void setString(const std::string& s);
    // Used instead of string() when set; its own attributes win over font and colour.
    const std::optional<AttributedString>& attributedString() const { return attributed_; }
    void setAttributedString(const std::optional<AttributedString>& s);
    // Helvetica at 36 points and opaque white by default, as on the platform.
    const Font& font() const { return font_; }
    void setFont(const Font& f);
    double fontSize() const { return font_.pointSize(); }
    void setFontSize(double size);
    const Color& foregroundColor() const { return foreground_; }
    void setForegroundColor(const Color& c);
    TextAlignment alignmentMode() const { return alignment_; }
    void setAlignmentMode(TextAlignment a);
    bool isWrapped() const { return wrapped_; }
    void setWrapped(bool w);
    TruncationMode truncationMode() const { return truncation_; }
    void setTruncationMode(TruncationMode m);

    // The style the text is laid out with in the bounds.
    TextStyle textStyle() const;
    void drawInContext(GraphicsContext& context) override;

private:
    std::string string_;
    std::optional<AttributedString> attributed_;
    Font font_ = *Font::named("Helvetica", 36);
    Color foreground_ = Color::white();
    TextAlignment alignment_ = TextAlignment::Natural;
    bool wrapped_ = false;
    TruncationMode truncation_ = TruncationMode::None;
};

}  // namespace ui
