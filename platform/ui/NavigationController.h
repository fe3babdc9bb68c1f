#pragma once
// A stack of screens under a navigation bar: push and pop, animated or not, with the appearance
// callbacks of the screens that leave and arrive. Requests it cannot honour (a pop past the root,
// a pop to a screen or index not on the stack, pushing a screen twice or one another container
// holds) are refused and logged.
#include <cstddef>
#include <memory>
#include <vector>

#include "ui/ViewController.h"

namespace ui {

class NavigationBar;
class ScreenEdgePanGestureRecognizer;

class NavigationController : public ViewController {
public:
    using Controllers = std::vector<std::shared_ptr<ViewController>>;

    NavigationController();
    explicit NavigationController(std::shared_ptr<ViewController> root);
    ~NavigationController() override;

    void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
    // The screen that left, or nullptr when only the root is on the stack.
    std::shared_ptr<ViewController> popViewController(bool animated);
    // Pop until `controller` is on top; the screens that left, top last. Empty (and nothing
    // happens) when `controller` is not on the stack.
    Controllers popToViewController(const ViewController* controller, bool animated);
    // The same with the screen's place on the stack (0 = the root); a place outside it is refused.
    Controllers popToViewControllerAtIndex(std::ptrdiff_t index, bool animated);
    Controllers popToRootViewController(bool animated);
    // Replaces the whole stack; an empty list, a missing entry or a screen listed twice is refused.
    void setViewControllers(Controllers controllers, bool animated);
    const Controllers& viewControllers() const { return stack_; }
    ViewController* topViewController() const { return stack_.empty() ? nullptr : stack_.back().get(); }
    // What is presented over the stack, else its top.
    ViewController* visibleViewController() const;

    NavigationBar& navigationBar() const { return *bar_; }
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated);
    // The drag from the left screen edge that pops the top screen. It acts only where the standard
    // back button would show (no custom left item, back button not hidden); it can be disabled.
    ScreenEdgePanGestureRecognizer& interactivePopGestureRecognizer() const { return *popGesture_; }

    void loadView() override;

    static constexpr double kTransitionDuration = 0.35;
    static constexpr double kBarAnimationDuration = 0.2;
    // How far the edge drag must go for the pop to happen.
    static constexpr double kInteractivePopDistance = 50;

protected:
    std::vector<ViewController*> childrenShownWithThis() const override;

private:
    friend class TabBarController;
    void layoutContent();
    Rect frameForContent(const ViewController& controller) const;
    // Gives the screen its frame, and its scroll views under the bar their top inset.
    void placeContent(ViewController& controller);
    bool acceptsForStack(const ViewController* controller) const;
    // Swaps the top screen: `leaving` goes (and is detached at the end when it left the stack).
    void transition(std::shared_ptr<ViewController> leaving, Controllers detached, bool push, bool animated);
    void stackDidChange();
    void edgePan();

    Controllers stack_;
    std::shared_ptr<NavigationBar> bar_;
    std::shared_ptr<View> content_;
    std::shared_ptr<ScreenEdgePanGestureRecognizer> popGesture_;
    bool barHidden_ = false;
};

}  // namespace ui
