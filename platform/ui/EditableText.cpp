/*
 * Edits reach the text through replace, which checks the range, rebuilds the text by way of UTF-16
 * and then resets the selection and the marking; setMarked builds on it and marks the new range
 * afterwards. The length is kept beside the text because range checks read it, so whatever changes
 * text_ must refresh length_ before the next check.
 */
#include "ui/EditableText.h"

#include <algorithm>

namespace ui {

namespace {

bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

void EditableText::setText(const std::string& text) {
    // Plain ASCII is valid as it stands and one unit a character: no round trip to clean it.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        text_ = text;
        length_ = text_.size();
    } else {
        text_ = base::toUtf8(base::toUtf16(text));
        length_ = base::utf16Length(text_);
    }
    selection_ = {length_, 0};
    backward_ = false;
    marked_.reset();
}

bool EditableText::setSelectedRange(base::Utf16Range range) {
    if (!isValidRange(range)) return false;
    selection_ = range;
    backward_ = false;
    return true;
}

bool EditableText::extendSelection(std::size_t to) {
    // The anchor is the end that stays. With units 2 to 5 selected backwards it is 5, so extending
    // to 7 selects {5, 2} and the selection runs forwards again.
    const std::size_t anchor = backward_ ? selection_.location + selection_.length : selection_.location;
    const base::Utf16Range range{std::min(anchor, to), std::max(anchor, to) - std::min(anchor, to)};
    if (!isValidRange(range)) return false;
    selection_ = range;
    backward_ = to < anchor;
    return true;
}

bool EditableText::isValidRange(base::Utf16Range range) const {
    // Subtracting from the length, rather than adding location and length, keeps a huge range from
    // wrapping round and passing.
    if (range.location > length_ || range.length > length_ - range.location) return false;
    const std::u16string units = base::toUtf16(text_);
    // The end of the text has no unit to look at and counts as a boundary.
    const auto splits = [&](std::size_t at) { return at < units.size() && isLowSurrogate(units[at]); };
    return !splits(range.location) && !splits(range.location + range.length);
}

std::string EditableText::replacing(base::Utf16Range range, const std::string& replacement) const {
    std::u16string units = base::toUtf16(text_);
    units.replace(range.location, range.length, base::toUtf16(replacement));
    return base::toUtf8(units);
}

bool EditableText::replace(base::Utf16Range range, const std::string& replacement) {
    if (!isValidRange(range)) return false;
    text_ = replacing(range, replacement);
    length_ = base::utf16Length(text_);
    selection_ = {range.location + base::utf16Length(replacement), 0};
    backward_ = false;
    marked_.reset();
    return true;
}

std::optional<base::Utf16Range> EditableText::deletionRange() const {
    if (selection_.length > 0) return selection_;
    if (selection_.location == 0) return std::nullopt;
    // The whole user-perceived character before the insertion point, emoji sequences included.
    for (const auto& r : base::composedCharacterRanges(text_)) {
        if (r.location + r.length == selection_.location) return r;
    }
    return base::Utf16Range{selection_.location - 1, 1};
}

bool EditableText::setMarked(const std::string& marked) {
    // Taken before replace, which clears the marking. With {3, 2} marked, a three-unit text gives
    // {3, 3} and an insertion point at 6.
    const base::Utf16Range range = inputRange();
    if (!replace(range, marked)) return false;
    const std::size_t length = base::utf16Length(marked);
    if (length > 0) marked_ = base::Utf16Range{range.location, length};
    return true;
}

}  // namespace ui
