#pragma once
// The bar of tab buttons at the bottom of a tab bar controller: one button per item, equal widths,
// the selected one in the tint colour with its selected image. A tap on a button is handed to the
// tap handler; selecting in code only changes the look.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/View.h"

namespace ui {

class Control;
class Image;
class ImageView;
class TabBarItem;

class TabBar : public View {
public:
    TabBar();
    ~TabBar() override;

    void setItems(std::vector<std::shared_ptr<TabBarItem>> items);
    const std::vector<std::shared_ptr<TabBarItem>>& items() const { return items_; }
    // nullptr selects none; an item not on the bar is ignored.
    void setSelectedItem(const TabBarItem* item);
    TabBarItem* selectedItem() const;

    // The bar's own colour; unset: a light translucent grey.
    const std::optional<Color>& barTintColor() const { return barTint_; }
    void setBarTintColor(const std::optional<Color>& color);
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent);
    // Stretched over the whole bar, above the bar colour.
    const std::shared_ptr<Image>& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(std::shared_ptr<Image> image);

    // Called with the index of a tapped button.
    void setTapHandler(std::function<void(std::size_t)> handler) { tapHandler_ = std::move(handler); }
    // The button standing for item `index` (nullptr past the end), for tests and the driver.
    Control* buttonAt(std::size_t index) const;

    void layoutSubviews() override;
    void tintColorDidChange() override;

    static constexpr double kHeight = 49;

private:
    class Button;
    void rebuild();
    void refresh();
    void refreshBackground();

    std::vector<std::shared_ptr<TabBarItem>> items_;
    std::vector<std::shared_ptr<Button>> buttons_;
    const TabBarItem* selected_ = nullptr;
    std::optional<Color> barTint_;
    bool translucent_ = true;
    std::shared_ptr<Image> backgroundImage_;
    std::shared_ptr<ImageView> backgroundView_;
    std::function<void(std::size_t)> tapHandler_;
};

}  // namespace ui
