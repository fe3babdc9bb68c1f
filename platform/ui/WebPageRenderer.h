#pragma once
// One web page laid out with litehtml at a width, in points, on the platform's own text (the same
// fonts and fallbacks as every label) and Cairo drawing. Scripts are ignored and forms are not run.
// The page names the images and stylesheets it wants; a new page made with them in `resources`
// draws them, or the same page laid out again with them (layOutAgain, which reads the page no
// second time). Making a page is safe on any thread (large pages are laid out off the main
// queue); one thread may lay a page out again while another draws it or asks it for links or its
// size, which then waits for the layout. Its title and addresses are read between layouts.
//
// Bad input draws what it can: a source beyond kMaxSourceBytes is cut, nesting deeper than
// kMaxDepth, or tables in more than kMaxTableDepth tables, are flattened (their text kept), a
// resource that is not an image is left out.
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/Geometry.h"

namespace ui {

class GraphicsContext;
class Image;

class WebPageRenderer {
public:
    // What a page loaded besides itself, by absolute address.
    struct Resources {
        std::map<std::string, std::shared_ptr<const Image>> images;
        std::map<std::string, std::string> styleSheets;
    };

    static constexpr std::size_t kMaxSourceBytes = std::size_t(2) << 20;
    static constexpr int kMaxDepth = 256;
    static constexpr int kMaxTableDepth = 4;

    // `baseUrl` resolves the page's relative addresses (a <base> element overrides it).
    WebPageRenderer(const std::string& html, const std::string& baseUrl, double width,
                    const Resources& resources = {});
    ~WebPageRenderer();
    WebPageRenderer(const WebPageRenderer&) = delete;
    WebPageRenderer& operator=(const WebPageRenderer&) = delete;

    // The laid-out page: at least the width asked for, as tall as its content.
    Size size() const;
    double width() const;
    // The text of the page's <title>, as litehtml read it.
    const std::string& title() const;
    // Absolute http(s) addresses of the images and stylesheets the page asked for, in page order,
    // each once; those not among the resources it was made with are still to load.
    const std::vector<std::string>& imageUrls() const;
    const std::vector<std::string>& styleSheetUrls() const;

    // The page laid out again at `width`, drawing `images` (in place of those it had): what
    // arrived for it after it was made, or a new width. Pictures that only fill boxes the page
    // sized itself are drawn without a new layout. Its stylesheets stay those it was made with; a
    // page that needs a new one is made anew.
    void layOutAgain(double width, std::map<std::string, std::shared_ptr<const Image>> images);

    // Draws the part of the page inside `clip` (page coordinates) with the page's top-left at
    // the context's origin.
    void draw(GraphicsContext& context, const Rect& clip) const;
    // The absolute address of the link under `p` (page coordinates), if any.
    std::optional<std::string> linkAt(Point p) const;

    // The page engine's own work on a page, to measure this class against: `html` read, laid out
    // at `width` and the part in `clip` drawn on the same text and drawing, without what this
    // class adds (the source's cut and flattening, the culling of blocks out of sight, the locks).
    // What it returns holds the laid-out page, so a caller can let it go apart; its height goes
    // to `height` when given.
    static std::shared_ptr<const void> engineOnly(const std::string& html, const std::string& baseUrl, double width,
                                                  const Resources& resources, GraphicsContext& context,
                                                  const Rect& clip, double* height = nullptr);

    // A long page's head and first screens, cut from its source, at least `height` tall: laid out
    // in a fraction of the whole page's time, its top draws as the whole page's does (unless the
    // page styles itself further down), so a view shows it while the whole page is laid out.
    // nullptr for a page short enough to lay out at once, or one with no clean cut near its start.
    static std::unique_ptr<WebPageRenderer> firstScreens(const std::string& html, const std::string& baseUrl,
                                                         double width, double height,
                                                         const Resources& resources = {});
    static constexpr std::size_t kFirstScreensBytes = 8 * 1024;

    // `html` up to the end of the first tag that ends `bytes` or more into it outside any table,
    // comment or raw text (a script, a style ...); empty without one (exposed for tests).
    static std::string beginning(const std::string& html, std::size_t bytes);

    // `html` with elements deeper than `maxDepth`, and the parts of tables within `maxTableDepth`
    // tables, replaced by their content; the same text when none is (exposed for tests).
    static std::string flattened(const std::string& html, int maxDepth, int maxTableDepth);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ui
