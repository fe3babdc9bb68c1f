#pragma once
// The way out of each pop-up on the screen, for a key that means "cancel" (the desktop's Escape):
// a pop-up (a panel over the screen until it is answered: an alert, a list, a picker's panel)
// is registered with what its own cancel does (a tap beside it, its close or cancel button), and
// the frontmost one shown takes the key before anything behind it. Main thread only.
#include <functional>

namespace ui {

class View;

class PopUpCancels {
public:
    // What cancels `popUp` while it shows. Held as long as the view lives; a second call
    // replaces the first.
    static void set(View& popUp, std::function<void()> cancel);
    // The same for a panel kept in place while closed: its cancel says whether it was open.
    using Cancel = std::function<bool()>;
    static void setIfOpen(View& popUp, Cancel cancel);
    static void clear(View& popUp);

    // The part of a registered pop-up that holds `view`, for what must stay in sight around it
    // (the keyboard manager): the pop-up itself, or, for one as tall as the screen (a panel on a
    // full-screen shade), its subview that holds `view`. Null outside every pop-up.
    static View* panelHolding(View& view);

    // Cancels the frontmost registered pop-up that shows (its window visible, neither it nor a
    // view above it hidden or transparent, some of it on the screen), going back through the
    // ones behind it while a cancel says it had nothing to close. False when none took it.
    static bool cancelFrontmost();
};

}  // namespace ui
