/*
 * Loads the bar through its public factory and checks its scaling, its lifetime and the path of a
 * tap to the delegate. The screen is shared state that the bar reads while loading, so the fixture
 * sets the width before each load it makes and restores 375 by 667 afterwards.
 */
#include "kivora/player/MenuView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/UIDriver.h"
#include "testing/core/Fixture.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Make.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace {

struct RecordingDelegate : MenuViewDelegate {
    std::vector<std::string> calls;
    void detailClick() override { calls.push_back("detail"); }
    void showClick() override { calls.push_back("show"); }
};

}  // namespace

class MenuViewTest : public uitest::Fixture {
protected:
    void TearDown() override {
        window.reset();
        ui::Screen::main().setBounds({375, 667}, 2);
        uitest::Fixture::TearDown();
    }
    // The bar on a screen `width` points wide, in a window so taps reach it.
    std::shared_ptr<MenuView> load(double width) {
        // The width has to be set before loading, because the scale factor is read once in
        // awakeFromNib.
        ui::Screen::main().setBounds({width, 667}, 2);
        auto bar = MenuView::loadFromInterfaceFile();
        window = ui::make<ui::Window>();
        window->addSubview(bar);
        window->makeKeyAndVisible();
        return bar;
    }
    // Held by the fixture so the window outlives load() and can still deliver taps.
    std::shared_ptr<ui::Window> window;
};

TEST_F(MenuViewTest, ItsViewsScaleFromA398PointDesign) {
    auto bar = load(320);
    const double s = 320.0 / 398;
    EXPECT_DOUBLE_EQ(bar->frame().width(), 320);
    EXPECT_DOUBLE_EQ(bar->frame().height(), MenuView::kDesignHeight * s);
    auto b1 = bar->btn1.lock();
    auto b2 = bar->btn2.lock();
    ASSERT_TRUE(b1 && b2);
    // Half the design width is 199, and 199 * 320 / 398 gives 160, half the screen.
    EXPECT_DOUBLE_EQ(b1->frame().width(), 199 * s);
    EXPECT_DOUBLE_EQ(b2->frame().x(), 199 * s);
    // Two, not three: the bar is scaled too but is not in its own list.
    EXPECT_EQ(bar->autuLyaout.size(), 2u);
}

TEST_F(MenuViewTest, ABarNobodyHoldsIsFreed) {
    std::weak_ptr<MenuView> gone;
    {
        // No window is involved, so leaving the scope drops the test's only strong reference. A
        // strong self reference in the list or in a button target would make this fail.
        auto bar = MenuView::loadFromInterfaceFile();
        ASSERT_TRUE(bar);
        gone = bar;
    }
    EXPECT_TRUE(gone.expired());
}

TEST_F(MenuViewTest, ButtonsReachTheDelegateAndCarryTheSelectedImages) {
    auto bar = load(375);
    auto b1 = bar->btn1.lock();
    auto b2 = bar->btn2.lock();
    ASSERT_TRUE(b1 && b2);
    EXPECT_EQ(b1->imageForState(ui::ControlState::Selected), ui::Image::named("icon－XiangQing－XinXI.png"));
    EXPECT_EQ(b2->imageForState(ui::ControlState::Selected), ui::Image::named("icon－XiangQing－XiangCe.png"));
    // The equality checks would also pass if both sides were empty images, so presence is checked
    // separately.
    EXPECT_TRUE(b1->imageForState(ui::ControlState::Selected));
    EXPECT_TRUE(b2->imageForState(ui::ControlState::Selected));

    // No delegate: nothing happens.
    uitest::tap(*b1);
    uitest::tap(*b2);
    auto delegate = std::make_shared<RecordingDelegate>();
    bar->delegate = delegate;
    uitest::tap(*b1);
    uitest::tap(*b2);
    // The two taps made before the delegate was set leave no trace here.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"detail", "show"}));
    // Held weakly: a gone delegate is no delegate.
    delegate.reset();
    uitest::tap(*b2);
}
