#pragma once
// The app's loading overlay and its self-hiding text toasts. A screen keeps one overlay for all of
// its background work; each toast is a fresh plain overlay that leaves its view once hidden.
// Main thread only (the work callback of showAnimated runs on the global queue).
#include <string>

#include "kit/ProgressOverlay.h"
#include "ui/Geometry.h"

class KivoraProgressHud : public kit::ProgressOverlay {
public:
    // Opaque near-black box, spinner, not removed on hide: the overlay a screen reuses.
    KivoraProgressHud();
    // Sized to cover `view`, in black.
    explicit KivoraProgressHud(const ui::View& view);

    // Shows the overlay, runs `work` on the global queue, hides once it returns, then runs
    // `completion` on the main thread.
    void showAnimated(bool animated, Work work, Completion completion);

    // A toast: texts under 18 UTF-16 units are the title and hide after 1.5 s, longer ones are the
    // detail text and hide after 2.5 s.
    static void showProgressPaneWithString(const std::string& text, ui::View& view);
    // The same toast, hidden after `time` seconds whatever the length.
    static void showProgressPaneWithString(const std::string& text, ui::View& view, float time);
    // The same as the first, its box moved by `point` from the view's centre; left where it was
    // added in the view's subview order.
    static void showProgressPaneWithString(const std::string& text, ui::View& view, ui::Point point);

    static constexpr std::size_t kDetailFromLength = 18;
    static constexpr double kTitleDuration = 1.5;
    static constexpr double kDetailDuration = 2.5;
};
