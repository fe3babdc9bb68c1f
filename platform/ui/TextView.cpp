/*
 * Keeps an editable text in a buffer and shows it through a label, with a selection view behind
 * it. Setters for text and style go through refresh, which copies them to the label and asks for
 * layout. Replacements from the keyboard pass askChange, change the buffer and end in
 * textChangedByInput, which tells the delegate and then posts the notification. Focus switches
 * editing_ on and off; while it is off, replacements are refused and no selection is drawn.
 */
#include "ui/TextView.h"

#include <algorithm>

#include "base/NotificationCenter.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/TextCaret.h"
#include "ui/TextSelection.h"
#include "ui/Touch.h"

namespace ui {

namespace {
// The container's side padding before the first glyph of each line.
constexpr double kLinePadding = 5;
}  // namespace

TextView::TextView() { build(); }

TextView::TextView(const Rect& frame) : View(frame) { build(); }

TextView::~TextView() {
    if (isFirstResponder()) TextInput::inputDidLeaveFocus();
}

void TextView::build() {
    setBackgroundColor(Color::white());
    // Added before the label, so the bands lie behind the glyphs. The label ignores touches, which
    // leaves taps on the text to this view.
    selection_ = make<TextSelection>();
    addSubview(selection_);
    textLabel_ = make<Label>();
    textLabel_->setUserInteractionEnabled(false);
    textLabel_->setNumberOfLines(0);
    addSubview(textLabel_);
    refresh();
}

void TextView::setText(const std::string& text) {
    if (text == buffer_.text()) return;
    buffer_.setText(text);
    refresh();
}

void TextView::setFont(const Font& font) {
    if (font == font_) return;
    font_ = font;
    refresh();
}

void TextView::setTextColor(const Color& color) {
    if (color == textColor_) return;
    textColor_ = color;
    refresh();
}

void TextView::setTextAlignment(TextAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    refresh();
}

void TextView::setEditable(bool editable) {
    if (editable == editable_) return;
    editable_ = editable;
    if (!editable && isFirstResponder()) endEditing(true);
}

void TextView::setContentInset(const EdgeInsets& insets) {
    if (insets == contentInset_) return;
    contentInset_ = insets;
    setNeedsLayout();
}

void TextView::setTextContainerInset(const EdgeInsets& insets) {
    if (insets == containerInset_) return;
    containerInset_ = insets;
    setNeedsLayout();
}

void TextView::setExclusionRects(std::vector<Rect> rects) {
    if (rects == exclusionRects_) return;
    exclusionRects_ = std::move(rects);
    setNeedsLayout();
}

// With the default insets, bounds of 256 by 80 give x 5, y 8, width 246 and height 64. Insets
// larger than the bounds are not clamped here; layoutSubviews does that.
Rect TextView::textRect() const {
    const EdgeInsets& c = contentInset_;
    const EdgeInsets& t = containerInset_;
    return bounds().inset({c.top + t.top, c.left + t.left + kLinePadding, c.bottom + t.bottom,
                           c.right + t.right + kLinePadding});
}

// Counts only rectangles that start within the line padding and overlap the first line's height,
// and takes the furthest right edge. Rect{0, -15, 30, 20} reaches down to y 5 and right to x 30,
// so the line moves by 30 - 5 = 25. A right edge at 5 or less gives 0.
double TextView::firstLineIndent() const {
    // Container coordinates start before the line padding, at the container inset.
    const double lineHeight = font_.lineHeight();
    double indent = 0;
    for (const Rect& r : exclusionRects_)
        if (r.x() <= kLinePadding && r.maxY() > 0 && r.y() < lineHeight) indent = std::max(indent, r.maxX() - kLinePadding);
    return indent;
}

void TextView::layoutSubviews() {
    Rect r = textRect();
    if (r.size.width < 0) r.size.width = 0;
    if (r.size.height < 0) r.size.height = 0;
    // Set before measuring, since a shifted first line can wrap earlier and make the text taller.
    textLabel_->setFirstLineIndent(firstLineIndent());
    // The text starts at the top of its area rather than in the middle.
    const Size fit = textLabel_->sizeThatFits({r.width(), 0});
    textLabel_->setFrame({r.x(), r.y(), r.width(), std::min(r.height(), fit.height)});
    // Comes last, because the bands take their frame and positions from the label just placed.
    layoutSelection();
}

void TextView::layoutSelection() {
    const base::Utf16Range range = editing_ ? buffer_.selectedRange() : base::Utf16Range{};
    selection_->cover(*textLabel_, range.location, range.location + range.length, tintColor());
}

bool TextView::setSelectedRange(base::Utf16Range range) {
    if (!buffer_.setSelectedRange(range)) return false;
    // Outside editing the range is stored but not drawn, so no layout is needed; taking the focus
    // later replaces it with a caret at the end.
    if (editing_) setNeedsLayout();
    return true;
}

bool TextView::extendSelection(std::size_t to) {
    if (!buffer_.extendSelection(to)) return false;
    if (editing_) setNeedsLayout();
    return true;
}

// Follows the label's current frame, so after a change of text or insets the view must be laid out
// before asking.
std::optional<Rect> TextView::caretRect() const {
    if (!isFirstResponder()) return std::nullopt;
    return textLabel_->convertRectTo(TextCaret::inLabel(*textLabel_, buffer_.caret()), this);
}

void TextView::refresh() {
    textLabel_->setFont(font_);
    textLabel_->setTextColor(textColor_);
    textLabel_->setTextAlignment(alignment_);
    textLabel_->setText(buffer_.text());
    setNeedsLayout();
}

void TextView::touchesEnded(const Touches& touches, const Event& event) {
    if (touches.empty() || !bounds().contains(touches.front()->locationInView(this))) return View::touchesEnded(touches, event);
    // While an input method composes, the composition stays whole.
    if (editing_ && !buffer_.markedRange()) {
        const Point inLabel = convertPointTo(touches.front()->locationInView(this), textLabel_.get());
        setSelectedRange({TextCaret::nearestInLabel(*textLabel_, inLabel), 0});
        return;
    }
    // Also reached while composing: a view that already has the focus returns at once, and the
    // caret stays put.
    becomeFirstResponder();
}

// --- Focus ------------------------------------------------------------------------------------

bool TextView::canResignFirstResponder() const {
    auto d = delegate_.lock();
    return !d || d->shouldEndEditing(const_cast<TextView&>(*this));
}

// The delegate is asked only when the view is editable and not yet focused. The move object is a
// named local so that it lives until the base call has returned.
bool TextView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    if (auto d = delegate_.lock(); d && !d->shouldBeginEditing(*this)) return false;
    TextInput::FocusMove move;
    return View::becomeFirstResponder();
}

void TextView::didBecomeFirstResponder() {
    // Holds the view in case a delegate drops the last reference to it, so the view must be owned
    // by a shared_ptr.
    auto self = shared_from_this();
    editing_ = true;
    buffer_.setSelectedRange({buffer_.length(), 0});
    setNeedsLayout();
    if (auto d = delegate_.lock()) d->didBeginEditing(*this);
    // A delegate may give the focus straight back.
    if (isFirstResponder()) TextInput::inputDidTakeFocus();
}

// Clears editing_ first, so a replacement tried from didEndEditing is refused. Unmarking goes
// straight to the buffer, so ending a composition this way sends no didChange and no notification.
void TextView::didResignFirstResponder() {
    auto self = shared_from_this();
    editing_ = false;
    buffer_.unmark();
    setNeedsLayout();
    if (auto d = delegate_.lock()) d->didEndEditing(*this);
    TextInput::inputDidLeaveFocus();
}

// --- Keyboard input ---------------------------------------------------------------------------

bool TextView::askChange(base::Utf16Range range, const std::string& replacement) {
    // The delegate comes last, so it is asked only about changes the view itself would accept.
    // With no delegate, or one that is gone, the change is allowed.
    if (!editing_ || !buffer_.isValidRange(range) || !keyboardTypes(keyboardType_, replacement)) return false;
    auto d = delegate_.lock();
    return !d || d->shouldChangeTextInRange(*this, range, replacement);
}

void TextView::textChangedByInput() {
    auto self = shared_from_this();
    refresh();
    if (auto d = delegate_.lock()) d->didChange(*this);
    base::NotificationCenter::defaultCenter().post(kTextViewTextDidChangeNotification, this, textChangeInfo(*this));
}

bool TextView::replaceRange(base::Utf16Range range, const std::string& replacement) {
    if (!askChange(range, replacement)) return false;
    buffer_.replace(range, replacement);
    textChangedByInput();
    return true;
}

bool TextView::deleteBackward() {
    const auto range = buffer_.deletionRange();
    return range && replaceRange(*range, "");
}

bool TextView::setMarkedText(const std::string& marked) {
    if (!askChange(buffer_.inputRange(), marked)) return false;
    buffer_.setMarked(marked);
    textChangedByInput();
    return true;
}

void TextView::unmarkText() {
    if (!buffer_.markedRange()) return;
    buffer_.unmark();
    textChangedByInput();
}

bool TextView::returnKeyPressed() { return editing_ && insertText("\n"); }

}  // namespace ui
