/*
 * Lays out the share strip once, from measurements of its title: the title's width places the
 * rules beside it, and half its height is the base line for the rules and the buttons. The two
 * installed-client checks pick one row of a fixed table, and that row gives the buttons and their
 * order. A tap goes from the button's handler through tapped to the weakly held delegate.
 */
#include "kivora/match/KivoraShareApplicationView.h"

#include "kivora/base/VexorUtil.h"
#include "kivora/common/KRLabel.h"
#include "kivora/common/WidgetSupport.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Make.h"

namespace {

using Target = KivoraShareApplicationView::Target;

constexpr ui::Color kTitleColor = ui::Color::rgb(153, 153, 153);
constexpr ui::Color kRuleColor = ui::Color::rgb(90, 90, 90);

// Left to right, by which chat clients are installed.
struct Layout {
    bool wechat, qq;
    std::vector<Target> targets;
};
// The rows cover each combination of the two flags once, so build finds exactly one match.
const std::vector<Layout>& layouts() {
    static const std::vector<Layout> table = {
        {true, true, {Target::WechatFriend, Target::WechatMoment, Target::QQFriend}},
        {true, false, {Target::WechatFriend, Target::WechatMoment}},
        {false, true, {Target::QQFriend, Target::WechatMoment}},
        {false, false, {Target::WechatMoment}},
    };
    return table;
}

std::shared_ptr<ui::View> rule(const ui::Rect& frame) {
    auto view = ui::make<ui::View>(frame);
    view->setBackgroundColor(kRuleColor);
    return view;
}

}  // namespace

const char* KivoraShareApplicationView::imageName(Target target) {
    switch (target) {
        case Target::WechatFriend: return "icon_wechat";
        case Target::WechatMoment: return "icon_message";
        case Target::QQFriend: return "icon_qq";
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return "";
}

std::shared_ptr<KivoraShareApplicationView> KivoraShareApplicationView::initWithFrame(const ui::Rect& frame) {
    auto view = ui::make<KivoraShareApplicationView>(frame);
    // Building waits until the view is owned by a shared_ptr, because build calls
    // shared_from_this; in the constructor that would throw.
    view->build();
    return view;
}

KivoraShareApplicationView::KivoraShareApplicationView(const ui::Rect& frame) : ui::View(frame) {}

void KivoraShareApplicationView::build() {
    const double W = widget::screenWidth();
    titleLabel_ = ui::make<ui::Label>();
    titleLabel_->setFont(widget::helveticaNeue(13));
    titleLabel_->setTextColor(kTitleColor);
    titleLabel_->setText(kTitle);
    const ui::Size fitted = getAdaptedSize(*titleLabel_, {0, 0});
    const double w = fitted.width, h = fitted.height;
    titleLabel_->setFrame({W / 2 - w / 2, 0, w, h});
    addSubview(titleLabel_);

    // The side rules stop 10 points short of the title. On a 375-point screen with a title 78
    // wide, the left one runs from 0 to 138.5 and the right one from 236.5 to 375.
    const double side = W / 2 - w / 2 - 10;
    rules_ = {rule({0, h / 2, side, 0.5}), rule({W / 2 + w / 2 + 10, h / 2, side, 0.5}), rule({0, h / 2 + 100, W, 0.5})};
    for (auto& r : rules_) addSubview(r);

    const bool wechat = VexorUtil::isWechatInstalled();
    const bool qq = VexorUtil::isQQInstalled();
    std::vector<Target> targets;
    for (const Layout& l : layouts())
        if (l.wechat == wechat && l.qq == qq) targets = l.targets;

    // Centred on the middle of the screen, a pitch apart.
    const double n = static_cast<double>(targets.size());
    // The view owns its buttons, so a strong pointer in their handlers would form a cycle and keep
    // the view alive.
    std::weak_ptr<KivoraShareApplicationView> weak = std::static_pointer_cast<KivoraShareApplicationView>(shared_from_this());
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // For two buttons on a 375-point screen the offsets are -0.5 and +0.5 pitches, so x is
        // 165.5 - 47 = 118.5 and 165.5 + 47 = 212.5.
        const double x = W / 2 - kButtonSize / 2 + (static_cast<double>(i) - (n - 1) / 2) * kButtonPitch;
        auto button = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{x, h / 2 + 28, kButtonSize, kButtonSize});
        button->setBackgroundImage(ui::Image::named(imageName(targets[i])), ui::ControlState::Normal);
        const Target target = targets[i];
        button->addTarget(
            [weak, target](ui::Control&) {
                if (auto s = weak.lock()) s->tapped(target);
            },
            ui::ControlEvents::TouchUpInside);
        addSubview(button);
        // The pointer is moved last; after this line button is null.
        buttons_.push_back({target, std::move(button)});
    }
}

void KivoraShareApplicationView::tapped(Target target) {
    auto d = delegate_.lock();
    if (!d) return;
    switch (target) {
        case Target::WechatFriend: d->shareToWechatFiend(); break;
        case Target::WechatMoment: d->shareToWechatMoment(); break;
        case Target::QQFriend: d->shareToQQFriend(); break;
    }
}
