/*
 * Checks how image text from a server becomes a URL, and how image views and buttons then load it.
 * The first test runs a table through serverImageURL with no network. The others make the
 * fixture's stub server the image host through an environment variable, start a load, then run the
 * loop until the image changes or a completion fires. Images are told apart by pointer for the
 * placeholder and by size for replies, so each route serves its own size. Tests that expect
 * nothing to happen call settle() first, so that a late reply would still be seen.
 */
#include "kivora/common/ServerImage.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "kit/KitTestFixture.h"
#include "testing/StubServer.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Make.h"

namespace {

TEST(ServerImageURLTest, PathsGoOnTheImageHostAndDoubledSlashesCollapseOnce) {
    const std::string base = "http://img.example.com/";
    struct Case {
        std::string text;
        std::optional<std::string> url;
    };
    const std::vector<Case> cases = {
        {"upload/a.png", "http://img.example.com/upload/a.png"},
        {"/upload/a.png", "http://img.example.com/upload/a.png"},
        {"upload//a.png", "http://img.example.com/upload/a.png"},
        {"http://cdn.example.com//x//y.png", "http://cdn.example.com/x/y.png"},
        // One pass over non-overlapping pairs: three slashes become two, four become two.
        {"http://cdn.example.com///y.png", "http://cdn.example.com//y.png"},
        {"http://cdn.example.com////y.png", "http://cdn.example.com//y.png"},
        // Secure addresses are full addresses too.
        {"https://wx.example.com/head/0", "https://wx.example.com/head/0"},
        {"https://wx.example.com//head/0", "https://wx.example.com/head/0"},
        // Only the exact lower-case schemes count as full addresses.
        {"ftp://files.example.com/a.png", "http://img.example.com/ftp:/files.example.com/a.png"},
        {"", "http://img.example.com/"},
        {"upload/a%20b.png", "http://img.example.com/upload/a%20b.png"},
        // Not an address at all: no URL, so only the placeholder shows.
        {"upload/a b.png", std::nullopt},
        {"upload/头像.png", std::nullopt},
        {"upload/a%2.png", std::nullopt},
        {"upload/<a>.png", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(serverImageURL(c.text, base), c.url) << c.text;
}

std::string png(ui::Size size) {
    auto bytes = ui::Image::filled(size, ui::Color::green())->pngData();
    return {bytes.begin(), bytes.end()};
}

// With no delay given the reply is due at once; a delay keeps a load running long enough for a
// test to replace it.
uitest::Reply imageReply(ui::Size size, std::chrono::milliseconds delay = {}) {
    uitest::Reply reply;
    reply.body = png(size);
    reply.contentType = "image/png";
    reply.delay = delay;
    return reply;
}

class ServerImageTest : public kit::KitTestFixture {
protected:
    void SetUp() override {
        KitTestFixture::SetUp();
        // The paths the server sees therefore start with "/img/", which is why the routes below
        // carry that prefix while the texts do not.
        setenv("KIVORA_IMAGE_HOST", (server.baseUrl() + "img/").c_str(), 1);
    }
    void TearDown() override {
        // The variable belongs to the whole process, so it would otherwise leak into later tests.
        unsetenv("KIVORA_IMAGE_HOST");
        KitTestFixture::TearDown();
    }
    // Lets any late reply arrive and its work run.
    void settle() {
        // The wait outlasts the 200 ms of the slowest stubbed reply. The predicate below is never
        // true, so the loop then runs for its full time and handles whatever came in.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        runUntil([] { return false; }, 0.2);
    }

    uitest::StubServer server;
    // Its 2 by 2 size matches no stubbed reply.
    std::shared_ptr<ui::Image> placeholder = ui::Image::filled({2, 2}, ui::Color::gray());
};

TEST_F(ServerImageTest, APathLoadsFromTheImageHostOverThePlaceholder) {
    server.route("GET", "/img/upload/a.png", imageReply({8, 6}));
    auto view = ui::make<ui::ImageView>();
    setImageWithURLString(*view, std::string("/upload/a.png"), placeholder);
    // Checked before the loop runs: the placeholder has to be there as soon as the call returns.
    EXPECT_EQ(view->image(), placeholder);
    ASSERT_TRUE(runUntil([&] { return view->image() != placeholder; }));
    EXPECT_EQ(view->image()->size(), (ui::Size{8, 6}));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].path, "/img/upload/a.png");
}

TEST_F(ServerImageTest, NothingNullOrEmptyShowsThePlaceholderAndFetchesNothing) {
    for (const std::optional<std::string>& text : {std::optional<std::string>{}, std::optional<std::string>("NULL"),
                                                   std::optional<std::string>("")}) {
        auto view = ui::make<ui::ImageView>();
        // Starting from another image shows that the placeholder replaces old content and does not
        // merely fill an empty view.
        view->setImage(ui::Image::filled({4, 4}, ui::Color::red()));
        setImageWithURLString(*view, text, placeholder);
        EXPECT_EQ(view->image(), placeholder);
        auto button = ui::make<ui::Button>();
        setImageWithURLString(*button, text, ui::ControlState::Normal, placeholder);
        EXPECT_EQ(button->imageForState(ui::ControlState::Normal), placeholder);
    }
    // Without this wait the empty request list would prove little, since a wrongly started fetch
    // might not have reached the server yet.
    settle();
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ServerImageTest, ANewLoadOnAReusedViewCancelsTheOldOne) {
    server.route("GET", "/img/old.png", imageReply({10, 10}, std::chrono::milliseconds(200)));
    server.route("GET", "/img/new.png", imageReply({20, 20}));
    auto view = ui::make<ui::ImageView>();
    int oldCalls = 0, newCalls = 0;
    setImageWithURLString(*view, std::string("old.png"), [&](auto, auto, auto) { ++oldCalls; });
    // The old request must have reached the server before the second call, so that a running load
    // is cancelled and not one still waiting to start.
    ASSERT_TRUE(runUntil([&] { return server.requests().size() == 1; }));
    setImageWithURLString(*view, std::string("new.png"), [&](auto, auto, auto) { ++newCalls; });
    ASSERT_TRUE(runUntil([&] { return newCalls == 1; }));
    // Gives the 200 ms old reply time to arrive; only then do the size and the zero count show
    // that it was dropped.
    settle();
    EXPECT_EQ(view->image()->size(), (ui::Size{20, 20}));
    EXPECT_EQ(oldCalls, 0);

    // An empty text on the placeholder form also ends a running load.
    server.route("GET", "/img/slow.png", imageReply({30, 30}, std::chrono::milliseconds(200)));
    setImageWithURLString(*view, std::string("slow.png"), placeholder);
    // The third request is the slow one, after old.png and new.png.
    ASSERT_TRUE(runUntil([&] { return server.requests().size() == 3; }));
    setImageWithURLString(*view, std::string(""), placeholder);
    settle();
    EXPECT_EQ(view->image(), placeholder);
}

TEST_F(ServerImageTest, CompletionFormsNeverCallBackWithoutAnAddress) {
    auto view = ui::make<ui::ImageView>();
    view->setImage(ui::Image::filled({4, 4}, ui::Color::red()));
    int calls = 0;
    setImageWithURLString(*view, std::nullopt, [&](auto, auto, auto) { ++calls; });
    EXPECT_EQ(view->image(), nullptr) << "no placeholder clears the view";
    setImageWithURL(*view, std::nullopt, placeholder, {}, {}, [&](auto, auto, auto) { ++calls; });
    EXPECT_EQ(view->image(), placeholder);
    // The space makes this text no address, so it ends like the missing ones: no request and no
    // callback.
    setImageWithURLString(*view, std::string("a b.png"), [&](auto, auto, auto) { ++calls; });
    settle();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ServerImageTest, EmptyTextOnACompletionFormLoadsTheHostItselfAndEndsWithoutAnImage) {
    auto view = ui::make<ui::ImageView>();
    bool done = false;
    // Starts as a non-null image, so the nullptr check below can pass only if the completion
    // assigned it.
    std::shared_ptr<ui::Image> got = placeholder;
    // Unlike the placeholder form, empty text here resolves to the bare host address. No route is
    // set for "/img/", so the load ends in an error.
    setImageWithURLString(*view, std::string(""), std::string("no-such-image"), [&](auto image, auto error, auto) {
        done = true;
        got = image;
        EXPECT_TRUE(error);
    });
    ASSERT_TRUE(runUntil([&] { return done; }));
    EXPECT_EQ(got, nullptr);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].path, "/img/");
}

TEST_F(ServerImageTest, AButtonStateLoadsByTheSameRule) {
    server.route("GET", "/img/logo.png", imageReply({12, 12}));
    auto button = ui::make<ui::Button>();
    setImageWithURLString(*button, std::string("/logo.png"), ui::ControlState::Selected, placeholder);
    // The image is read back for the same state it was set for, first as the placeholder and then
    // as the 12 by 12 reply.
    EXPECT_EQ(button->imageForState(ui::ControlState::Selected), placeholder);
    ASSERT_TRUE(runUntil([&] { return button->imageForState(ui::ControlState::Selected) != placeholder; }));
    EXPECT_EQ(button->imageForState(ui::ControlState::Selected)->size(), (ui::Size{12, 12}));
}

}  // namespace
