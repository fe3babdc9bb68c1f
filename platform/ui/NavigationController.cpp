/*
 * Keeps a stack of screens as child controllers and shows the view of the top one under the bar.
 * Push, pop and setViewControllers() share one path: check the request, finish the pending
 * transition, change stack_, then call transition(), which swaps the views, starts the appearance
 * callbacks and updates the bar. stack_ therefore holds the new state while the animation still
 * runs, and screens that left are detached in the completion step. Layout is separate: StackView
 * calls layoutContent(), which places the bar first and then the screens by it.
 */
#include "ui/NavigationController.h"

#include <algorithm>

#include "base/Log.h"
#include "ui/Application.h"
#include "ui/Make.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/ScreenEdgePanGestureRecognizer.h"
#include "ui/ScrollView.h"
#include "ui/TabBarController.h"
#include "ui/View.h"

namespace ui {

namespace {

// The controller's own view: lays the bar and the top screen out whenever its size changes.
class StackView : public View {
public:
    using View::View;
    std::function<void()> onLayout;
    void layoutSubviews() override {
        if (onLayout) onLayout();
    }
};

constexpr double kLayoutTolerance = 1e-6;

// Returns nothing, so callers that need a value write `return refuse(...), false`: the comma logs
// first and then yields false.
void refuse(const char* what) { base::log::warning(std::string("ui::NavigationController: refused ") + what); }

}  // namespace

NavigationController::NavigationController() {
    // The bar and the gesture exist before the view is loaded, so their accessors can be used
    // right after construction.
    bar_ = make<NavigationBar>();
    popGesture_ = make<ScreenEdgePanGestureRecognizer>();
    popGesture_->setEdges(RectEdge::Left);
}

NavigationController::NavigationController(std::shared_ptr<ViewController> root) : NavigationController() {
    // A refused root leaves the stack empty. An accepted one is added without transition(), whose
    // weak_from_this() would still be empty during construction.
    if (!acceptsForStack(root.get())) return;
    addChildViewController(root);
    root->didMoveToParentViewController(this);
    stack_.push_back(std::move(root));
    stackDidChange();
}

NavigationController::~NavigationController() = default;

void NavigationController::loadView() {
    auto view = make<StackView>(Screen::main().bounds());
    content_ = make<View>(view->bounds());
    // Goes in before the bar, so the bar lies over screens that extend beneath it.
    view->addSubview(content_);
    view->addSubview(bar_);
    view->addGestureRecognizer(popGesture_);
    // This controller owns the view, the gesture and the bar, so callbacks that held it strongly
    // would form a cycle.
    std::weak_ptr<Responder> weak = weak_from_this();
    view->onLayout = [weak] {
        if (auto self = std::static_pointer_cast<NavigationController>(weak.lock())) self->layoutContent();
    };
    popGesture_->addTarget([weak](GestureRecognizer& g) {
        auto self = std::static_pointer_cast<NavigationController>(weak.lock());
        if (self && g.state() == GestureState::Ended) self->edgePan();
    });
    bar_->setBackAction([weak] {
        if (auto self = std::static_pointer_cast<NavigationController>(weak.lock())) self->popViewController(true);
    });
    setView(view);
    // Shows a screen that was stacked before the view was loaded; transition() leaves the views
    // alone in that case.
    if (auto* top = topViewController()) content_->addSubview(top->view());
    layoutContent();
}

std::vector<ViewController*> NavigationController::childrenShownWithThis() const {
    if (auto* top = topViewController()) return {top};
    return {};
}

ViewController* NavigationController::visibleViewController() const {
    if (ViewController* p = presentedViewController()) {
        while (p->presentedViewController() && p->presentedViewController() != p) p = p->presentedViewController();
        return p;
    }
    return topViewController();
}

// --- Layout ---------------------------------------------------------------------------------------

Rect NavigationController::frameForContent(const ViewController& controller) const {
    const Rect b = content_ ? content_->bounds() : Screen::main().bounds();
    if (barHidden_) return b;
    const double barBottom = bar_->frame().maxY();
    const bool extendsTop = contains(controller.edgesForExtendedLayout(), RectEdge::Top);
    // With a content height of 568 and a bar bottom of 64, a screen that goes under the bar gets
    // the full 568; otherwise it starts at 64 and is 504 high.
    const bool under = extendsTop && (bar_->isTranslucent() || controller.extendedLayoutIncludesOpaqueBars());
    if (under) return b;
    return {b.x(), barBottom, b.width(), std::max(0.0, b.height() - barBottom)};
}

void NavigationController::placeContent(ViewController& controller) {
    View& shown = *controller.view();
    shown.setFrame(frameForContent(controller));
    if (!controller.automaticallyAdjustsScrollViewInsets()) return;
    // The bar's bottom in the screen's view; nothing lies over a list without a bar.
    const double barBottom = bar_->frame().maxY() - shown.frame().minY();
    const bool bar = !barHidden_;
    const auto adjust = [barBottom, bar](View& v, double top) {
        auto* scroll = dynamic_cast<ScrollView*>(&v);
        if (!scroll) return;
        const double covered = bar ? barBottom - top : 0.0;
        // A frame computed to lie on the bar's bottom may miss it by a rounding error.
        scroll->setTopBarInset(covered > kLayoutTolerance ? covered : 0.0);
    };
    // Looks at the screen's own view and its direct subviews, not deeper. With the bar's bottom at
    // 64, a list at y 20 gets an inset of 44 and one at y 64 gets 0. A screen placed below the bar
    // has a barBottom of 0, so its lists get no inset.
    adjust(shown, 0);
    for (const auto& sub : shown.subviews()) adjust(*sub, sub->frame().minY());
}

void NavigationController::layoutContent() {
    if (!isViewLoaded()) return;
    const Rect b = view()->bounds();
    content_->setFrame(b);
    const double top = Application::shared().isStatusBarHidden() ? 0 : Screen::kStatusBarHeight;
    // Must come before the loop: placeContent() reads the bar's frame to place each screen and its
    // insets.
    bar_->setFrame({0, top, b.width(), NavigationBar::kHeight});
    bar_->setHidden(barHidden_);
    for (auto& child : stack_)
        if (child->isViewLoaded() && child->view()->superview() == content_.get()) placeContent(*child);
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    if (barHidden_ == hidden) return;
    barHidden_ = hidden;
    // Until the view is loaded the flag is enough, as loadView() ends with a layout that applies
    // it.
    if (!isViewLoaded()) return;
    if (animated)
        View::animate(kBarAnimationDuration, [this] { layoutContent(); });
    else
        layoutContent();
}

// --- Stack changes --------------------------------------------------------------------------------

bool NavigationController::acceptsForStack(const ViewController* controller) const {
    if (!controller) return refuse("an empty screen"), false;
    if (dynamic_cast<const NavigationController*>(controller)) return refuse("a navigation controller on its stack"), false;
    if (std::any_of(stack_.begin(), stack_.end(), [&](auto& c) { return c.get() == controller; }))
        return refuse("a screen already on the stack"), false;
    if (controller->presentingViewController()) return refuse("a screen that is presented"), false;
    if (controller->parentViewController()) return refuse("a screen that another container holds"), false;
    // The outermost container has no parent and so passes the check above; stacking it here would
    // close a loop of parents.
    for (const ViewController* a = this; a; a = a->parentViewController())
        if (a == controller) return refuse("one of its own containers"), false;
    return true;
}

void NavigationController::stackDidChange() {
    std::vector<std::shared_ptr<NavigationItem>> items;
    for (auto& c : stack_) items.push_back(c->navigationItemPointer());
    bar_->setItems(std::move(items));
    if (auto* tabs = tabBarController()) tabs->updateTabBarVisibility();
}

// Expects stack_ to be changed already and not empty, since its last entry is the arriving screen.
// `leaving` is the former top, or null if there was none. When both are the same screen, the view
// and appearance steps are skipped and the bar and the detached screens are still handled.
void NavigationController::transition(std::shared_ptr<ViewController> leaving, Controllers detached, bool push,
                                      bool animated) {
    const std::shared_ptr<ViewController> arriving = stack_.back();
    // Read once and captured below, so each begin call gets its matching end call even if the
    // state changes during the animation.
    const bool onScreen = isAppearing();
    if (isViewLoaded() && arriving != leaving) {
        const bool leavingShown = leaving && leaving->isViewLoaded() && leaving->view()->superview() == content_.get();
        // On a pop the arriving view goes beneath the leaving one, which covers it until the
        // transition ends.
        if (push || !leavingShown)
            content_->addSubview(arriving->view());
        else
            content_->insertSubviewBelow(arriving->view(), leaving->view().get());
        placeContent(*arriving);
    }
    if (onScreen && arriving != leaving) {
        if (leaving) leaving->beginAppearanceTransition(false, animated);
        arriving->beginAppearanceTransition(true, animated);
    }
    stackDidChange();
    std::weak_ptr<Responder> weak = weak_from_this();
    // Holds the screens strongly, so they last until their final callbacks even if the caller
    // drops them, but this controller weakly.
    auto finish = [weak, leaving, arriving, detached = std::move(detached), onScreen] {
        auto self = std::static_pointer_cast<NavigationController>(weak.lock());
        if (leaving && leaving != arriving) {
            // Only the top screen's view stays in the stack's view.
            if (self && leaving->isViewLoaded() && leaving->view()->superview() == self->content_.get() &&
                self->topViewController() != leaving.get())
                leaving->view()->removeFromSuperview();
            if (onScreen) leaving->endAppearanceTransition();
        }
        if (onScreen && arriving != leaving) arriving->endAppearanceTransition();
        for (auto& c : detached) {
            // A screen that is back on the stack by now must keep its view and its parent.
            if (self && std::find(self->stack_.begin(), self->stack_.end(), c) != self->stack_.end()) continue;
            if (c->isViewLoaded() && self && c->view()->superview() == self->content_.get()) c->view()->removeFromSuperview();
            if (c->parentViewController() == self.get()) c->removeFromParentViewController();
        }
    };
    runTransition(animated, kTransitionDuration, std::move(finish));
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool animated) {
    if (!acceptsForStack(controller.get())) return;
    // Comes before stack_ is read or changed, because the completion step of a transition consults
    // stack_ to decide what to remove.
    finishPendingTransition();
    std::shared_ptr<ViewController> leaving = stack_.empty() ? nullptr : stack_.back();
    addChildViewController(controller);
    controller->didMoveToParentViewController(this);
    stack_.push_back(std::move(controller));
    transition(std::move(leaving), {}, true, animated);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    if (stack_.size() < 2) {
        refuse("to pop the root screen");
        return nullptr;
    }
    // With three screens this asks for index 1, so exactly one screen leaves.
    auto popped = popToViewControllerAtIndex(static_cast<std::ptrdiff_t>(stack_.size()) - 2, animated);
    return popped.empty() ? nullptr : popped.back();
}

NavigationController::Controllers NavigationController::popToViewController(const ViewController* controller,
                                                                             bool animated) {
    auto it = std::find_if(stack_.begin(), stack_.end(), [&](auto& c) { return c.get() == controller; });
    if (it == stack_.end()) {
        refuse("to pop to a screen that is not on the stack");
        return {};
    }
    return popToViewControllerAtIndex(it - stack_.begin(), animated);
}

NavigationController::Controllers NavigationController::popToViewControllerAtIndex(std::ptrdiff_t index, bool animated) {
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(stack_.size())) {
        refuse("to pop to a place that is not on the stack");
        return {};
    }
    // Already on top: nothing to pop, and nothing is logged.
    if (index == static_cast<std::ptrdiff_t>(stack_.size()) - 1) return {};
    finishPendingTransition();
    // For a stack A, B, C, D and index 1, C and D are popped and A, B stay. D was the top and is
    // the screen that leaves visibly; C is just detached with it.
    Controllers popped(stack_.begin() + index + 1, stack_.end());
    for (auto& c : popped) c->willMoveToParentViewController(nullptr);
    stack_.resize(static_cast<std::size_t>(index) + 1);
    transition(popped.back(), popped, false, animated);
    return popped;
}

NavigationController::Controllers NavigationController::popToRootViewController(bool animated) {
    if (stack_.empty()) return {};
    return popToViewControllerAtIndex(0, animated);
}

void NavigationController::setViewControllers(Controllers controllers, bool animated) {
    if (controllers.empty()) return refuse("an empty stack");
    // The whole list is checked before anything changes, so a refusal leaves the stack as it was.
    // Screens that already belong to this controller are allowed, since a new list may reuse them.
    for (std::size_t i = 0; i < controllers.size(); ++i) {
        const ViewController* c = controllers[i].get();
        if (!c || dynamic_cast<const NavigationController*>(c) || c->presentingViewController() ||
            (c->parentViewController() && c->parentViewController() != this))
            return refuse("a stack with a screen it cannot hold");
        if (std::count(controllers.begin(), controllers.end(), controllers[i]) > 1) return refuse("a screen listed twice");
    }
    finishPendingTransition();
    std::shared_ptr<ViewController> leaving = stack_.empty() ? nullptr : stack_.back();
    Controllers detached;
    for (auto& c : stack_)
        if (std::find(controllers.begin(), controllers.end(), c) == controllers.end()) {
            c->willMoveToParentViewController(nullptr);
            detached.push_back(c);
        }
    for (auto& c : controllers)
        if (c->parentViewController() != this) {
            addChildViewController(c);
            c->didMoveToParentViewController(this);
        }
    // Must be worked out before the list is moved away. If the old top is still listed, the change
    // counts as a push: A, B to A, B, C. If it is gone, it counts as a pop: A, B, C to A, D puts D
    // beneath C.
    const bool push = !leaving || std::find(controllers.begin(), controllers.end(), leaving) != controllers.end();
    stack_ = std::move(controllers);
    transition(std::move(leaving), std::move(detached), push, animated);
}

void NavigationController::edgePan() {
    if (stack_.size() < 2 || !popGesture_->isEnabled()) return;
    // The same conditions under which the bar's rebuild() shows a back button. The drag is judged
    // once it has ended: 49 to the right does nothing, 50 pops.
    const NavigationItem& item = topViewController()->navigationItem();
    if (item.hidesBackButton() || !item.leftBarButtonItems().empty()) return;
    if (popGesture_->translationInView(nullptr).x < kInteractivePopDistance) return;
    popViewController(true);
}

}  // namespace ui
