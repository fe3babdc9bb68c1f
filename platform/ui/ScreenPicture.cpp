#include "ui/ScreenPicture.h"

#include <algorithm>
#include <cmath>

#include "base/RunLoop.h"
#include "ui/ActivityIndicator.h"
#include "ui/Application.h"
#include "ui/Image.h"
#include "ui/KeyboardPicture.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"
#include "ui/TextInput.h"
#include "ui/Window.h"

namespace {

// `top` over `bottom`, both premultiplied ARGB.
std::uint32_t over(std::uint32_t top, std::uint32_t bottom) {
    const std::uint32_t a = top >> 24;
    if (a == 255) return top;
    if (a == 0) return bottom;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t t = (top >> shift) & 0xff, b = (bottom >> shift) & 0xff;
        out |= std::min<std::uint32_t>(255, t + (b * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

}  // namespace

namespace ui {

std::shared_ptr<Image> ScreenPicture::take() {
    // Spinning wheels show the spoke of the clock's time.
    ui::ActivityIndicator::advanceAll(base::RunLoop::main().now());
    const ui::Screen& screen = ui::Screen::main();
    const double scale = screen.scale();
    const int w = static_cast<int>(std::lround(screen.bounds().size.width * scale));
    const int h = static_cast<int>(std::lround(screen.bounds().size.height * scale));
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h, 0xff000000u);
    auto blit = [&](const ui::Image& image, ui::Point origin) {
        const int ox = static_cast<int>(std::lround(origin.x * scale));
        const int oy = static_cast<int>(std::lround(origin.y * scale));
        const auto& src = image.pixels();
        for (int y = 0; y < image.pixelHeight(); ++y) {
            const int dy = y + oy;
            if (dy < 0 || dy >= h) continue;
            for (int x = 0; x < image.pixelWidth(); ++x) {
                const int dx = x + ox;
                if (dx < 0 || dx >= w) continue;
                auto& dst = pixels[static_cast<std::size_t>(dy) * w + dx];
                dst = over(src[static_cast<std::size_t>(y) * image.pixelWidth() + x], dst);
            }
        }
    };
    for (const auto& window : ui::Application::shared().windows()) {
        if (!window || !window->isVisible()) continue;
        window->layoutIfNeeded();
        if (const auto image = ui::Renderer::render(window->layer(), window->bounds().size, scale))
            blit(*image, window->frame().origin);
    }
    // The keyboard sits above every window, as the phone's does.
    if (ui::TextInput::isKeyboardVisible()) {
        const ui::Rect frame = ui::TextInput::keyboardFrame();
        const bool chinese = ui::TextInput::primaryLanguage().rfind("zh", 0) == 0;
        if (const auto keyboard = ui::KeyboardPicture::draw(frame.size, scale, chinese, ui::TextInput::isShifted())) blit(*keyboard, frame.origin);
    }
    return std::make_shared<Image>(w, h, std::move(pixels), scale);
}

std::vector<std::uint8_t> ScreenPicture::png() { return take()->pngData(); }

}  // namespace ui
