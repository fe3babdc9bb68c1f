// Pushed screens leave by the app's back arrow, never by the platform's titled back button.
#include <gtest/gtest.h>

#include <functional>

#include "kivora/base/BaseViewController.h"
#include "kivora/dressroom/DressesViewController.h"
#include "kivora/finance/KivoraTeamFinanceViewController.h"
#include "kivora/player/PlayerAlbumViewController.h"
#include "testing/NavigationDriver.h"
#include "testing/UIFixture.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Make.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/Window.h"

class ScreenBackItemsTest : public uitest::UIFixture {};

// Each case stacks the root, a titled page and the screen under test, then taps that screen's own
// back item and counts what is left: 2 of 3 means one step back, 1 means a return to the root.
TEST_F(ScreenBackItemsTest, TheArrowReplacesTheTitledBackButtonAndLeavesAsThePageSays) {
    const struct {
        const char* name;
        std::function<std::shared_ptr<BaseViewController>()> make;
        std::size_t screensLeft;  // on the stack root, page below, screen after back
    } cases[] = {
        {"team fees", [] { return std::make_shared<KivoraTeamFinanceViewController>(true, 1); }, 2},
        {"album", [] { return std::make_shared<PlayerAlbumViewController>(); }, 2},
        {"match-day hub", [] { return std::make_shared<DressesViewController>(); }, 2},
        {"match-day hub after a score sheet",
         [] {
             auto hub = std::make_shared<DressesViewController>();
             // Set before the push, this value makes back skip the page below, so the same hub
             // class ends at 1 screen instead of 2.
             hub->KivoraDressRoomJumpFromType = 1;
             return hub;
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto below = std::make_shared<BaseViewController>();
        // The page below needs a title, as that is the text a platform back button would show.
        below->setTitle("个人数据");
        auto nav = std::make_shared<ui::NavigationController>(std::make_shared<BaseViewController>());
        auto window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        uitest::push(*nav, below);
        auto screen = c.make();
        uitest::push(*nav, screen);

        EXPECT_EQ(nav->navigationBar().backButton(), nullptr) << "no titled back button";
        auto item = screen->navigationItem().leftBarButtonItem();
        ASSERT_TRUE(item);
        // The cast gives nullptr for a missing view or one that is not a button, so the assertion
        // below stops the test before the image is read.
        auto* button = dynamic_cast<ui::Button*>(item->customView().get());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->imageForState(ui::ControlState::Normal), ui::Image::named(BaseViewController::kBackImageName));
        ASSERT_TRUE(uitest::tapBarButton(*nav, *item));
        // Leaving may be animated, so the stack is counted only after a moment.
        uitest::settle(1);
        EXPECT_EQ(nav->viewControllers().size(), c.screensLeft);
    }
}
