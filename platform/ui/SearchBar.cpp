/*
 * Builds a search strip from a background image view, a text field and a cancel button, and
 * reports what happens in them as calls on one delegate. Focus and return-key events arrive
 * through FieldDelegate, while text edits and cancel taps arrive through targets added in build.
 * Both constructors run build, so the other methods can use the parts without checking them for
 * null. The delegate is held weakly, and without one the events are dropped.
 */
#include "ui/SearchBar.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Make.h"
#include "ui/SystemTexts.h"
#include "ui/TextField.h"

namespace ui {

namespace {

constexpr double kMargin = 8;
constexpr double kFieldHeight = 28;
constexpr double kCancelWidth = 50;

}  // namespace

// Hands the inner field's callbacks to the bar's delegate; the bar owns it and outlives it.
class SearchBar::FieldDelegate : public TextFieldDelegate {
public:
    explicit FieldDelegate(SearchBar& bar) : bar_(bar) {}
    bool shouldBeginEditing(TextField&) override {
        auto d = bar_.delegate_.lock();
        // With no delegate the answer is yes, so a bar on its own can still be edited.
        return !d || d->shouldBeginEditing(bar_);
    }
    void didBeginEditing(TextField&) override {
        if (auto d = bar_.delegate_.lock()) d->textDidBeginEditing(bar_);
    }
    void didEndEditing(TextField&) override {
        if (auto d = bar_.delegate_.lock()) d->textDidEndEditing(bar_);
    }
    bool shouldReturn(TextField&) override {
        if (auto d = bar_.delegate_.lock()) d->searchButtonClicked(bar_);
        return true;
    }

private:
    SearchBar& bar_;
};

SearchBar::SearchBar() { build(); }

SearchBar::SearchBar(const Rect& frame) : View(frame) { build(); }

SearchBar::~SearchBar() = default;

void SearchBar::build() {
    setBackgroundColor(Color::rgb(201, 201, 206));
    background_ = make<ImageView>();
    background_->setUserInteractionEnabled(false);
    // Added before the field and the button so that it lies behind them; with interaction off it
    // takes no touches meant for them.
    addSubview(background_);
    field_ = make<TextField>();
    field_->setBorderStyle(TextBorderStyle::RoundedRect);
    field_->setFont(Font::systemFont(14));
    field_->setReturnKeyType(ReturnKeyType::Search);
    field_->setClearButtonMode(TextFieldViewMode::WhileEditing);
    fieldDelegate_ = std::make_shared<FieldDelegate>(*this);
    field_->setDelegate(fieldDelegate_);
    field_->addTarget(
        [this](Control&) {
            if (auto d = delegate_.lock()) d->textDidChange(*this, field_->text());
        },
        ControlEvents::EditingChanged);
    addSubview(field_);
    cancel_ = make<Button>(ButtonType::System);
    cancel_->setTitle(SystemTexts::text(SystemTexts::Key::Cancel), ControlState::Normal);
    cancel_->addTarget(
        [this](Control&) {
            if (auto d = delegate_.lock()) d->cancelButtonClicked(*this);
        },
        ControlEvents::TouchUpInside);
    cancel_->setHidden(true);
    addSubview(cancel_);
}

const std::string& SearchBar::text() const { return field_->text(); }
void SearchBar::setText(const std::string& text) { field_->setText(text); }
const std::string& SearchBar::placeholder() const { return field_->placeholder(); }
void SearchBar::setPlaceholder(const std::string& placeholder) { field_->setPlaceholder(placeholder); }

void SearchBar::setShowsCancelButton(bool shows, bool /*animated*/) {
    if (shows == showsCancel_) return;
    showsCancel_ = shows;
    cancel_->setHidden(!shows);
    setNeedsLayout();
}

void SearchBar::setBarTintColor(const std::optional<Color>& color) {
    if (color == barTint_) return;
    barTint_ = color;
    // No tint restores the grey that build sets, so the two values must stay equal.
    setBackgroundColor(color ? *color : Color::rgb(201, 201, 206));
}

void SearchBar::setBackgroundImage(std::shared_ptr<Image> image) {
    // Compares pointers, so setting the same image object again after its contents changed does
    // nothing here.
    if (image == backgroundImage_) return;
    backgroundImage_ = std::move(image);
    background_->setImage(backgroundImage_);
}

bool SearchBar::becomeFirstResponder() { return field_->becomeFirstResponder(); }
bool SearchBar::resignFirstResponder() { return field_->resignFirstResponder(); }
bool SearchBar::isEditing() const { return field_->isFirstResponder(); }

void SearchBar::layoutSubviews() {
    const Rect b = bounds();
    background_->setFrame(b);
    const double right = showsCancel_ ? kCancelWidth + kMargin : 0;
    // In a 320 by 44 bar with the button shown, 58 extra points are kept free on the right: the
    // field runs from 8 to 254 and the button from 266 to 316. The max keeps a very narrow bar
    // from giving a negative width.
    field_->setFrame({kMargin, (b.height() - kFieldHeight) / 2, std::max(0.0, b.width() - 2 * kMargin - right), kFieldHeight});
    cancel_->setFrame({b.width() - kCancelWidth - kMargin / 2, 0, kCancelWidth, b.height()});
}

Size SearchBar::sizeThatFits(Size size) const { return {size.width, kHeight}; }

}  // namespace ui
