/*
 * Runs a one-line text field: an EditableText buffer holds the text, selection and composition,
 * and a label inside a clipping view draws them. Changes to the content go through refresh(),
 * which pushes the state into the labels and asks for layout; layout then places the accessories,
 * scrolls the text to the caret and draws the selection. Keyboard edits pass askChange() before
 * they reach the buffer and end in textChangedByInput(). Secure entry draws bullets, so positions
 * are translated between the text and its drawn form. The editing flag, set and cleared by the
 * focus callbacks, decides scrolling, the caret and accessory visibility.
 */
#include "ui/TextField.h"

#include <algorithm>
#include <cmath>
#include <regex>

#include "base/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/TextCaret.h"
#include "ui/TextLayout.h"
#include "ui/TextSelection.h"
#include "ui/Touch.h"

namespace ui {

namespace {

constexpr double kBorderPadding = 7;
constexpr double kClearButtonSize = 19;
constexpr double kClearButtonMargin = 5;
const Color kPlaceholderColor = Color::grey(0.7);

// Makes one bullet for each composed character, not for each byte or UTF-16 unit. A bullet is a
// single UTF-16 unit, which lets drawnIndex() use a character count as an index into the drawn
// text.
std::string bulletsFor(const std::string& text) {
    std::string out;
    for (std::size_t i = 0, n = base::composedCharacters(text).size(); i < n; ++i) out += "\u2022";
    return out;
}

}  // namespace

TextField::TextField() { build(); }

TextField::TextField(const Rect& frame) : Control(frame) { build(); }

TextField::~TextField() {
    // Going away with the focus takes the keyboard down with it.
    if (isFirstResponder()) TextInput::inputDidLeaveFocus();
}

// The control is disabled before the focus is given up, so callbacks run by endEditing() already
// see a disabled field.
void TextField::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    if (!enabled && isFirstResponder()) endEditing(true);
}

void TextField::build() {
    setContentHorizontalAlignment(ContentHorizontalAlignment::Left);
    // The clip cuts off the part of a long text that layoutText() scrolls out of view. It takes no
    // touches itself, so taps on the text are left to the field.
    textClip_ = make<View>();
    textClip_->setClipsToBounds(true);
    textClip_->setUserInteractionEnabled(false);
    addSubview(textClip_);
    // The selection's highlight lies behind the text.
    selection_ = make<TextSelection>();
    textClip_->addSubview(selection_);
    textLabel_ = make<Label>();
    prepareInnerLabel(*textLabel_);
    textClip_->addSubview(textLabel_);
    // Must come last, since refresh() uses the text label without checking it.
    refresh();
}

void TextField::prepareInnerLabel(Label& label) {
    label.setUserInteractionEnabled(false);
    label.setNumberOfLines(1);
    label.setLineBreakMode(LineBreakMode::Clip);
}

// The placeholder and the clear button are made when first needed: most fields (a row's number,
// a form's value) never show one of them, and each costs a few views to build and lay out.
Label& TextField::ensurePlaceholderLabel() {
    if (!placeholderLabel_) {
        placeholderLabel_ = make<Label>();
        prepareInnerLabel(*placeholderLabel_);
        placeholderLabel_->setTextColor(kPlaceholderColor);
        // Takes the text area's present frame so that the label has a place before the next
        // layout. Font, alignment and text are filled in by refresh(), which calls this.
        placeholderLabel_->setFrame(textClip_->frame());
        insertSubviewBelow(placeholderLabel_, textClip_.get());
    }
    return *placeholderLabel_;
}

Button& TextField::ensureClearButton() {
    if (!clearButton_) {
        clearButton_ = make<Button>(ButtonType::Custom);
        clearButton_->setTitle(std::string("\u2715"), ControlState::Normal);
        clearButton_->setTitleColor(Color::grey(0.55), ControlState::Normal);
        // The field owns the button, so the button never outlives the pointer it calls back.
        clearButton_->addTarget([this](Control&) { clearPressed(); }, ControlEvents::TouchUpInside);
        // Frame and visibility are set here as well as in layoutSubviews(), because clearButton()
        // can create the button without any layout being requested.
        clearButton_->setFrame(clearButtonRectForBounds(bounds()));
        clearButton_->setHidden(!isClearButtonShown());
        insertSubviewAbove(clearButton_, textClip_.get());
    }
    return *clearButton_;
}

// Creating the button on demand changes only the lazily built view, hence the const_cast. The
// field keeps ownership of the returned pointer.
Button* TextField::clearButton() const { return &const_cast<TextField*>(this)->ensureClearButton(); }

void TextField::setText(const std::string& text) {
    // Setting the same text again leaves the selection and any composition as they are.
    if (text == buffer_.text()) return;
    buffer_.setText(text);
    refresh();
}

void TextField::setPlaceholder(const std::string& placeholder) {
    // An equal plain string still has to replace an attributed placeholder, otherwise the old
    // attributes would stay.
    if (!attributedPlaceholder_ && placeholder == placeholder_.string()) return;
    placeholder_ = AttributedString(placeholder);
    attributedPlaceholder_ = false;
    refresh();
}

void TextField::setAttributedPlaceholder(const AttributedString& placeholder) {
    placeholder_ = placeholder;
    attributedPlaceholder_ = true;
    refresh();
}

// The look's setters touch only the parts they change: rows set several of them on every field.
void TextField::setFont(const Font& font) {
    if (font == font_) return;
    font_ = font;
    textLabel_->setFont(font_);
    // A placeholder label made later picks up font_ in refresh().
    if (placeholderLabel_) placeholderLabel_->setFont(font_);
    setNeedsLayout();
}

void TextField::setTextColor(const Color& color) {
    if (color == textColor_) return;
    textColor_ = color;
    textLabel_->setTextColor(textColor_);
}

void TextField::setTextAlignment(TextAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    textLabel_->setTextAlignment(alignment_);
    if (placeholderLabel_) placeholderLabel_->setTextAlignment(alignment_);
    setNeedsLayout();
}

bool TextField::adjustsFontSizeToFitWidth() const { return textLabel_->adjustsFontSizeToFitWidth(); }
void TextField::setAdjustsFontSizeToFitWidth(bool adjusts) { textLabel_->setAdjustsFontSizeToFitWidth(adjusts); }

void TextField::setBorderStyle(TextBorderStyle style) {
    if (style == borderStyle_) return;
    borderStyle_ = style;
    // Line and Bezel look the same: a border 1 wide with square corners. RoundedRect adds a radius
    // of 5, and a white background only where none was set; changing the style later does not
    // remove that background.
    const bool drawn = style != TextBorderStyle::None;
    layer().setBorderWidth(drawn ? 1 : 0);
    layer().setBorderColor(Color::grey(0.8));
    layer().setCornerRadius(style == TextBorderStyle::RoundedRect ? 5 : 0);
    if (style == TextBorderStyle::RoundedRect && !backgroundColor()) setBackgroundColor(Color::white());
    // The style also decides the side padding, so the text area has to be computed again.
    setNeedsLayout();
}

void TextField::setClearButtonMode(TextFieldViewMode mode) {
    if (mode == clearButtonMode_) return;
    clearButtonMode_ = mode;
    refresh();
}

void TextField::setLeftView(std::shared_ptr<View> view) {
    if (view == leftView_) return;
    if (leftView_) leftView_->removeFromSuperview();
    leftView_ = std::move(view);
    // The view stays a subview even when its mode hides it; layoutSubviews() sets its frame and
    // its hidden state. The right view works the same way.
    if (leftView_) addSubview(leftView_);
    refresh();
}

void TextField::setLeftViewMode(TextFieldViewMode mode) {
    if (mode == leftViewMode_) return;
    leftViewMode_ = mode;
    refresh();
}

void TextField::setRightView(std::shared_ptr<View> view) {
    if (view == rightView_) return;
    if (rightView_) rightView_->removeFromSuperview();
    rightView_ = std::move(view);
    if (rightView_) addSubview(rightView_);
    refresh();
}

void TextField::setRightViewMode(TextFieldViewMode mode) {
    if (mode == rightViewMode_) return;
    rightViewMode_ = mode;
    refresh();
}

void TextField::setSecureTextEntry(bool secure) {
    if (secure == secure_) return;
    secure_ = secure;
    refresh();
}

// WhileEditing and UnlessEditing depend on editing_, so the focus callbacks change that flag
// before they call refresh().
bool TextField::modeShows(TextFieldViewMode mode) const {
    switch (mode) {
        case TextFieldViewMode::Never: return false;
        case TextFieldViewMode::WhileEditing: return editing_;
        case TextFieldViewMode::UnlessEditing: return !editing_;
        case TextFieldViewMode::Always: return true;
    }
    return false;
}

bool TextField::isClearButtonShown() const { return !buffer_.text().empty() && modeShows(clearButtonMode_); }
bool TextField::isLeftViewShown() const { return leftView_ && modeShows(leftViewMode_); }
bool TextField::isRightViewShown() const { return rightView_ && modeShows(rightViewMode_); }

const std::string& TextField::displayedText() const { return textLabel_->text(); }

bool TextField::isPlaceholderShown() const { return buffer_.text().empty() && !placeholder_.empty(); }

// --- Geometry ---------------------------------------------------------------------------------

Rect TextField::borderRectForBounds(const Rect& bounds) const { return bounds; }

Rect TextField::leftViewRectForBounds(const Rect& bounds) const {
    if (!leftView_) return {};
    // Only the view's size is used. Layout writes the same size back, so repeated passes give the
    // same result. In bounds 44 high, a view 24 high gets y = 10.
    const Size size = leftView_->frame().size;
    return {bounds.x(), bounds.y() + (bounds.height() - size.height) / 2, size.width, size.height};
}

Rect TextField::rightViewRectForBounds(const Rect& bounds) const {
    if (!rightView_) return {};
    const Size size = rightView_->frame().size;
    return {bounds.maxX() - size.width, bounds.y() + (bounds.height() - size.height) / 2, size.width, size.height};
}

Rect TextField::clearButtonRectForBounds(const Rect& bounds) const {
    // The button sits left of a visible right view, or else at the field's edge. In bounds of 200
    // by 30 without a right view, x = 200 - 5 - 19 = 176 and y = 5.5; a right view 24 wide moves x
    // to 152.
    const double right = isRightViewShown() ? rightViewRectForBounds(bounds).x() : bounds.maxX();
    return {right - kClearButtonMargin - kClearButtonSize, bounds.y() + (bounds.height() - kClearButtonSize) / 2,
            kClearButtonSize, kClearButtonSize};
}

Rect TextField::textRectForBounds(const Rect& bounds) const {
    const double padding = borderStyle_ == TextBorderStyle::None ? 0 : kBorderPadding;
    double left = bounds.x() + padding;
    double right = bounds.maxX() - padding;
    // An accessory replaces the padding rather than adding to it: with padding 7, a left view 30
    // wide starts the text at 30, while one 5 wide leaves it at 7.
    if (isLeftViewShown()) left = std::max(left, leftViewRectForBounds(bounds).maxX());
    if (isRightViewShown()) right = std::min(right, rightViewRectForBounds(bounds).x());
    if (isClearButtonShown()) right = std::min(right, clearButtonRectForBounds(bounds).x());
    // Accessories wider than the field would give a negative width, so it stops at 0.
    return {left, bounds.y(), std::max(0.0, right - left), bounds.height()};
}

void TextField::layoutSubviews() {
    const Rect b = bounds();
    const Rect textRect = textRectForBounds(b);
    textClip_->setFrame(textRect);
    // The text is placed before the selection, because layoutSelection() works on the label in its
    // final, possibly scrolled, frame.
    layoutText(textRect);
    layoutSelection();
    if (placeholderLabel_) placeholderLabel_->setFrame(textRect);
    if (clearButton_) {
        clearButton_->setFrame(clearButtonRectForBounds(b));
        clearButton_->setHidden(!isClearButtonShown());
    }
    if (leftView_) {
        leftView_->setFrame(leftViewRectForBounds(b));
        leftView_->setHidden(!isLeftViewShown());
    }
    if (rightView_) {
        rightView_->setFrame(rightViewRectForBounds(b));
        rightView_->setHidden(!isRightViewShown());
    }
}

void TextField::layoutText(const Rect& textRect) {
    const Size room = textRect.size;
    // Room for the insertion point after the last character.
    constexpr double kCaretRoom = 2;
    // The label first gets the visible size, so the displayFont() read below belongs to the room
    // there really is.
    textLabel_->setFrame({0, 0, room.width, room.height});
    if (!editing_) {
        // Outside editing the text is shown from its start, whatever the scroll was.
        scroll_ = 0;
        return;
    }
    // At the font it is drawn with: a field that shrinks its text scrolls only past the smallest.
    TextStyle style;
    style.font = textLabel_->displayFont();
    style.numberOfLines = 1;
    style.lineBreakMode = LineBreakMode::Clip;
    const double natural = std::ceil(TextLayout::measure(textLabel_->text(), style, {0, 0}).width) + kCaretRoom;
    if (natural <= room.width) {
        scroll_ = 0;
        return;
    }
    // The label is widened to the whole text before the caret is measured, so the position is one
    // in the unscrolled line.
    textLabel_->setFrame({0, 0, natural, room.height});
    const double caret = TextCaret::inLabel(*textLabel_, drawnCaretIndex()).x();
    // Scrolls only as far as needed to bring the caret into view. With room 100, natural width
    // 150, scroll 0 and caret at 120, 120 > 98 gives a scroll of 120 - 100 + 2 = 22, and the caret
    // is drawn at 98.
    if (caret - scroll_ > room.width - kCaretRoom) scroll_ = caret - room.width + kCaretRoom;
    if (caret < scroll_) scroll_ = caret;
    // The early return above ensures that natural exceeds the room, so the upper bound is positive
    // as std::clamp requires. The clamp also pulls the text back when deleting has shortened it.
    scroll_ = std::clamp(scroll_, 0.0, natural - room.width);
    textLabel_->setFrame({-scroll_, 0, natural, room.height});
}

void TextField::layoutSelection() {
    // Without editing the range is empty, so a selection kept in the buffer is not highlighted.
    // Both ends are translated, since under secure entry the label holds bullets.
    const base::Utf16Range range = editing_ ? buffer_.selectedRange() : base::Utf16Range{};
    selection_->cover(*textLabel_, drawnIndex(range.location), drawnIndex(range.location + range.length), tintColor());
}

std::size_t TextField::drawnIndex(std::size_t at) const {
    // One bullet, one unit, for each character before it.
    return secure_ ? base::composedCharacters(base::utf16Substr(buffer_.text(), 0, at)).size() : at;
}

std::size_t TextField::drawnCaretIndex() const { return drawnIndex(buffer_.caret()); }

// Reverses drawnIndex() by adding up the UTF-16 lengths of the characters before the bullet. If
// the second of three characters takes two units, drawn place 2 becomes 1 + 2 = 3. A place past
// the last bullet gives the end of the text.
std::size_t TextField::textIndex(std::size_t drawn) const {
    if (!secure_) return drawn;
    std::size_t at = 0;
    const auto characters = base::composedCharacters(buffer_.text());
    for (std::size_t i = 0; i < drawn && i < characters.size(); ++i) at += base::utf16Length(characters[i]);
    return at;
}

bool TextField::setSelectedRange(base::Utf16Range range) {
    if (!buffer_.setSelectedRange(range)) return false;
    // The insertion point may have left the part of a long text in view.
    if (editing_) setNeedsLayout();
    return true;
}

bool TextField::extendSelection(std::size_t to) {
    if (!buffer_.extendSelection(to)) return false;
    if (editing_) setNeedsLayout();
    return true;
}

std::optional<Rect> TextField::caretRect() const {
    if (!editing_) return std::nullopt;
    // The label's frame carries the scroll offset, so converting from it gives the caret's place
    // as seen in the field.
    return textLabel_->convertRectTo(TextCaret::inLabel(*textLabel_, drawnCaretIndex()), this);
}

Size TextField::sizeThatFits(Size size) const {
    const double padding = borderStyle_ == TextBorderStyle::None ? 0 : kBorderPadding;
    // Keeps the offered width and fits only the height: a line height of 20.3 with a border gives
    // 27.3, rounded up to 28. The left and right views are not counted.
    return {size.width, std::ceil(font_.lineHeight() + padding)};
}

// Brings the views in line with the stored state and may be called at any time after build(). It
// does not notify the delegate or send control events, so code that sets the text stays silent.
void TextField::refresh() {
    textLabel_->setFont(font_);
    textLabel_->setTextColor(textColor_);
    textLabel_->setTextAlignment(alignment_);
    textLabel_->setText(secure_ ? bulletsFor(buffer_.text()) : buffer_.text());
    // An existing label is updated even when the placeholder is now empty, since it must then be
    // hidden.
    if (placeholderLabel_ || !placeholder_.empty()) {
        Label& placeholder = ensurePlaceholderLabel();
        placeholder.setFont(font_);
        placeholder.setTextAlignment(alignment_);
        if (attributedPlaceholder_) placeholder.setAttributedText(placeholder_);
        else placeholder.setText(placeholder_.string());
        placeholder.setHidden(!isPlaceholderShown());
    }
    if (clearButton_ || isClearButtonShown()) ensureClearButton().setHidden(!isClearButtonShown());
    setNeedsLayout();
}

// --- Focus ------------------------------------------------------------------------------------

bool TextField::canBecomeFirstResponder() const { return isEnabled(); }

bool TextField::canResignFirstResponder() const {
    auto d = lockedDelegate();
    // The delegate takes a mutable field, hence the const_cast. Without a delegate the focus may
    // always leave.
    return !d || d->shouldEndEditing(const_cast<TextField&>(*this));
}

bool TextField::becomeFirstResponder() {
    // A field that already has the focus succeeds without asking the delegate again.
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    if (auto d = lockedDelegate(); d && !d->shouldBeginEditing(*this)) return false;
    // Stays alive until the function returns, so it spans the whole focus change made by the base
    // class.
    TextInput::FocusMove move;
    return Control::becomeFirstResponder();
}

void TextField::didBecomeFirstResponder() {
    // The delegate and the action handlers may drop the last outside reference to the field; this
    // one keeps it alive to the end. The other methods that hold self do so for the same reason.
    auto self = shared_from_this();
    editing_ = true;
    // Editing starts with the insertion point after the last character and nothing selected.
    buffer_.setSelectedRange({buffer_.length(), 0});
    refresh();
    if (auto d = lockedDelegate()) d->didBeginEditing(*this);
    sendActionsForControlEvents(ControlEvents::EditingDidBegin);
    // A delegate may give the focus straight back (a field that opens a panel instead).
    if (isFirstResponder()) TextInput::inputDidTakeFocus();
}

void TextField::didResignFirstResponder() {
    auto self = shared_from_this();
    editing_ = false;
    // Ends the composition before the delegate hears of the end of editing.
    buffer_.unmark();
    refresh();
    if (auto d = lockedDelegate()) d->didEndEditing(*this);
    sendActionsForControlEvents(ControlEvents::EditingDidEnd);
    TextInput::inputDidLeaveFocus();
}

void TextField::tapEndedInside(const Touch& touch) {
    // A tap in the text being edited puts the insertion point where it landed; while an input
    // method composes, the composition stays whole.
    if (editing_ && !buffer_.markedRange()) {
        // Conversion into the label's coordinates takes in the scroll, and textIndex() turns the
        // place among the bullets back into one in the text.
        const Point inLabel = convertPointTo(touch.locationInView(this), textLabel_.get());
        setSelectedRange({textIndex(TextCaret::nearestInLabel(*textLabel_, inLabel)), 0});
        return;
    }
    becomeFirstResponder();
}

// --- Keyboard input ---------------------------------------------------------------------------

bool TextField::askChange(base::Utf16Range range, const std::string& replacement) {
    // The delegate comes last, so it is asked only about changes the field itself would accept:
    // editing is on, the range is valid and the keyboard type allows the text.
    if (!editing_ || !buffer_.isValidRange(range) || !keyboardTypes(keyboardType_, replacement)) return false;
    auto d = lockedDelegate();
    return !d || d->shouldChangeCharactersInRange(*this, range, replacement);
}

void TextField::textChangedByInput() {
    auto self = shared_from_this();
    // The labels are updated first, so handlers that read displayedText() see the new text.
    refresh();
    sendActionsForControlEvents(ControlEvents::EditingChanged);
    base::NotificationCenter::defaultCenter().post(kTextFieldTextDidChangeNotification, this, textChangeInfo(*this));
}

bool TextField::replaceRange(base::Utf16Range range, const std::string& pasted) {
    // One line holds no line break: a pasted one becomes a space, as the delegate is told.
    static const std::regex lineBreak("\r\n|\r|\n");
    const std::string replacement = std::regex_replace(pasted, lineBreak, " ");
    if (!askChange(range, replacement)) return false;
    buffer_.replace(range, replacement);
    textChangedByInput();
    return true;
}

bool TextField::deleteBackward() {
    const auto range = buffer_.deletionRange();
    // No deletion range means nothing to delete and returns false. Otherwise the deletion goes
    // through the same delegate check as typing.
    return range && replaceRange(*range, "");
}

bool TextField::setMarkedText(const std::string& marked) {
    // The delegate is asked about the range that input would replace, and a refusal leaves the
    // buffer as it was.
    if (!askChange(buffer_.inputRange(), marked)) return false;
    buffer_.setMarked(marked);
    textChangedByInput();
    return true;
}

void TextField::unmarkText() {
    // Without a composition nothing is sent, so repeated calls cause no extra change events.
    if (!buffer_.markedRange()) return;
    buffer_.unmark();
    textChangedByInput();
}

bool TextField::returnKeyPressed() {
    // False means that the key did nothing. Once past this test the result is true, even if the
    // delegate refuses the return; a refusal only holds back the EditingDidEndOnExit action.
    if (!editing_ || (returnNeedsText_ && buffer_.text().empty())) return false;
    auto self = shared_from_this();
    buffer_.unmark();
    auto d = lockedDelegate();
    if (d && !d->shouldReturn(*this)) return true;
    sendActionsForControlEvents(ControlEvents::EditingDidEndOnExit);
    return true;
}

bool TextField::clearPressed() {
    if (buffer_.text().empty()) return false;
    auto self = shared_from_this();
    if (auto d = lockedDelegate(); d && !d->shouldClear(*this)) return false;
    buffer_.setText("");
    // A clear while editing is reported like any other input. Otherwise the field redraws here and
    // asks for the focus, which the delegate can still refuse; the text stays empty and the result
    // is true either way.
    if (editing_) textChangedByInput();
    else {
        refresh();
        becomeFirstResponder();
    }
    return true;
}

}  // namespace ui
