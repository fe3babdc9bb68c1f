#pragma once
// The bar at the top of a navigation stack: the top screen's title (or title view) between its
// bar button items, and a back button titled after the screen below. Its background reaches up
// under the status bar.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/AttributedString.h"
#include "ui/View.h"

namespace ui {

class BarButtonItem;
class Button;
class Image;
class ImageView;
class Label;
class NavigationItem;

class NavigationBar : public View {
public:
    // What every bar made afterwards starts with.
    struct Appearance {
        std::optional<Color> tintColor;
        std::optional<Color> barTintColor;
        std::optional<TextAttributes> titleTextAttributes;
        std::shared_ptr<Image> backgroundImage;
    };
    static Appearance& appearance();

    NavigationBar();
    ~NavigationBar() override;

    // The stack's items, bottom first; the last one is shown.
    void setItems(std::vector<std::shared_ptr<NavigationItem>> items);
    const std::vector<std::shared_ptr<NavigationItem>>& items() const { return items_; }
    NavigationItem* topItem() const;
    NavigationItem* backItem() const;

    // The bar's own colour (the tint colours its buttons); unset: a light translucent grey.
    const std::optional<Color>& barTintColor() const { return barTint_; }
    void setBarTintColor(const std::optional<Color>& color);
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent);
    // Font and colour of the title; unset fields use the bold system font 17 in black.
    const TextAttributes& titleTextAttributes() const { return titleAttributes_; }
    void setTitleTextAttributes(const TextAttributes& attributes);
    // Drawn over the bar colour, stretched over the bar and the status bar above it. Unless the
    // translucency was set by hand, an image without see-through pixels makes the bar opaque.
    const std::shared_ptr<Image>& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(std::shared_ptr<Image> image);

    // Run when the back button is tapped.
    void setBackAction(std::function<void()> action) { backAction_ = std::move(action); }

    // The parts on show, for tests and the driver: the back button (nullptr when none is shown),
    // the title label, and the view standing for an item (its custom view or its button).
    Button* backButton() const { return backButton_.get(); }
    Label* titleLabel() const { return titleLabel_.get(); }
    View* viewForItem(const BarButtonItem* item) const;

    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override;

    static constexpr double kHeight = 44;
    // Space at either edge and between items.
    static constexpr double kMargin = 8;

private:
    void rebuild();
    void refreshBackground();
    void refreshTitle();
    void applyTranslucent(bool translucent);
    std::shared_ptr<View> makeItemView(const std::shared_ptr<BarButtonItem>& item);

    std::vector<std::shared_ptr<NavigationItem>> items_;
    std::optional<Color> barTint_;
    bool translucent_ = true;
    bool translucentSetByHand_ = false;
    TextAttributes titleAttributes_;
    std::shared_ptr<Image> backgroundImage_;
    std::function<void()> backAction_;
    std::shared_ptr<View> background_;
    std::shared_ptr<ImageView> backgroundImageView_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Button> backButton_;
    std::shared_ptr<View> titleView_;
    struct ItemView {
        std::shared_ptr<BarButtonItem> item;
        std::shared_ptr<View> view;
        bool left;
    };
    std::vector<ItemView> itemViews_;
};

}  // namespace ui
