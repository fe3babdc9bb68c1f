/*
 * Builds a form with a phone field, a code field and two labels that act as buttons, then runs it
 * from their taps. getCaptach checks the number, fetches a code and keeps the token from the
 * reply; commitClcik sends number, code and token together. The replies are handled in line, so
 * neither path needs a callback. A repeating timer drives the countdown on the code label, and
 * timer_ being set is what marks it as running. stopCountdown is the one way back to rest, whether
 * the count ran out, the request failed or the form was submitted.
 */
#include "kivora/account/reloadPhoneNumViewController.h"

#include <nlohmann/json.hpp>

#include "base/NotificationCenter.h"
#include "base/Regex.h"
#include "base/Timer.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/Clipping.h"
#include "kivora/common/CustomAlertView.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/WrapperAdvanceUser.h"
#include "kivora/net/KivoraRequestController.h"
#include "ui/AttributedString.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/TapGestureRecognizer.h"

namespace {

constexpr ui::Color kCommitTextColor = ui::Color::rgb(31, 30, 32);
// Two rows of 55 each, with the dividing line where they meet at kLineY.
constexpr double kPanelHeight = 110;
constexpr double kLineY = 55;

std::shared_ptr<ui::TextField> panelField(const ui::Rect& frame, const char* placeholder) {
    auto f = ui::make<ui::TextField>(frame);
    f->setTextColor(ui::Color::white());
    f->setAttributedPlaceholder(
        ui::AttributedString(placeholder, {.color = reloadPhoneNumViewController::kLineColor}));
    f->setKeyboardType(ui::KeyboardType::NumberPad);
    return f;
}

// Interaction is switched on because the label serves as a button. startCountdown and
// stopCountdown later use the same flag to lock and unlock the code label.
std::shared_ptr<ui::Label> tappableLabel(const ui::Rect& frame, const char* text, ui::Color color) {
    auto l = ui::make<ui::Label>(frame);
    l->setText(text);
    l->setTextColor(color);
    l->setFont(ui::Font::systemFont(15));
    l->setTextAlignment(ui::TextAlignment::Center);
    l->setUserInteractionEnabled(true);
    return l;
}

}  // namespace

reloadPhoneNumViewController::reloadPhoneNumViewController() = default;

// Ends a countdown that is still running when the page goes. The timer's callback holds the page
// only weakly, so a running timer does not keep this destructor from being reached.
reloadPhoneNumViewController::~reloadPhoneNumViewController() {
    if (timer_) timer_->invalidate();
}

// Works only while a shared_ptr owns the page, so it must not be called from the constructor.
std::shared_ptr<reloadPhoneNumViewController> reloadPhoneNumViewController::self() {
    return std::static_pointer_cast<reloadPhoneNumViewController>(shared_from_this());
}

bool reloadPhoneNumViewController::checkPhoneNum(const std::string& number) {
    // Compiled on the first call and then reused. The whole string has to match, which means
    // eleven digits: 14712345678 passes as 147 plus eight digits, while 18112345678 fails because
    // 18 must be followed by 0 or 5 to 9.
    static const base::Regex pattern(kPhonePattern);
    return pattern.fullMatch(number);
}

void reloadPhoneNumViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    requestVC_ = std::make_shared<KivoraRequestController>();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
    // The panel has to come before the submit label, which is placed 50 below the panel's lower
    // edge.
    buildPanel();
    buildCommit();
}

void reloadPhoneNumViewController::buildPanel() {
    const double w = widget::screenWidth() - 20;
    panel_ = ui::make<ui::View>(ui::Rect{10, 10, w, kPanelHeight});
    panel_->setBackgroundColor(kPanelColor);
    kr__addBottomShadow(*panel_);

    // Items are centred in their 55-high row: 17.5 + 20 + 17.5 for an icon and 12.5 + 30 + 12.5
    // for a field. The second row repeats this, shifted by kLineY.
    auto phoneIcon = ui::make<ui::ImageView>(ui::Rect{10, 17.5, 20, 20});
    phoneIcon->setImage(ui::Image::named(kPhoneImage));
    phoneTextField_ = panelField({36, 12.5, w - 36, 30}, kPhonePlaceholder);
    auto line = ui::make<ui::View>(ui::Rect{0, kLineY, w, 0.5});
    line->setBackgroundColor(kLineColor);
    auto captchaIcon = ui::make<ui::ImageView>(ui::Rect{10, kLineY + 17.5, 20, 20});
    captchaIcon->setImage(ui::Image::named(kCaptchaImage));
    // The field stops 100 short of the panel's right edge to leave room for the code label: a gap
    // of 10, the label's 80, and a margin of 10.
    captchaTextField_ = panelField({36, kLineY + 12.5, w - 36 - 100, 30}, kCodePlaceholder);
    getNumLable_ = tappableLabel({captchaTextField_->frame().maxX() + 10, kLineY + 15, 80, 25}, kGetCode,
                                 ui::Color::white());

    // The page owns these controls, so a strong reference back to it from a delegate or tap target
    // would form a cycle and keep it alive.
    std::weak_ptr<reloadPhoneNumViewController> weak = self();
    phoneTextField_->setDelegate(weak);
    captchaTextField_->setDelegate(weak);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(weak, &reloadPhoneNumViewController::getCaptach);
    getNumLable_->addGestureRecognizer(tap);

    // The element type is spelled out so that the different widget pointers convert to one common
    // type.
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{phoneIcon, phoneTextField_, line,
                                                                          captchaIcon, captchaTextField_,
                                                                          getNumLable_})
        panel_->addSubview(v);
    view()->addSubview(panel_);
}

void reloadPhoneNumViewController::buildCommit() {
    // Centres a label of fixed width: a screen 375 wide leaves 9 on each side.
    const double x = (widget::screenWidth() - kCommitWidth) / 2;
    commitLable_ = tappableLabel({x, panel_->frame().maxY() + 50, kCommitWidth, 40}, kCommit, kCommitTextColor);
    commitLable_->setBackgroundColor(kAccentColor);
    kr__makeRoundedWithRadius(*commitLable_, 3);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(std::weak_ptr<reloadPhoneNumViewController>(self()), &reloadPhoneNumViewController::commitClcik);
    commitLable_->addGestureRecognizer(tap);
    view()->addSubview(commitLable_);
}

// The two fields share this delegate and are told apart by address. Both button handlers read the
// fields again, so they do not depend on this having run.
void reloadPhoneNumViewController::didEndEditing(ui::TextField& field) {
    if (&field == phoneTextField_.get()) phoneNumStr_ = field.text();
    if (&field == captchaTextField_.get()) captchaStr_ = field.text();
}

bool reloadPhoneNumViewController::shouldReturn(ui::TextField&) {
    phoneTextField_->resignFirstResponder();
    captchaTextField_->resignFirstResponder();
    return true;
}

void reloadPhoneNumViewController::toast(const std::string& text) {
    KivoraProgressHud::showProgressPaneWithString(text, *view());
}

void reloadPhoneNumViewController::getCaptach() {
    // The field is null until viewDidLoad has built the panel. The countdown test backs up the
    // disabled label for calls that do not come from a tap.
    if (!phoneTextField_ || isCounting()) return;
    view()->endEditing(true);
    phoneNumStr_ = phoneTextField_->text();
    if (!checkPhoneNum(phoneNumStr_)) {
        ui::make<CustomAlertView>("", kBadPhone, std::weak_ptr<ui::AlertViewDelegate>(), std::string(kBadPhoneButton))
            ->show();
        return;
    }
    const auto reply = requestVC_->getCaptcha(phoneNumStr_);
    // A missing key gives an empty string and so counts as failure. value() throws when the key
    // holds something other than a string, so getCaptcha has to hand over the status as text, "0"
    // and not 0.
    const std::string status = reply.value("status", "");
    const std::string msg = reply.value("msg", "");
    if (status != "0") {
        toast(msg);
        // No timer has been started at this point; the call only changes the caption and leaves
        // the label ready for another try.
        return stopCountdown(kGetAgain);
    }
    // The token is the part before the first comma: "tk,dg" gives "tk". Without a comma, find
    // returns npos and the whole message is taken.
    token_ = msg.substr(0, msg.find(','));
    toast(kCodeSent);
    startCountdown();
}

void reloadPhoneNumViewController::startCountdown() {
    counter_ = kCountdownSeconds;
    getNumLable_->setUserInteractionEnabled(false);
    std::weak_ptr<reloadPhoneNumViewController> weak = self();
    // The timer has to be stored before the first tick below, because timer_ is both what
    // isCounting looks at and what stopCountdown invalidates.
    timer_ = base::Timer::scheduled(1, true, [weak](base::Timer&) {
        if (auto s = weak.lock()) s->timeFireMethod();
    });
    timeFireMethod();  // the first tick comes at once
}

// Counts down before showing, so 60 appears as 59 at once and 0 is not displayed. The tick that
// reaches 0 puts the label back to rest, 59 seconds after the start.
void reloadPhoneNumViewController::timeFireMethod() {
    --counter_;
    if (counter_ > 0)
        getNumLable_->setText(std::to_string(counter_));
    else
        stopCountdown(kGetAgain);
}

void reloadPhoneNumViewController::stopCountdown(const char* text) {
    // Moving the pointer out empties timer_, so isCounting is false from here on. The local copy
    // keeps the timer alive until it has been invalidated, even when this runs from its own
    // callback. With no timer set, the line does nothing.
    if (auto t = std::move(timer_)) t->invalidate();
    counter_ = kCountdownSeconds;
    getNumLable_->setUserInteractionEnabled(true);
    getNumLable_->setText(text);
}

void reloadPhoneNumViewController::commitClcik() {
    if (!phoneTextField_) return;
    // Comes before the checks, so even an incomplete form ends the countdown and a new code can be
    // requested straight away.
    stopCountdown(kGetCode);
    view()->endEditing(true);
    phoneNumStr_ = phoneTextField_->text();
    captchaStr_ = captchaTextField_->text();
    if (!checkPhoneNum(phoneNumStr_) || captchaStr_.empty()) return;

    // The current number is left empty when the page was opened without a profile record.
    const std::string oldPhone = mUser && mUser->data ? mUser->data->telphone : std::string();
    // Without a code request on this page the token is empty and the server decides.
    const auto result = requestVC_->changePhotoNum(phoneNumStr_, oldPhone, captchaStr_, token_);
    // A missing or empty result is replaced by the controller's failure text, so there is
    // something to show. Only the exact text "1" means success; anything else is displayed as it
    // is.
    resultStr_ = result && !result->empty() ? *result : requestVC_->requestFailMsg();
    if (resultStr_ != "1") return toast(resultStr_);

    toast(kChanged);
    // Posted before the pop, so observers hear of the new number while this page is still on top
    // of the stack.
    base::NotificationCenter::defaultCenter().post(kivora::notification::kChangePhotoNum, {},
                                                   {{kivora::notification::kChangePhotoNumNewPhoto, phoneNumStr_}});
    if (auto* nav = navigationController()) nav->popViewController(true);
}
