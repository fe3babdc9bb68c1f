#pragma once
// Drawing over Cairo in points, for making new images (an image context of a size and scale) and
// for the renderer, which hands the same API to layers' drawing hooks.
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/Color.h"
#include "ui/Geometry.h"
#include "ui/Path.h"

typedef struct _cairo cairo_t;

namespace ui {

class Image;
class TextLayout;
struct TextStyle;
class AttributedString;

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };
enum class BlendMode { Normal, Copy, Clear, Multiply, Screen };

class GraphicsContext {
public:
    // A transparent (or, when opaque, black) image context of `size` points at `scale`.
    GraphicsContext(Size size, double scale, bool opaque = false);
    // Draws into an existing Cairo context whose user space is already in points.
    GraphicsContext(cairo_t* cairo, Size size, double scale);
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    // What the image context holds so far; nullptr for a context over someone else's Cairo.
    std::shared_ptr<Image> makeImage() const;
    // The image without a copy; the context draws into nothing afterwards.
    std::shared_ptr<Image> takeImage();
    Size size() const { return size_; }
    double scale() const { return scale_; }
    cairo_t* cairo() const { return cr_; }

    // State: transform, clip, colours, line settings, alpha; saved and restored together.
    void save();
    void restore();
    void translate(double dx, double dy);
    void scaleBy(double sx, double sy);
    void rotate(double radians);
    void concat(const AffineTransform& t);
    AffineTransform currentTransform() const;

    void clipToRect(const Rect& r);
    void clipToRoundedRect(const Rect& r, double radius);
    void clipToPath(const Path& p, bool evenOdd = false);

    void setFillColor(const Color& c) { fill_ = c; }
    void setStrokeColor(const Color& c) { stroke_ = c; }
    const Color& fillColor() const { return fill_; }
    const Color& strokeColor() const { return stroke_; }
    void setLineWidth(double width);
    void setLineCap(LineCap cap);
    void setLineJoin(LineJoin join);
    void setMiterLimit(double limit);
    // Empty lengths draw solid lines.
    void setLineDash(double phase, const std::vector<double>& lengths);
    // Multiplies every later drawing's alpha.
    void setAlpha(double alpha) { alpha_ = alpha; }
    double alpha() const { return alpha_; }
    void setBlendMode(BlendMode mode);

    void fillRect(const Rect& r);
    void strokeRect(const Rect& r);
    // Makes the rectangle transparent.
    void clearRect(const Rect& r);
    void fillRoundedRect(const Rect& r, double radius);
    void strokeRoundedRect(const Rect& r, double radius);
    void fillEllipse(const Rect& r);
    void strokeEllipse(const Rect& r);
    void fillPath(const Path& p, bool evenOdd = false);
    void strokePath(const Path& p);
    void strokeLine(Point from, Point to);

    // Draws the image scaled into `rect` (resizable images keep their caps), at the context alpha.
    void drawImage(const Image& image, const Rect& rect, double alpha = 1);
    // Draws a text laid out exactly as TextLayout measures it, in `rect`'s width, from its top.
    void drawText(const AttributedString& text, const Rect& rect, const TextStyle& style);
    void drawText(const TextLayout& layout, Point origin);
    // Linear gradient across the current clip from `start` to `end`; colours spread evenly when
    // `locations` is empty.
    void drawLinearGradient(const std::vector<Color>& colors, const std::vector<double>& locations, Point start,
                            Point end);

private:
    void setSource(const Color& c);
    void appendPath(const Path& p);

    cairo_t* cr_ = nullptr;
    void* surface_ = nullptr;  // owned image surface of an image context, over pixels_
    std::vector<std::uint32_t> pixels_;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    Size size_;
    double scale_ = 1;
    Color fill_ = Color::black();
    Color stroke_ = Color::black();
    double alpha_ = 1;
    std::vector<double> alphaStack_;
    std::vector<std::pair<Color, Color>> colorStack_;
};

}  // namespace ui
