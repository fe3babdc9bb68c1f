/*
 * Checks the navigation driver on a key window whose root is a tab bar controller with two stacks.
 * The tests act through the driver and then ask which controller is visible, what has appeared and
 * which tab taps the delegate heard. Shared application and touch state is reset before each test,
 * so that no window or touch is carried over from the one before.
 */
#include "testing/NavigationDriver.h"

#include "testing/core/Fixture.h"
#include "ui/Application.h"
#include "ui/BarButtonItem.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TabBarController.h"
#include "ui/TouchDispatcher.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace uitest {
namespace {

class SelectionLog : public ui::TabBarControllerDelegate {
public:
    // The index is read when the call comes, so the selection must already have changed by then
    // for the log to hold the tapped tab.
    void didSelectViewController(ui::TabBarController& tabs, ui::ViewController&) override {
        taps.push_back(tabs.selectedIndex());
    }
    std::vector<std::size_t> taps;
};

// Builds the same tree for each test: `stack`, with `home` at its root, is tab 0 and `other` is
// tab 1.
class NavigationDriverTest : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        ui::Application::shared().reset();
        ui::TouchDispatcher::shared().reset();
        window = ui::make<ui::Window>();
        home = ui::make<ui::ViewController>();
        home->setTitle("home");
        stack = ui::make<ui::NavigationController>(home);
        other = ui::make<ui::NavigationController>(ui::make<ui::ViewController>());
        tabs = ui::make<ui::TabBarController>();
        tabs->setViewControllers({stack, other});
        tabs->setDelegate(log);
        window->setRootViewController(tabs);
        // visibleController() without arguments starts from the key window, so the window has to
        // become key.
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // The window goes before the base class takes down what it set up.
        window.reset();
        Fixture::TearDown();
    }
    std::shared_ptr<ui::ViewController> screen(const std::string& title) {
        auto c = ui::make<ui::ViewController>();
        c->setTitle(title);
        return c;
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> home;
    std::shared_ptr<ui::NavigationController> stack;
    std::shared_ptr<ui::NavigationController> other;
    std::shared_ptr<ui::TabBarController> tabs;
    std::shared_ptr<SelectionLog> log = std::make_shared<SelectionLog>();
};

TEST_F(NavigationDriverTest, PushesAndPopsThroughTheRealControllers) {
    auto detail = screen("detail");
    push(*stack, detail);
    EXPECT_EQ(visibleController(), detail.get());
    EXPECT_TRUE(detail->hasAppeared());
    EXPECT_EQ(visibleNavigationController(*window), stack.get());

    EXPECT_TRUE(tapBack(*stack));
    EXPECT_EQ(visibleController(), home.get());
    EXPECT_TRUE(home->hasAppeared());
    // The popped screen must have finished leaving, not just have lost its place on the stack.
    EXPECT_FALSE(detail->isAppearing());
    EXPECT_FALSE(tapBack(*stack));  // no back button on the root
    EXPECT_FALSE(pop(*stack));

    push(*stack, screen("a"));
    push(*stack, screen("b"));
    // The stack holds home, a and b at 0 to 2, so 5 is refused and b stays on top. Going to 1 then
    // removes b only.
    EXPECT_FALSE(popToIndex(*stack, 5));
    EXPECT_TRUE(popToIndex(*stack, 1));
    EXPECT_EQ(visibleController()->title(), "a");
    // With a on top of home, one swipe takes the stack back to its root.
    swipeBack(*stack);
    EXPECT_EQ(visibleController(), home.get());
}

TEST_F(NavigationDriverTest, TabsAndBarItemsAreTappedAsByAFinger) {
    EXPECT_TRUE(goToTab(*tabs, 1));
    EXPECT_EQ(visibleNavigationController(*window), other.get());
    EXPECT_FALSE(goToTab(*tabs, 2));
    // The refused tap on tab 2 must leave no entry, so only the first tap is logged.
    EXPECT_EQ(log->taps, std::vector<std::size_t>{1});

    int saves = 0;
    auto save = ui::make<ui::BarButtonItem>("保存", ui::BarButtonItemStyle::Plain, [&](ui::BarButtonItem&) { ++saves; });
    other->topViewController()->navigationItem().setRightBarButtonItem(save);
    EXPECT_TRUE(tapBarButton(*other, *save));
    EXPECT_EQ(saves, 1);
    // Hidden bars take no taps.
    other->setNavigationBarHidden(true, false);
    EXPECT_FALSE(tapBarButton(*other, *save));
    EXPECT_EQ(saves, 1);

    // A pushed screen that hides the tab bar leaves no tab to tap.
    auto full = screen("full");
    full->setHidesBottomBarWhenPushed(true);
    push(*other, full);
    // `full` is on the selected stack, so the bar it hides is the one that would be tapped.
    EXPECT_FALSE(goToTab(*tabs, 0));
}

TEST_F(NavigationDriverTest, WaitsForAPresentationToFinish) {
    auto login = ui::make<ui::NavigationController>(screen("login"));
    home->present(login, true);
    EXPECT_EQ(waitForPresented(*home, 0.1), nullptr);  // still on its way in
    // The first wait used up only part of the transition. This one has the default two seconds and
    // returns the presented stack itself, while visibleController() looks inside it and finds the
    // login screen.
    EXPECT_EQ(waitForPresented(*home), login.get());
    EXPECT_EQ(visibleController()->title(), "login");
    login->dismiss(true);
    // Lets the dismissal end before the presenter is asked again.
    settle(1);
    EXPECT_EQ(waitForPresented(*home, 0.2), nullptr);
    EXPECT_EQ(visibleController(), home.get());
}

}  // namespace
}  // namespace uitest
