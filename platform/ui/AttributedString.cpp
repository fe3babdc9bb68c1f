/*
 * Keeps text as UTF-8 while ranges count UTF-16 units, with decode() as the single place that
 * translates between the two. The constructor repairs the bytes and measures the length in one
 * pass, so later offsets work on valid text. Attribute edits split the runs at the edges of the
 * range, change the pieces inside it, and let normalize() join equal neighbours again; equality of
 * two strings relies on that joined form.
 */
#include "ui/AttributedString.h"

#include <algorithm>

#include "base/Text.h"

namespace ui {

namespace {

// Decodes one code point at `i`; invalid or truncated sequences give U+FFFD over one byte.
char32_t decode(const std::string& s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    int extra = 0;
    char32_t cp = 0, min = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return 0xFFFD;
    }
    // The last byte needed is at i + extra and must lie inside the text: a three-byte sequence
    // starting at 4 needs a size of at least 7.
    if (i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Refuses overlong forms, values past U+10FFFF and surrogates. C0 80 decodes to 0, below its
    // minimum of 0x80, so each of its two bytes becomes a U+FFFD.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += extra + 1;
    return cp;
}


std::string makeValid(const std::string& s, std::size_t& units) {
    std::string out;
    out.reserve(s.size());
    units = 0;
    for (std::size_t i = 0; i < s.size();) {
        const char32_t cp = decode(s, i);
        units += cp >= 0x10000 ? 2 : 1;
        base::appendUtf8(out, cp);
    }
    return out;
}

}  // namespace

std::size_t utf16Length(const std::string& utf8) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) units += decode(utf8, i) >= 0x10000 ? 2 : 1;
    return units;
}

// What counts is whether a field is set, not its value: an underline of false in `o` still
// overrides true. A paragraph style is replaced whole, not field by field.
TextAttributes TextAttributes::mergedWith(const TextAttributes& o) const {
    TextAttributes r = *this;
    if (o.font) r.font = o.font;
    if (o.color) r.color = o.color;
    if (o.backgroundColor) r.backgroundColor = o.backgroundColor;
    if (o.underline) r.underline = o.underline;
    if (o.paragraph) r.paragraph = o.paragraph;
    return r;
}

AttributedString::AttributedString(const std::string& text, const TextAttributes& attributes) {
    text_ = makeValid(text, length_);
    if (length_ > 0) runs_.push_back({{0, length_}, attributes});
}

void AttributedString::append(const AttributedString& other) {
    // Shifts by the old length_, so it must run before length_ grows: {0, 3} appended to 5 units
    // becomes {5, 3}.
    for (const Run& run : other.runs_) runs_.push_back({{run.range.location + length_, run.range.length}, run.attributes});
    text_ += other.text_;
    length_ += other.length_;
    normalize();
}

template <class F>
void AttributedString::editRange(TextRange range, F&& edit) {
    const std::size_t start = std::min(range.location, length_);
    // Cutting the length before adding keeps the sum from overflowing: with 10 units, {8,
    // SIZE_MAX} ends at 10.
    const std::size_t end = std::min(length_, start + std::min(range.length, length_ - start));
    if (start >= end) return;
    std::vector<Run> out;
    for (const Run& run : runs_) {
        const std::size_t a = run.range.location, b = a + run.range.length;
        // Up to three pieces: before, inside and after the edited range.
        const std::size_t cuts[4] = {a, std::clamp(start, a, b), std::clamp(end, a, b), b};
        // A run 0–10 edited over 3–5 has cuts 0, 3, 5, 10 and gives three pieces, the middle one
        // edited. A run 6–10 has cuts 6, 6, 6, 10, so only its last piece remains, unchanged.
        for (int k = 0; k < 3; ++k) {
            if (cuts[k + 1] <= cuts[k]) continue;
            Run piece{{cuts[k], cuts[k + 1] - cuts[k]}, run.attributes};
            if (k == 1) edit(piece.attributes);
            out.push_back(piece);
        }
    }
    runs_ = std::move(out);
    normalize();
}

void AttributedString::addAttributes(const TextAttributes& attributes, TextRange range) {
    editRange(range, [&](TextAttributes& a) { a = a.mergedWith(attributes); });
}

void AttributedString::setAttributes(const TextAttributes& attributes, TextRange range) {
    editRange(range, [&](TextAttributes& a) { a = attributes; });
}

// Expects runs in order and without gaps, since joining only lengthens the previous run.
void AttributedString::normalize() {
    std::vector<Run> out;
    for (const Run& run : runs_) {
        if (run.range.length == 0) continue;
        if (!out.empty() && out.back().attributes == run.attributes) {
            out.back().range.length += run.range.length;
        } else {
            out.push_back(run);
        }
    }
    runs_ = std::move(out);
}

TextAttributes AttributedString::attributesAt(std::size_t index) const {
    for (const Run& run : runs_)
        if (index >= run.range.location && index < run.range.location + run.range.length) return run.attributes;
    return {};
}

std::optional<ParagraphStyle> AttributedString::paragraphStyle() const {
    for (const Run& run : runs_)
        if (run.attributes.paragraph) return run.attributes.paragraph;
    return std::nullopt;
}

// For "a", a four-byte character and "b", index 2 falls inside the surrogate pair and gives byte
// 1; index 3 gives 5, and anything past the end gives 6.
std::size_t AttributedString::byteOffset(std::size_t utf16Index) const {
    std::size_t units = 0, i = 0;
    while (i < text_.size()) {
        std::size_t next = i;
        const char32_t cp = decode(text_, next);
        const std::size_t width = cp >= 0x10000 ? 2 : 1;
        if (units + width > utf16Index) break;
        units += width;
        i = next;
    }
    return i;
}

}  // namespace ui
