#pragma once
// A bitmap in points: pixels (premultiplied ARGB, 32 bits, native order as Cairo keeps them) and
// a scale of pixels per point. Immutable once made; shared between views, layers and threads.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Color.h"
#include "ui/Geometry.h"

namespace ui {

class Image {
public:
    using Bytes = std::vector<std::uint8_t>;

    // Premultiplied ARGB pixels, row after row, `width × height` of them.
    Image(int pixelWidth, int pixelHeight, std::vector<std::uint32_t> pixels, double scale = 1);

    // PNG, JPEG or GIF (first frame) by their signature; nullptr for anything else or corrupt data.
    static std::shared_ptr<Image> decode(const std::uint8_t* data, std::size_t size, double scale = 1);
    static std::shared_ptr<Image> decode(const Bytes& data, double scale = 1);
    static std::shared_ptr<Image> decode(std::string_view data, double scale = 1);
    // A bundled image of assets/images/ by its exact name, with or without extension; the "@2x"
    // file is preferred on a scale-2 screen. Unknown names give nullptr. Cached by name.
    static std::shared_ptr<Image> named(const std::string& name);
    // Forgets the images named() has loaded (tests that change the screen scale).
    static void clearNamedCache();
    // Moves on each time clearNamedCache() runs: a caller may keep what named() gave while it stays.
    static std::uint64_t namedCacheGeneration();
    // The well-formed names named() found no file for, sorted, since the process started: each
    // is a row missing from the picture table (tools/icons/images.txt).
    static std::vector<std::string> missingNames();
    // The scale named() prefers ("@2x" files at 2); the screen sets it, 2 until then.
    static void setPreferredScale(double scale);
    static double preferredScale();
    // A plain image of one colour.
    static std::shared_ptr<Image> filled(Size size, const Color& color, double scale = 1);

    Size size() const { return {pixelWidth_ / scale_, pixelHeight_ / scale_}; }
    double scale() const { return scale_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }
    // Unpremultiplied colour of one pixel; clear outside the image.
    Color pixelColor(int x, int y) const;
    // The name it was loaded under, empty for made images (for dumps and tests).
    const std::string& name() const { return name_; }

    // PNG bytes; JPEG bytes at quality 0 (smallest) to 1 (best), alpha dropped over black.
    Bytes pngData() const;
    Bytes jpegData(double quality) const;

    // The part inside `rect` (points); the rectangle is clipped to the image, nullptr when empty.
    std::shared_ptr<Image> cropped(const Rect& rect) const;
    // Gaussian blur with a standard deviation of `radius` points; same size and scale. Outside the
    // picture counts as transparent, so edges fade as a blur filter cropped to its input does.
    std::shared_ptr<Image> blurred(double radius) const;
    // A copy drawn stretched with fixed caps (points), as resizable images draw.
    std::shared_ptr<Image> resizable(const EdgeInsets& capInsets) const;
    const EdgeInsets& capInsets() const { return capInsets_; }
    bool isResizable() const { return capInsets_ != EdgeInsets{}; }

private:
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    double scale_ = 1;
    std::vector<std::uint32_t> pixels_;
    std::string name_;
    EdgeInsets capInsets_;
};

}  // namespace ui
