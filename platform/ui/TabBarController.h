#pragma once
// Screens side by side behind a tab bar: one shown at a time, switched by a tap on its tab (which
// asks the delegate first and tells it after) or in code (which tells nobody).
#include <cstddef>
#include <memory>
#include <vector>

#include "ui/ViewController.h"

namespace ui {

class TabBar;
class TabBarController;

class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;
    // Asked before a tapped tab is selected; false leaves the selection as it is.
    virtual bool shouldSelectViewController(TabBarController& /*tabs*/, ViewController& /*controller*/) { return true; }
    // After a tap selected a tab (also the tab already selected); never for selection in code.
    virtual void didSelectViewController(TabBarController& /*tabs*/, ViewController& /*controller*/) {}
};

class TabBarController : public ViewController {
public:
    using Controllers = std::vector<std::shared_ptr<ViewController>>;
    static constexpr std::size_t kNoSelection = static_cast<std::size_t>(-1);

    TabBarController();
    ~TabBarController() override;

    // Missing entries, screens listed twice and screens another container holds are dropped. The selection stays on the same
    // screen when it remains, else moves to the first.
    void setViewControllers(Controllers controllers);
    const Controllers& viewControllers() const { return tabs_; }
    std::size_t selectedIndex() const { return selected_; }
    // An index outside the tabs is refused.
    void setSelectedIndex(std::size_t index);
    ViewController* selectedViewController() const;
    void setSelectedViewController(const ViewController* controller);

    TabBar& tabBar() const { return *tabBar_; }
    std::shared_ptr<TabBarControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TabBarControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    void loadView() override;

protected:
    std::vector<ViewController*> childrenShownWithThis() const override;

private:
    friend class NavigationController;
    friend class ViewController;
    void tabTapped(std::size_t index);
    void select(std::size_t index);
    void layoutContent();
    // Hidden while the selected stack shows a pushed screen that asks for it.
    void updateTabBarVisibility();
    void childTabBarItemDidChange();
    void refreshItems();

    Controllers tabs_;
    std::size_t selected_ = kNoSelection;
    std::shared_ptr<TabBar> tabBar_;
    std::shared_ptr<View> content_;
    std::weak_ptr<TabBarControllerDelegate> delegate_;
};

}  // namespace ui
