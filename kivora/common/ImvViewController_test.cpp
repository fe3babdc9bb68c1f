/*
 * Drives the picture viewer as a user would: presented from a host controller in a real window,
 * looked at, then tapped away. The fixture builds window and host anew for each test, and drain()
 * lets pending work finish before results are read.
 */
#include "kivora/common/ImvViewController.h"

#include <gtest/gtest.h>

#include "kivora/common/WidgetShots.h"
#include "testing/UIDriver.h"
#include "testing/core/Fixture.h"
#include "ui/Application.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Make.h"
#include "ui/Window.h"

namespace {

class ImvViewControllerTest : public uitest::Fixture {
public:
    void SetUp() override {
        Fixture::SetUp();
        // Clears the shared application first, so windows of an earlier test do not carry over
        // into this one.
        ui::Application::shared().reset();
        window = ui::make<ui::Window>();
        host = ui::make<ui::ViewController>();
        window->setRootViewController(host);
        window->makeKeyAndVisible();
        drain();
    }
    void TearDown() override {
        // Host and window are let go before the base fixture is torn down.
        host.reset();
        window.reset();
        Fixture::TearDown();
    }
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> host;
};

TEST_F(ImvViewControllerTest, ShowsThePictureScaledFadesInAndClosesOnATap) {
    auto viewer = ui::make<ImvViewController>();
    auto picture = ui::Image::filled({200, 120}, ui::Color::rgb(253, 188, 7));
    viewer->setImage(picture);
    // Loaded, it is see-through until it is on screen.
    EXPECT_EQ(viewer->view()->alpha(), 0);
    host->present(viewer, false);
    drain();
    ASSERT_NE(viewer->imv(), nullptr);
    EXPECT_EQ(viewer->imv()->image(), picture);
    // The 320 × 568 design scaled by 375 / 320 gives 375 × 665.625.
    EXPECT_EQ(viewer->imv()->frame(), (ui::Rect{0, 0, 375, 568 * 375.0 / 320}));
    // Reads the end value of the fade before the clock is moved through its half second.
    EXPECT_EQ(viewer->view()->alpha(), 1);
    advance(ImvViewController::kFadeDuration);
    EXPECT_TRUE(widget::writeShot(viewer->view(), "image_viewer"));

    uitest::tap(*viewer->imv());
    drain();
    EXPECT_EQ(host->presentedViewController(), nullptr);
}

// No image is set here, yet the viewer must still load, with its picture view in place and empty.
TEST_F(ImvViewControllerTest, WithoutAPictureOnlyTheBackgroundShows) {
    auto viewer = ui::make<ImvViewController>();
    host->present(viewer, false);
    drain();
    ASSERT_NE(viewer->imv(), nullptr);
    EXPECT_EQ(viewer->imv()->image(), nullptr);
    EXPECT_EQ(viewer->view()->backgroundColor(), ui::Color::black());
    advance(ImvViewController::kFadeDuration);
}

}  // namespace
