#include "testing/ScreenFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "base/RunLoop.h"
#include "http/Client.h"
#include "http/Request.h"
#include "testing/UIFixture.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace uitest {
namespace {

class ServedFixture : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        server_ = std::make_unique<StubServer>();
    }
    void TearDown() override {
        server_.reset();
        UIFixture::TearDown();
    }
    StubServer& server() { return *server_; }

private:
    std::unique_ptr<StubServer> server_;
};

class ScreenFixtureTest : public ScreenFixture<ServedFixture> {
protected:
    int send(http::Method method, const std::string& target) {
        return http::perform(http::Request(method, server().baseUrl() + target, 5.0)).status;
    }
};

TEST_F(ScreenFixtureTest, ShowsAStackAndPushesOntoIt) {
    auto root = std::make_shared<ui::ViewController>();
    showStack(root);
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_FALSE(nav->navigationBar().isTranslucent());
    auto next = std::make_shared<ui::ViewController>();
    push(next);
    EXPECT_EQ(nav->topViewController(), next.get());
    EXPECT_EQ(visibleController(*window), next.get());
}

TEST_F(ScreenFixtureTest, KeepsATranslucentBarWhenAsked) {
    showStack(std::make_shared<ui::ViewController>(), false);
    EXPECT_TRUE(nav->navigationBar().isTranslucent());
}

TEST_F(ScreenFixtureTest, RequestsToMatchTheExactPathAndTheMethod) {
    send(http::Method::Get, "a/b?x=1");
    send(http::Method::Post, "a/b");
    send(http::Method::Get, "a/bc");
    send(http::Method::Get, "a/b?x=2");
    auto gets = requestsTo("GET", "/a/b");
    ASSERT_EQ(gets.size(), 2u);
    EXPECT_EQ(gets[0].queryValue("x"), "1");
    EXPECT_EQ(gets[1].queryValue("x"), "2");
    EXPECT_EQ(requestsTo("POST", "/a/b").size(), 1u);
    EXPECT_EQ(requestsTo("", "/a/b").size(), 3u);
    EXPECT_TRUE(requestsTo("GET", "/a").empty());
}

TEST_F(ScreenFixtureTest, WaitForReplyRunsWhatTheHandledReplyQueued) {
    std::atomic<bool> handled{false};
    bool followUp = false;
    std::thread worker([&] {
        send(http::Method::Get, "ping");
        base::RunLoop::main().post([&] {
            handled = true;
            base::RunLoop::main().post([&] { followUp = true; });
        });
    });
    EXPECT_TRUE(waitForReply([&] { return handled.load(); }));
    EXPECT_TRUE(followUp);
    worker.join();
}

}  // namespace
}  // namespace uitest
