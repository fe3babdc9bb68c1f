#include "desktop/DesktopWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "desktop/X11Errors.h"
#include "desktop/X11Window.h"
#include "ui/Image.h"
#include "ui/Screen.h"

// Last: the window-system header defines macros (None, Status) that our headers use as names.
#include <SDL.h>
#include <SDL_syswm.h>

namespace desktop {

namespace {

// The Xlib display of `window`, when it is on X11.
void* x11Display(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info)) return nullptr;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11) return info.info.x11.display;
#endif
    return nullptr;
}

bool hasEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Straight (not premultiplied) alpha, as a window icon takes it.
std::uint32_t unpremultiplied(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    if (a == 0 || a == 255) return a == 0 ? 0 : argb;
    auto channel = [&](int shift) { return std::min<std::uint32_t>(255, (((argb >> shift) & 0xff) * 255 + a / 2) / a) << shift; };
    return (a << 24) | channel(16) | channel(8) | channel(0);
}

SDL_Rect rounded(const ui::Rect& r) {
    return {static_cast<int>(std::lround(r.x())), static_cast<int>(std::lround(r.y())),
            static_cast<int>(std::lround(r.width())), static_cast<int>(std::lround(r.height()))};
}

}  // namespace

DesktopWindow::~DesktopWindow() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) {
        void* display = x11Display(window_);
        // Destroying a window hides it first, and on X11 SDL then waits for the window system to
        // say it is unmapped: of a window another program destroyed, that never comes. Such a
        // window is left as it is; asking the window system now also catches a destruction whose
        // news is still on its way.
        if (!X11Errors::checkGone(display)) {
            SDL_DestroyWindow(window_);
            // Destroyed meanwhile, its last requests fail: let their errors come in while our
            // handler takes them.
            X11Errors::sync(display);
        }
        // SDL closes its connections with Xlib's own handler back in place, and the one it wakes
        // its event wait through may still hold such an error: that would end the process. The
        // program is ending with its window anyway.
        if (!X11Errors::isGone()) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

double DesktopWindow::fittingScale(double screenHeight, double screenScale, int desktopHeight) {
    constexpr double kStep = 0.25;
    // Room for a panel and the window's title bar.
    const double room = desktopHeight * 0.9;
    double scale = std::floor(room / screenHeight / kStep) * kStep;
    return std::clamp(scale, kStep, std::max(kStep, screenScale));
}

ui::Rect DesktopWindow::fitted(ui::Size content, ui::Size area) {
    if (!(content.width > 0 && content.height > 0)) return {0, 0, area.width, area.height};
    const double k = std::max(0.0, std::min(area.width / content.width, area.height / content.height));
    const double w = content.width * k, h = content.height * k;
    return {(area.width - w) / 2, (area.height - h) / 2, w, h};
}

bool DesktopWindow::open(double scale, const std::string& title, std::string& error) {
    if (window_) return true;
    // The app draws its own frames, each when the screen changed: no compositor bypass games, and
    // Ctrl-C in the terminal closes the window as its close button does.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The window's own pixels (shared memory on X11) rather than a GL texture behind them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Left to itself, SDL falls back to its off-screen driver: a window nobody can see, that only
    // a signal ends. That driver, or any other, only when named in SDL_VIDEODRIVER.
    if (!hasEnvironment("SDL_VIDEODRIVER")) {
        if (!hasEnvironment("DISPLAY") && !hasEnvironment("WAYLAND_DISPLAY")) {
            error = "no display to open a window on: neither DISPLAY nor WAYLAND_DISPLAY is set";
            return false;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no desktop to open a window on: ") + SDL_GetError();
        return false;
    }
    // The window system's own messages, for a window destroyed by another program.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    const ui::Screen& screen = ui::Screen::main();
    const ui::Size points = screen.bounds().size;
    if (!(scale > 0)) {
        SDL_Rect usable{0, 0, 0, 0};
        const int height = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 ? usable.h : 768;
        scale = fittingScale(points.height, screen.scale(), height);
    }
    const int w = std::max(1, static_cast<int>(std::lround(points.width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(points.height * scale)));
    // Hidden until its first picture is in it: mapped at once, it would show black until then.
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    X11Errors::watch(x11Display(window_), x11Window());
    setIcon();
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

void DesktopWindow::hide() {
    // Hiding waits for the window system to say the window is unmapped: of a window another
    // program destroyed, that never comes.
    if (window_ && !X11Errors::checkGone(x11Display(window_))) SDL_HideWindow(window_);
}

void DesktopWindow::setIcon() {
    const auto icon = ui::Image::named("icon");
    if (!icon || icon->pixelWidth() <= 0 || icon->pixelHeight() <= 0) return;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, icon->pixelWidth(), icon->pixelHeight(), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    const auto& pixels = icon->pixels();
    for (int y = 0; y < icon->pixelHeight(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < icon->pixelWidth(); ++x)
            row[x] = unpremultiplied(pixels[static_cast<std::size_t>(y) * icon->pixelWidth() + x]);
    }
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

void DesktopWindow::show(const ui::Image& picture) {
    if (!renderer_ || isGone()) return;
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
    ++frames_;
    if (!shownAt_) {
        showFirst(picture);
        return;
    }
    present();
}

void DesktopWindow::showFirst(const ui::Image& picture) {
    // Mapped with no picture in it, the window would show black until the first one is drawn:
    // on X11 the picture is the background the window system paints as it maps it.
    void* display = x11Display(window_);
    const bool behind = display && drawBehind(display, picture);
    // Returns once the window is mapped, so the picture goes on a window that shows; later, a
    // window hidden from outside (minimized) stays so.
    SDL_ShowWindow(window_);
    shownAt_ = std::chrono::steady_clock::now();
    present();
    // Else a window given another size would be painted with a stale picture before each frame.
    if (behind) X11Window::clearBackground(display, x11Window());
}

bool DesktopWindow::drawBehind(void* display, const ui::Image& picture) {
    // The renderer draws nothing into a hidden window: the picture goes into its pixels by hand.
    SDL_Surface* pixels = SDL_GetWindowSurface(window_);
    if (!pixels || pixels->format->BytesPerPixel != 4) return false;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(picture.pixels().data()),
                                                             picture.pixelWidth(), picture.pixelHeight(), 32,
                                                             picture.pixelWidth() * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!source) return false;
    const ui::Rect r = fitted({static_cast<double>(source->w), static_cast<double>(source->h)},
                              {static_cast<double>(pixels->w), static_cast<double>(pixels->h)});
    SDL_Rect to = rounded(r);
    SDL_FillRect(pixels, nullptr, SDL_MapRGB(pixels->format, 0, 0, 0));
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    const bool drawn = SDL_BlitScaled(source, nullptr, pixels, &to) == 0;
    SDL_FreeSurface(source);
    return drawn && X11Window::setBackground(display, x11Window(), pixels->pixels, pixels->w, pixels->h, pixels->pitch);
}

void DesktopWindow::present() {
    if (!renderer_ || !texture_ || isGone()) return;
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0) return;
    // In the renderer's pixels, which a HiDPI desktop makes more than the window's units.
    const ui::Rect r = fitted({static_cast<double>(textureWidth_), static_cast<double>(textureHeight_)},
                              {static_cast<double>(outW), static_cast<double>(outH)});
    const SDL_Rect to = rounded(r);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &to);
    if (caret_) {
        const double k = r.width() / std::max(1.0, ui::Screen::main().bounds().size.width);
        const SDL_Rect bar{static_cast<int>(std::lround(r.x() + caret_->x() * k)),
                           static_cast<int>(std::lround(r.y() + caret_->y() * k)),
                           std::max(1, static_cast<int>(std::lround(kCaretWidth * k))),
                           std::max(1, static_cast<int>(std::lround(caret_->height() * k)))};
        const auto channel = [](double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
        SDL_SetRenderDrawColor(renderer_, channel(caretColor_.r), channel(caretColor_.g), channel(caretColor_.b), 255);
        SDL_RenderFillRect(renderer_, &bar);
    }
    SDL_RenderPresent(renderer_);
    ++presentations_;
}

void DesktopWindow::setCaret(std::optional<ui::Rect> caret, ui::Color color) {
    caret_ = caret;
    caretColor_ = color;
}

ui::Rect DesktopWindow::placement() const {
    const ui::Size points = ui::Screen::main().bounds().size;
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    if (w <= 0 || h <= 0) return {0, 0, points.width, points.height};
    return fitted(points, {static_cast<double>(w), static_cast<double>(h)});
}

double DesktopWindow::scale() const {
    const double width = ui::Screen::main().bounds().size.width;
    return width > 0 ? placement().width() / width : 1;
}

ui::Point DesktopWindow::screenPoint(double x, double y) const {
    const ui::Rect at = placement();
    const double k = scale();
    if (!(k > 0)) return {x, y};
    return {(x - at.x()) / k, (y - at.y()) / k};
}

ui::Rect DesktopWindow::windowRect(const ui::Rect& r) const {
    const ui::Rect at = placement();
    const double k = scale();
    return {at.x() + r.origin.x * k, at.y() + r.origin.y * k, r.size.width * k, r.size.height * k};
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

void DesktopWindow::takeFocusIfNone() const {
    if (window_ && !isGone()) X11Window::takeFocusIfNone(x11Display(window_), x11Window());
}

void DesktopWindow::pump() {
    if (window_) SDL_PumpEvents();
}

void DesktopWindow::dropInput() {
    if (!window_) return;
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MULTIGESTURE);
}

bool DesktopWindow::closeAsked() {
    if (!window_) return false;
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) == 1) closeAsked_ = true;
    // The window's events and the window system's: what they say of the picture, the next
    // frame shown makes good.
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_SYSWMEVENT) == 1)
        if (closes(e)) closeAsked_ = true;
    return closeAsked_ || isGone();
}

bool DesktopWindow::closeWaiting() {
    if (!window_) return false;
    SDL_PumpEvents();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) return true;
    // Every X event comes as a window-system event too: while the main thread waits, many.
    const int count = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_SYSWMEVENT);
    std::vector<SDL_Event> events(static_cast<std::size_t>(std::max(0, count)));
    const int seen = SDL_PeepEvents(events.data(), static_cast<int>(events.size()), SDL_PEEKEVENT, SDL_WINDOWEVENT,
                                    SDL_SYSWMEVENT);
    for (int i = 0; i < seen; ++i)
        if (closes(events[static_cast<std::size_t>(i)])) return true;
    return isGone();
}

bool DesktopWindow::closes(const SDL_Event& e) const {
    return (e.type == SDL_WINDOWEVENT && e.window.windowID == id() && e.window.event == SDL_WINDOWEVENT_CLOSE) ||
           destroyedBy(e);
}

bool DesktopWindow::destroyedBy(const SDL_Event& event) const {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    const unsigned long own = x11Window();
    if (x.type == DestroyNotify && own != 0 && x.xdestroywindow.window == own) {
        X11Errors::markGone();
        return true;
    }
#else
    (void)event;
#endif
    return false;
}

bool DesktopWindow::isGone() const { return window_ && X11Errors::isGone(); }

double DesktopWindow::refreshRate() const {
    SDL_DisplayMode mode;
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

}  // namespace desktop
