/*
 * Drives a web view against a stub HTTP server and checks what its delegate hears, what it draws
 * and how it reads addresses and titles. The fixture registers a few routes, a test adds its own
 * before loading, and the view's callbacks append to a shared log that the assertions compare.
 * Loads and resource fetches progress on the main run loop, so a test waits for the load first
 * and, where pictures or stylesheets matter, for the page to be complete before it looks at
 * pixels. The last two tests call the static address and title functions without loading a page.
 */
#include "ui/WebView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "base/RunLoop.h"
#include "testing/InputDriver.h"
#include "testing/StubServer.h"
#include "testing/UIDriver.h"
#include "testing/core/Fixture.h"
#include "ui/Image.h"
#include "ui/Make.h"
#include "ui/Renderer.h"

namespace ui {
namespace {

// Writes callbacks down as text in the order they come, so a test can compare a whole load with
// one list. The question is logged before it is answered, which is why a refused load still leaves
// its "should" entry.
struct LoadLog : WebViewDelegate {
    std::vector<std::string> calls;
    std::vector<WebNavigationType> types;
    // Compared with the whole address. Left empty, it lets through the addresses these tests load.
    std::string refuse;  // an address to refuse
    bool shouldStartLoadWithRequest(WebView&, const http::Request& r, WebNavigationType type) override {
        calls.push_back("should " + r.url);
        types.push_back(type);
        return r.url != refuse;
    }
    void didStartLoad(WebView&) override { calls.push_back("start"); }
    void didFinishLoad(WebView& w) override {
        calls.push_back("finish " + w.request().url);
        // These readings are taken inside the callback because later layouts change them: a long
        // page's height at this moment is that of its first screens.
        drawnAtFinish = w.page() != nullptr;
        heightAtFinish = w.contentSize().height;
        titleAtFinish = w.stringByEvaluatingJavaScriptFromString("document.title");
        // Runs after the readings above, so a hook that scrolls or otherwise changes the view does
        // not alter them.
        if (onFinish) onFinish(w);
    }
    bool drawnAtFinish = false;
    double heightAtFinish = 0;
    std::string titleAtFinish;
    std::function<void(WebView&)> onFinish;
    void didFailLoadWithError(WebView&, int code) override { calls.push_back("fail " + std::to_string(code)); }
};

// Leaves the status at the reply's default; a test wanting an error page sets it on the returned
// value. The content type is HTML whatever the body, so a picture or stylesheet address served
// through here is mislabelled on purpose.
uitest::Reply page(const std::string& html) {
    uitest::Reply r;
    r.body = html;
    r.contentType = "text/html; charset=utf-8";
    return r;
}

// The target is a path without a host, so the final address has to be worked out from the one that
// was asked for.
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
        // The view holds its delegate weakly; the fixture's log member is what keeps it alive.
        web->setDelegate(log);
        server.route("GET", "/news/today", redirect("/news/2026/12/15.html"));
        // The title has an upper-case tag with an attribute, a line break and character
        // references, so reading it exercises matching, trimming and decoding at once.
        server.route("GET", "/news/2026/12/15.html",
                     page("<html><head><TITLE lang=zh>\n  Match &amp; Results &#x26BD; &lt;1&gt; </title></head>"
                          "<body><a href=\"../../teams.html\">teams</a></body></html>"));
        server.route("GET", "/news/teams.html", page("<title>Teams</title>"));
    }
    // Paths are passed without a leading slash because the base address already ends in one:
    // "news/today" asks for the route "/news/today".
    void load(const std::string& path) { web->loadRequest(http::Request(http::Method::Get, server.baseUrl() + path)); }
    // The view as drawn once its page has everything it asked for.
    std::shared_ptr<Image> settled() {
        // Waiting for the load alone is not enough here, since pictures and stylesheets are
        // fetched after it and then need another layout.
        base::RunLoop::main().runUntil([&] { return web->isPageComplete(); }, 30);
        return Renderer::render(*web, 1);
    }
    // Declared before the log and the view: members go in reverse order, so the fixture lets go of
    // the view first, while its server and delegate still exist.
    uitest::StubServer server;
    std::shared_ptr<LoadLog> log = std::make_shared<LoadLog>();
    std::shared_ptr<WebView> web = make<WebView>(Rect{0, 0, 375, 603});
};

TEST_F(WebViewTest, ReportsTheFinalAddressAfterARedirectAndThePageTitle) {
    load("news/today");
    // Holds before the run loop has turned: the loading state is set within the call itself.
    EXPECT_TRUE(web->isLoading());
    ASSERT_TRUE(uitest::waitForLoad(*web));
    const std::string final = server.baseUrl() + "news/2026/12/15.html";
    // The redirect adds no entry of its own: the delegate is asked once, about the first address,
    // and hears the finish with the last.
    EXPECT_EQ(log->calls, (std::vector<std::string>{"should " + server.baseUrl() + "news/today", "start", "finish " + final}));
    EXPECT_EQ(web->request().url, final);
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "Match & Results \u26BD <1>");
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString(" document.title; "), "Match & Results \u26BD <1>");
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.body.innerHTML"), "");
    // The redirecting address is not a page in the history, so a first load leaves nothing to go
    // back to.
    EXPECT_FALSE(web->canGoBack());
}

TEST_F(WebViewTest, FollowsLinksAndGoesBack) {
    load("news/today");
    ASSERT_TRUE(uitest::waitForLoad(*web));
    log->calls.clear();
    // From /news/2026/12/15.html the directory is /news/2026/12/, and two steps up give
    // /news/teams.html.
    ASSERT_TRUE(uitest::followLink(*web, "../../teams.html"));
    EXPECT_EQ(log->types.back(), WebNavigationType::LinkClicked);
    EXPECT_EQ(web->request().url, server.baseUrl() + "news/teams.html");
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "Teams");
    ASSERT_TRUE(web->canGoBack());
    web->goBack();
    ASSERT_TRUE(uitest::waitForLoad(*web));
    EXPECT_EQ(log->types.back(), WebNavigationType::BackForward);
    EXPECT_EQ(web->request().url, server.baseUrl() + "news/2026/12/15.html");
    // Going back uses up the entry and does not put the teams page in its place.
    EXPECT_FALSE(web->canGoBack());
}

TEST_F(WebViewTest, OnlyHttpAndHttpsAreFetched) {
    for (const char* url : {"tel:10086", "file:///etc/passwd", "ftp://127.0.0.1/x", "javascript:alert(1)"}) {
        // Cleared per address so that the comparison below covers one load's calls exactly.
        log->calls.clear();
        web->loadRequest(http::Request(http::Method::Get, url));
        uitest::waitForLoad(*web);
        // The delegate is asked first even for an address that cannot be fetched; the failure then
        // comes without a "start" before it.
        EXPECT_EQ(log->calls, (std::vector<std::string>{std::string("should ") + url, "fail -1002"}));
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(WebViewTest, RefusedLoadsStartNothing) {
    log->refuse = server.baseUrl() + "news/teams.html";
    load("news/teams.html");
    uitest::waitForLoad(*web);
    // The one entry is the question itself: a refusal brings neither a start nor a failure.
    EXPECT_EQ(log->calls.size(), 1u);
    EXPECT_FALSE(web->isLoading());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(WebViewTest, TransportFailuresReachTheDelegate) {
    server.route("GET", "/dropped", uitest::Reply::dropped());
    load("dropped");
    ASSERT_TRUE(uitest::waitForLoad(*web));
    ASSERT_FALSE(log->calls.empty());
    // rfind with position 0 can match only at the beginning, so this is a starts-with test: "fail
    // -1001" would pass. The exact code is left open.
    EXPECT_EQ(log->calls.back().rfind("fail -", 0), 0u) << log->calls.back();
}

TEST_F(WebViewTest, ANewLoadCancelsTheOneUnderWay) {
    uitest::Reply slow = page("<title>slow</title>");
    // Long enough that the first load is still waiting for its reply when the second one begins on
    // the next lines.
    slow.delay = std::chrono::milliseconds(300);
    server.route("GET", "/slow", slow);
    load("slow");
    load("news/teams.html");
    ASSERT_TRUE(uitest::waitForLoad(*web));
    // Exactly one cancellation: the replaced load reports it, and the second load does not.
    EXPECT_EQ(std::count(log->calls.begin(), log->calls.end(), "fail -999"), 1);
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "Teams");
    server.waitForRequests(2, std::chrono::seconds(2));
}

// A page of three bands: a link, a picture that loads later and plain text.
const char* const kBands =
    "<html><head><title>Bands</title><style>body{margin:0} a{display:block;height:100px;background:#0a0}"
    "img{display:block;width:375px;height:100px}</style></head><body>"
    "<a href=\"../teams.html\">teams</a><img src=\"/img/late.png\"><p>below</p></body></html>";

TEST_F(WebViewTest, DrawsThePageItFinishedWithAndImagesAsTheyArrive) {
    uitest::Reply picture;
    picture.body.assign(reinterpret_cast<const char*>(Image::filled({8, 8}, Color::rgb(0, 0, 255))->pngData().data()),
                        Image::filled({8, 8}, Color::rgb(0, 0, 255))->pngData().size());
    picture.contentType = "image/png";
    // Holds the picture back so that the page finishes without it and the empty band can be seen
    // first.
    picture.delay = std::chrono::milliseconds(200);
    server.route("GET", "/img/late.png", picture);
    server.route("GET", "/news/bands.html", page(kBands));
    load("news/bands.html");
    ASSERT_TRUE(uitest::waitForLoad(*web));
    EXPECT_TRUE(log->drawnAtFinish);
    auto first = Renderer::render(*web, 1);
    // The link fills rows 0 to 99, and #0a0 is green 0xaa, which is 170.
    EXPECT_EQ(first->pixelColor(10, 50), Color::rgb(0, 170, 0));
    EXPECT_EQ(first->pixelColor(10, 150), Color::white());  // the picture is not in yet
    EXPECT_FALSE(web->isPageComplete());
    // Row 150 lies in the picture's band, rows 100 to 199. The 8 by 8 picture is stretched over it
    // by the page's style.
    EXPECT_EQ(settled()->pixelColor(10, 150), Color::rgb(0, 0, 255));
    EXPECT_GE(web->contentSize().height, 200);
    // Scrolled down, the picture is at the top.
    web->setContentOffset({0, 100});
    // With the page moved up by 100, view row 50 shows page row 150, the same spot checked above.
    EXPECT_EQ(Renderer::render(*web, 1)->pixelColor(10, 50), Color::rgb(0, 0, 255));
}

// Pictures arriving one after the other, twelve and then fifty: the page is laid out again once,
// with all of them, when the last is in (the test's clock stands still, so no frame passes in
// between and they are one batch).
TEST_F(WebViewTest, PicturesArrivingTogetherAreLaidOutOnce) {
    // Gives picture i its own colour, so one in the wrong place is noticed. With fifty pictures 5
    // * i reaches 245 at most and does not wrap: band 0 is (0, 0, 255) and band 49 is (0, 245,
    // 10).
    const auto band = [](int i) { return Color::rgb(0, (5 * i) % 256, 255 - (5 * i) % 256); };
    for (int pictures : {12, 50}) {
        SCOPED_TRACE(pictures);
        // The count is part of the name, so the second round asks for other addresses than the
        // first.
        const std::string name = "/img/" + std::to_string(pictures) + "-";
        std::string html = "<html><head><style>body{margin:0} img{display:block;width:375px;height:20px}</style>"
                           "</head><body>";
        for (int i = 0; i < pictures; ++i) {
            const auto png = Image::filled({8, 8}, band(i))->pngData();
            uitest::Reply picture;
            picture.body.assign(reinterpret_cast<const char*>(png.data()), png.size());
            picture.contentType = "image/png";
            server.route("GET", name + std::to_string(i) + ".png", picture);
            html += "<img src=\"" + name + std::to_string(i) + ".png\">";
        }
        const std::string path = "news/pictures-" + std::to_string(pictures) + ".html";
        server.route("GET", "/" + path, page(html + "</body></html>"));
        load(path);
        ASSERT_TRUE(uitest::waitForLoad(*web));
        // Called for its waiting; the image is not needed.
        settled();
        ASSERT_TRUE(web->isPageComplete());
        // The count belongs to the page shown, so it is 2 again in the second round although the
        // view is the same.
        EXPECT_EQ(web->pageLayouts(), 2u);  // the page's own, then one for the batch of all of them
        // Every band at the top and, past a screen, at the page's end.
        for (double top : {0.0, std::max(0.0, 20.0 * pictures - 603)}) {
            // Twelve bands are 240 high and fit, so both offsets are 0. Fifty are 1000 high, and
            // the second offset is 1000 - 603 = 397.
            web->setContentOffset({0, top});
            const auto shown = Renderer::render(*web, 1);
            for (int i = 0; i < pictures; ++i) {
                // y is the band's middle in view rows; bands outside the view are skipped. Of
                // fifty, offset 0 checks bands 0 to 29 and offset 397 checks 20 to 49 (20 * 20 +
                // 10 - 397 = 13), so none is missed.
                if (const double y = 20.0 * i + 10 - top; y >= 0 && y < 603) {
                    EXPECT_EQ(shown->pixelColor(10, static_cast<int>(y)), band(i)) << i;
                }
            }
        }
        // The view is reused by the next round, which should start from the top.
        web->setContentOffset({0, 0});
    }
}

// The page is read once: pictures, even those that move what follows them, are laid out in the
// page already read, and a new width too; a stylesheet has the page read anew.
TEST_F(WebViewTest, PicturesAndWidthsLayOutThePageReadOnceAndStylesheetsReadItAnew) {
    // The page gives this picture no size, so its own height of 120 decides where the paragraph
    // lands.
    const auto png = Image::filled({40, 120}, Color::rgb(0, 0, 255))->pngData();
    uitest::Reply picture;
    picture.body.assign(reinterpret_cast<const char*>(png.data()), png.size());
    picture.contentType = "image/png";
    server.route("GET", "/img/tall.png", picture);
    server.route("GET", "/news/tall.html",
                 page("<html><head><style>body{margin:0} p{margin:0;height:30px;background:#0a0}</style></head>"
                      "<body><img src=\"/img/tall.png\" style=\"display:block\"><p>below</p></body></html>"));
    load("news/tall.html");
    ASSERT_TRUE(uitest::waitForLoad(*web));
    // Pages are compared by pointer. Holding this one also keeps its address from being reused, so
    // an equal pointer really means the same page.
    const auto read = web->page();
    const auto shown = settled();
    EXPECT_EQ(web->page(), read);
    EXPECT_EQ(web->pageLayouts(), 2u);
    EXPECT_EQ(shown->pixelColor(10, 60), Color::rgb(0, 0, 255));
    // The paragraph is 30 high and now spans rows 120 to 149; row 135 is its middle.
    EXPECT_EQ(shown->pixelColor(10, 135), Color::rgb(0, 170, 0));  // moved down below the picture
    web->setFrame({0, 0, 300, 603});
    // Runs the layout pass right away, so the new width is noticed before settled() asks whether
    // the page is complete.
    web->layoutIfNeeded();
    settled();
    EXPECT_EQ(web->page(), read);
    EXPECT_DOUBLE_EQ(web->page()->width(), 300);

    uitest::Reply css;
    // Has the same weight as the page's own rule for p but comes later in the document, so red
    // wins once it is applied.
    css.body = "p{background:#f00}";
    css.contentType = "text/css";
    server.route("GET", "/css/late.css", css);
    server.route("GET", "/news/styled.html",
                 page("<html><head><style>body{margin:0} p{margin:0;height:30px;background:#0a0}</style>"
                      "<link rel=\"stylesheet\" href=\"/css/late.css\"></head><body><p>styled</p></body></html>"));
    load("news/styled.html");
    ASSERT_TRUE(uitest::waitForLoad(*web));
    const auto unstyled = web->page();
    const auto styled = settled();
    EXPECT_NE(web->page(), unstyled);
    // Column 200 is well to the right of the short word, so the background is read and not a
    // letter.
    EXPECT_EQ(styled->pixelColor(200, 15), Color::rgb(255, 0, 0));
}

TEST_F(WebViewTest, ALongPageFinishesWithItsFirstScreensAndGrowsWholeWhereItWasScrolled) {
    std::string html = "<html><head><title>Long read</title></head><body style=\"margin:0\">"
                       "<a href=\"../teams.html\" style=\"display:block;height:100px\">teams</a>";
    while (html.size() < 200 * 1024) html += "<p>A paragraph of the long report, 周六下午三点在体育中心五号场。</p>";
    server.route("GET", "/news/long.html", page(html + "</body></html>"));
    server.route("GET", "/teams.html", page("<title>All teams</title>"));
    // Scrolls while just the first screens are laid out; the whole page then has to replace them
    // without moving the reader.
    log->onFinish = [](WebView& w) { w.setContentOffset({0, 300}); };
    load("news/long.html");
    ASSERT_TRUE(uitest::waitForLoad(*web));
    EXPECT_TRUE(log->drawnAtFinish);
    EXPECT_EQ(log->titleAtFinish, "Long read");
    EXPECT_GE(log->heightAtFinish, web->bounds().size.height);
    settled();
    // Compares the complete height with the one noted in the callback, which shows that the load
    // finished with a part of the page.
    EXPECT_GT(web->contentSize().height, 4 * log->heightAtFinish);  // the whole page replaced its start
    EXPECT_DOUBLE_EQ(web->contentOffset().y, 300);
    EXPECT_EQ(log->calls.back(), "finish " + server.baseUrl() + "news/long.html");  // it finished once
    // Replacing the first screens with the whole page must not report a second finish.
    EXPECT_EQ(std::count(log->calls.begin(), log->calls.end(), log->calls.back()), 1);
    // Its link leads on, and back comes to it.
    web->setContentOffset({0, 0});
    // The link covers the top 100 rows, so the tap hits it only after the scroll back to 0.
    uitest::tapAt(*web, {100, 50});
    ASSERT_TRUE(uitest::waitForLoad(*web));
    // One step up from /news/ is the root, so this is the route added in this test and not the
    // fixture's /news/teams.html.
    EXPECT_EQ(web->request().url, server.baseUrl() + "teams.html");
    EXPECT_TRUE(web->canGoBack());
}

TEST_F(WebViewTest, ATappedLinkIsAskedForAndLoaded) {
    server.route("GET", "/news/bands.html", page(kBands));
    for (bool refused : {false, true}) {
        load("news/bands.html");
        ASSERT_TRUE(uitest::waitForLoad(*web));
        const std::string link = server.baseUrl() + "teams.html";
        server.route("GET", "/teams.html", page("<title>All teams</title>"));
        // Set after the page has loaded, so the refusal concerns the link alone. The accepting
        // round comes first and the view then loads the page with the link again.
        log->refuse = refused ? link : "";
        log->calls.clear();
        uitest::tapAt(*web, {100, 50});
        uitest::waitForLoad(*web);
        ASSERT_FALSE(log->calls.empty());
        EXPECT_EQ(log->calls.front(), "should " + link);
        EXPECT_EQ(log->types.back(), WebNavigationType::LinkClicked);
        if (refused) {
            EXPECT_EQ(log->calls.size(), 1u);
            // A refused tap leaves the shown page and its title as they were.
            EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "Bands");
        } else {
            EXPECT_EQ(log->calls.back(), "finish " + link);
            EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "All teams");
        }
    }
    // A tap beside the links loads nothing.
    log->calls.clear();
    load("news/bands.html");
    ASSERT_TRUE(uitest::waitForLoad(*web));
    log->calls.clear();
    // Row 250 is below the link (0 to 99) and the picture (100 to 199), in the part with plain
    // text.
    uitest::tapAt(*web, {100, 250});
    uitest::waitForLoad(*web);
    EXPECT_TRUE(log->calls.empty());
}

TEST_F(WebViewTest, BadPagesFinishOrFailWithoutHarm) {
    std::string deep;
    // Ten thousand open elements with no closing tags, to try how reading and layout cope with
    // depth.
    for (int i = 0; i < 10000; ++i) deep += "<div>";
    std::string huge = "<p>";
    while (huge.size() < (std::size_t(10) << 20)) huge += "Page after page of the same words. ";
    // Fetched as a picture by one of the cases below, though its bytes are text: the page has to
    // finish regardless.
    server.route("GET", "/img/text.png", page("not a picture"));
    server.route("GET", "/css/broken.css", page("p { color: ; } }}} @import url(( \x01"));
    struct Case {
        const char* name;
        uitest::Reply reply;
        // What the log's last entry must begin with; the address or code after it is not compared.
        const char* last;
    };
    uitest::Reply error = page("<h1>Server trouble</h1>");
    error.status = 500;
    const Case cases[] = {
        {"empty", page(""), "finish"},
        {"error status", error, "finish"},
        {"ten megabytes", page(huge), "finish"},
        {"deep nesting", page(deep + "bottom"), "finish"},
        {"broken tags", page("<p><b>a<i>b</b>c</p></i><div <span>>x</table>"), "finish"},
        {"missing image", page("<img src=\"/img/none.png\" width=\"20\" height=\"20\">text"), "finish"},
        {"not an image", page("<img src=\"/img/text.png\">text<div style=\"background:url(/img/text.png)\">x</div>"), "finish"},
        {"unreadable css", page("<link rel=\"stylesheet\" href=\"/css/broken.css\"><p>text</p>"), "finish"},
        {"cut off", uitest::Reply::dropped(uitest::Reply::Drop::MidBody), "fail"},
    };
    for (const Case& c : cases) {
        // The cases share one address, and its route is replaced before each load.
        server.route("GET", "/bad", c.reply);
        log->calls.clear();
        load("bad");
        ASSERT_TRUE(uitest::waitForLoad(*web, 120)) << c.name;
        ASSERT_FALSE(log->calls.empty()) << c.name;
        EXPECT_EQ(log->calls.back().rfind(c.last, 0), 0u) << c.name << ": " << log->calls.back();
        // Also waits for the case's pictures and stylesheets, so trouble they cause after the
        // finish shows up here. An image is expected even after the cut-off reply.
        EXPECT_TRUE(settled()) << c.name;
    }
}

TEST_F(WebViewTest, ResolvesRelativeAddresses) {
    const std::string base = "http://a.example/b/c/d;p?q";
    struct Case {
        const char* ref;
        const char* expected;
    };
    // A plain name replaces what follows the last slash of the path, so "g" gives /b/c/g. "../g"
    // drops c as well, and steps beyond the root stop there. "?y" keeps d;p and replaces the
    // query, "#s" keeps both, and an empty reference gives the base back.
    const Case cases[] = {
        {"g", "http://a.example/b/c/g"},       {"./g", "http://a.example/b/c/g"},
        {"g/", "http://a.example/b/c/g/"},     {"/g", "http://a.example/g"},
        {"//g.example/x", "http://g.example/x"}, {"?y", "http://a.example/b/c/d;p?y"},
        {"#s", "http://a.example/b/c/d;p?q#s"}, {"../g", "http://a.example/b/g"},
        {"../../../g", "http://a.example/g"},  {"..", "http://a.example/b/"},
        {"https://other.example/z", "https://other.example/z"}, {"", "http://a.example/b/c/d;p?q"},
    };
    for (const auto& c : cases) EXPECT_EQ(WebView::resolveUrl(base, c.ref), c.expected) << c.ref;
    // A base with no path at all still needs a slash between the host and the name.
    EXPECT_EQ(WebView::resolveUrl("http://a.example", "x.html"), "http://a.example/x.html");
}

TEST_F(WebViewTest, TitleReading) {
    struct Case {
        const char* html;
        const char* title;
    };
    // Runs of white space shrink to one space, and a tag that merely begins with the same letters
    // does not count as a title. An unknown reference stays as written, while number 0 is replaced
    // and puts no null in the text. A title that is not closed runs to the end.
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
