#pragma once
// The drag recogniser a scroll view carries: it begins once a finger has moved far enough along
// an axis the scroll view can move on (a drag across a fixed axis is left to other recognisers,
// such as a row's swipe), moves the content with the finger and hands the release speed over.
#include "ui/GestureRecognizer.h"

namespace ui {

class ScrollView;

class ScrollPanGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    // The finger's move since it went down, in the scroll view's own axes.
    Point translation() const { return translation_; }
    // Speed at the last move, points per second in the scroll view's axes. Moves that carry no
    // time (a manual clock standing still) count as one sixtieth of a second apart.
    Point velocity() const { return velocity_; }

    static constexpr double kHysteresis = 10;

protected:
    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesMoved(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void touchesCancelled(const Touches& touches, const Event& event) override;
    void reset() override;

private:
    ScrollView* scrollView() const;
    Point deltaInScrollView(Point fromRoot, Point toRoot) const;

    Point startRoot_;
    Point lastRoot_;
    double lastTime_ = 0;
    Point translation_;
    Point velocity_;
};

}  // namespace ui
