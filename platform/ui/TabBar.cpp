/*
 * Shows a list of tab items as equally wide buttons over a background colour and an optional
 * image. A new list of items rebuilds the buttons, while a change in an item, the selection or the
 * tint only refreshes them. The bar registers itself as a change handler on each item and has to
 * take that back when the items or the bar go. A tap is passed on as an index and does not itself
 * change the selection.
 */
#include "ui/TabBar.h"

#include <algorithm>

#include "ui/Control.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/Screen.h"
#include "ui/TabBarItem.h"

namespace ui {

namespace {

constexpr Color kDefaultBarColor = Color::grey(0.97, 0.85);
constexpr Color kUnselectedColor = Color::grey(0.57);
constexpr Color kBadgeColor = Color::rgb(255, 59, 48);
constexpr double kImageSide = 30;

}  // namespace

// One tab: image over title, a badge at the image's top right.
class TabBar::Button : public Control {
public:
    // The three subviews take no touches, so a tap lands on the button. The badge is added last
    // and so lies over the image.
    Button() {
        image_ = make<ImageView>();
        image_->setContentMode(ContentMode::Center);
        image_->setUserInteractionEnabled(false);
        title_ = make<Label>();
        title_->setFont(Font::systemFont(10));
        title_->setTextAlignment(TextAlignment::Center);
        title_->setUserInteractionEnabled(false);
        badge_ = make<Label>();
        badge_->setFont(Font::systemFont(13));
        badge_->setTextColor(Color::white());
        badge_->setTextAlignment(TextAlignment::Center);
        badge_->setBackgroundColor(kBadgeColor);
        badge_->setClipsToBounds(true);
        badge_->setUserInteractionEnabled(false);
        addSubview(image_);
        addSubview(title_);
        addSubview(badge_);
    }

    void show(const TabBarItem& item, bool selected, Color tint) {
        // A selected item without a selected image keeps its plain one.
        const auto& image = selected && item.selectedImage() ? item.selectedImage() : item.image();
        image_->setImage(image);
        title_->setText(item.title());
        title_->setTextColor(selected ? tint : kUnselectedColor);
        setSelected(selected);
        setEnabled(item.isEnabled());
        // Only a missing value hides the badge; an empty string still shows it, without text.
        badge_->setHidden(!item.badgeValue());
        badge_->setText(item.badgeValue().value_or(""));
        setNeedsLayout();
    }

    Label& titleLabel() { return *title_; }

    void layoutSubviews() override {
        const Rect b = bounds();
        image_->setFrame({(b.width() - kImageSide) / 2, 3, kImageSide, kImageSide});
        title_->setFrame({0, b.height() - 15, b.width(), 13});
        const Size s = badge_->text().empty() ? Size{10, 10} : badge_->sizeThatFits({0, 0});
        const double h = badge_->text().empty() ? 10 : 18;
        // Text 6 wide gives max(18, 16) = 18, a circle; text 20 wide gives 30, a pill with the
        // same round ends.
        const double w = std::max(h, s.width + 10);
        badge_->setFrame({image_->frame().maxX() - h / 2, 1, w, h});
        badge_->layer().setCornerRadius(h / 2);
    }

private:
    std::shared_ptr<ImageView> image_;
    std::shared_ptr<Label> title_;
    std::shared_ptr<Label> badge_;
};

// Takes the bottom 49 of the main screen: on one of 320 by 568 the bar starts at y = 519. The
// background view is added first so that it stays beneath the buttons.
TabBar::TabBar() : View(Rect(0, Screen::main().bounds().height() - kHeight, Screen::main().bounds().width(), kHeight)) {
    backgroundView_ = make<ImageView>();
    backgroundView_->setContentMode(ContentMode::ScaleToFill);
    backgroundView_->setUserInteractionEnabled(false);
    addSubview(backgroundView_);
    refreshBackground();
}

// Items are shared and may outlive the bar, so the handlers registered under its address are
// withdrawn.
TabBar::~TabBar() {
    for (auto& item : items_) item->clearChangeHandler(this);
}

void TabBar::setItems(std::vector<std::shared_ptr<TabBarItem>> items) {
    // Nulls go first because the loops below and refresh dereference every item.
    items.erase(std::remove(items.begin(), items.end(), nullptr), items.end());
    if (items == items_) return;
    // Must come before items_ is replaced, while the old items can still be reached. An item in
    // both lists gets its handler back below.
    for (auto& item : items_) item->clearChangeHandler(this);
    items_ = std::move(items);
    // selected_ is a plain pointer that keeps nothing alive, so it is cleared unless its item is
    // in the new list.
    if (!std::any_of(items_.begin(), items_.end(), [&](auto& i) { return i.get() == selected_; })) selected_ = nullptr;
    // The bar owns the items and they hold the handlers, so a strong pointer here would form a
    // cycle and neither would be freed.
    std::weak_ptr<Responder> weak = weak_from_this();
    for (auto& item : items_)
        item->setChangeHandler(this, [weak] {
            if (auto self = std::static_pointer_cast<TabBar>(weak.lock())) self->refresh();
        });
    rebuild();
}

void TabBar::setSelectedItem(const TabBarItem* item) {
    if (item && !std::any_of(items_.begin(), items_.end(), [&](auto& i) { return i.get() == item; })) return;
    if (selected_ == item) return;
    selected_ = item;
    refresh();
}

// The cast is sound because selected_ is either null or points to an item that items_ holds as
// non-const.
TabBarItem* TabBar::selectedItem() const { return const_cast<TabBarItem*>(selected_); }

void TabBar::setBarTintColor(const std::optional<Color>& color) {
    if (barTint_ == color) return;
    barTint_ = color;
    refreshBackground();
}

void TabBar::setTranslucent(bool translucent) {
    if (translucent_ == translucent) return;
    translucent_ = translucent;
    refreshBackground();
    // Lets a parent whose layout depends on translucency respond to the change.
    if (superview()) superview()->setNeedsLayout();
}

void TabBar::setBackgroundImage(std::shared_ptr<Image> image) {
    if (backgroundImage_ == image) return;
    backgroundImage_ = std::move(image);
    refreshBackground();
}

void TabBar::refreshBackground() {
    Color color = barTint_.value_or(kDefaultBarColor);
    // An opaque bar keeps its colour but loses any transparency: the default grey goes from alpha
    // 0.85 to 1.
    if (!translucent_) color = color.withAlpha(1);
    setBackgroundColor(color);
    backgroundView_->setImage(backgroundImage_);
    backgroundView_->setHidden(!backgroundImage_);
}

Control* TabBar::buttonAt(std::size_t index) const { return index < buttons_.size() ? buttons_[index].get() : nullptr; }

void TabBar::rebuild() {
    // Old buttons are dropped, not reused, because each tap handler has its index fixed when it is
    // made.
    for (auto& b : buttons_) b->removeFromSuperview();
    buttons_.clear();
    std::weak_ptr<Responder> weak = weak_from_this();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto button = make<Button>();
        button->addTarget(
            [weak, i](Control&) {
                // The weak pointer covers a button that outlives the bar, and the second check a
                // bar with no tap handler set.
                auto self = std::static_pointer_cast<TabBar>(weak.lock());
                if (self && self->tapHandler_) self->tapHandler_(i);
            },
            ControlEvents::TouchUpInside);
        addSubview(button);
        buttons_.push_back(button);
    }
    refresh();
    setNeedsLayout();
}

void TabBar::refresh() {
    // setItems replaces items_ before rebuild replaces buttons_, so the loop stops at the end of
    // the shorter list.
    for (std::size_t i = 0; i < items_.size() && i < buttons_.size(); ++i)
        buttons_[i]->show(*items_[i], items_[i].get() == selected_, tintColor());
}

void TabBar::tintColorDidChange() { refresh(); }

void TabBar::layoutSubviews() {
    const Rect b = bounds();
    backgroundView_->setFrame(b);
    // Also prevents a division by zero below. With four buttons on a width of 320, each is 80 wide
    // and the third starts at 160.
    if (buttons_.empty()) return;
    const double w = b.width() / static_cast<double>(buttons_.size());
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setFrame({w * static_cast<double>(i), 0, w, b.height()});
}

}  // namespace ui
