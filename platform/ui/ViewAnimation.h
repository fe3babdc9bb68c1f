#pragma once
// Options of block animations and view transitions. The toolkit is headless, so curves only
// describe intent: the final values are set at once and the completion follows on the clock.
namespace ui {

enum class AnimationOptions : unsigned {
    None = 0,
    AllowUserInteraction = 1 << 1,
    BeginFromCurrentState = 1 << 2,
    Repeat = 1 << 3,
    Autoreverse = 1 << 4,
    CurveEaseInOut = 0 << 16,
    CurveEaseIn = 1 << 16,
    CurveEaseOut = 2 << 16,
    CurveLinear = 3 << 16,
    TransitionNone = 0 << 20,
    TransitionFlipFromLeft = 1 << 20,
    TransitionFlipFromRight = 2 << 20,
    TransitionCurlUp = 3 << 20,
    TransitionCurlDown = 4 << 20,
    TransitionCrossDissolve = 5 << 20,
    TransitionFlipFromTop = 6 << 20,
    TransitionFlipFromBottom = 7 << 20,
};
constexpr AnimationOptions operator|(AnimationOptions a, AnimationOptions b) {
    return static_cast<AnimationOptions>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

}  // namespace ui
