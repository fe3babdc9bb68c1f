#include "ui/AlertView.h"

#include <algorithm>
#include <cmath>

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/TextField.h"

namespace ui {

namespace {

constexpr double kBoxWidth = 270;
constexpr double kPadding = 16;
constexpr double kFieldHeight = 24;
constexpr double kAlertButtonHeight = 44;

}  // namespace

AlertView::AlertView() { build(); }

AlertView::AlertView(const std::string& title, const std::string& message, std::weak_ptr<AlertViewDelegate> delegate,
                     const std::optional<std::string>& cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : message_(message), delegate_(std::move(delegate)) {
    build();
    setTitle(title);
    std::vector<std::string> titles;
    if (cancelButtonTitle) titles.push_back(*cancelButtonTitle);
    titles.insert(titles.end(), otherButtonTitles.begin(), otherButtonTitles.end());
    setButtonTitles(std::move(titles), cancelButtonTitle ? 0 : -1);
}

AlertView::~AlertView() = default;

void AlertView::build() {
    setBackgroundColor(Color::grey(0, 0.4));
    box_ = make<View>();
    box_->setBackgroundColor(Color::grey(0.97));
    box_->layer().setCornerRadius(7);
    addSubview(box_);
    titleLabel_ = make<Label>();
    titleLabel_->setFont(Font::boldSystemFont(17));
    messageLabel_ = make<Label>();
    messageLabel_->setFont(Font::systemFont(13));
    for (const auto& label : {titleLabel_, messageLabel_}) {
        label->setTextAlignment(TextAlignment::Center);
        label->setNumberOfLines(0);
        box_->addSubview(label);
    }
    messageLabel_->setText(message_);
}

void AlertView::setMessage(const std::string& message) {
    if (message == message_) return;
    message_ = message;
    messageLabel_->setText(message);
    setNeedsLayout();
}

int AlertView::addButtonWithTitle(const std::string& title) {
    auto titles = buttonTitles();
    titles.push_back(title);
    setButtonTitles(std::move(titles), cancelButtonIndex());
    return numberOfButtons() - 1;
}

int AlertView::firstOtherButtonIndex() const {
    const int first = cancelButtonIndex() == 0 ? 1 : 0;
    return first < numberOfButtons() ? first : -1;
}

int AlertView::defaultButtonIndex() const {
    const int other = firstOtherButtonIndex();
    return other >= 0 ? other : cancelButtonIndex();
}

void AlertView::setAlertViewStyle(AlertViewStyle style) {
    if (style == style_) return;
    style_ = style;
    for (auto& f : fields_) f->removeFromSuperview();
    fields_.clear();
    const int count = style == AlertViewStyle::Default ? 0 : style == AlertViewStyle::LoginAndPasswordInput ? 2 : 1;
    for (int i = 0; i < count; ++i) {
        auto field = make<TextField>();
        field->setBorderStyle(TextBorderStyle::Line);
        field->setFont(Font::systemFont(13));
        const bool secure = style == AlertViewStyle::SecureTextInput || i == 1;
        field->setSecureTextEntry(secure);
        box_->addSubview(field);
        fields_.push_back(std::move(field));
    }
    setNeedsLayout();
}

TextField* AlertView::textFieldAtIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(fields_.size())) return nullptr;
    return fields_[static_cast<std::size_t>(index)].get();
}

void AlertView::rebuild() {
    titleLabel_->setText(title());
    setNeedsLayout();
}

void AlertView::layoutSubviews() {
    const double inner = kBoxWidth - 2 * kPadding;
    double y = kPadding;
    for (auto* label : {titleLabel_.get(), messageLabel_.get()}) {
        if (label->text().empty()) {
            label->setFrame({kPadding, y, inner, 0});
            continue;
        }
        const double h = label->sizeThatFits({inner, 0}).height;
        label->setFrame({kPadding, y, inner, h});
        y += h + 4;
    }
    for (auto& field : fields_) {
        field->setFrame({kPadding, y + 4, inner, kFieldHeight});
        y += kFieldHeight + 4;
    }
    y += kPadding - 4;
    // Two buttons sit side by side (cancel on the left); more stack, one per row.
    const int n = numberOfButtons();
    const bool sideBySide = n == 2;
    for (int i = 0; i < n; ++i) {
        Button* b = buttonAtIndex(i);
        if (b->superview() != box_.get()) box_->addSubview(std::static_pointer_cast<View>(b->shared_from_this()));
        if (sideBySide) b->setFrame({i * kBoxWidth / 2, y, kBoxWidth / 2, kAlertButtonHeight});
        else b->setFrame({0, y + i * kAlertButtonHeight, kBoxWidth, kAlertButtonHeight});
    }
    const double height = y + (n == 0 ? 0 : sideBySide ? kAlertButtonHeight : n * kAlertButtonHeight);
    const Rect b = bounds();
    box_->setFrame({std::round((b.width() - kBoxWidth) / 2), std::round((b.height() - height) / 2), kBoxWidth, height});
}

void AlertView::notifyClicked(int index) {
    if (auto d = delegate_.lock()) d->clickedButtonAtIndex(*this, index);
}

void AlertView::notifyWillDismiss(int index) {
    if (auto d = delegate_.lock()) d->willDismissWithButtonIndex(*this, index);
}

void AlertView::notifyDidDismiss(int index) {
    if (auto d = delegate_.lock()) d->didDismissWithButtonIndex(*this, index);
}

void AlertView::didAppear() {
    layoutIfNeeded();
    if (!fields_.empty()) fields_.front()->becomeFirstResponder();
}

void AlertView::willDisappear() { endEditing(true); }

}  // namespace ui
