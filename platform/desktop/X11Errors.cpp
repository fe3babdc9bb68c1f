#include "desktop/X11Errors.h"

#include <atomic>

// Last: the window-system header defines macros (None, Status) that our headers use as names.
#include <X11/Xlib.h>

namespace desktop {

namespace {

std::atomic<unsigned long> watched{0};
std::atomic<bool> gone{false};
XErrorHandler previous = nullptr;

int onError(Display* display, XErrorEvent* error) {
    const unsigned long window = watched.load();
    if (window != 0 && error->resourceid == window &&
        (error->error_code == BadWindow || error->error_code == BadDrawable)) {
        gone = true;
        return 0;
    }
    return previous ? previous(display, error) : 0;
}

}  // namespace

void X11Errors::watch(void* display, unsigned long window) {
    if (!display || window == 0) return;
    gone = false;
    watched = window;
    // SDL puts its own handler in at each start of its video and Xlib's back at each end: ours
    // goes over whichever is there now and hands it what is not ours.
    const XErrorHandler current = XSetErrorHandler(onError);
    if (current != onError) previous = current;
}

void X11Errors::sync(void* display) {
    if (display) XSync(static_cast<Display*>(display), False);
}

bool X11Errors::checkGone(void* display) {
    const unsigned long window = watched.load();
    if (display && window != 0 && !gone) {
        XWindowAttributes attributes;
        // A window that no longer exists answers with an error, which the handler takes.
        XGetWindowAttributes(static_cast<Display*>(display), window, &attributes);
        XSync(static_cast<Display*>(display), False);
    }
    return gone.load();
}

bool X11Errors::isGone() { return gone.load(); }

void X11Errors::markGone() { gone = true; }

}  // namespace desktop
