/*
 * Lays out HTML with WebPageRenderer and checks the sizes, pixels, links, resource addresses and
 * cut or flattened markup that come back. Picture checks go through drawn, which paints a page on
 * white, and then either through expectLooksLike, which compares with a stored PNG within a
 * tolerance, or through an exact comparison with a second page that must come out the same. The
 * exact comparisons need no stored files, since both pictures come from the same run. Stored
 * references have to be written by an updating run before an ordinary run can pass.
 */
#include "ui/WebPageRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "base/Sandbox.h"
#include "testing/core/Fixture.h"
#include "ui/GraphicsContext.h"
#include "ui/Image.h"

namespace ui {
namespace {

// Line breaks depend on this width, and with them the stored pictures and the heights expected
// below. After a change the references have to be written again.
constexpr double kWidth = 375;
// Every channel of every pixel may differ from the reference by this much (of 255): the fonts are
// the bundled ones, so only Cairo's rounding between versions is allowed for.
constexpr int kTolerance = 24;

// Part of what the stored pictures show, so an edit here alters the references of every page that
// uses it.
const char* const kStyle = "<style>body{font-family:sans-serif;margin:10px;font-size:15px;color:#222}</style>";

// Without a height the picture is as tall as the page, held between 1 and 600: an empty page still
// gives a bitmap one point high, and a page 2000 tall gives its top 600. Comparisons of two pages
// pass a fixed height, so that both bitmaps have the same number of pixels.
std::shared_ptr<Image> drawn(const WebPageRenderer& page, double height = 0) {
    const Size size{kWidth, height > 0 ? height : std::max(1.0, std::min(page.size().height, 600.0))};
    GraphicsContext context(size, 1);
    // The page may paint no background of its own. White underneath makes bare areas opaque white,
    // which the references contain and BadPagesDrawWhatTheyCan counts as not drawn on.
    context.setFillColor(Color::white());
    context.fillRect({{0, 0}, size});
    page.draw(context, {{0, 0}, size});
    return context.takeImage();
}

// Lies in the source tree, not among the built resources, so an updating run changes the files
// kept with the code.
std::filesystem::path referenceFolder() {
    return base::Bundle::resourceDirectory().parent_path() / "platform" / "ui" / "WebPageRenderer_pictures";
}

// Each picture against its reference; KIVORA_UPDATE_PICTURES=1 writes the references instead.
void expectLooksLike(const Image& image, const std::string& name) {
    const auto reference = referenceFolder() / (name + ".png");
    const auto bytes = image.pngData();
    // Only the presence of the variable counts, so setting it to 0 updates as well. An updating
    // run compares nothing and returns before the first assertion.
    if (std::getenv("KIVORA_UPDATE_PICTURES")) {
        std::filesystem::create_directories(referenceFolder());
        std::ofstream(reference, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return;
    }
    // The drawn picture beside the temporary files, wherever the test runs from.
    const auto actualPath = std::filesystem::temp_directory_path() / ("kivora-web-" + name + ".png");
    // Written before anything is compared, so the picture exists whichever assertion below fails.
    // The temporary stream closes at the end of the statement, which completes the file.
    std::ofstream(actualPath, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::ifstream in(reference, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. A reference
    // that cannot be opened reads as an empty string and is reported by the assertion on the
    // decoded image.
    const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto expected = Image::decode(stored);
    // A fatal assertion leaves only this helper, so the caller's loop still goes on to its next
    // picture.
    ASSERT_TRUE(expected) << "no reference " << reference << "; the picture drawn is " << actualPath;
    ASSERT_EQ(expected->pixelWidth(), image.pixelWidth()) << name;
    // The loop below uses one index for both pixel arrays, so it may run only once both dimensions
    // are known to agree.
    ASSERT_EQ(expected->pixelHeight(), image.pixelHeight()) << name << ", drawn: " << actualPath;
    int worst = 0, wrong = 0;
    for (std::size_t i = 0; i < image.pixels().size(); ++i) {
        const std::uint32_t a = image.pixels()[i], b = expected->pixels()[i];
        // The largest difference among the pixel's four bytes. For 0xFF2A2A2A against 0xFF2A2A40
        // the bytes differ by 0, 0, 0 and 22, so d is 22 and the pixel passes the tolerance of 24.
        int d = 0;
        for (int shift = 0; shift < 32; shift += 8)
            d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
        worst = std::max(worst, d);
        // Adds one for a pixel beyond the tolerance. A single such pixel fails the picture, while
        // the worst difference is kept only for the message.
        wrong += d > kTolerance;
    }
    EXPECT_EQ(wrong, 0) << name << ": " << wrong << " pixels off by up to " << worst << "; drawn: " << actualPath;
}

// The search resumes one character after each hit, so overlapping matches count too: "aaa" holds
// "aa" twice.
std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class WebPageRendererTest : public uitest::Fixture {};

TEST_F(WebPageRendererTest, DrawsPagesAsTheirReferences) {
    WebPageRenderer::Resources resources;
    // Resources are keyed by absolute address. The page below asks for img/badge.png, which
    // resolves against its own address under /news/ to this key.
    resources.images["http://pages.test/news/img/badge.png"] = Image::filled({60, 60}, Color::rgb(200, 40, 40));
    struct Case {
        // Doubles as the file name of the reference, so a renamed case needs its picture renamed
        // or written again.
        const char* name;
        std::string body;
    };
    const Case cases[] = {
        {"fonts", "<h1>Kick-off 19:30</h1><p style=\"font-size:12px\">Small print with <b>bold words</b> "
                  "and <i>slanted ones</i>.</p><p style=\"font-size:22px;font-weight:bold\">Big and bold</p>"},
        {"chinese-emoji", "<p>今天下午我们在体育中心和老朋友踢了一场友谊赛，比分三比二，大家都很开心，"
                          "赛后一起吃了火锅⚽🎉</p>"},
        {"float-image", "<img src=\"img/badge.png\" style=\"float:left;margin-right:8px\">"
                        "<p style=\"margin:0\">The badge floats left of this text, which wraps beside it and "
                        "then below it once the picture ends, as a float does.</p>"},
        {"background", "<div style=\"background:#2a7;color:white;padding:12px\">Green team</div>"
                       "<div style=\"background-color:rgba(0,0,200,0.5);height:20px\"></div>"},
        {"borders", "<div style=\"border:3px solid #c33;padding:8px;margin:6px\">Boxed</div>"
                    "<div style=\"border:2px solid #36c;border-radius:10px;padding:8px;margin:6px\">Rounded</div>"
                    "<div style=\"border-bottom:4px solid #999;padding:4px\">Underlined box</div>"},
        {"list", "<ul><li>Goalkeeper</li><li>Defender</li></ul><ol><li>First half</li><li>Second half</li></ol>"},
        {"link", "<p>Read the <a href=\"/report/7\">match report</a> of Sunday.</p>"},
    };
    for (const Case& c : cases) {
        WebPageRenderer page("<html><head>" + std::string(kStyle) + "</head><body>" + c.body + "</body></html>",
                             "http://pages.test/news/", kWidth, resources);
        EXPECT_DOUBLE_EQ(page.size().width, kWidth) << c.name;
        // Catches a page that collapsed to almost nothing before its picture is compared, and in
        // an updating run, where the pictures are not compared at all.
        EXPECT_GT(page.size().height, 20) << c.name;
        expectLooksLike(*drawn(page), c.name);
    }
}

TEST_F(WebPageRendererTest, WrapsChineseWithinTheWidth) {
    // The text has no spaces, so it can fit the page only if lines may break between characters.
    std::string text;
    for (int i = 0; i < 20; ++i) text += "我们周末在体育中心踢球";
    // One character gives the height of a single line in the same font, so the check below needs
    // no font measurements. At 16 points a line of 375 holds 23 characters, so 220 of them need 10
    // lines, and asking for more than 8 leaves some room.
    WebPageRenderer one("<body style=\"margin:0;font-size:16px\">球</body>", "", kWidth);
    WebPageRenderer many("<body style=\"margin:0;font-size:16px\">" + text + "</body>", "", kWidth);
    EXPECT_DOUBLE_EQ(many.size().width, kWidth);  // nothing runs off the page
    // 220 characters of 16 points are about ten lines at 375 points.
    EXPECT_GT(many.size().height, 8 * one.size().height);
}

TEST_F(WebPageRendererTest, FindsLinksAndResolvesThem) {
    WebPageRenderer page("<body style=\"margin:0\"><a style=\"display:block;height:40px\" href=\"../teams/3\">"
                         "<span>Team three</span></a><p style=\"height:40px;margin:0\">plain</p></body>",
                         "http://pages.test/news/today.html", kWidth);
    // The reference is relative to /news/today.html: the file name is dropped, ".." leaves /news/,
    // and /teams/3 remains.
    EXPECT_EQ(page.linkAt({10, 10}), "http://pages.test/teams/3");  // on the span inside the link
    // Far to the right of the words, yet a link because the anchor is a block as wide as the page
    // and 40 high.
    EXPECT_EQ(page.linkAt({300, 30}), "http://pages.test/teams/3");
    // The plain paragraph covers 40 to 80, just below the link. The next point lies beneath the
    // whole page, where a lookup must also come back empty.
    EXPECT_EQ(page.linkAt({10, 60}), std::nullopt);
    EXPECT_EQ(page.linkAt({10, 5000}), std::nullopt);

    // An inline link inside a list item, as news pages have them: only its words are the link.
    WebPageRenderer inline_("<body style=\"margin:0;font-size:16px;line-height:20px\"><ul style=\"margin:0\">"
                            "<li><a href=\"/item/2\">Second item</a> (old)</li></ul></body>",
                            "http://pages.test/news/", kWidth);
    // The list's indent moves the words to the right, so x is 50 here to land on them. At 300 the
    // point is on the same line but past its text.
    EXPECT_EQ(inline_.linkAt({50, 10}), "http://pages.test/item/2");
    EXPECT_EQ(inline_.linkAt({300, 10}), std::nullopt);
}

TEST_F(WebPageRendererTest, AsksForHttpResourcesOnlyAndUsesThoseGiven) {
    const std::string html =
        "<html><head><title> Results </title><link rel=\"stylesheet\" href=\"/css/site.css\"></head><body>"
        "<img src=\"a.png\"><img src=\"a.png\"><img src=\"https://cdn.test/b.jpg\"><img src=\"data:image/png;base64,AA\">"
        "<img src=\"ftp://files.test/c.png\"><img src=\"javascript:alert(1)\"><div class=\"band\"></div></body></html>";
    WebPageRenderer bare(html, "http://pages.test/news/", kWidth);
    EXPECT_EQ(bare.title(), "Results");
    // The page names a.png twice but it is listed once, and the data, ftp and javascript sources
    // are left out. The order is that of the page.
    EXPECT_EQ(bare.imageUrls(), (std::vector<std::string>{"http://pages.test/news/a.png", "https://cdn.test/b.jpg"}));
    EXPECT_EQ(bare.styleSheetUrls(), (std::vector<std::string>{"http://pages.test/css/site.css"}));

    WebPageRenderer::Resources resources;
    // The sheet removes the body's margin and gives the otherwise empty band its height and
    // colour. The two pixel checks below depend on both.
    resources.styleSheets["http://pages.test/css/site.css"] = "body{margin:0} .band{height:30px;background:#00f}";
    resources.images["http://pages.test/news/a.png"] = Image::filled({50, 20}, Color::rgb(0, 200, 0));
    WebPageRenderer styled(html, "http://pages.test/news/", kWidth, resources);
    auto image = drawn(styled, styled.size().height);
    EXPECT_EQ(image->pixelColor(5, 5), Color::rgb(0, 200, 0));  // the first image, at the top left
    // Five points above the bottom edge falls inside the band, which is 30 high and ends the page.
    // This shows that the stylesheet was applied, as the check above shows it for the picture.
    EXPECT_EQ(image->pixelColor(200, int(styled.size().height) - 5), Color::rgb(0, 0, 255));
}

// A page laid out again with what arrived, or at another width, draws as a page made anew with
// it: pictures without sizes of their own move the text below them, floats wrap it, list
// markers grow, pictures in boxes of their own size only fill them, and @media rules follow the
// width.
TEST_F(WebPageRendererTest, APageLaidOutAgainDrawsAsOneMadeAnew) {
    std::string html = "<html><head>" + std::string(kStyle) +
                       "<style>.wide{color:#c00} @media (max-width: 320px) {.wide{color:#00c;font-size:22px}}"
                       "</style></head><body><img src=\"img/a.png\"><p class=\"wide\">Under the first picture.</p>"
                       "<img src=\"img/b.png\" style=\"float:right\"><img src=\"img/c.png\" width=\"50\" height=\"30\">"
                       "<img src=\"img/d.png\" style=\"width:60px;height:40px\">"
                       "<ul style=\"list-style-image:url(img/d.png)\"><li>Marked</li></ul>";
    for (int i = 0; i < 12; ++i) html += "<p>比赛第" + std::to_string(i) + "分钟，the visitors pressed on.</p>";
    html += "</body></html>";
    const std::string base = "http://pages.test/news/";
    WebPageRenderer::Resources pictures;
    // Neither this picture nor the next has a size in the markup, so each arrival changes the
    // layout: the first pushes the text down and the second is a float that text wraps around.
    pictures.images[base + "img/a.png"] = Image::filled({120, 70}, Color::rgb(0, 160, 0));
    pictures.images[base + "img/b.png"] = Image::filled({90, 140}, Color::rgb(200, 40, 40));
    // Makes one entry for an image map, keyed by the absolute address, so the cases below can list
    // single pictures.
    const auto picture = [&](const char* name, Color color, double side) {
        return std::pair{base + name, std::shared_ptr<const Image>(Image::filled({side, side}, color))};
    };
    // Both go into boxes whose size the markup fixes, 50 by 30 and 60 by 40, so in those places
    // they must not move anything. The second is also the list's marker, where its own size does
    // count.
    const auto c = picture("img/c.png", Color::rgb(0, 0, 200), 20), d = picture("img/d.png", Color::rgb(200, 200, 0), 60);

    struct Case {
        const char* name;
        double width;
        std::map<std::string, std::shared_ptr<const Image>> images;
    };
    // Applied in turn to one page, so each case starts from the layout the previous one left, and
    // their order is part of the test. The map is sorted by address, so its first entry is
    // img/a.png: the second case takes img/b.png away again. The width of 300 falls under the 320
    // of the @media rule, and the last case must undo both that rule and every picture.
    const Case cases[] = {
        {"the pictures arrived", kWidth, pictures.images},
        {"one of them arrived", kWidth, {*pictures.images.begin()}},
        {"a picture for a box of its own size", kWidth, {*pictures.images.begin(), c}},
        {"one that is a list marker's too", kWidth, {*pictures.images.begin(), c, d}},
        {"a narrower width", 300, pictures.images},
        {"back to its own width", kWidth, {}},
    };
    // Made once, outside the loop. Creating it for each case would leave nothing of the earlier
    // layouts to go wrong.
    WebPageRenderer page(html, base, kWidth);
    for (const Case& c : cases) {
        page.layOutAgain(c.width, c.images);
        WebPageRenderer::Resources resources;
        resources.images = c.images;
        const WebPageRenderer anew(html, base, c.width, resources);
        // Exact equality, with no tolerance: both pages go through the same engine and fonts, so
        // any difference comes from state left over from an earlier layout.
        EXPECT_EQ(page.size().width, anew.size().width) << c.name;
        EXPECT_EQ(page.size().height, anew.size().height) << c.name;
        EXPECT_EQ(drawn(page, 600)->pixels(), drawn(anew, 600)->pixels()) << c.name;
    }
}

// The engine alone, the benchmarks' measure of the renderer, does the same work on a page the
// renderer needs not cut or flatten: the same height, the same picture of the part drawn.
TEST_F(WebPageRendererTest, TheEngineAloneLaysOutAndDrawsAsThePage) {
    std::string html = "<html><head>" + std::string(kStyle) + "<style>img{float:right;width:80px;height:50px}</style>"
                       "</head><body><h2>第一轮</h2><img src=\"img/a.png\">";
    for (int i = 0; i < 40; ++i) html += "<p>比赛第" + std::to_string(i) + "分钟，the visitors pressed on.</p>";
    html += "</body></html>";
    const std::string base = "http://pages.test/news/";
    WebPageRenderer::Resources resources;
    resources.images[base + "img/a.png"] = Image::filled({80, 50}, Color::rgb(0, 160, 0));
    const WebPageRenderer page(html, base, kWidth, resources);
    const Rect top{{0, 0}, {kWidth, 600}};
    // Prepared just as drawn prepares its own, at scale 1 and filled with white, since the pixels
    // of the two are compared directly.
    GraphicsContext context(top.size, 1);
    context.setFillColor(Color::white());
    context.fillRect(top);
    double height = 0;
    const auto laidOut = WebPageRenderer::engineOnly(html, base, kWidth, resources, context, top, &height);
    ASSERT_TRUE(laidOut);
    // The page must be taller than the part drawn, or the picture would not show that drawing
    // stops at the given rectangle.
    EXPECT_GT(height, 600);
    EXPECT_EQ(height, page.size().height);
    EXPECT_EQ(context.takeImage()->pixels(), drawn(page, 600)->pixels());
}

TEST_F(WebPageRendererTest, FlattensOnlyWhatIsTooDeep) {
    const std::string shallow = "<div><p>a &amp; b</p></div>";
    // Within the limits the text comes back byte for byte, with its entities still escaped.
    EXPECT_EQ(WebPageRenderer::flattened(shallow, 10, 2), shallow);
    std::string deep;
    for (int i = 0; i < 40; ++i) deep += "<div class=\"x\">";
    deep += "inner &lt;text&gt;<style>p > b {}</style><img src=\"a&quot;b.png\">";
    const std::string flat = WebPageRenderer::flattened(deep, 10, 2);
    // The text of the innermost elements moves up into the deepest div that is kept, and is
    // escaped again on the way out so that it cannot turn into a tag.
    EXPECT_NE(flat.find("<div class=\"x\">inner &lt;text&gt;</div>"), std::string::npos) << flat;
    EXPECT_EQ(flat.find("p > b"), std::string::npos);  // a style too deep goes whole, not as text
    EXPECT_EQ(WebPageRenderer::flattened(flat, 10, 2), flat);  // now within the limit

    const std::string tables = "<table><tr><td><table><tr><td><table><tr><td>cell</td></tr></table></td></tr></table>"
                               "</td></tr></table>";
    const std::string two = WebPageRenderer::flattened(tables, 100, 2);
    // The last argument limits nested tables separately from the overall depth of 100. Of three
    // tables two remain, and the text of the third is kept in them.
    EXPECT_EQ(countOf(two, "<table>"), 2u) << two;
    EXPECT_EQ(countOf(two, "<td>"), 2u) << two;
    EXPECT_NE(two.find("cell"), std::string::npos);
    EXPECT_EQ(WebPageRenderer::flattened(tables, 100, 3), tables);
}

// Pages are read once when their tags plainly nest within the limits; every page that could
// nest deeper than its tags say, as the parser reads them, is still flattened.
TEST_F(WebPageRendererTest, FlattensWhatOnlyTheParserSeesIsTooDeep) {
    std::string divs, ends;
    for (int i = 0; i < 40; ++i) {
        divs += "<div>";
        ends += "</div>";
    }
    // Contains what could mislead a count of open tags: br and img, which have no end tag, a
    // comment, and a script with "</div>" in a string. The six blocks are siblings, so the depth
    // stays the same however many there are.
    std::string well = "<html><head><title>t</title><style>p{}</style></head><body>";
    for (int i = 0; i < 6; ++i) well += "<div><p>a<br><img src=\"x.png\"><b>b</b></p><!-- c --></div>";
    well += "<script>if (a < b) x = '</div>';</script></body></html>";
    EXPECT_EQ(WebPageRenderer::flattened(well, 10, 2), well);  // within, without a parse
    EXPECT_EQ(WebPageRenderer::flattened(divs + ends, 100, 2), divs + ends);

    // Each piece leaves one more element open for the parser; read naively, it would close it.
    const auto times40 = [](const std::string& piece) {
        std::string html;
        for (int i = 0; i < 40; ++i) html += piece;
        return html;
    };
    struct Case {
        const char* name;
        std::string html;
    };
    // For example, "<!-->" is a complete comment in HTML, so the divs after it are real elements,
    // although a search for the next "-->" would take them all for comment text. Likewise
    // "</stylex>" does not end a style, whose text then runs on to the real end tag.
    const Case cases[] = {
        {"plainly too deep", divs + ends},
        {"end tags that close nothing", divs + "</span></span>" + ends},
        {"an end tag for another element", "<span>" + divs + "</b>" + ends},
        {"unclosed", divs},
        {"a comment ended at once", "<!-->" + divs + "-->"},
        {"a comment ended with --!>", "<!-- a --!>" + divs + "-->"},
        {"a bogus comment with a quote", "<!x a=\">" + divs + "\">"},
        {"a script's escaped end tag", times40("<div><script><!--<script></script></div><!--</script>-->")},
        {"a raw text end tag that is not its own", times40("<div><style></stylex></div><!--</style>-->")},
        {"an end tag with a quoted '>'", times40("<div><textarea></textarea x=\"></div><!--\">-->")},
        {"svg", "<svg><style>" + divs + "</style></svg>"},
    };
    for (const Case& c : cases) {
        const std::string flat = WebPageRenderer::flattened(c.html, 10, 2);
        // A changed result shows that the depth was noticed. The second pass, which must change
        // nothing, shows that the result is within the limits.
        EXPECT_NE(flat, c.html) << c.name;
        EXPECT_EQ(WebPageRenderer::flattened(flat, 10, 2), flat) << c.name;
    }
}

TEST_F(WebPageRendererTest, CutsABeginningOnlyAtACleanTagEnd) {
    struct Case {
        const char* name;
        std::string html;
        // The least length wanted, not the most: the cut comes at the first clean tag end past it.
        // With 10 bytes of "<p>", forty x and "</p>", the result is all 47 bytes.
        std::size_t bytes;
        // Empty means that no beginning can be cut, either because the page is too short or
        // because whatever is open runs to its end.
        std::string expected;
    };
    // Parentheses matter here: with braces the two values would be taken as a list of two
    // characters. Forty characters put a limit of 10 bytes inside the text.
    const std::string text(40, 'x');
    const Case cases[] = {
        {"after the tag that ends past the bytes", "<p>" + text + "</p><p>more</p>", 10, "<p>" + text + "</p>"},
        {"a '>' in a quoted value", "<p title=\"a > b\">x</p>", 6, "<p title=\"a > b\">"},
        {"a '<' in the text", "a < b and c<br>d", 3, "a < b and c<br>"},
        {"not in a table", "<table><tr><td>" + text + "</td></tr></table><p>after</p>", 10,
         "<table><tr><td>" + text + "</td></tr></table>"},
        {"not in a comment", "<!-- <p> --><p>x</p>", 5, "<!-- <p> -->"},
        {"not in a script", "<script>if (a<b) x = '<p>';</script><p>x</p>", 10,
         "<script>if (a<b) x = '<p>';</script>"},
        {"a short page", "<p>" + text + "</p>", 1000, ""},
        {"an open comment", "<p>x</p><!-- " + text, 10, ""},
        {"a table to the end", "<p>x</p><table><tr><td>" + text, 10, ""},
        {"plain text to the end", "<p>x</p><plaintext>" + text, 10, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(WebPageRenderer::beginning(c.html, c.bytes), c.expected) << c.name;
}

TEST_F(WebPageRendererTest, ALongPagesFirstScreensDrawAsItsTop) {
    std::string html = "<html><head><style>body{margin:10px;font-size:15px} img{float:right;width:80px;height:60px}"
                       "h2{color:#1f8f4e}</style></head><body>";
    // Grows by size rather than by count, so the page is long enough for firstScreens to return a
    // part of it. Every sixth paragraph is preceded by a heading and a floated picture, so the top
    // includes more than plain text.
    for (int i = 0; html.size() < 120 * 1024; ++i) {
        if (i % 6 == 0) html += "<h2>第" + std::to_string(i / 6 + 1) + "轮</h2><img src=\"img/a.png\">";
        html += "<p>Paragraph " + std::to_string(i) + ": 周六下午三点在体育中心五号场，星河FC对青松联队。"
                "The visitors answered on the break.</p>";
    }
    html += "</body></html>";
    WebPageRenderer::Resources resources;
    resources.images["http://pages.test/news/img/a.png"] = Image::filled({80, 60}, Color::rgb(200, 40, 40));
    const auto first = WebPageRenderer::firstScreens(html, "http://pages.test/news/", kWidth, 667, resources);
    ASSERT_TRUE(first);
    const WebPageRenderer whole(html, "http://pages.test/news/", kWidth, resources);
    // The part must fill the viewport, or its end would show. Staying under a quarter of the whole
    // height proves that it was really cut short.
    EXPECT_GE(first->size().height, 667);
    EXPECT_LT(first->size().height, whole.size().height / 4);
    auto top = drawn(*first, 667), wholeTop = drawn(whole, 667);
    EXPECT_EQ(top->pixels(), wholeTop->pixels());  // no jump when the whole page replaces it
    EXPECT_EQ(first->linkAt({10, 10}), whole.linkAt({10, 10}));

    // Short pages, and those without a clean cut near their start, are laid out whole at once.
    EXPECT_FALSE(WebPageRenderer::firstScreens("<p>short</p>", "", kWidth, 667));
    // The table opens in the first bytes and is never closed, so no point in the page lies outside
    // it.
    EXPECT_FALSE(WebPageRenderer::firstScreens("<table><tr><td>" + html, "", kWidth, 667));
}

TEST_F(WebPageRendererTest, BadPagesDrawWhatTheyCan) {
    std::string deep;
    for (int i = 0; i < 10000; ++i) deep += "<div>";
    deep += "bottom";
    std::string huge = "<p>";
    while (huge.size() < (std::size_t(10) << 20)) huge += "A long page of words that goes on. ";
    std::string tables;
    for (int i = 0; i < 3000; ++i) tables += "<table><tr><td>";
    struct Case {
        const char* name;
        std::string html;
        // False for pages with nothing visible to show, for which the picture must stay entirely
        // white.
        bool drawsSomething;
    };
    // The binary case passes its length of 7 because its first byte is zero: built from the
    // literal alone the string would be empty.
    const Case cases[] = {
        {"empty", "", false},
        {"empty body", "<html><body></body></html>", false},
        {"broken tags", "<p><b>bold <i>both</b> italic</p></i><div <span>>x</div></table></td>", true},
        {"deep nesting", deep, true},
        {"deep tables", tables + "cell", true},
        {"ten megabytes", huge, true},
        {"unreadable css", "<style>p { color: ; background: url(( } @media {{{ </style><p>still here</p>", true},
        {"script", "<script>document.write('<h1>no</h1>'); while(1){}</script><p>shown</p>", true},
        {"binary", std::string("\0\xff\xfe<\x01>\x80", 7), false},
        {"missing images", "<img src=\"http://pages.test/none.png\" width=\"40\" height=\"40\"><p>text</p>", true},
    };
    for (const Case& c : cases) {
        WebPageRenderer page(c.html, "http://pages.test/", kWidth);
        // A fixed height gives even an empty page an area to inspect.
        auto image = drawn(page, 200);
        bool inked = false;
        // An untouched pixel is opaque white, with all bits set, so a single other value means
        // that something was drawn.
        for (std::uint32_t p : image->pixels()) inked |= p != 0xFFFFFFFFu;
        EXPECT_EQ(inked, c.drawsSomething) << c.name;
        // However long or deep the page is, its height must stay finite and bounded.
        EXPECT_LE(page.size().height, 1e7) << c.name;
    }
}

}  // namespace
}  // namespace ui
