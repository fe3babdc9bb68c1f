#pragma once
// The phone's screen as a window on the desktop (SDL: X11 or Wayland): a picture of the screen at
// its own scale is shown as large as the window allows with the phone's aspect kept (black bars
// beside or above it when the window was given another shape), and points of the window map back
// to points of the screen through the same placement, for the pointer.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "ui/Color.h"
#include "ui/Geometry.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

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
    // It shows with its first picture. A desktop is one of DISPLAY or WAYLAND_DISPLAY; without
    // either, only a video driver named in SDL_VIDEODRIVER (such as "offscreen") opens one.
    // False with the reason in `error`.
    bool open(double scale, const std::string& title, std::string& error);
    bool isOpen() const { return window_ != nullptr; }
    // Off the desktop at once, for a program that is ending; the window itself stays until this
    // object goes, so what SDL's other threads still send it (its wake-ups) finds it.
    void hide();

    // Shows `picture`, a picture of the whole screen, and keeps it for present().
    void show(const ui::Image& picture);
    // Puts the last picture on the window again (uncovered, shown again, resized): no new picture
    // of the screen is taken.
    void present();
    // New pictures of the screen shown; present() alone does not count.
    std::uint64_t framesShown() const { return frames_; }
    std::uint64_t presentations() const { return presentations_; }
    // When the window came on the desktop, with its first picture; none before.
    std::optional<std::chrono::steady_clock::time_point> shownAt() const { return shownAt_; }
    // The insertion point drawn over the picture (screen points), or none; for present() to
    // blink it without a new picture of the screen.
    void setCaret(std::optional<ui::Rect> caret, ui::Color color);
    const std::optional<ui::Rect>& caret() const { return caret_; }
    // Caret width in points, as the phone draws it.
    static constexpr double kCaretWidth = 2;

    // Shown again after it was hidden, the window has lost the keyboard, and without a window
    // manager nobody gives it back: it takes it when no window has it, as on its first showing.
    void takeFocusIfNone() const;

    // A place in the window (desktop units, as SDL's mouse events give them) in screen points.
    ui::Point screenPoint(double x, double y) const;
    // The reverse, for the input method's candidate window.
    ui::Rect windowRect(const ui::Rect& screenRect) const;
    // Desktop units a point, as the window is now.
    double scale() const;
    std::uint32_t id() const;
    // The X11 window id, for tools that find a window by it; 0 under another video driver.
    unsigned long x11Window() const;
    // The display's refresh rate in frames a second (60 when the display does not say).
    double refreshRate() const;

    // While the app is driven from elsewhere (a script playing): lets the window system's own
    // work go on, and drops what was clicked or typed meanwhile.
    void pump();
    void dropInput();
    // Meanwhile too: whether the window was closed (its close button, SDL's quit, destroyed by
    // another program) since it opened. Takes the window's own events off the queue.
    bool closeAsked();
    // Whether a close waits to be taken (as closeAsked() sees one), taking no event off the queue:
    // for a wait the main thread cannot leave to take it (a blocking request).
    bool closeWaiting();

    // True for the event that tells the window was destroyed by another program (on X11, a
    // client may destroy any window): the app then ends as though its close button was pressed.
    bool destroyedBy(const SDL_Event& event) const;
    // The window system has said the window no longer exists; nothing is drawn on it any more.
    bool isGone() const;

    // The scale of open(0): the largest of 1/4 steps that fits `desktopHeight` (less a margin for
    // panels and the title bar), at most `screenScale`, at least 1/4.
    static double fittingScale(double screenHeight, double screenScale, int desktopHeight);
    // Where a picture of `content`'s shape goes in an area of `area`: as large as fits, centred.
    static ui::Rect fitted(ui::Size content, ui::Size area);

private:
    // The screen's place in the window, in desktop units.
    ui::Rect placement() const;
    void setIcon();
    // The first picture, with which the window comes on the desktop.
    void showFirst(const ui::Image& picture);
    // `picture` as the background of the window, still hidden, on the X display `display`.
    bool drawBehind(void* display, const ui::Image& picture);
    // The window's close button or its destruction by another program.
    bool closes(const SDL_Event& event) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    std::uint64_t frames_ = 0;
    std::uint64_t presentations_ = 0;
    std::optional<ui::Rect> caret_;
    ui::Color caretColor_;
    std::optional<std::chrono::steady_clock::time_point> shownAt_;
    bool closeAsked_ = false;
};

}  // namespace desktop
