#pragma once
// The text being edited with its selection and marked (still composing) range, all in UTF-16
// units. A range is usable only inside the text and on character boundaries: one that runs past
// the end or splits a surrogate pair is refused, never clamped into a different edit.
#include <optional>
#include <string>

#include "base/Text.h"

namespace ui {

class EditableText {
public:
    const std::string& text() const { return text_; }
    std::size_t length() const { return length_; }
    // Replaces everything; the selection goes to the end and marking ends.
    void setText(const std::string& text);

    const base::Utf16Range& selectedRange() const { return selection_; }
    // False (and no change) for a range that is not usable. The caret goes to its end.
    bool setSelectedRange(base::Utf16Range range);
    // The end of the selection the insertion point is drawn at and moves from: the end, unless
    // the selection was stretched back past where it started.
    std::size_t caret() const { return backward_ ? selection_.location : selection_.location + selection_.length; }
    // Moves the caret's end of the selection to `to`, the other end staying; false (and no
    // change) where the range would not be usable.
    bool extendSelection(std::size_t to);
    const std::optional<base::Utf16Range>& markedRange() const { return marked_; }

    bool isValidRange(base::Utf16Range range) const;
    // The text `range` would leave with `replacement` in it (the range must be usable).
    std::string replacing(base::Utf16Range range, const std::string& replacement) const;
    // Puts `replacement` over `range` and the insertion point after it; marking ends.
    bool replace(base::Utf16Range range, const std::string& replacement);

    // Where typed text goes: the marked range while composing, else the selection.
    base::Utf16Range inputRange() const { return marked_ ? *marked_ : selection_; }
    // The range a backspace removes: the selection, or the character before the insertion point.
    std::optional<base::Utf16Range> deletionRange() const;
    // Puts `marked` over the input range and marks it (an empty text ends marking).
    bool setMarked(const std::string& marked);
    void unmark() { marked_.reset(); }

private:
    std::string text_;
    std::size_t length_ = 0;
    base::Utf16Range selection_;
    bool backward_ = false;
    std::optional<base::Utf16Range> marked_;
};

}  // namespace ui
