#pragma once
// The spinning wheel that says work is going on; hidden while stopped unless told otherwise. It
// turns a spoke at a time on the main run loop's clock, as the phone's does twelve times a second:
// whoever draws the screen asks it to catch up with the clock first (ScreenPicture), so it moves
// in the window, where the clock is real time, and in the simulator only when time passes there.
#include <optional>

#include "ui/View.h"

namespace ui {

class GraphicsContext;

enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

class ActivityIndicator : public View {
public:
    // Sized for the style (37 points for the large one, 20 for the others).
    explicit ActivityIndicator(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);
    ~ActivityIndicator() override;

    ActivityIndicatorStyle style() const { return style_; }
    void setStyle(ActivityIndicatorStyle style);
    // The spokes' colour; the style's own (white or grey) when unset.
    Color color() const;
    void setColor(const std::optional<Color>& color);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);

    Size sizeThatFits(Size size) const override;

    // The spoke that leads now; 0 until the wheel first moved.
    int step() const { return step_; }
    // Brings every animating wheel on a window to the spoke of `now` (seconds on the run loop's
    // clock); true when one moved. A wheel off every window keeps still.
    static bool advanceAll(double now);
    // Seconds from `now` until an animating wheel on a window moves on (0: one is behind);
    // infinity when none spins.
    static double secondsUntilNextStep(double now);

    static constexpr int kSpokes = 12;
    static constexpr double kStepsPerSecond = 12;

private:
    void draw(GraphicsContext& context, const Rect& bounds) const;
    bool spinsOnScreen() const;

    ActivityIndicatorStyle style_;
    std::optional<Color> color_;
    bool animating_ = false;
    bool hidesWhenStopped_ = true;
    int step_ = 0;
};

}  // namespace ui
