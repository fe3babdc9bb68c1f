#pragma once
// What a navigation bar shows for one screen: a title or a title view, the bar button items on
// either side and the back button's rules. Changes show on the bar that carries it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/BarItemChanges.h"

namespace ui {

class BarButtonItem;
class View;

class NavigationItem : public BarItemChanges {
public:
    using Items = std::vector<std::shared_ptr<BarButtonItem>>;

    NavigationItem() = default;
    explicit NavigationItem(std::string title) : title_(std::move(title)) {}

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    // Shown in place of the title when set.
    const std::shared_ptr<View>& titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<View> view);

    // The left items go from the left edge inwards, the right items from the right edge inwards.
    const Items& leftBarButtonItems() const { return left_; }
    const Items& rightBarButtonItems() const { return right_; }
    void setLeftBarButtonItems(Items items);
    void setRightBarButtonItems(Items items);
    // The first of the list; setting one replaces the list (nullptr empties it).
    std::shared_ptr<BarButtonItem> leftBarButtonItem() const;
    std::shared_ptr<BarButtonItem> rightBarButtonItem() const;
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item);
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item);

    // The back button is shown on the screen above this one, titled by this item (its back item,
    // else its title); a screen hides its own with hidesBackButton, and left items replace it.
    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides);
    const std::shared_ptr<BarButtonItem>& backBarButtonItem() const { return backItem_; }
    void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item);

private:
    std::string title_;
    std::shared_ptr<View> titleView_;
    Items left_;
    Items right_;
    bool hidesBackButton_ = false;
    std::shared_ptr<BarButtonItem> backItem_;
};

}  // namespace ui
