#include "desktop/X11Window.h"

// Last: the window-system header defines macros (None, Status) that our headers use as names.
#include <X11/Xlib.h>

namespace desktop {

void X11Window::takeFocusIfNone(void* display, unsigned long window) {
    auto* x = static_cast<Display*>(display);
    if (!x || window == 0) return;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(x, &focus, &revert);
    if (focus != None) return;
    XSetInputFocus(x, window, RevertToNone, CurrentTime);
    XFlush(x);
}

}  // namespace desktop
