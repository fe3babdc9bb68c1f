#pragma once
// Recognises a finger moving far enough, mostly straight, in one of the allowed directions.
#include "ui/GestureRecognizer.h"

namespace ui {

enum class SwipeDirection : unsigned { Right = 1 << 0, Left = 1 << 1, Up = 1 << 2, Down = 1 << 3 };
constexpr SwipeDirection operator|(SwipeDirection a, SwipeDirection b) {
    return static_cast<SwipeDirection>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool contains(SwipeDirection set, SwipeDirection d) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(d)) != 0;
}

class SwipeGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    // The directions it accepts (several may be combined); right by default.
    SwipeDirection direction() const { return direction_; }
    void setDirection(SwipeDirection direction) { direction_ = direction; }

    static constexpr double kMinimumDistance = 50;

protected:
    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesMoved(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void touchesCancelled(const Touches& touches, const Event& event) override;

private:
    SwipeDirection direction_ = SwipeDirection::Right;
    Point start_;
};

}  // namespace ui
