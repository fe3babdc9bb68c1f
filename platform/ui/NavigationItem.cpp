#include "ui/NavigationItem.h"

#include <algorithm>

#include "ui/BarButtonItem.h"
#include "ui/View.h"

namespace ui {

namespace {

NavigationItem::Items withoutNulls(NavigationItem::Items items) {
    items.erase(std::remove(items.begin(), items.end(), nullptr), items.end());
    return items;
}

}  // namespace

void NavigationItem::setTitle(const std::string& title) {
    if (title_ == title) return;
    title_ = title;
    changed();
}

void NavigationItem::setTitleView(std::shared_ptr<View> view) {
    if (titleView_ == view) return;
    titleView_ = std::move(view);
    changed();
}

void NavigationItem::setLeftBarButtonItems(Items items) {
    items = withoutNulls(std::move(items));
    if (left_ == items) return;
    left_ = std::move(items);
    changed();
}

void NavigationItem::setRightBarButtonItems(Items items) {
    items = withoutNulls(std::move(items));
    if (right_ == items) return;
    right_ = std::move(items);
    changed();
}

std::shared_ptr<BarButtonItem> NavigationItem::leftBarButtonItem() const { return left_.empty() ? nullptr : left_.front(); }

std::shared_ptr<BarButtonItem> NavigationItem::rightBarButtonItem() const {
    return right_.empty() ? nullptr : right_.front();
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item) { setLeftBarButtonItems({std::move(item)}); }

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    setRightBarButtonItems({std::move(item)});
}

void NavigationItem::setHidesBackButton(bool hides) {
    if (hidesBackButton_ == hides) return;
    hidesBackButton_ = hides;
    changed();
}

void NavigationItem::setBackBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    if (backItem_ == item) return;
    backItem_ = std::move(item);
    changed();
}

}  // namespace ui
