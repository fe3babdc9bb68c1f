#include "ui/RunningAnimations.h"

#include <functional>

#include "testing/core/Fixture.h"
#include "ui/Application.h"
#include "ui/Layer.h"
#include "ui/LayerAnimation.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/ScrollView.h"
#include "ui/TextInput.h"
#include "ui/View.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace ui {
namespace {

class RunningAnimationsTest : public uitest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        Application::shared().reset();
        window = make<Window>();
        nav = make<NavigationController>(make<ViewController>());
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        advance(1);
        ASSERT_EQ(RunningAnimations::count(), 0);
    }
    void TearDown() override {
        advance(1);
        window.reset();
        Fixture::TearDown();
    }
    std::shared_ptr<Window> window;
    std::shared_ptr<NavigationController> nav;
    std::shared_ptr<View> view = make<View>(Rect{0, 0, 100, 100});
    std::shared_ptr<ScrollView> scroll = make<ScrollView>(Rect{0, 0, 100, 100});
};

TEST_F(RunningAnimationsTest, EachKindCountsUntilItsTimeIsUp) {
    const struct {
        const char* what;
        std::function<void()> start;
        double lasts;
    } cases[] = {
        {"a push", [&] { nav->pushViewController(make<ViewController>(), true); }, NavigationController::kTransitionDuration},
        {"a pop", [&] { nav->popViewController(true); }, NavigationController::kTransitionDuration},
        {"a presentation", [&] { nav->present(make<ViewController>(), true); },
         ViewController::kModalTransitionDuration},
        {"a view animation with a completion", [&] { View::animate(0.3, [] {}, [](bool) {}); }, 0.3},
        {"a layer animation", [&] { view->layer().addAnimation(BasicAnimation("opacity"), "fade"); }, 0.25},
        {"an animated scroll",
         [&] {
             scroll->setContentSize({100, 1000});
             scroll->setContentOffset({0, 300}, true);
         },
         ScrollView::kScrollAnimationDuration},
        {"a dismissal", [&] { nav->dismiss(true); }, ViewController::kModalTransitionDuration},
        {"the keyboard's slide", [] { TextInput::inputDidTakeFocus(); }, TextInput::kKeyboardAnimationDuration},
        {"the keyboard's slide away", [] { TextInput::inputDidLeaveFocus(); }, TextInput::kKeyboardAnimationDuration},
    };
    for (const auto& c : cases) {
        c.start();
        EXPECT_GT(RunningAnimations::count(), 0) << c.what;
        advance(c.lasts - 0.01);
        EXPECT_GT(RunningAnimations::count(), 0) << c.what << " still runs";
        advance(0.02);
        EXPECT_EQ(RunningAnimations::count(), 0) << c.what << " is over";
    }
}

TEST_F(RunningAnimationsTest, WhatEndsAtOnceOrIsCancelledDoesNotCount) {
    View::animate(0.3, [&] { view->setAlpha(0.5); });  // no completion: the values are final now
    nav->pushViewController(make<ViewController>(), false);
    EXPECT_EQ(RunningAnimations::count(), 0);

    view->layer().addAnimation(BasicAnimation("opacity"), "fade");
    view->layer().removeAnimationForKey("fade");
    EXPECT_EQ(RunningAnimations::count(), 0);

    // A transition cut short by the next one ends with it.
    nav->pushViewController(make<ViewController>(), true);
    nav->popViewController(false);
    EXPECT_EQ(RunningAnimations::count(), 0);
}

}  // namespace
}  // namespace ui
