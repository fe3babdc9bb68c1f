#pragma once
// A one-line editable text. Code sets text without asking anyone; the keyboard's changes go
// through the delegate, then post the text-did-change notification and send EditingChanged.
// Taking the focus asks shouldBeginEditing and brings the keyboard up; leaving it asks
// shouldEndEditing. Create with ui::make.
#include <memory>
#include <optional>
#include <string>

#include "ui/AttributedString.h"
#include "ui/Control.h"
#include "ui/EditableText.h"
#include "ui/Font.h"
#include "ui/TextInput.h"
#include "ui/TextInputTarget.h"
#include "ui/TextStyle.h"

namespace ui {

class Button;
class Label;
class TextField;
class TextSelection;

enum class TextBorderStyle { None, Line, Bezel, RoundedRect };
// When an accessory (clear button, left or right view) shows.
enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };

// Every operation is optional; the defaults allow everything.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool shouldBeginEditing(TextField&) { return true; }
    virtual void didBeginEditing(TextField&) {}
    virtual bool shouldEndEditing(TextField&) { return true; }
    virtual void didEndEditing(TextField&) {}
    // `range` is in UTF-16 units of the text before the change.
    virtual bool shouldChangeCharactersInRange(TextField&, base::Utf16Range, const std::string& /*replacement*/) {
        return true;
    }
    virtual bool shouldClear(TextField&) { return true; }
    virtual bool shouldReturn(TextField&) { return true; }
};

class TextField : public Control, public TextInputTarget {
public:
    TextField();
    explicit TextField(const Rect& frame);
    ~TextField() override;

    const std::string& text() const override { return buffer_.text(); }
    void setText(const std::string& text);
    const std::string& placeholder() const { return placeholder_.string(); }
    void setPlaceholder(const std::string& placeholder);
    const AttributedString& attributedPlaceholder() const { return placeholder_; }
    void setAttributedPlaceholder(const AttributedString& placeholder);

    const Font& font() const { return font_; }
    void setFont(const Font& font);
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    bool adjustsFontSizeToFitWidth() const;
    void setAdjustsFontSizeToFitWidth(bool adjusts);

    TextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TextBorderStyle style);
    TextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(TextFieldViewMode mode);
    const std::shared_ptr<View>& leftView() const { return leftView_; }
    void setLeftView(std::shared_ptr<View> view);
    TextFieldViewMode leftViewMode() const { return leftViewMode_; }
    void setLeftViewMode(TextFieldViewMode mode);
    const std::shared_ptr<View>& rightView() const { return rightView_; }
    void setRightView(std::shared_ptr<View> view);
    TextFieldViewMode rightViewMode() const { return rightViewMode_; }
    void setRightViewMode(TextFieldViewMode mode);

    KeyboardType keyboardType() const override { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
    // The return key does nothing while the field is empty.
    bool enablesReturnKeyAutomatically() const { return returnNeedsText_; }
    void setEnablesReturnKeyAutomatically(bool enables) { returnNeedsText_ = enables; }
    // Shown as one bullet per character.
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool secure);

    std::weak_ptr<TextFieldDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }

    // A field disabled while editing gives the focus up.
    void setEnabled(bool enabled) override;

    bool isEditing() const { return editing_; }
    // Whether each accessory shows now (the clear button only over some text).
    bool isClearButtonShown() const;
    bool isLeftViewShown() const;
    bool isRightViewShown() const;
    // Made on first use when it has not shown yet.
    Button* clearButton() const;
    // What is drawn: the text, bullets for secure entry.
    const std::string& displayedText() const;
    bool isPlaceholderShown() const;

    // The parts' places inside `bounds`.
    Rect borderRectForBounds(const Rect& bounds) const;
    Rect textRectForBounds(const Rect& bounds) const;
    Rect leftViewRectForBounds(const Rect& bounds) const;
    Rect rightViewRectForBounds(const Rect& bounds) const;
    Rect clearButtonRectForBounds(const Rect& bounds) const;

    // --- Focus -----------------------------------------------------------------------------
    bool canBecomeFirstResponder() const override;
    bool canResignFirstResponder() const override;
    bool becomeFirstResponder() override;

    // --- Keyboard input ----------------------------------------------------------------------
    base::Utf16Range selectedRange() const override { return buffer_.selectedRange(); }
    bool setSelectedRange(base::Utf16Range range) override;
    std::optional<base::Utf16Range> markedTextRange() const override { return buffer_.markedRange(); }
    bool replaceRange(base::Utf16Range range, const std::string& replacement) override;
    bool deleteBackward() override;
    bool setMarkedText(const std::string& marked) override;
    void unmarkText() override;
    bool returnKeyPressed() override;
    std::size_t caretIndex() const override { return buffer_.caret(); }
    bool extendSelection(std::size_t to) override;
    // At the caret's end of a selection too, which is drawn behind the text in the tint colour.
    std::optional<Rect> caretRect() const override;
    // The clear button's tap: asks shouldClear, then empties the text as an edit.
    bool clearPressed();

    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override;
    bool allowsAncestorGesture(const GestureRecognizer& recognizer) const override { return allowsAncestorTap(recognizer); }

protected:
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    void tapEndedInside(const Touch& touch) override;
    base::Utf16Range inputRange() const override { return buffer_.inputRange(); }

private:
    void build();
    static void prepareInnerLabel(Label& label);
    Label& ensurePlaceholderLabel();
    Button& ensureClearButton();
    std::shared_ptr<TextFieldDelegate> lockedDelegate() const { return delegate_.lock(); }
    bool askChange(base::Utf16Range range, const std::string& replacement);
    void textChangedByInput();
    void refresh();
    void layoutText(const Rect& textRect);
    // The UTF-16 place `at` of the text in the text as drawn (bullets for secure entry).
    std::size_t drawnIndex(std::size_t at) const;
    // The insertion point's place in the text as drawn.
    std::size_t drawnCaretIndex() const;
    // The place in the text of UTF-16 place `drawn` of the text as drawn.
    std::size_t textIndex(std::size_t drawn) const;
    void layoutSelection();
    bool modeShows(TextFieldViewMode mode) const;

    EditableText buffer_;
    AttributedString placeholder_;
    bool attributedPlaceholder_ = false;
    Font font_;
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Natural;
    TextBorderStyle borderStyle_ = TextBorderStyle::None;
    TextFieldViewMode clearButtonMode_ = TextFieldViewMode::Never;
    TextFieldViewMode leftViewMode_ = TextFieldViewMode::Never;
    TextFieldViewMode rightViewMode_ = TextFieldViewMode::Never;
    std::shared_ptr<View> leftView_;
    std::shared_ptr<View> rightView_;
    // The text's area: while editing, a text wider than it scrolls inside so that the insertion
    // point stays in view.
    std::shared_ptr<View> textClip_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<TextSelection> selection_;
    double scroll_ = 0;
    std::shared_ptr<Label> placeholderLabel_;
    std::shared_ptr<Button> clearButton_;
    std::string bullets_;
    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    std::weak_ptr<TextFieldDelegate> delegate_;
    bool returnNeedsText_ = false;
    bool secure_ = false;
    bool editing_ = false;
};

}  // namespace ui
