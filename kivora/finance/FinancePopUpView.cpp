#include "kivora/finance/FinancePopUpView.h"

#include "kivora/common/WidgetSupport.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/PopUpCancels.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"

namespace {

ui::Rect coveredArea() {
    const ui::Size screen = ui::Screen::main().bounds().size;
    return {0, 0, screen.width, screen.height - FinancePopUpView::kTabBarHeight};
}

}  // namespace

FinancePopUpView::FinancePopUpView() : ui::View(coveredArea()) {}

void FinancePopUpView::buildFrame() {
    const ui::Rect area = coveredArea();
    const ui::Size screen = ui::Screen::main().bounds().size;
    panelWidth_ = screen.width - 20;
    panelHeight_ = screen.height - kTabBarHeight - 80;

    dimmed_ = ui::make<ui::View>(area);
    dimmed_->setBackgroundColor(ui::Color::black());
    dimmed_->setAlpha(kDimAlpha);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    std::weak_ptr<FinancePopUpView> weak = std::static_pointer_cast<FinancePopUpView>(shared_from_this());
    tap->addTarget([weak](ui::GestureRecognizer&) {
        if (auto s = weak.lock()) s->dismissClicked();
    });
    dimmed_->addGestureRecognizer(tap);
    addSubview(dimmed_);
    // A cancel key is a tap on the dimmed area.
    ui::PopUpCancels::set(*this, [weak] {
        if (auto s = weak.lock()) s->dismissClicked();
    });

    panel_ = ui::make<ui::View>(ui::Rect{10, 20, panelWidth_, panelHeight_});
    panel_->setBackgroundColor(kPanelColor);
    panel_->layer().setShadowColor(ui::Color::black());
    panel_->layer().setShadowRadius(50);
    panel_->layer().setShadowOpacity(1);
    addSubview(panel_);
}

void FinancePopUpView::addRule(double x, double y, double width) {
    panel_->layer().addSublayer(widget::ruleLayer({x, y, width, 0.5}, kRuleColor));
}

std::shared_ptr<ui::View> FinancePopUpView::addButtonBar() {
    addRule(0, panelHeight_ - kBandHeight + 0.5, panelWidth_);
    auto bar = ui::make<ui::View>(ui::Rect{0, panelHeight_ - kBandHeight, panelWidth_, kBandHeight});
    panel_->addSubview(bar);
    return bar;
}

std::shared_ptr<ui::Button> FinancePopUpView::addBarButton(ui::View& bar, const ui::Rect& frame, const char* title,
                                                           const ui::Color& titleColor, const ui::Color& background) {
    auto button = ui::make<ui::Button>(ui::ButtonType::Custom, frame);
    button->setTitle(std::string(title), ui::ControlState::Normal);
    button->setTitleColor(titleColor, ui::ControlState::Normal);
    button->titleLabel()->setFont(widget::helveticaNeue(15));
    button->setBackgroundColor(background);
    button->layer().setCornerRadius(3);
    bar.addSubview(button);
    return button;
}
