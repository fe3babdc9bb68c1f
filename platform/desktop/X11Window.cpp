#include "desktop/X11Window.h"

// Last: the window-system header defines macros (None, Status) that our headers use as names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace desktop {

bool X11Window::setBackground(void* display, unsigned long window, const void* pixels, int width, int height,
                              int pitch) {
    auto* x = static_cast<Display*>(display);
    if (!x || window == 0 || !pixels || width <= 0 || height <= 0) return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x, window, &attributes) || (attributes.depth != 24 && attributes.depth != 32)) return false;
    // The image only borrows the words: it is taken apart by hand, never freed with them.
    XImage* image = XCreateImage(x, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, 0,
                                 static_cast<char*>(const_cast<void*>(pixels)), static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), 32, pitch);
    if (!image) return false;
    const bool fits = image->bits_per_pixel == 32;
    if (fits) {
        const Pixmap pixmap = XCreatePixmap(x, window, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                            static_cast<unsigned>(attributes.depth));
        GC gc = XCreateGC(x, pixmap, 0, nullptr);
        XPutImage(x, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
        XFreeGC(x, gc);
        XSetWindowBackgroundPixmap(x, window, pixmap);
        // The window holds on to it as long as it is its background.
        XFreePixmap(x, pixmap);
    }
    image->data = nullptr;
    XDestroyImage(image);
    return fits;
}

void X11Window::clearBackground(void* display, unsigned long window) {
    auto* x = static_cast<Display*>(display);
    if (!x || window == 0) return;
    XSetWindowBackgroundPixmap(x, window, None);
    XFlush(x);
}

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
