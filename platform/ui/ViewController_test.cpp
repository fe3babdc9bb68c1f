/*
 * Checks the order in which controllers load their views and hear about appearing and
 * disappearing, and how presentation, dismissal and containment behave. Named recorder controllers
 * write their callbacks into one log shared by the fixture, and a test compares that log with the
 * exact expected sequence. Most tests put a controller in the fixture's window, empty the log,
 * act, and compare. Work left for the main queue is run by drain(), and animated transitions end
 * only when advance() moves the clock past their duration. The transition cases sit in a table
 * that a single parameterised test runs through.
 */
#include "ui/ViewController.h"

#include <functional>

#include "testing/core/Fixture.h"
#include "ui/Application.h"
#include "ui/ControllerTesting.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TabBarController.h"
#include "ui/Window.h"

namespace ui {
namespace {

using testing::Log;
using testing::Recorder;

class ViewControllerTest : public uitest::Fixture {
public:
    // The shared application lives on from one test to the next, so it is reset before this test's
    // window is made.
    void SetUp() override {
        Fixture::SetUp();
        Application::shared().reset();
        log = std::make_shared<Log>();
        window = make<Window>();
    }
    // Drops the window, and its hold on the controller tree, before the base fixture tears down:
    // the reverse of SetUp.
    void TearDown() override {
        window.reset();
        Fixture::TearDown();
    }
    // Every recorder gets the same log, so callbacks of different controllers appear in the order
    // they really ran.
    std::shared_ptr<Recorder> recorder(const std::string& name) { return make<Recorder>(name, log); }
    // A visible window with a navigation stack of `names`, the log emptied afterwards.
    std::shared_ptr<NavigationController> visibleStack(const std::vector<std::string>& names) {
        // The first name becomes the root controller, so `names` must not be empty; the loop then
        // pushes from index 1.
        auto nav = make<NavigationController>(recorder(names.front()));
        for (std::size_t i = 1; i < names.size(); ++i) nav->pushViewController(recorder(names[i]), false);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        drain();
        // Loading and first appearance have been logged by now; clearing them leaves only what the
        // test's own action causes.
        log->clear();
        return nav;
    }

    std::shared_ptr<Log> log;
    std::shared_ptr<Window> window;
};

TEST_F(ViewControllerTest, ViewLoadsLazilyOnceAndAnswersItsController) {
    auto a = recorder("A");
    EXPECT_FALSE(a->isViewLoaded());
    EXPECT_TRUE(log->empty());
    // The second call to view() must return the view already made: another load would put a second
    // "A load" in the log.
    const auto& view = a->view();
    a->view();
    EXPECT_EQ(*log, Log({"A load"}));
    EXPECT_EQ(view->nextResponder(), a.get());
    EXPECT_EQ(view->viewController(), a.get());
}

// Each transition's callbacks: those that run at once, and those that follow when its animation
// has run (nothing more for one that is not animated).
struct LifecycleCase {
    const char* name;
    std::vector<std::string> stack;  // the window's navigation stack before the action
    // Run against the live fixture, so controllers are made through its recorder() only once the
    // log exists; the table itself is built before any fixture.
    std::function<void(ViewControllerTest&, NavigationController&)> action;
    Log atOnce;
    Log afterAnimation;
};

class LifecycleOrder : public ViewControllerTest, public ::testing::WithParamInterface<LifecycleCase> {};

// Compares the log twice: straight after the action, then, emptied, after the clock has moved.
// Splitting it this way shows that the did-callbacks of an animated change wait for its end.
TEST_P(LifecycleOrder, FollowsThePlatformOrder) {
    const LifecycleCase& c = GetParam();
    auto nav = visibleStack(c.stack);
    c.action(*this, *nav);
    EXPECT_EQ(*log, c.atOnce) << c.name;
    log->clear();
    // One second outlasts an animated modal transition (0.4), so nothing is still pending when the
    // second comparison is made.
    advance(1);
    EXPECT_EQ(*log, c.afterAnimation) << c.name;
}

// A load entry appears only when a view is first needed. Stacks are built off screen, so in the
// pop cases the covered A is loaded by the pop itself, and in the replaced stack X, which lies
// under Y, is never loaded. The middle controller B of the pop to root logs nothing at all.
const LifecycleCase kLifecycleCases[] = {
    {"push animated", {"A"}, [](auto& t, auto& nav) { nav.pushViewController(t.recorder("B"), true); },
     {"B load", "A willDisappear", "B willAppear"}, {"A didDisappear", "B didAppear"}},
    {"push", {"A"}, [](auto& t, auto& nav) { nav.pushViewController(t.recorder("B"), false); },
     {"B load", "A willDisappear", "B willAppear", "A didDisappear", "B didAppear"}, {}},
    {"pop animated", {"A", "B"}, [](auto&, auto& nav) { nav.popViewController(true); },
     {"A load", "B willDisappear", "A willAppear"}, {"B didDisappear", "A didAppear"}},
    {"pop to root skips the middle", {"A", "B", "C"}, [](auto&, auto& nav) { nav.popToRootViewController(false); },
     {"A load", "C willDisappear", "A willAppear", "C didDisappear", "A didAppear"}, {}},
    {"replace the stack", {"A", "B"},
     [](auto& t, auto& nav) { nav.setViewControllers({t.recorder("X"), t.recorder("Y")}, false); },
     {"Y load", "B willDisappear", "Y willAppear", "B didDisappear", "Y didAppear"}, {}},
    {"present animated", {"A"}, [](auto& t, auto& nav) { nav.topViewController()->present(t.recorder("M"), true); },
     {"M load", "A willDisappear", "M willAppear"}, {"A didDisappear", "M didAppear"}},
    {"present then dismiss", {"A"},
     [](auto& t, auto& nav) {
         // Not animated, so M has fully appeared before the dismissal begins. M presents nothing
         // itself, so its dismiss() ends the presentation it belongs to.
         nav.topViewController()->present(t.recorder("M"), false);
         nav.presentedViewController()->dismiss(true);
     },
     {"M load", "A willDisappear", "M willAppear", "A didDisappear", "M didAppear", "M willDisappear",
      "A willAppear"},
     {"M didDisappear", "A didAppear"}},
    {"a push during a push finishes the first", {"A"},
     [](auto& t, auto& nav) {
         // The second push comes while B is still appearing. The first transition is finished on
         // the spot, so "A didDisappear" and "B didAppear" come before "C load", and only C's
         // transition is left for the clock.
         nav.pushViewController(t.recorder("B"), true);
         nav.pushViewController(t.recorder("C"), true);
     },
     {"B load", "A willDisappear", "B willAppear", "A didDisappear", "B didAppear", "C load", "B willDisappear",
      "C willAppear"},
     {"B didDisappear", "C didAppear"}},
};

INSTANTIATE_TEST_SUITE_P(Transitions, LifecycleOrder, ::testing::ValuesIn(kLifecycleCases));

// A push onto a stack outside a visible window loads and calls nothing; appearance starts only
// with makeKeyAndVisible().
TEST_F(ViewControllerTest, OffScreenStacksCallNothingUntilTheWindowShowsThem) {
    auto nav = make<NavigationController>(recorder("A"));
    nav->pushViewController(recorder("B"), false);
    window->setRootViewController(nav);
    EXPECT_EQ(*log, Log({"B load"}));  // the root's view is made; A's is not needed yet
    log->clear();
    window->makeKeyAndVisible();
    EXPECT_EQ(*log, Log({"B willAppear", "B didAppear"}));
}

TEST_F(ViewControllerTest, TabSwitchesAndRootReplacementRunTheLifecycle) {
    auto tabs = make<TabBarController>();
    tabs->setViewControllers({recorder("T0"), recorder("T1")});
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    log->clear();

    // T1 was not selected before, so its view is loaded here and not when the tabs were set.
    tabs->setSelectedIndex(1);
    EXPECT_EQ(*log, Log({"T1 load", "T0 willDisappear", "T1 willAppear", "T0 didDisappear", "T1 didAppear"}));
    log->clear();

    // The tab bar controller writes no entries of its own. It passes the change on to the selected
    // T1 alone; T0, already off screen, must not hear a second disappearance.
    window->setRootViewController(recorder("R"));
    EXPECT_EQ(*log, Log({"R load", "T1 willDisappear", "R willAppear", "T1 didDisappear", "R didAppear"}));
}

TEST_F(ViewControllerTest, PresentationCompletionsRunAfterTheTransition) {
    auto nav = visibleStack({"A"});
    int done = 0;
    nav->topViewController()->present(recorder("M"), true, [&] { ++done; });
    // Stops at 0.35 of 0.4, just short of the end; the next 0.05 completes the transition and runs
    // the completion.
    advance(ViewController::kModalTransitionDuration - 0.05);
    EXPECT_EQ(done, 0);
    advance(0.05);
    EXPECT_EQ(done, 1);

    // Not animated: not inside the call, but on the main queue's next turn.
    nav->dismiss(false, [&] { ++done; });
    EXPECT_EQ(done, 1);
    drain();
    EXPECT_EQ(done, 2);
    EXPECT_EQ(nav->presentedViewController(), nullptr);
}

TEST_F(ViewControllerTest, PresentationsBelongToTheOutermostContainer) {
    auto nav = visibleStack({"A"});
    ViewController* a = nav->topViewController();
    auto loginStack = make<NavigationController>(recorder("Login"));
    // A sits inside `nav`, so the presentation is kept by `nav`. That is why both report the same
    // presented controller, and why Login, itself inside a stack, names `nav` and not A as its
    // presenter.
    a->present(loginStack, false);
    drain();
    EXPECT_EQ(nav->presentedViewController(), loginStack.get());
    EXPECT_EQ(a->presentedViewController(), loginStack.get());
    EXPECT_EQ(loginStack->topViewController()->presentingViewController(), nav.get());
    // The presented screen covers the window; the one under it left the tree.
    EXPECT_EQ(loginStack->view()->superview(), window.get());
    EXPECT_EQ(nav->view()->superview(), nullptr);

    // A second presentation from the same container is refused.
    a->present(recorder("Other"), false);
    EXPECT_EQ(nav->presentedViewController(), loginStack.get());

    // The screen inside the presented stack dismisses the whole stack.
    loginStack->topViewController()->dismiss(false);
    // The presenter's view must return to the window it was taken from, and A must reach the
    // appeared state again.
    drain();
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_EQ(loginStack->view()->superview(), nullptr);
    EXPECT_EQ(nav->view()->superview(), window.get());
    EXPECT_TRUE(a->hasAppeared());
}

TEST_F(ViewControllerTest, DismissWithNothingPresentedOnlyRunsTheCompletion) {
    auto nav = visibleStack({"A", "B"});
    bool done = false;
    // The animated flag makes no difference without a transition: drain() is enough for the
    // completion to run. B stays on the stack, since a dismissal is not a pop.
    nav->topViewController()->dismiss(true, [&] { done = true; });
    drain();
    EXPECT_TRUE(done);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_TRUE(log->empty());
}

TEST_F(ViewControllerTest, ContainersAreFoundUpTheParentChain) {
    auto a = recorder("A");
    auto nav = make<NavigationController>(a);
    auto tabs = make<TabBarController>();
    tabs->setViewControllers({nav});
    EXPECT_EQ(a->navigationController(), nav.get());
    EXPECT_EQ(a->tabBarController(), tabs.get());
    EXPECT_EQ(nav->tabBarController(), tabs.get());
    // The search starts at the parent, so a navigation controller does not find itself.
    EXPECT_EQ(nav->navigationController(), nullptr);
    EXPECT_EQ(recorder("alone")->navigationController(), nullptr);

    // A controller cannot become a child of its own descendant.
    a->addChildViewController(tabs);
    // The chain is tabs, nav, a. Accepting tabs under a would close a loop, so the call leaves
    // tabs without a parent.
    EXPECT_EQ(tabs->parentViewController(), nullptr);
}

TEST_F(ViewControllerTest, TitleFeedsTheNavigationItem) {
    auto a = recorder("A");
    a->setTitle("凯沃");
    EXPECT_EQ(a->navigationItem().title(), "凯沃");
    // The title flows one way: setting the controller's changes the item's, but a change on the
    // item does not come back.
    a->navigationItem().setTitle("other");
    EXPECT_EQ(a->title(), "凯沃");
}

}  // namespace
}  // namespace ui
