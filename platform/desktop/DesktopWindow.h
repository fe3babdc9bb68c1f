#pragma once
// The phone's screen as a window on the desktop (SDL: X11 or Wayland): a picture of the screen at
// its own scale is shown stretched to the window, and points of the window map back to points of
// the screen for the pointer.
#include <cstdint>
#include <string>

#include "ui/Geometry.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace ui {
class Image;
}

namespace desktop {

class DesktopWindow {
public:
    DesktopWindow() = default;
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Opens a window of the screen's size in points times `scale` desktop units per point; 0 asks
    // for the largest that fits the desktop's height, but no larger than the screen's own scale.
    // False with the reason in `error`.
    bool open(double scale, const std::string& title, std::string& error);
    bool isOpen() const { return window_ != nullptr; }

    // Shows `picture`, a picture of the whole screen, filling the window.
    void show(const ui::Image& picture);
    std::uint64_t framesShown() const { return frames_; }

    // A place in the window (desktop units, as SDL's mouse events give them) in screen points.
    ui::Point screenPoint(double x, double y) const;
    // The reverse, for the input method's candidate window.
    ui::Rect windowRect(const ui::Rect& screenRect) const;
    double scale() const { return scale_; }
    std::uint32_t id() const;
    // The X11 window id, for tools that find a window by it; 0 under another video driver.
    unsigned long x11Window() const;
    // The display's refresh rate in frames a second (60 when the display does not say).
    double refreshRate() const;

    // The scale of open(0): the largest of 1/4 steps that fits `desktopHeight` (less a margin for
    // panels and the title bar), at most `screenScale`, at least 1/4.
    static double fittingScale(double screenHeight, double screenScale, int desktopHeight);

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    double scale_ = 1;
    std::uint64_t frames_ = 0;
};

}  // namespace desktop
