#pragma once
// A text (UTF-8) with attributes over ranges counted in UTF-16 units, as the platform counts them.
// Invalid UTF-8 is replaced by U+FFFD when the string is made.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/TextStyle.h"

namespace ui {

struct ParagraphStyle {
    double lineSpacing = 0;
    std::optional<TextAlignment> alignment{};
    std::optional<LineBreakMode> lineBreakMode{};
    friend bool operator==(const ParagraphStyle&, const ParagraphStyle&) = default;
};

// Attributes left unset fall back to the text style the string is laid out with.
struct TextAttributes {
    std::optional<Font> font{};
    std::optional<Color> color{};
    std::optional<Color> backgroundColor{};
    std::optional<bool> underline{};
    std::optional<ParagraphStyle> paragraph{};
    friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
    // Fields set in `other` override these.
    TextAttributes mergedWith(const TextAttributes& other) const;
};

struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

class AttributedString {
public:
    struct Run {
        TextRange range;  // UTF-16 units
        TextAttributes attributes;
        friend bool operator==(const Run&, const Run&) = default;
    };

    AttributedString() = default;
    explicit AttributedString(const std::string& text, const TextAttributes& attributes = {});

    const std::string& string() const { return text_; }
    // Length in UTF-16 units.
    std::size_t length() const { return length_; }
    bool empty() const { return text_.empty(); }

    void append(const AttributedString& other);
    // Merges `attributes` into the range (clipped to the string).
    void addAttributes(const TextAttributes& attributes, TextRange range);
    // Replaces the attributes over the range.
    void setAttributes(const TextAttributes& attributes, TextRange range);
    // Runs in order, covering the whole string, neighbours with equal attributes joined.
    const std::vector<Run>& runs() const { return runs_; }
    TextAttributes attributesAt(std::size_t utf16Index) const;
    // The paragraph style of the first character that has one.
    std::optional<ParagraphStyle> paragraphStyle() const;
    // Byte offset in string() of a UTF-16 index (clamped; inside a surrogate pair rounds down).
    std::size_t byteOffset(std::size_t utf16Index) const;

    friend bool operator==(const AttributedString&, const AttributedString&) = default;

private:
    template <class F>
    void editRange(TextRange range, F&& edit);
    void normalize();
    std::string text_;
    std::size_t length_ = 0;
    std::vector<Run> runs_;
};

// UTF-16 length of a UTF-8 text, invalid bytes counted as one unit each.
std::size_t utf16Length(const std::string& utf8);

}  // namespace ui
