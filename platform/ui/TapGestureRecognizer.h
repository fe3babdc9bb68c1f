#pragma once
// Recognises a number of quick taps in one place: each finger lifts within a short time of going
// down, the next tap starts soon after the last one and near it.
#include "base/Timer.h"
#include "ui/GestureRecognizer.h"

namespace ui {

class TapGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    ~TapGestureRecognizer() override;

    int numberOfTapsRequired() const { return tapsRequired_; }
    void setNumberOfTapsRequired(int taps) { tapsRequired_ = taps < 1 ? 1 : taps; }

    // A tap moving further than this from where it began is no tap.
    static constexpr double kAllowableMovement = 10;
    // The longest wait between the taps of a multi-tap.
    static constexpr double kMaximumTapInterval = 0.35;

protected:
    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesMoved(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void touchesCancelled(const Touches& touches, const Event& event) override;
    void reset() override;

private:
    void failNow();
    int tapsRequired_ = 1;
    int taps_ = 0;
    Point start_;
    std::shared_ptr<base::Timer> waitForNext_;
};

}  // namespace ui
