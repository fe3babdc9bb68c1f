#pragma once
// One web page laid out with litehtml at a width, in points, on the platform's own text (the same
// fonts and fallbacks as every label) and Cairo drawing. Scripts are ignored and forms are not run.
// The page names the images and stylesheets it wants; a new page made with them in `resources`
// draws them. Making a page is safe on any thread (large pages are laid out off the main queue);
// one page is drawn and asked by one thread at a time.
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
    Size size() const { return size_; }
    double width() const { return width_; }
    // The text of the page's <title>, as litehtml read it.
    const std::string& title() const;
    // Absolute http(s) addresses of the images and stylesheets the page asked for, in page order,
    // each once; those not among the resources it was made with are still to load.
    const std::vector<std::string>& imageUrls() const;
    const std::vector<std::string>& styleSheetUrls() const;

    // Draws the part of the page inside `clip` (page coordinates) with the page's top-left at
    // the context's origin.
    void draw(GraphicsContext& context, const Rect& clip) const;
    // The absolute address of the link under `p` (page coordinates), if any.
    std::optional<std::string> linkAt(Point p) const;

    // `html` with elements deeper than `maxDepth`, and the parts of tables within `maxTableDepth`
    // tables, replaced by their content; the same text when none is (exposed for tests).
    static std::string flattened(const std::string& html, int maxDepth, int maxTableDepth);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Size size_;
    double width_ = 0;
};

}  // namespace ui
