#pragma once
// The invitation strip "邀请球友参与": a centred title between two rules, one 44-point picture
// button per share target and a rule below. The Moments button is always there, the WeChat and QQ
// chat buttons only when their clients are installed (decided once, when built). A tap only tells
// the delegate which target was chosen.
#include <memory>
#include <vector>

#include "kivora/match/KivoraShareApplicationViewProtocol.h"
#include "ui/View.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

class KivoraShareApplicationView : public ui::View {
public:
    static constexpr const char* kTitle = "邀请球友参与";
    static constexpr double kButtonSize = 44;
    // Centre to centre.
    static constexpr double kButtonPitch = 94;

    enum class Target { WechatFriend, WechatMoment, QQFriend };
    struct TargetButton {
        Target target;
        std::shared_ptr<ui::Button> button;
    };

    // The owner gives a strip of the screen's width, 110 high.
    static std::shared_ptr<KivoraShareApplicationView> initWithFrame(const ui::Rect& frame);

    std::shared_ptr<KivoraShareApplicationViewProtocol> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<KivoraShareApplicationViewProtocol> delegate) { delegate_ = std::move(delegate); }

    // Left to right.
    const std::vector<TargetButton>& buttons() const { return buttons_; }
    ui::Label& titleLabel() const { return *titleLabel_; }
    // Left of the title, right of it, across the bottom.
    const std::vector<std::shared_ptr<ui::View>>& rules() const { return rules_; }

    // The image each target shows.
    static const char* imageName(Target target);

    explicit KivoraShareApplicationView(const ui::Rect& frame);

private:
    void build();
    void tapped(Target target);

    std::weak_ptr<KivoraShareApplicationViewProtocol> delegate_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::vector<std::shared_ptr<ui::View>> rules_;
    std::vector<TargetButton> buttons_;
};
