#pragma once
// Draws a layer tree with Cairo, as the screen would show it: shadow, background, contents image,
// the layer's own drawing, sublayers (by z position, then order), border, mask and opacity, with
// every transform. Running animations show their current values.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ui/Color.h"
#include "ui/Geometry.h"

namespace ui {

class GraphicsContext;
class Image;
class Layer;
class View;

class Renderer {
public:
    // The layer in its own bounds space (its position and transform left out), into an image of
    // its bounds' size at `scale`; transparent where nothing is drawn.
    static std::shared_ptr<Image> render(const Layer& layer, double scale);
    // Same, into an image of `size` (points) first filled with `background` when given.
    static std::shared_ptr<Image> render(const Layer& layer, Size size, double scale,
                                         std::optional<Color> background = std::nullopt);
    static std::vector<std::uint8_t> renderPng(const Layer& layer, double scale);
    // A view is drawn through its layer (no layout pass: lay it out first if it needs one).
    static std::shared_ptr<Image> render(const View& view, double scale);
    static std::vector<std::uint8_t> renderPng(const View& view, double scale);
    // Draws the layer in its own bounds space into a context (the context's current transform
    // places it), as rendering a layer into a drawing context does on the platform.
    static void renderInContext(const Layer& layer, GraphicsContext& context);
};

}  // namespace ui
