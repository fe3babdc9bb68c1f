// Block animations of views. Rendering shows model values only, so an animation block applies its
// changes at once; what remains of the animation is its timing: the completion runs on the main
// run loop's clock when the animation would have finished.
#include <algorithm>
#include <utility>

#include "base/Dispatch.h"
#include "ui/RunningAnimations.h"
#include "ui/Transaction.h"
#include "ui/View.h"

namespace ui {

namespace {

int gAnimationDepth = 0;

void runAnimated(double duration, double delay, const View::Animations& animations, View::Completion completion) {
    ++gAnimationDepth;
    if (animations) animations();
    --gAnimationDepth;
    if (!completion) return;
    const double total = std::max(0.0, delay) + std::max(0.0, duration);
    auto finish = [completion = std::move(completion), running = RunningAnimations::begin()] { completion(true); };
    // Even an instant animation completes later, never inside the caller.
    if (total > 0)
        base::dispatch::after(total, std::move(finish));
    else
        base::dispatch::main(std::move(finish));
}

}  // namespace

void View::animate(double duration, double delay, AnimationOptions, const Animations& animations,
                   Completion completion) {
    runAnimated(duration, delay, animations, std::move(completion));
}

void View::animate(double duration, const Animations& animations, Completion completion) {
    runAnimated(duration, 0, animations, std::move(completion));
}

void View::transitionWithView(View&, double duration, AnimationOptions, const Animations& animations,
                              Completion completion) {
    runAnimated(duration, 0, animations, std::move(completion));
}

void View::performWithoutAnimation(const Animations& changes) {
    const int saved = std::exchange(gAnimationDepth, 0);
    Transaction::begin();
    Transaction::setDisableActions(true);
    if (changes) changes();
    Transaction::commit();
    gAnimationDepth = saved;
}

bool View::isInAnimationBlock() { return gAnimationDepth > 0; }

}  // namespace ui
