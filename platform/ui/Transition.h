#pragma once
// A layer transition (fade, push, move in, reveal) as recorded on the layer; drawing shows the
// final state, and it completes after its duration like any other animation.
#include "ui/LayerAnimation.h"

namespace ui {

enum class TransitionType { Fade, Push, MoveIn, Reveal };
enum class TransitionSubtype { None, FromTop, FromBottom, FromLeft, FromRight };

class Transition : public Animation {
public:
    Transition() = default;
    Transition(TransitionType type, TransitionSubtype subtype) : type(type), subtype(subtype) {}
    std::shared_ptr<Animation> clone() const override { return std::make_shared<Transition>(*this); }

    TransitionType type = TransitionType::Fade;
    TransitionSubtype subtype = TransitionSubtype::None;
};

}  // namespace ui
