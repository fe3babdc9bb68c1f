#pragma once
// Ctrl-C (SIGINT) and a polite kill (SIGTERM) as a request to end, not an end: while one of these
// lives, either signal is noted and turned into SDL's quit event, which wakes the desktop loop's
// wait wherever the signal landed, so the app ends through its closing steps as though its window
// was closed. Taken also when the process was started with them ignored (a shell's & does that).
// One at a time; main thread.
#include <thread>

namespace desktop {

class EndSignals {
public:
    EndSignals();
    // The signals' default actions back.
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // The signal that asked to end, 0 while none did.
    static int received();

private:
    std::thread watcher_;
};

}  // namespace desktop
