#include "kit/ViewImageLoading.h"

#include "http/ErrorCodes.h"
#include "kit/KitTestFixture.h"
#include "kit/RefreshControl.h"
#include "testing/StubServer.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Make.h"
#include "ui/ScrollView.h"

namespace kit {
namespace {

std::string png(ui::Size size, ui::Color color) {
    auto bytes = ui::Image::filled(size, color)->pngData();
    return {bytes.begin(), bytes.end()};
}

uitest::Reply imageReply(std::string body, std::chrono::milliseconds delay = {}) {
    uitest::Reply reply;
    reply.body = std::move(body);
    reply.contentType = "image/png";
    reply.delay = delay;
    return reply;
}

class ViewImageLoadingTest : public KitTestFixture {
protected:
    uitest::StubServer server;
    std::shared_ptr<ui::Image> placeholder = ui::Image::filled({1, 1}, ui::Color::gray());
    std::string url(const std::string& path) { return server.baseUrl() + path; }
};

TEST_F(ViewImageLoadingTest, NetworkThenDiskThenMemory) {
    server.route("GET", "/a.png", imageReply(png({8, 6}, ui::Color::blue())));
    std::vector<ImageCacheType> sources;
    std::vector<std::int64_t> progress;
    auto view = ui::make<ui::ImageView>();
    auto load = [&] {
        setImage(*view, url("a.png"), placeholder, {}, [&](std::int64_t received, std::int64_t) {
            progress.push_back(received);
        }, [&](std::shared_ptr<ui::Image> image, ImageError error, ImageCacheType type) {
            EXPECT_FALSE(error);
            EXPECT_NE(image, nullptr);
            sources.push_back(type);
        });
    };
    load();
    EXPECT_EQ(view->image(), placeholder);
    ASSERT_TRUE(runUntil([&] { return sources.size() == 1; }));
    EXPECT_EQ(view->image()->size(), (ui::Size{8, 6}));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(static_cast<std::size_t>(progress.back()), png({8, 6}, ui::Color::blue()).size());

    ImageManager::shared().cache().clearMemory();
    load();
    ASSERT_TRUE(runUntil([&] { return sources.size() == 2; }));
    load();
    EXPECT_EQ(sources.size(), 3u) << "a memory hit answers at once";
    EXPECT_EQ(sources, (std::vector{ImageCacheType::None, ImageCacheType::Disk, ImageCacheType::Memory}));
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(ViewImageLoadingTest, AReusedViewShowsOnlyItsLatestImage) {
    server.route("GET", "/old.png", imageReply(png({10, 10}, ui::Color::red()), std::chrono::milliseconds(300)));
    server.route("GET", "/new.png", imageReply(png({20, 20}, ui::Color::green())));
    auto view = ui::make<ui::ImageView>();
    int oldCompletions = 0, newCompletions = 0;
    setImage(*view, url("old.png"), placeholder, {}, {}, [&](auto, auto, auto) { ++oldCompletions; });
    ASSERT_TRUE(runUntil([&] { return server.requests().size() == 1; }));
    setImage(*view, url("new.png"), placeholder, {}, {}, [&](auto, auto, auto) { ++newCompletions; });
    ASSERT_TRUE(runUntil([&] { return newCompletions == 1; }));
    EXPECT_EQ(view->image()->size(), (ui::Size{20, 20}));

    // Let the old reply arrive and any late work run.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    runUntil([] { return false; }, 0.3);
    EXPECT_EQ(view->image()->size(), (ui::Size{20, 20}));
    EXPECT_EQ(oldCompletions, 0);
}

TEST_F(ViewImageLoadingTest, AFailedLoadKeepsThePlaceholder) {
    server.route("GET", "/corrupt.png", imageReply("\x89PNG\r\n\x1a\nnot really"));
    server.route("GET", "/text", imageReply("<html>hello</html>"));
    server.route("GET", "/huge", imageReply(std::string(ImageManager::kLargestImage + 1, 'x')));
    server.route("GET", "/gone", uitest::Reply::dropped());
    struct Case {
        std::string address;
        int code;
        int status;
    } cases[] = {
        {url("missing.png"), http::BadServerResponse, 404},
        {url("corrupt.png"), http::CannotDecodeContent, 200},
        {url("text"), http::CannotDecodeContent, 200},
        {url("huge"), http::DataTooLong, 200},
        {url("gone"), 0, 0},  // whatever the transport says
        {"ftp://127.0.0.1/a.png", http::UnsupportedUrl, 0},
        {"file:///etc/passwd", http::UnsupportedUrl, 0},
        {"", http::BadUrl, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        auto view = ui::make<ui::ImageView>();
        std::optional<ImageError> result;
        setImage(*view, c.address, placeholder, {}, {}, [&](std::shared_ptr<ui::Image> image, ImageError error, auto) {
            EXPECT_EQ(image, nullptr);
            result = error;
        });
        ASSERT_TRUE(runUntil([&] { return result.has_value(); }, 10));
        EXPECT_TRUE(*result);
        if (c.code) {
            EXPECT_EQ(result->code, c.code);
        }
        EXPECT_EQ(result->status, c.status);
        EXPECT_EQ(view->image(), placeholder);
    }
    EXPECT_EQ(ImageManager::shared().cache().diskFileCount(), 0u) << "nothing bad is cached";
}

TEST_F(ViewImageLoadingTest, AnAddressThatGaveNoPictureIsNotAskedAgainUntilAPullDown) {
    server.route("GET", "/corrupt.png", imageReply("\x89PNG\r\n\x1a\nnot really"));
    server.route("GET", "/busy.png", uitest::Reply::json("{}", 429));
    server.route("GET", "/error.png", uitest::Reply::json("<h1>500</h1>", 500));
    server.route("GET", "/gone.png", uitest::Reply::dropped());
    const struct {
        const char* path;
        bool remembered;
    } cases[] = {
        {"/missing.png", true}, {"/corrupt.png", true}, {"/error.png", true},
        {"/busy.png", false},   // asked to wait
        {"/gone.png", false},   // the connection, not the picture
    };
    auto asked = [&](const std::string& path) {
        std::size_t n = 0;
        for (const auto& r : server.requests()) n += r.path == path;
        return n;
    };
    auto loadOnce = [&](const std::string& path) {
        auto view = ui::make<ui::ImageView>();
        std::optional<ImageError> result;
        setImage(*view, url(path.substr(1)), placeholder, {}, {}, [&](auto, ImageError error, auto) { result = error; });
        EXPECT_TRUE(runUntil([&] { return result.has_value(); }, 10)) << path;
        EXPECT_TRUE(result && *result) << path;
        EXPECT_EQ(view->image(), placeholder) << path;
    };
    for (const auto& c : cases) {
        loadOnce(c.path);
        const std::size_t first = asked(c.path);
        ASSERT_GE(first, 1u) << c.path;
        loadOnce(c.path);
        EXPECT_EQ(asked(c.path) > first, !c.remembered) << c.path;
    }

    // A pull-down asks again.
    auto list = ui::make<ui::ScrollView>(ui::Rect{0, 0, 320, 480});
    auto header = RefreshHeader::attach(*list, [] {});
    header->beginRefreshing();
    drain();
    const std::size_t before = asked("/missing.png");
    loadOnce("/missing.png");
    EXPECT_EQ(asked("/missing.png"), before + 1);
}

TEST_F(ViewImageLoadingTest, ButtonStatesLoadIndependently) {
    server.route("GET", "/n.png", imageReply(png({5, 5}, ui::Color::red())));
    server.route("GET", "/s.png", imageReply(png({7, 7}, ui::Color::green())));
    auto button = ui::make<ui::Button>();
    int done = 0;
    setImage(*button, ui::ControlState::Normal, url("n.png"), placeholder, [&](auto, auto, auto) { ++done; });
    setImage(*button, ui::ControlState::Selected, url("s.png"), placeholder, [&](auto, auto, auto) { ++done; });
    EXPECT_EQ(button->imageForState(ui::ControlState::Normal), placeholder);
    ASSERT_TRUE(runUntil([&] { return done == 2; }));
    EXPECT_EQ(button->imageForState(ui::ControlState::Normal)->size(), (ui::Size{5, 5}));
    EXPECT_EQ(button->imageForState(ui::ControlState::Selected)->size(), (ui::Size{7, 7}));
}

TEST_F(ViewImageLoadingTest, CancelledOrDeadViewsGetNothing) {
    server.route("GET", "/a.png", imageReply(png({3, 3}, ui::Color::red()), std::chrono::milliseconds(100)));
    auto kept = ui::make<ui::ImageView>();
    auto dropped = ui::make<ui::ImageView>();
    int completions = 0;
    setImage(*kept, url("a.png"), placeholder, {}, {}, [&](auto, auto, auto) { ++completions; });
    setImage(*dropped, url("a.png"), placeholder, {}, {}, [&](auto, auto, auto) { ++completions; });
    EXPECT_EQ(loadingImageURL(*kept), url("a.png"));
    cancelImageLoad(*kept);
    EXPECT_EQ(loadingImageURL(*kept), "");
    dropped.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    runUntil([] { return false; }, 0.3);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(kept->image(), placeholder);
}

}  // namespace
}  // namespace kit
