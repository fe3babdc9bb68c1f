#include "desktop/DesktopWindow.h"

#include <algorithm>
#include <cmath>

#include "ui/Image.h"
#include "ui/Screen.h"

// Last: the window-system header defines macros (None, Status) that our headers use as names.
#include <SDL.h>
#include <SDL_syswm.h>

namespace desktop {

DesktopWindow::~DesktopWindow() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

double DesktopWindow::fittingScale(double screenHeight, double screenScale, int desktopHeight) {
    constexpr double kStep = 0.25;
    // Room for a panel and the window's title bar.
    const double room = desktopHeight * 0.9;
    double scale = std::floor(room / screenHeight / kStep) * kStep;
    return std::clamp(scale, kStep, std::max(kStep, screenScale));
}

bool DesktopWindow::open(double scale, const std::string& title, std::string& error) {
    if (window_) return true;
    // The app draws its own frames, each when the screen changed: no compositor bypass games, and
    // Ctrl-C in the terminal closes the window as its close button does.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The window's own pixels (shared memory on X11) rather than a GL texture behind them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no desktop to open a window on: ") + SDL_GetError();
        return false;
    }
    const ui::Screen& screen = ui::Screen::main();
    const ui::Size points = screen.bounds().size;
    if (!(scale > 0)) {
        SDL_Rect usable{0, 0, 0, 0};
        const int height = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 ? usable.h : 768;
        scale = fittingScale(points.height, screen.scale(), height);
    }
    scale_ = scale;
    const int w = std::max(1, static_cast<int>(std::lround(points.width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(points.height * scale)));
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // One finished picture a frame, copied and scaled: the software renderer does that without the
    // GL driver's start-up (most of a second with a software GL); where the desktop gives the
    // window no pixels of its own (Wayland), the accelerated one.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    return true;
}

void DesktopWindow::show(const ui::Image& picture) {
    if (!renderer_) return;
    const int w = picture.pixelWidth(), h = picture.pixelHeight();
    if (!texture_ || w != textureWidth_ || h != textureHeight_) {
        if (texture_) SDL_DestroyTexture(texture_);
        // Cairo's premultiplied ARGB words are SDL's ARGB8888 on this byte order; the picture is
        // opaque, so no blending is needed.
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!texture_) return;
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        textureWidth_ = w;
        textureHeight_ = h;
    }
    SDL_UpdateTexture(texture_, nullptr, picture.pixels().data(), w * 4);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    ++frames_;
}

ui::Point DesktopWindow::screenPoint(double x, double y) const { return {x / scale_, y / scale_}; }

ui::Rect DesktopWindow::windowRect(const ui::Rect& r) const {
    return {r.origin.x * scale_, r.origin.y * scale_, r.size.width * scale_, r.size.height * scale_};
}

std::uint32_t DesktopWindow::id() const { return window_ ? SDL_GetWindowID(window_) : 0; }

unsigned long DesktopWindow::x11Window() const {
    if (!window_) return 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info)) return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11) return static_cast<unsigned long>(info.info.x11.window);
#endif
    return 0;
}

double DesktopWindow::refreshRate() const {
    SDL_DisplayMode mode;
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

}  // namespace desktop
