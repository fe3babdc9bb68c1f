/*
 * Builds the shared field-and-button form and shows the registration alert. The field is placed
 * first and the button is then hung from its bottom edge, so that order matters. The container and
 * the returned form both hold the two widgets.
 */
#include "kivora/account/RegisterStepForm.h"

#include "kivora/base/BaseViewController.h"
#include "kivora/common/CustomAlertView.h"
#include "kivora/common/KRTextFeild.h"
#include "kivora/common/WidgetSupport.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/TextField.h"

namespace {
constexpr ui::Color kFieldBackground = ui::Color::rgb(45, 45, 45);
}

RegisterStepForm RegisterStepForm::addTo(ui::View& container, const std::string& placeholder,
                                         const std::string& icon, const std::string& buttonTitle,
                                         std::function<void()> tap) {
    // Heights and font grow with the screen, insets and gap do not. At width 320 the field is 300
    // by 50 at y 10, the button 300 by 45 at y 80, the font 15.
    const double w = widget::screenWidth();
    RegisterStepForm form;
    form.field = getSingleTextFieldWithPlaceHolderText(placeholder, icon);
    form.field->setFrame({kInset, kInset, w - 2 * kInset, w * kFieldHeight / 320});
    form.field->setBackgroundColor(kFieldBackground);
    container.addSubview(form.field);

    form.button = ui::make<ui::Button>(ui::ButtonType::Custom,
                                       ui::Rect{kInset, form.field->frame().maxY() + kGap, w - 2 * kInset,
                                                w * kButtonHeight / 320});
    form.button->layer().setCornerRadius(kCornerRadius);
    form.button->setBackgroundColor(BaseViewController::kAccentColor);
    form.button->setTitle(buttonTitle, ui::ControlState::Normal);
    form.button->setTitleColor(ui::Color::black(), ui::ControlState::Normal);
    form.button->titleLabel()->setFont(widget::helveticaNeue(w * kFontScale));
    // The button owns this closure for as long as it lives, so a tap that held its screen strongly
    // would form a cycle; the password step passes a weak one.
    form.button->addTarget([tap = std::move(tap)](ui::Control&) { tap(); }, ui::ControlEvents::TouchUpInside);
    container.addSubview(form.button);
    return form;
}

// The delegate is empty, so no caller learns when the alert is closed.
void RegisterStepForm::alert(const std::string& message) {
    ui::make<CustomAlertView>("", message, std::weak_ptr<ui::AlertViewDelegate>(), std::string(kAlertButton))->show();
}
