/*
 * Opens the browser over a plain 375 by 667 view with four thumbnails, whose full pictures come
 * from a stub server. The pictures differ in width, so a test can tell by size which one has
 * replaced a thumbnail.
 */
#include "kit/PhotoBrowser.h"

#include "kit/KitTestFixture.h"
#include "testing/ListDriver.h"
#include "testing/StubServer.h"
#include "testing/UIDriver.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"

namespace kit {
namespace {

uitest::Reply picture(ui::Size size) {
    uitest::Reply reply;
    auto bytes = ui::Image::filled(size, ui::Color::red())->pngData();
    reply.body.assign(bytes.begin(), bytes.end());
    reply.contentType = "image/png";
    return reply;
}

class PhotoBrowserTest : public KitTestFixture {
protected:
    uitest::StubServer server;
    std::shared_ptr<ui::View> screen = ui::make<ui::View>(ui::Rect{0, 0, 375, 667});
    std::vector<std::shared_ptr<ui::ImageView>> thumbs;
    std::vector<BrowserPhoto> photos;

    void SetUp() override {
        KitTestFixture::SetUp();
        for (int i = 0; i < 4; ++i) {
            auto thumb = ui::make<ui::ImageView>(ui::Rect{10.0 + 80 * i, 100, 70, 70});
            thumb->setImage(ui::Image::filled({70, 70}, ui::Color::gray()));
            screen->addSubview(thumb);
            thumbs.push_back(thumb);
            // Photo i is 100 + i wide. The route keeps the leading slash and the address drops it,
            // so baseUrl() has to end with one.
            const std::string path = "/p" + std::to_string(i) + ".png";
            server.route("GET", path, picture({100.0 + i, 50}));
            photos.push_back({server.baseUrl() + path.substr(1), thumb});
        }
    }
};

TEST_F(PhotoBrowserTest, OpensFullScreenAtTheIndexWithTheThumbnailFirst) {
    // No parent is passed, so show() finds the screen through the thumbnails' root view.
    auto browser = PhotoBrowser::show(photos, 2);
    ASSERT_EQ(browser->superview(), screen.get());
    EXPECT_EQ(browser->frame(), screen->bounds());
    EXPECT_EQ(browser->currentIndex(), 2u);
    EXPECT_EQ(browser->pageLabel().text(), "3/4");
    EXPECT_DOUBLE_EQ(browser->pager().contentOffset().x, 2 * 375);
    EXPECT_EQ(browser->imageViewAt(2).image(), thumbs[2]->image());

    // A width of 102 can only be the served picture, as the thumbnail is 70 wide. Opening at 2
    // requests pages 1 to 3, which leaves page 0 without an image.
    ASSERT_TRUE(runUntil([&] { return browser->imageViewAt(2).image()->size().width == 102; }));
    EXPECT_EQ(browser->imageViewAt(0).image(), nullptr) << "far pages load when they come near";
}

TEST_F(PhotoBrowserTest, PagesByDraggingAndClosesOnATap) {
    auto browser = PhotoBrowser::show(photos, 0);
    // 300 of 375 points is more than half a page, so the pager settles on the second one.
    ASSERT_TRUE(uitest::ListDriver::drag(browser->pager(), {-300, 0}));
    advance(1);
    EXPECT_EQ(browser->currentIndex(), 1u);
    EXPECT_EQ(browser->pageLabel().text(), "2/4");

    uitest::tap(*browser);
    advance(1);
    EXPECT_EQ(browser->superview(), nullptr);
}

TEST_F(PhotoBrowserTest, OutOfRangeIndexAndNoPhotos) {
    auto browser = PhotoBrowser::show(photos, 99);
    EXPECT_EQ(browser->currentIndex(), 3u);
    browser->dismiss(false);
    // The parent is given here, so having no photos is the sole reason that nothing shows.
    auto empty = PhotoBrowser::show({}, 0, screen.get());
    EXPECT_FALSE(empty->isShowing());
}

}  // namespace
}  // namespace kit
