/*
 * Judges each shot from what was gathered since the one before: look latches a failure text
 * between shots, and atShot compares the count of mangled replies with the last one, then resets
 * both.
 */
#include "ScreenWatch.h"

std::string ScreenWatch::firstShown(const std::vector<std::string>& wanted, const std::vector<std::string>& onScreen) {
    for (const std::string& text : onScreen)
        for (const std::string& w : wanted)
            if (text.find(w) != std::string::npos) return w;
    return {};
}

void ScreenWatch::look(const std::vector<std::string>& onScreen) {
    if (!failureSeen_ && !firstShown(checks_.failure, onScreen).empty()) failureSeen_ = true;
}

std::string ScreenWatch::atShot(const std::string& name, const std::string& screen,
                                const std::vector<std::string>& onScreen, unsigned long mangled) {
    look(onScreen);
    const bool afterMangled = mangled > mangledAtLastShot_;
    // Copied before the reset below, which must happen even when this shot is not judged.
    const bool failureSeen = failureSeen_;
    mangledAtLastShot_ = mangled;
    failureSeen_ = false;
    if (!afterMangled || failureSeen) return {};
    const std::string empty = firstShown(checks_.empty, onScreen);
    if (empty.empty()) return {};
    std::string shown;
    // At most 40 texts are listed, to keep the message readable.
    for (std::size_t i = 0; i < onScreen.size() && i < 40; ++i) shown += (i ? " | " : "") + onScreen[i];
    return "shot " + name + " (" + (screen.empty() ? "no screen" : screen) + ") shows \"" + empty + "\" after a mangled reply, with no failure message; on screen: " +
           shown;
}
