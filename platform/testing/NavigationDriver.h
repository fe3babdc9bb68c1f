#pragma once
// Drives screens through their real controllers: pushes and pops that let the transition run,
// taps on the back button, on bar items and on tabs through hit testing, a swipe from the left
// edge, the screen on show, and waiting for a presentation to finish. Time moves on the manual
// clock in tests and really passes with the real clock (the simulator).
#include <cstddef>
#include <functional>
#include <memory>

namespace ui {
class BarButtonItem;
class NavigationController;
class TabBarController;
class ViewController;
class Window;
}  // namespace ui

namespace uitest {

// Lets `seconds` pass on the main loop's clock, running what falls due.
void settle(double seconds);
// Lets time pass in small steps until `predicate` holds or `seconds` have gone; the predicate.
bool settleUntil(const std::function<bool()>& predicate, double seconds = 2);

// The screen on show from `root`: what it presents (the top of that chain), else the top of a
// stack, else the selected tab, looked into until a plain screen is reached.
ui::ViewController* visibleController(ui::ViewController& root);
// The same from a window's root; nullptr when the window has none.
ui::ViewController* visibleController(ui::Window& window);
// The same from the key window.
ui::ViewController* visibleController();
// The stack the visible screen is on, or nullptr.
ui::NavigationController* visibleNavigationController(ui::Window& window);

// Push or pop animated and let the transition finish. pop() is false when the stack refused.
void push(ui::NavigationController& nav, std::shared_ptr<ui::ViewController> controller);
bool pop(ui::NavigationController& nav);
bool popToIndex(ui::NavigationController& nav, std::ptrdiff_t index);
// A tap on the bar's back button; false when none is shown or the tap did not reach it.
bool tapBack(ui::NavigationController& nav);
// A tap on the view of a bar button item shown by `nav`'s bar; false when it is not shown.
bool tapBarButton(ui::NavigationController& nav, const ui::BarButtonItem& item);
// A drag from the left edge of the window to its middle; the transition then finishes.
void swipeBack(ui::NavigationController& nav);
// A tap on tab `index` of the bar (the delegate hears of it as of a finger's); false when there
// is no such tab or the tap did not reach it.
bool goToTab(ui::TabBarController& tabs, std::size_t index);
// Waits until `presenter` presents a screen that has appeared; that screen, or nullptr.
ui::ViewController* waitForPresented(ui::ViewController& presenter, double seconds = 2);

}  // namespace uitest
