/*
 * Renders each visible window at the screen's scale, blends it pixel by pixel into one black
 * canvas in the order the application lists the windows, and encodes the result as PNG.
 */
#include "Screenshot.h"

#include <algorithm>
#include <cmath>

#include "ui/Application.h"
#include "ui/Image.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace {

// `top` over `bottom`, both premultiplied ARGB.
std::uint32_t over(std::uint32_t top, std::uint32_t bottom) {
    const std::uint32_t a = top >> 24;
    if (a == 255) return top;
    if (a == 0) return bottom;
    // Each channel is t + b * (255 - a) / 255, with 127 added to round to nearest. Half red
    // 0x80800000 over blue 0xff0000ff gives 0xff80007f. The cap at 255 keeps a channel from
    // spilling into the next.
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t t = (top >> shift) & 0xff, b = (bottom >> shift) & 0xff;
        out |= std::min<std::uint32_t>(255, t + (b * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> screenPng() {
    const ui::Screen& screen = ui::Screen::main();
    const double scale = screen.scale();
    const int w = static_cast<int>(std::lround(screen.bounds().size.width * scale));
    const int h = static_cast<int>(std::lround(screen.bounds().size.height * scale));
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h, 0xff000000u);
    for (const auto& window : ui::Application::shared().windows()) {
        if (!window || !window->isVisible()) continue;
        // Pending layout is settled first, so the picture shows final positions.
        window->layoutIfNeeded();
        const auto image = ui::Renderer::render(window->layer(), window->bounds().size, scale);
        if (!image) continue;
        const int ox = static_cast<int>(std::lround(window->frame().origin.x * scale));
        const int oy = static_cast<int>(std::lround(window->frame().origin.y * scale));
        const auto& src = image->pixels();
        for (int y = 0; y < image->pixelHeight(); ++y) {
            // A window may reach past the screen's edges; pixels outside the canvas are skipped.
            const int dy = y + oy;
            if (dy < 0 || dy >= h) continue;
            for (int x = 0; x < image->pixelWidth(); ++x) {
                const int dx = x + ox;
                if (dx < 0 || dx >= w) continue;
                auto& dst = pixels[static_cast<std::size_t>(dy) * w + dx];
                dst = over(src[static_cast<std::size_t>(y) * image->pixelWidth() + x], dst);
            }
        }
    }
    return ui::Image(w, h, std::move(pixels), scale).pngData();
}
