#pragma once
// A multi-line editable text. As with TextField, code sets text silently and the keyboard's
// changes go through the delegate, then post the text-did-change notification; the return key
// types a line break. The text fills the area inside the content and container insets; an
// exclusion rectangle at the left edge beside the first line moves that line right of it (other
// lines and other rectangles are not flowed around). Create with ui::make.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/EditableText.h"
#include "ui/Font.h"
#include "ui/TextInput.h"
#include "ui/TextInputTarget.h"
#include "ui/TextStyle.h"
#include "ui/View.h"

namespace ui {

class Label;
class TextSelection;
class TextView;

class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual bool shouldBeginEditing(TextView&) { return true; }
    virtual void didBeginEditing(TextView&) {}
    virtual bool shouldEndEditing(TextView&) { return true; }
    virtual void didEndEditing(TextView&) {}
    // `range` is in UTF-16 units of the text before the change.
    virtual bool shouldChangeTextInRange(TextView&, base::Utf16Range, const std::string& /*replacement*/) {
        return true;
    }
    virtual void didChange(TextView&) {}
};

class TextView : public View, public TextInputTarget {
public:
    TextView();
    explicit TextView(const Rect& frame);
    ~TextView() override;

    const std::string& text() const override { return buffer_.text(); }
    void setText(const std::string& text);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);

    bool isEditable() const { return editable_; }
    void setEditable(bool editable);
    const EdgeInsets& contentInset() const { return contentInset_; }
    void setContentInset(const EdgeInsets& insets);
    // Between the content area and the text; 8 points above and below until set.
    const EdgeInsets& textContainerInset() const { return containerInset_; }
    void setTextContainerInset(const EdgeInsets& insets);
    // In the text container's coordinates.
    const std::vector<Rect>& exclusionRects() const { return exclusionRects_; }
    void setExclusionRects(std::vector<Rect> rects);
    // How far the exclusion rectangles push the first line right, in points.
    double firstLineIndent() const;

    KeyboardType keyboardType() const override { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }

    std::weak_ptr<TextViewDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<TextViewDelegate> delegate) { delegate_ = std::move(delegate); }

    bool isEditing() const { return editing_; }
    // Where the text is drawn inside the bounds.
    Rect textRect() const;

    bool canBecomeFirstResponder() const override { return editable_; }
    bool canResignFirstResponder() const override;
    bool becomeFirstResponder() override;

    base::Utf16Range selectedRange() const override { return buffer_.selectedRange(); }
    bool setSelectedRange(base::Utf16Range range) override;
    std::size_t caretIndex() const override { return buffer_.caret(); }
    bool extendSelection(std::size_t to) override;
    std::optional<base::Utf16Range> markedTextRange() const override { return buffer_.markedRange(); }
    bool replaceRange(base::Utf16Range range, const std::string& replacement) override;
    bool deleteBackward() override;
    bool setMarkedText(const std::string& marked) override;
    void unmarkText() override;
    bool returnKeyPressed() override;
    // At the caret's end of a selection too, which is drawn behind the text as a field draws it.
    std::optional<Rect> caretRect() const override;

    void layoutSubviews() override;
    // A tap focuses the view; in the text being edited, it puts the caret at the nearest
    // character boundary.
    void touchesEnded(const Touches& touches, const Event& event) override;
    // Only while it can be edited: a text view that just shows a text leaves taps to its ancestors.
    bool allowsAncestorGesture(const GestureRecognizer& recognizer) const override {
        return !editable_ || allowsAncestorTap(recognizer);
    }

protected:
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    base::Utf16Range inputRange() const override { return buffer_.inputRange(); }

private:
    void build();
    bool askChange(base::Utf16Range range, const std::string& replacement);
    void textChangedByInput();
    void refresh();
    void layoutSelection();

    EditableText buffer_;
    Font font_ = Font::systemFont(12);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Natural;
    EdgeInsets contentInset_;
    EdgeInsets containerInset_{8, 0, 8, 0};
    std::vector<Rect> exclusionRects_;
    std::shared_ptr<TextSelection> selection_;
    std::shared_ptr<Label> textLabel_;
    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    std::weak_ptr<TextViewDelegate> delegate_;
    bool editable_ = true;
    bool editing_ = false;
};

}  // namespace ui
