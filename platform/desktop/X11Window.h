#pragma once
// What our window needs of the X server that SDL does not do: its first picture as its
// background while it maps, and the keyboard back after it was hidden. `display` is an Xlib
// Display*; nothing happens without one.
namespace desktop {

class X11Window {
public:
    // `pixels` (32-bit words in the window's own pixel format, `pitch` bytes a row) become the
    // window's background, so the server paints them the moment it maps the window, before the
    // program draws in it. False when the window's visual takes no such words.
    static bool setBackground(void* display, unsigned long window, const void* pixels, int width, int height,
                              int pitch);
    // No background again: what the program draws stays until it draws again.
    static void clearBackground(void* display, unsigned long window);
    // Gives `window` the keyboard when no window has it (nothing gives it out without a window
    // manager).
    static void takeFocusIfNone(void* display, unsigned long window);
};

}  // namespace desktop
