#include "kivora/feed/showImageViewController.h"

#include <gtest/gtest.h>

#include "kivora/common/WidgetShots.h"
#include "kivora/feed/PostingTesting.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace {

using postingtest::PostingFixture;
using V = showImageViewController;

class PhotoViewerTest : public PostingFixture {
protected:
    static std::vector<std::shared_ptr<PhotoEntry>> entries(const std::vector<ui::Size>& sizes) {
        std::vector<std::shared_ptr<PhotoEntry>> out;
        int i = 0;
        for (auto size : sizes) out.push_back(PhotoEntry::readyPicture(ui::Image::filled(size, ui::Color::rgb(40 * ++i, 90, 160))));
        return out;
    }
    std::shared_ptr<V> open(std::vector<std::shared_ptr<PhotoEntry>> photos, std::optional<int> index = {}) {
        auto viewer = ui::make<V>();
        viewer->setImageData(std::move(photos));
        if (index) viewer->setIndex(*index);
        push(viewer);
        return viewer;
    }
    double w() const { return ui::Screen::main().bounds().width(); }
};

TEST_F(PhotoViewerTest, PagesFitTheWidthCentringWidePicturesAndTopAligningTallOnes) {
    const ui::Size v{375, 667};
    struct Case {
        ui::Size picture;
        ui::Rect frame;
    };
    const std::vector<Case> cases = {
        {{300, 200}, {0, 208, 375, 250}},     // (667 − 250) / 2 = 208.5, rounded down
        {{100, 300}, {0, 0, 375, 1125}},      // taller than the view: from the top, cut off below
        {{375, 667}, {0, 0, 375, 667}},       // exactly the view's height counts as tall
        {{0, 0}, {0, 0, 375, 0}},             // no picture: an empty page
    };
    for (const auto& c : cases) EXPECT_EQ(V::pageFrame(c.picture, v), c.frame) << c.picture.width << "x" << c.picture.height;
}

TEST_F(PhotoViewerTest, OpensOnTheGivenPageAndTitlesThePageShown) {
    auto viewer = open(entries({{300, 200}, {200, 300}, {300, 200}, {100, 900}, {300, 100}}), 2);
    EXPECT_EQ(viewer->numLabel()->text(), "3/5");
    auto& scroller = *viewer->scrollView();
    EXPECT_EQ(scroller.contentOffset().x, 2 * w());
    EXPECT_EQ(scroller.contentSize(), (ui::Size{5 * w(), 0}));
    EXPECT_TRUE(scroller.isPagingEnabled());
    const double b = viewer->navigationBarHeight();
    EXPECT_EQ(scroller.frame(), (ui::Rect{0, -(b + 20), w(), 667 + b + 20}));
    ASSERT_EQ(viewer->pages().size(), 5u);
    EXPECT_EQ(viewer->pages()[2]->frame().origin.x, 2 * w());
    EXPECT_EQ(viewer->pages()[2]->frame().origin.y, 208) << "wide: centred";
    EXPECT_EQ(viewer->pages()[3]->frame().origin.y, 0) << "tall: from the top";
    widget::writeShot(window->rootViewController()->view(), "showImageViewController");

    uitest::drag(*window, {300, 400}, {20, 400});
    uitest::settle(1);
    EXPECT_EQ(viewer->numLabel()->text(), "4/5");
    scroller.setContentOffset({4 * w(), 0});
    EXPECT_EQ(viewer->numLabel()->text(), "5/5");
    EXPECT_EQ(scroller.contentOffset().x, 4 * w());
}

TEST_F(PhotoViewerTest, OnePhotoReadsOneOfOneAndDoesNotPage) {
    auto viewer = open(entries({{300, 200}}));
    EXPECT_EQ(viewer->numLabel()->text(), "1/1");
    uitest::drag(*window, {300, 400}, {20, 400});
    uitest::settle(1);
    EXPECT_EQ(viewer->scrollView()->contentOffset().x, 0);
    EXPECT_EQ(viewer->numLabel()->text(), "1/1");
}

TEST_F(PhotoViewerTest, AnyTapCloses) {
    auto viewer = open(entries({{300, 200}, {200, 300}}));
    uitest::tap(*viewer->pages()[0]);
    uitest::settle(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    // An entry whose picture never came: an empty page, a tap still closes.
    auto missing = PhotoEntry::inLibrary("file:///nowhere.png", "nowhere.png");
    viewer = open({missing});
    EXPECT_FALSE(viewer->pages()[0]->image());
    uitest::tapAt(*window, {100, 300});
    uitest::settle(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    // Nothing to show: a touch on the view itself closes.
    viewer = open({});
    EXPECT_EQ(viewer->numLabel()->text(), "1/0");
    EXPECT_FALSE(viewer->scrollView());
    uitest::tapAt(*window, {100, 300});
    uitest::settle(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

}  // namespace
