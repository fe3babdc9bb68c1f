#pragma once
// Xlib's own handler for a protocol error prints it and ends the process. Another program may
// destroy our window at any time (on X11 any client can), and every request on it that was under
// way then fails: those errors are the window's end, not the program's. Errors about anything
// else go on to the handler that was there before (SDL's, then Xlib's).
namespace desktop {

class X11Errors {
public:
    // Installs the handler and watches `window` on `display` (an Xlib
    // Display*).
    static void watch(void* display, unsigned long window);
    // Lets the errors of requests already sent arrive while the handler is still installed:
    // before the window system's connection is closed (SDL puts Xlib's handler back first).
    static void sync(void* display);
    // Asks the window system whether the watched window still exists (a round trip): true when
    // it is gone, now or earlier.
    static bool checkGone(void* display);
    // An error said the watched window no longer exists.
    static bool isGone();
    static void markGone();
};

}  // namespace desktop
