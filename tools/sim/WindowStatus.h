#pragma once
// What the desktop window shows, for whoever drives it from outside (the window tests): written
// each time the app comes to rest as one JSON object, replaced whole so a reader never sees half
// of it. "idle" counts the rests; "screen" is the class of the screen on show; "texts" are the
// texts on the screen with their frames in screen points; "focus" is the focused input's text,
// frame, insertion point ("caret") and selection ("selection", null when none); "keyboard" the
// drawn keyboard's keys while it shows, "shifted" whether its shift key is down.
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

struct WindowFacts {
    std::uint64_t idle = 0;
    std::uint64_t frames = 0;
    double firstFrameMs = -1;  // after the app's launch; -1 before the first frame
    double firstFrameSinceStartMs = -1;
    double shownSinceStartMs = -1;  // the window came on the desktop; -1 before
    unsigned long x11Window = 0;
    double scale = 1;
};

class WindowStatus {
public:
    static nlohmann::json describe(const WindowFacts& facts);
    // The class of the screen on show in the key window, empty when there is none.
    static std::string screenOnShow();
    // False when the file could not be written.
    static bool write(const std::string& path, const WindowFacts& facts);
};
