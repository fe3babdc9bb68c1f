/*
 * Shows one of several child screens at a time over a tab bar. Taps enter through tabTapped, which
 * consults the delegate, while the setters for an index or a screen go straight to select, which
 * swaps the views and sends the appearance calls in pairs. The state is tabs_ plus selected_, an
 * index into it; kNoSelection is larger than any real index, so one bounds check covers both
 * "nothing selected" and "no tabs". The bar's items, highlight and visibility are derived from
 * that state and are refreshed after it changes.
 */
#include "ui/TabBarController.h"

#include <algorithm>

#include "base/Log.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TabBar.h"
#include "ui/TabBarItem.h"
#include "ui/View.h"

namespace ui {

namespace {

// Root view that passes its layout on to the controller, so the shown screen is resized whenever
// this view lays out.
class TabsView : public View {
public:
    using View::View;
    std::function<void()> onLayout;
    void layoutSubviews() override {
        if (onLayout) onLayout();
    }
};

}  // namespace

TabBarController::TabBarController() {
    tabBar_ = make<TabBar>();
}

TabBarController::~TabBarController() = default;

void TabBarController::loadView() {
    auto view = make<TabsView>(Screen::main().bounds());
    content_ = make<View>(view->bounds());
    view->addSubview(content_);
    view->addSubview(tabBar_);
    // Held weakly because the controller owns the bar that stores the tap handler; a strong
    // capture would be a cycle.
    std::weak_ptr<Responder> weak = weak_from_this();
    view->onLayout = [weak] {
        if (auto self = std::static_pointer_cast<TabBarController>(weak.lock())) self->layoutContent();
    };
    tabBar_->setTapHandler([weak](std::size_t index) {
        if (auto self = std::static_pointer_cast<TabBarController>(weak.lock())) self->tabTapped(index);
    });
    setView(view);
    // A tab can be selected before the view exists, and select then adds nothing, so the selected
    // screen is put in place here.
    if (auto* shown = selectedViewController()) content_->addSubview(shown->view());
    layoutContent();
}

std::vector<ViewController*> TabBarController::childrenShownWithThis() const {
    if (auto* shown = selectedViewController()) return {shown};
    return {};
}

ViewController* TabBarController::selectedViewController() const {
    return selected_ < tabs_.size() ? tabs_[selected_].get() : nullptr;
}

void TabBarController::layoutContent() {
    if (!isViewLoaded()) return;
    content_->setFrame(view()->bounds());
    // For a view 568 high with an opaque bar of 49, the screen gets 519; max stops at 0 when the
    // bar is taller than the view.
    Rect frame = content_->bounds();
    // An opaque bar takes its height from the screens; a translucent one lies over them.
    if (!tabBar_->isHidden() && !tabBar_->isTranslucent()) frame.size.height = std::max(0.0, frame.height() - tabBar_->frame().height());
    // The loaded check keeps a layout from loading a screen's view merely to size it.
    if (auto* shown = selectedViewController(); shown && shown->isViewLoaded()) shown->view()->setFrame(frame);
}

void TabBarController::refreshItems() {
    std::vector<std::shared_ptr<TabBarItem>> items;
    for (auto& c : tabs_) items.push_back(c->tabBarItem());
    tabBar_->setItems(std::move(items));
    // Set after the items, so that the highlight refers to an item the bar now has.
    tabBar_->setSelectedItem(selectedViewController() ? selectedViewController()->tabBarItem().get() : nullptr);
}

void TabBarController::childTabBarItemDidChange() { refreshItems(); }

void TabBarController::setViewControllers(Controllers controllers) {
    Controllers accepted;
    for (auto& c : controllers) {
        // A screen whose parent is already this controller passes, since a new list may keep some
        // of the old tabs.
        if (!c || c.get() == this || std::find(accepted.begin(), accepted.end(), c) != accepted.end() ||
            (c->parentViewController() && c->parentViewController() != this)) {
            base::log::warning("ui::TabBarController: dropped a missing, repeated or already held tab");
            continue;
        }
        accepted.push_back(c);
    }
    finishPendingTransition();
    // Owned here because tabs_ is replaced further down and the old screen is still looked up
    // afterwards.
    const std::shared_ptr<ViewController> old = selected_ < tabs_.size() ? tabs_[selected_] : nullptr;
    for (auto& c : tabs_)
        if (std::find(accepted.begin(), accepted.end(), c) == accepted.end()) {
            c->willMoveToParentViewController(nullptr);
            // Only the selected screen can be visible, so only it gets the disappearance pair,
            // while it still has its view in place and its parent.
            if (c == old && isAppearing()) {
                c->beginAppearanceTransition(false, false);
                c->endAppearanceTransition();
            }
            if (c->isViewLoaded() && content_ && c->view()->superview() == content_.get()) c->view()->removeFromSuperview();
            c->removeFromParentViewController();
        }
    for (auto& c : accepted)
        if (c->parentViewController() != this) {
            addChildViewController(c);
            c->didMoveToParentViewController(this);
        }
    tabs_ = std::move(accepted);
    auto it = std::find(tabs_.begin(), tabs_.end(), old);
    // Cleared so that select does not take the new tab for the shown one: if tab 0 was selected
    // and has been removed, select(0) would otherwise return early and show nothing.
    selected_ = kNoSelection;
    refreshItems();
    if (!tabs_.empty()) {
        const std::size_t index = it != tabs_.end() ? static_cast<std::size_t>(it - tabs_.begin()) : 0;
        if (it != tabs_.end()) {
            // The kept screen is already in place, so only its index changes, as from 1 to 0 when
            // A, B, C with B selected becomes B, D. The bar is refreshed again because the first
            // refresh ran without a selection.
            selected_ = index;
            refreshItems();
        } else {
            select(index);
        }
    }
    updateTabBarVisibility();
}

void TabBarController::setSelectedIndex(std::size_t index) {
    if (index >= tabs_.size()) {
        base::log::warning("ui::TabBarController: refused to select a tab that does not exist");
        return;
    }
    select(index);
}

void TabBarController::setSelectedViewController(const ViewController* controller) {
    auto it = std::find_if(tabs_.begin(), tabs_.end(), [&](auto& c) { return c.get() == controller; });
    if (it == tabs_.end()) {
        base::log::warning("ui::TabBarController: refused to select a screen that is not one of its tabs");
        return;
    }
    select(static_cast<std::size_t>(it - tabs_.begin()));
}

void TabBarController::select(std::size_t index) {
    if (index == selected_ || index >= tabs_.size()) return;
    finishPendingTransition();
    const std::shared_ptr<ViewController> leaving = selected_ < tabs_.size() ? tabs_[selected_] : nullptr;
    const std::shared_ptr<ViewController> arriving = tabs_[index];
    // Read once, so each begin call gets its end call even if a callback changes the answer in
    // between.
    const bool onScreen = isAppearing();
    // Stored before the views are touched, so the layout and bar updates below work on the
    // arriving tab.
    selected_ = index;
    if (isViewLoaded()) content_->addSubview(arriving->view());
    if (onScreen) {
        if (leaving) leaving->beginAppearanceTransition(false, false);
        arriving->beginAppearanceTransition(true, false);
    }
    if (leaving && leaving->isViewLoaded() && content_ && leaving->view()->superview() == content_.get())
        leaving->view()->removeFromSuperview();
    tabBar_->setSelectedItem(arriving->tabBarItem().get());
    updateTabBarVisibility();
    // updateTabBarVisibility lays out only when the bar's visibility changes, so the new screen
    // needs this call to get its frame.
    layoutContent();
    if (onScreen) {
        if (leaving) leaving->endAppearanceTransition();
        arriving->endAppearanceTransition();
    }
}

void TabBarController::tabTapped(std::size_t index) {
    if (index >= tabs_.size()) return;
    // Keeps the screen alive through the delegate calls, which are free to replace the tabs.
    const std::shared_ptr<ViewController> target = tabs_[index];
    auto delegate = delegate_.lock();
    if (delegate && !delegate->shouldSelectViewController(*this, *target)) return;
    select(index);
    if (delegate) delegate->didSelectViewController(*this, *target);
}

void TabBarController::updateTabBarVisibility() {
    bool hide = false;
    if (auto* nav = dynamic_cast<NavigationController*>(selectedViewController())) {
        const auto& stack = nav->viewControllers();
        // The search starts after the root, which was not pushed, and covers the whole stack: with
        // root, asking screen and plain screen the bar stays hidden. An empty stack must not be
        // advanced by one.
        hide = std::any_of(stack.begin() + (stack.empty() ? 0 : 1), stack.end(),
                           [](auto& c) { return c->hidesBottomBarWhenPushed(); });
    }
    if (tabBar_->isHidden() == hide) return;
    tabBar_->setHidden(hide);
    layoutContent();
}

}  // namespace ui
