/*
 * Draws the bar of a navigation stack and keeps it in step with the items it is given. setItems()
 * stores the items and puts a change handler on each; that handler, like those rebuild() puts on
 * the top item's bar button items, runs rebuild(), which drops the old buttons and makes new ones.
 * Views are made in rebuild() but placed later, in layoutSubviews(), with setNeedsLayout() linking
 * the two. The handlers hold the bar weakly, so a shared_ptr must own the bar by the time
 * setItems() is called, or they do nothing.
 */
#include "ui/NavigationBar.h"

#include <algorithm>

#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/SystemTexts.h"

namespace ui {

namespace {

constexpr Color kDefaultBarColor = Color::grey(0.97, 0.85);

}  // namespace

NavigationBar::Appearance& NavigationBar::appearance() {
    // One set of defaults shared by all bars. The constructor copies it, so a later change does
    // not reach bars that already exist.
    static Appearance defaults;
    return defaults;
}

NavigationBar::NavigationBar() : View(Rect(0, Screen::kStatusBarHeight, Screen::main().bounds().width(), kHeight)) {
    background_ = make<View>();
    background_->setUserInteractionEnabled(false);
    addSubview(background_);
    backgroundImageView_ = make<ImageView>();
    backgroundImageView_->setContentMode(ContentMode::ScaleToFill);
    background_->addSubview(backgroundImageView_);
    titleLabel_ = make<Label>();
    titleLabel_->setTextAlignment(TextAlignment::Center);
    addSubview(titleLabel_);

    const Appearance& a = appearance();
    if (a.tintColor) setTintColor(a.tintColor);
    barTint_ = a.barTintColor;
    if (a.titleTextAttributes) titleAttributes_ = *a.titleTextAttributes;
    backgroundImage_ = a.backgroundImage;
    refreshBackground();
    refreshTitle();
}

// The items are shared and may outlive the bar, so the handlers registered under its address are
// taken off here.
NavigationBar::~NavigationBar() {
    for (auto& item : items_) item->clearChangeHandler(this);
    for (auto& iv : itemViews_) iv.item->clearChangeHandler(this);
}

void NavigationBar::setItems(std::vector<std::shared_ptr<NavigationItem>> items) {
    // Missing entries go first: the loop below and rebuild() dereference what is left without a
    // check.
    items.erase(std::remove(items.begin(), items.end(), nullptr), items.end());
    if (items == items_) return;
    for (auto& item : items_) item->clearChangeHandler(this);
    items_ = std::move(items);
    // The shown item and the one below it (its back title) are the ones that matter.
    std::weak_ptr<View> weak = std::static_pointer_cast<View>(weak_from_this().lock());
    for (auto& item : items_)
        item->setChangeHandler(this, [weak] {
            if (auto self = std::static_pointer_cast<NavigationBar>(weak.lock())) self->rebuild();
        });
    rebuild();
}

NavigationItem* NavigationBar::topItem() const { return items_.empty() ? nullptr : items_.back().get(); }

NavigationItem* NavigationBar::backItem() const { return items_.size() < 2 ? nullptr : items_[items_.size() - 2].get(); }

void NavigationBar::setBarTintColor(const std::optional<Color>& color) {
    if (barTint_ == color) return;
    barTint_ = color;
    refreshBackground();
}

void NavigationBar::setTranslucent(bool translucent) {
    // Set even when the value stays the same, so setTranslucent(true) on a translucent bar still
    // stops setBackgroundImage() from deriving the value.
    translucentSetByHand_ = true;
    applyTranslucent(translucent);
}

void NavigationBar::applyTranslucent(bool translucent) {
    if (translucent_ == translucent) return;
    translucent_ = translucent;
    refreshBackground();
    // The screens under it move when it turns opaque.
    if (superview()) superview()->setNeedsLayout();
}

void NavigationBar::setTitleTextAttributes(const TextAttributes& attributes) {
    if (titleAttributes_ == attributes) return;
    titleAttributes_ = attributes;
    refreshTitle();
    setNeedsLayout();
}

void NavigationBar::setBackgroundImage(std::shared_ptr<Image> image) {
    if (backgroundImage_ == image) return;
    backgroundImage_ = std::move(image);
    if (!translucentSetByHand_) {
        // With no image the list is empty, which counts as not opaque, so removing an opaque image
        // makes the bar translucent again.
        const auto& pixels = backgroundImage_ ? backgroundImage_->pixels() : std::vector<std::uint32_t>{};
        // The top byte of a pixel is its alpha: 0xFF102030 gives 0xFF and passes, while a single
        // 0x80102030 makes the whole image count as see-through.
        const bool opaque = !pixels.empty() && std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) {
            return (p >> 24) == 0xFF;
        });
        applyTranslucent(!opaque);
    }
    refreshBackground();
}

void NavigationBar::refreshBackground() {
    Color color = barTint_.value_or(kDefaultBarColor);
    // An opaque bar drops the alpha of whichever colour was picked: a tint with alpha 0.5 is
    // painted with 1.
    if (!translucent_) color = color.withAlpha(1);
    background_->setBackgroundColor(color);
    backgroundImageView_->setImage(backgroundImage_);
    backgroundImageView_->setHidden(!backgroundImage_);
}

void NavigationBar::refreshTitle() {
    titleLabel_->setFont(titleAttributes_.font.value_or(Font::boldSystemFont(17)));
    titleLabel_->setTextColor(titleAttributes_.color.value_or(Color::black()));
    titleLabel_->setText(topItem() ? topItem()->title() : "");
}

std::shared_ptr<View> NavigationBar::makeItemView(const std::shared_ptr<BarButtonItem>& item) {
    // A custom view is handed back as it is, without a target or a new size; layoutSubviews() goes
    // by the width of its frame.
    if (item->customView()) return item->customView();
    auto button = make<Button>(ButtonType::System);
    if (item->image())
        button->setImage(item->image(), ControlState::Normal);
    else
        button->setTitle(item->title(), ControlState::Normal);
    if (item->style() == BarButtonItemStyle::Done) button->titleLabel()->setFont(Font::boldSystemFont(17));
    else button->titleLabel()->setFont(Font::systemFont(17));
    if (item->tintColor()) button->setTintColor(item->tintColor());
    button->setEnabled(item->isEnabled());
    std::weak_ptr<BarButtonItem> weakItem = item;
    button->addTarget(
        [weakItem](Control&) {
            if (auto i = weakItem.lock()) i->trigger();
        },
        ControlEvents::TouchUpInside);
    Size size = button->sizeThatFits({0, 0});
    // A positive width set on the item wins. Otherwise the measured width counts, but at least 30,
    // so a title measuring 12 still gets a button 30 wide.
    button->setFrame({0, 0, item->width() > 0 ? item->width() : std::max(size.width, 30.0), kHeight});
    return button;
}

void NavigationBar::rebuild() {
    for (auto& iv : itemViews_) {
        iv.item->clearChangeHandler(this);
        // A custom view may have been moved to another parent since, and must not be pulled out of
        // it.
        if (iv.view->superview() == this) iv.view->removeFromSuperview();
    }
    itemViews_.clear();
    if (backButton_) backButton_->removeFromSuperview();
    backButton_.reset();
    if (titleView_ && titleView_->superview() == this) titleView_->removeFromSuperview();
    titleView_.reset();

    NavigationItem* top = topItem();
    refreshTitle();
    if (!top) return setNeedsLayout();

    std::weak_ptr<View> weak = std::static_pointer_cast<View>(weak_from_this().lock());
    auto onChange = [weak] {
        if (auto self = std::static_pointer_cast<NavigationBar>(weak.lock())) self->rebuild();
    };
    auto add = [&](const std::shared_ptr<BarButtonItem>& item, bool left) {
        auto view = makeItemView(item);
        addSubview(view);
        item->setChangeHandler(this, onChange);
        itemViews_.push_back({item, view, left});
    };
    for (auto& item : top->leftBarButtonItems()) add(item, true);
    for (auto& item : top->rightBarButtonItems()) add(item, false);

    if (NavigationItem* below = backItem(); below && !top->hidesBackButton() && top->leftBarButtonItems().empty()) {
        // A back item on the screen below decides the title alone: if its title is empty, the
        // system text is used and not the screen's own title.
        std::string title = below->backBarButtonItem() ? below->backBarButtonItem()->title() : below->title();
        if (title.empty()) title = SystemTexts::text(SystemTexts::Key::Back);
        backButton_ = make<Button>(ButtonType::System);
        backButton_->setTitle("‹ " + title, ControlState::Normal);
        backButton_->titleLabel()->setFont(Font::systemFont(17));
        backButton_->addTarget(
            [weak](Control&) {
                auto self = std::static_pointer_cast<NavigationBar>(weak.lock());
                // The action is read at the tap, so one set after the button was made is the one
                // that runs.
                if (self && self->backAction_) self->backAction_();
            },
            ControlEvents::TouchUpInside);
        addSubview(backButton_);
    }
    if (top->titleView()) {
        titleView_ = top->titleView();
        addSubview(titleView_);
    }
    titleLabel_->setHidden(titleView_ != nullptr);
    setNeedsLayout();
}

View* NavigationBar::viewForItem(const BarButtonItem* item) const {
    for (auto& iv : itemViews_)
        if (iv.item.get() == item) return iv.view.get();
    return nullptr;
}

Size NavigationBar::sizeThatFits(Size size) const { return {size.width > 0 ? size.width : bounds().width(), kHeight}; }

void NavigationBar::layoutSubviews() {
    const Rect b = bounds();
    // The background also covers the status bar above the bar.
    background_->setFrame({0, -Screen::kStatusBarHeight, b.width(), b.height() + Screen::kStatusBarHeight});
    backgroundImageView_->setFrame(background_->bounds());

    auto centreY = [&](View& v, double x) {
        const Rect f = v.frame();
        v.setFrame({x, (b.height() - f.height()) / 2, f.width(), f.height()});
    };
    // left and right are the edges of the free room and move inwards as views are placed. On a bar
    // 320 wide, left starts at 8 and a back button 60 wide moves it to 76. Right items start from
    // 312, so the first one listed ends up outermost.
    double left = kMargin;
    if (backButton_) {
        const Size s = backButton_->sizeThatFits({0, 0});
        backButton_->setFrame({left, 0, std::min(s.width, b.width() / 3), b.height()});
        left += backButton_->frame().width() + kMargin;
    }
    double right = b.width() - kMargin;
    for (auto& iv : itemViews_) {
        const double w = iv.view->frame().width();
        if (iv.left) {
            centreY(*iv.view, left);
            left += w + kMargin;
        } else {
            right -= w;
            centreY(*iv.view, right);
            right -= kMargin;
        }
    }
    // The title is centred on the bar when it fits between the items, else in the room left.
    const double room = std::max(0.0, right - left);
    auto placeCentred = [&](View& v, Size s) {
        // With a width of 320, left 76 and right 274, the room is 198. A title 100 wide sits at x
        // 110, the true centre; one 180 wide would start at 70 and is moved to 76.
        const double w = std::min(s.width, room);
        double x = (b.width() - w) / 2;
        // std::clamp needs a lower bound that is not above the upper one; the inner max keeps that
        // true when the items leave no room and right falls below left.
        x = std::clamp(x, left, std::max(left, right - w));
        v.setFrame({x, (b.height() - s.height) / 2, w, s.height});
    };
    if (titleView_) {
        placeCentred(*titleView_, titleView_->frame().size);
    } else {
        const Size s = titleLabel_->sizeThatFits({0, 0});
        placeCentred(*titleLabel_, {s.width, b.height()});
    }
}

}  // namespace ui
