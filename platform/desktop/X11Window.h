#pragma once
// What our window needs of the X server that SDL does not do: the keyboard back after it was
// hidden. `display` is an Xlib Display*; nothing happens without one.
namespace desktop {

class X11Window {
public:
    // Gives `window` the keyboard when no window has it (nothing gives it out without a window
    // manager).
    static void takeFocusIfNone(void* display, unsigned long window);
};

}  // namespace desktop
