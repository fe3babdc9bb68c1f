/*
 * Drives navigation stacks, tabs and presentations, by calls on the controllers or by touches on
 * their bars, and lets the main run loop carry the transitions through. Pushes, pops, back taps,
 * tab taps and the edge swipe wait a fixed time before they return, so the next call finds the
 * screens at rest. A tap on a bar item does not wait. The look-ups start from a window or a
 * controller and return plain pointers that the caller does not own.
 */
#include "testing/NavigationDriver.h"

#include <algorithm>

#include "base/RunLoop.h"
#include "testing/UIDriver.h"
#include "ui/Application.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace uitest {

namespace {

// Long enough for any controller transition to end.
constexpr double kTransitionWait = 1.0;
// How often settleUntil looks at its predicate, and so how late it may notice a change.
constexpr double kStep = 0.05;

// A tap lands on `target` when hit testing chooses it or a view inside it. The tap's action may
// let the target go (a bar rebuilds its buttons), so it is kept until the answer is known.
bool tapReaches(ui::View& target) {
    if (target.isHidden() || !target.window()) return false;
    const auto keep = target.weak_from_this().lock();
    // Bars may have changed since the last layout, and the tap needs current frames.
    target.rootView()->layoutIfNeeded();
    ui::View* hit = tap(target);
    return hit && hit->isDescendantOf(&target);
}

}  // namespace

void settle(double seconds) {
    auto& loop = base::RunLoop::main();
    if (loop.clock().isManual())
        loop.advance(seconds);
    else
        loop.runUntil(nullptr, seconds);
    // Runs what is still queued once the time has passed.
    loop.runPending();
}

bool settleUntil(const std::function<bool()>& predicate, double seconds) {
    // The predicate is tried before any waiting, so one that already holds costs no time. With 0.1
    // seconds it is tried at 0, 0.05 and 0.1, and once more after the loop at 0.15.
    for (double waited = 0; waited <= seconds; waited += kStep) {
        if (predicate()) return true;
        settle(kStep);
    }
    return predicate();
}

ui::ViewController* visibleController(ui::ViewController& root) { return ui::ViewController::visibleIn(root); }

ui::ViewController* visibleController(ui::Window& window) {
    return window.rootViewController() ? visibleController(*window.rootViewController()) : nullptr;
}

ui::ViewController* visibleController() {
    auto key = ui::Application::shared().keyWindow();
    return key ? visibleController(*key) : nullptr;
}

ui::NavigationController* visibleNavigationController(ui::Window& window) {
    ui::ViewController* shown = visibleController(window);
    if (!shown) return nullptr;
    // The visible controller can be a stack itself, and then it is the answer.
    if (auto* nav = dynamic_cast<ui::NavigationController*>(shown)) return nav;
    return shown->navigationController();
}

void push(ui::NavigationController& nav, std::shared_ptr<ui::ViewController> controller) {
    nav.pushViewController(std::move(controller), true);
    settle(kTransitionWait);
}

bool pop(ui::NavigationController& nav) {
    const bool popped = nav.popViewController(true) != nullptr;
    settle(kTransitionWait);
    return popped;
}

bool popToIndex(ui::NavigationController& nav, std::ptrdiff_t index) {
    // An empty list means that nothing was popped, as with an index past the top.
    const bool popped = !nav.popToViewControllerAtIndex(index, true).empty();
    settle(kTransitionWait);
    return popped;
}

bool tapBack(ui::NavigationController& nav) {
    ui::Button* back = nav.navigationBar().backButton();
    // tapReaches looks only at the button's own hidden flag, so the bar's state is checked here.
    if (!back || nav.isNavigationBarHidden()) return false;
    const bool reached = tapReaches(*back);
    settle(kTransitionWait);
    return reached;
}

bool tapBarButton(ui::NavigationController& nav, const ui::BarButtonItem& item) {
    ui::View* view = nav.navigationBar().viewForItem(&item);
    if (!view || nav.isNavigationBarHidden()) return false;
    // Returns without settling, so a transition started by the item's action may still be running.
    return tapReaches(*view);
}

void swipeBack(ui::NavigationController& nav) {
    if (!nav.isViewLoaded()) return;
    ui::View& root = *nav.view()->rootView();
    const ui::Rect b = root.bounds();
    // In a root 320 wide the finger goes from x = 2 to 160 at mid height. There is no result, so
    // callers look at the visible controller afterwards.
    drag(root, {2, b.midY()}, {b.midX(), b.midY()}, 10);
    settle(kTransitionWait);
}

bool goToTab(ui::TabBarController& tabs, std::size_t index) {
    ui::Control* button = tabs.tabBar().buttonAt(index);
    if (!button || tabs.tabBar().isHidden()) return false;
    const bool reached = tapReaches(*button);
    settle(kTransitionWait);
    return reached;
}

ui::ViewController* waitForPresented(ui::ViewController& presenter, double seconds) {
    ui::ViewController* shown = nullptr;
    settleUntil(
        [&] {
            shown = presenter.presentedViewController();
            return shown && shown->hasAppeared();
        },
        seconds);
    // Checked again because after a timeout `shown` may be a screen that is still on its way in.
    return shown && shown->hasAppeared() ? shown : nullptr;
}

}  // namespace uitest
