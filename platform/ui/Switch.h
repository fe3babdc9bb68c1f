#pragma once
// An on/off switch of a fixed size. A tap flips it and sends ValueChanged; code sets it silently.
#include "ui/Control.h"

namespace ui {

class Switch : public Control {
public:
    static constexpr Size kSize{51, 31};

    Switch();
    explicit Switch(const Rect& frame);

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);
    std::optional<Color> onTintColor() const { return onTint_; }
    void setOnTintColor(const std::optional<Color>& color);

    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;

protected:
    void tapEndedInside(const Touch& touch) override;

private:
    void build();
    void refresh();

    std::shared_ptr<View> knob_;
    std::optional<Color> onTint_;
    bool on_ = false;
};

}  // namespace ui
