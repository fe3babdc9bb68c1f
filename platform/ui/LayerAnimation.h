#pragma once
// Named layer animations. The model value is the app's business; an animation only records what
// it animates and, kept under its key on a layer, reports its start and stop to a weak delegate on
// the main run loop's clock. A removed animation stops unfinished.
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "ui/Color.h"
#include "ui/Geometry.h"

namespace ui {

class Animation;

class AnimationDelegate {
public:
    virtual ~AnimationDelegate() = default;
    virtual void animationDidStart(const Animation&) {}
    virtual void animationDidStop(const Animation&, bool finished) = 0;
};

enum class FillMode { Removed, Forwards, Backwards, Both };
enum class TimingFunction { Linear, EaseIn, EaseOut, EaseInEaseOut, Default };

class Animation {
public:
    virtual ~Animation() = default;
    virtual std::shared_ptr<Animation> clone() const = 0;

    double duration = 0.25;
    // Seconds after it is added; negative starts it part-way through.
    double beginTime = 0;
    FillMode fillMode = FillMode::Removed;
    bool removedOnCompletion = true;
    TimingFunction timingFunction = TimingFunction::Default;
    std::weak_ptr<AnimationDelegate> delegate;

    // Progress 0–1 through the timing curve at `elapsed` seconds since it was added.
    double progressAt(double elapsed) const;
};

using AnimationValue = std::variant<std::monostate, double, Point, Size, Rect, Color, AffineTransform, Transform3D>;

// One property ("strokeEnd", "opacity", "position", "transform.scale" ...) from one value to another.
class BasicAnimation : public Animation {
public:
    explicit BasicAnimation(std::string keyPath = {}) : keyPath(std::move(keyPath)) {}
    std::shared_ptr<Animation> clone() const override { return std::make_shared<BasicAnimation>(*this); }

    std::string keyPath;
    AnimationValue fromValue;
    AnimationValue toValue;

    // The value shown at `progress` (0–1): numbers, points, sizes, rectangles and colours blend;
    // other kinds jump at the end. Monostate when either end is unset or the kinds differ.
    AnimationValue valueAt(double progress) const;
};

}  // namespace ui
