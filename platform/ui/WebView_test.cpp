#include "ui/WebView.h"

#include <gtest/gtest.h>

#include "testing/InputDriver.h"
#include "testing/StubServer.h"
#include "testing/core/Fixture.h"
#include "ui/Make.h"

namespace ui {
namespace {

struct LoadLog : WebViewDelegate {
    std::vector<std::string> calls;
    std::vector<WebNavigationType> types;
    std::string refuse;  // an address to refuse
    bool shouldStartLoadWithRequest(WebView&, const http::Request& r, WebNavigationType type) override {
        calls.push_back("should " + r.url);
        types.push_back(type);
        return r.url != refuse;
    }
    void didStartLoad(WebView&) override { calls.push_back("start"); }
    void didFinishLoad(WebView& w) override { calls.push_back("finish " + w.request().url); }
    void didFailLoadWithError(WebView&, int code) override { calls.push_back("fail " + std::to_string(code)); }
};

uitest::Reply page(const std::string& html) {
    uitest::Reply r;
    r.body = html;
    r.contentType = "text/html; charset=utf-8";
    return r;
}

uitest::Reply redirect(const std::string& to) {
    uitest::Reply r;
    r.status = 302;
    r.contentType = "text/html";
    r.headers = {{"Location", to}};
    return r;
}

class WebViewTest : public uitest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        web->setDelegate(log);
        server.route("GET", "/news/today", redirect("/news/2026/12/15.html"));
        server.route("GET", "/news/2026/12/15.html",
                     page("<html><head><TITLE lang=zh>\n  Match &amp; Results &#x26BD; &lt;1&gt; </title></head>"
                          "<body><a href=\"../../teams.html\">teams</a></body></html>"));
        server.route("GET", "/news/teams.html", page("<title>Teams</title>"));
    }
    void load(const std::string& path) { web->loadRequest(http::Request(http::Method::Get, server.baseUrl() + path)); }
    uitest::StubServer server;
    std::shared_ptr<LoadLog> log = std::make_shared<LoadLog>();
    std::shared_ptr<WebView> web = make<WebView>(Rect{0, 0, 375, 603});
};

TEST_F(WebViewTest, ReportsTheFinalAddressAfterARedirectAndThePageTitle) {
    load("news/today");
    EXPECT_TRUE(web->isLoading());
    ASSERT_TRUE(uitest::waitForLoad(*web));
    const std::string final = server.baseUrl() + "news/2026/12/15.html";
    EXPECT_EQ(log->calls, (std::vector<std::string>{"should " + server.baseUrl() + "news/today", "start", "finish " + final}));
    EXPECT_EQ(web->request().url, final);
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "Match & Results \u26BD <1>");
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString(" document.title; "), "Match & Results \u26BD <1>");
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.body.innerHTML"), "");
    EXPECT_FALSE(web->canGoBack());
}

TEST_F(WebViewTest, FollowsLinksAndGoesBack) {
    load("news/today");
    ASSERT_TRUE(uitest::waitForLoad(*web));
    log->calls.clear();
    ASSERT_TRUE(uitest::followLink(*web, "../../teams.html"));
    EXPECT_EQ(log->types.back(), WebNavigationType::LinkClicked);
    EXPECT_EQ(web->request().url, server.baseUrl() + "news/teams.html");
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "Teams");
    ASSERT_TRUE(web->canGoBack());
    web->goBack();
    ASSERT_TRUE(uitest::waitForLoad(*web));
    EXPECT_EQ(log->types.back(), WebNavigationType::BackForward);
    EXPECT_EQ(web->request().url, server.baseUrl() + "news/2026/12/15.html");
    EXPECT_FALSE(web->canGoBack());
}

TEST_F(WebViewTest, OnlyHttpAndHttpsAreFetched) {
    for (const char* url : {"tel:10086", "file:///etc/passwd", "ftp://127.0.0.1/x", "javascript:alert(1)"}) {
        log->calls.clear();
        web->loadRequest(http::Request(http::Method::Get, url));
        uitest::waitForLoad(*web);
        EXPECT_EQ(log->calls, (std::vector<std::string>{std::string("should ") + url, "fail -1002"}));
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(WebViewTest, RefusedLoadsStartNothing) {
    log->refuse = server.baseUrl() + "news/teams.html";
    load("news/teams.html");
    uitest::waitForLoad(*web);
    EXPECT_EQ(log->calls.size(), 1u);
    EXPECT_FALSE(web->isLoading());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(WebViewTest, TransportFailuresReachTheDelegate) {
    server.route("GET", "/dropped", uitest::Reply::dropped());
    load("dropped");
    ASSERT_TRUE(uitest::waitForLoad(*web));
    ASSERT_FALSE(log->calls.empty());
    EXPECT_EQ(log->calls.back().rfind("fail -", 0), 0u) << log->calls.back();
}

TEST_F(WebViewTest, ANewLoadCancelsTheOneUnderWay) {
    uitest::Reply slow = page("<title>slow</title>");
    slow.delay = std::chrono::milliseconds(300);
    server.route("GET", "/slow", slow);
    load("slow");
    load("news/teams.html");
    ASSERT_TRUE(uitest::waitForLoad(*web));
    EXPECT_EQ(std::count(log->calls.begin(), log->calls.end(), "fail -999"), 1);
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "Teams");
    server.waitForRequests(2, std::chrono::seconds(2));
}

TEST_F(WebViewTest, ResolvesRelativeAddresses) {
    const std::string base = "http://a.example/b/c/d;p?q";
    struct Case {
        const char* ref;
        const char* expected;
    };
    const Case cases[] = {
        {"g", "http://a.example/b/c/g"},       {"./g", "http://a.example/b/c/g"},
        {"g/", "http://a.example/b/c/g/"},     {"/g", "http://a.example/g"},
        {"//g.example/x", "http://g.example/x"}, {"?y", "http://a.example/b/c/d;p?y"},
        {"#s", "http://a.example/b/c/d;p?q#s"}, {"../g", "http://a.example/b/g"},
        {"../../../g", "http://a.example/g"},  {"..", "http://a.example/b/"},
        {"https://other.example/z", "https://other.example/z"}, {"", "http://a.example/b/c/d;p?q"},
    };
    for (const auto& c : cases) EXPECT_EQ(WebView::resolveUrl(base, c.ref), c.expected) << c.ref;
    EXPECT_EQ(WebView::resolveUrl("http://a.example", "x.html"), "http://a.example/x.html");
}

TEST_F(WebViewTest, TitleReading) {
    struct Case {
        const char* html;
        const char* title;
    };
    const Case cases[] = {
        {"<title>  a \t\n b  </title>", "a b"},
        {"<titles>no</titles><title>yes</title>", "yes"},
        {"<title>&#20975;&#27779; &quot;&apos;&unknown; &#0;</title>", "\xE5\x87\xAF\xE6\xB2\x83 \"'&unknown; \xEF\xBF\xBD"},
        {"<html>no title</html>", ""},
        {"<title>unclosed", "unclosed"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(WebView::titleOfPage(c.html), c.title) << c.html;
}

}  // namespace
}  // namespace ui
