#pragma once
// Recognises a finger held still for minimumPressDuration on the run-loop clock: Began then,
// Changed as it moves, Ended when it lifts.
#include "base/Timer.h"
#include "ui/GestureRecognizer.h"

namespace ui {

class LongPressGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    ~LongPressGestureRecognizer() override;

    double minimumPressDuration() const { return minimumPressDuration_; }
    void setMinimumPressDuration(double seconds) { minimumPressDuration_ = seconds < 0 ? 0 : seconds; }
    // How far the finger may wander before the press begins.
    double allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(double points) { allowableMovement_ = points; }

protected:
    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesMoved(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void touchesCancelled(const Touches& touches, const Event& event) override;
    void reset() override;

private:
    void pressed();
    double minimumPressDuration_ = 0.5;
    double allowableMovement_ = 10;
    Point start_;
    std::shared_ptr<base::Timer> timer_;
};

}  // namespace ui
