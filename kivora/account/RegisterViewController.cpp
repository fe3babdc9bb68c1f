/*
 * Asks the server to text a code to a phone number, then opens the code step with what came back.
 * A press checks the number, starts the countdown and sends the request; the reply is split into
 * token and digest, stored in the shared record and passed on. The countdown, not the reply,
 * normally frees the button again; a failed request or an already registered number frees it at
 * once. A binding uses the record it was given, sends the account's union id as well, and accepts
 * one more reply status.
 */
#include "kivora/account/RegisterViewController.h"

#include "base/Timer.h"
#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/account/AccountReply.h"
#include "kivora/account/RegisterSecondStepViewController.h"
#include "kivora/account/RegisterStepForm.h"
#include "kivora/base/KivoraApplication.h"
#include "kivora/common/Validater.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/DataWrapper.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/API.h"
#include "ui/AttributedString.h"
#include "ui/Control.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TapGestureRecognizer.h"

namespace {

constexpr ui::Color kPlaceholderGrey = ui::Color::rgb(170, 170, 170);
constexpr ui::Color kFieldBackground = ui::Color::rgb(45, 45, 45);
constexpr double kFieldInset = 10;

}  // namespace

RegisterViewController::RegisterViewController() : BaseViewController(plainInterfaceFile(kInterfaceFile)) {}

// Needs the screen to be owned by a shared_ptr already, so it cannot be used from the constructor.
std::shared_ptr<RegisterViewController> RegisterViewController::self() {
    return std::static_pointer_cast<RegisterViewController>(shared_from_this());
}

// For example, 59 gives "获取(59)".
std::string RegisterViewController::countdownText(long seconds) { return "获取(" + std::to_string(seconds) + ")"; }

void RegisterViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // Must come before the scaling below, which works on the views this call puts in the list.
    buildForm();
    autoLayoutWith(aotuLyout_, widget::screenWidth() / kDesignWidth);
    // The label is not in the scaled list, so it is fitted to its button by hand once the button
    // has its final size.
    getSMSButtonLabel_->setFrame(getSMSButtonView_->bounds());

    // The bar buttons, the delegate and the gesture belong to the screen or its view, so they get
    // only a weak pointer back to it.
    std::weak_ptr<RegisterViewController> weak = self();
    navigationItem().setHidesBackButton(true);
    navigationItem().setLeftBarButtonItem(getBarButtonItemWithImage(ui::Image::named(kBackImageName), [weak] {
        if (auto s = weak.lock()) s->backClick();
    }));
    setRightButtonWithString(kOldUser, [weak] {
        if (auto s = weak.lock()) s->oldClick();
    }, kAccentColor);
    setNavigationBarWithTitle(navTitle.empty() ? kTitle : navTitle);

    mPhoneText_->setDelegate(weak);
    mPhoneText_->becomeFirstResponder();
    // A touch on the background puts the keyboard away; controls keep their own touches.
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->setCancelsTouchesInView(false);
    tap->addTarget(weak, &RegisterViewController::backgroundTapped);
    view()->addGestureRecognizer(tap);
    if (isBinding()) {
        if (!mUser) mUser = std::make_shared<ModelUser>();  // the shell always hands one over
        return;
    }
    // A plain registration starts from an empty record, even if a caller had set one.
    mUser = std::make_shared<ModelUser>();
    thirdPartyLoginView_ = KivoraThirdPartyLoginView::addUnder(*view(), *getSMSButtonView_, kOtherWays, weak);
}

void RegisterViewController::buildForm() {
    mPhoneText_ = ui::make<ui::TextField>(kPhoneFrame);
    mPhoneText_->setAttributedPlaceholder(ui::AttributedString(kPhonePlaceholder, {.color = kPlaceholderGrey}));
    mPhoneText_->setTextColor(ui::Color::white());
    mPhoneText_->setBackgroundColor(kFieldBackground);
    mPhoneText_->setKeyboardType(ui::KeyboardType::NumberPad);
    // An empty view on the left keeps the digits and the placeholder off the field's edge.
    mPhoneText_->setLeftView(ui::make<ui::View>(ui::Rect{0, 0, kFieldInset, kPhoneFrame.size.height}));
    mPhoneText_->setLeftViewMode(ui::TextFieldViewMode::Always);

    getSMSButtonView_ = ui::make<ui::Control>(kGetCodeFrame);
    getSMSButtonLabel_ = ui::make<ui::Label>(ui::Rect{{0, 0}, kGetCodeFrame.size});
    getSMSButtonLabel_->setText(kGetCode);
    getSMSButtonLabel_->setTextAlignment(ui::TextAlignment::Center);
    getSMSButtonLabel_->setTextColor(ui::Color::black());
    getSMSButtonLabel_->setFont(widget::helveticaNeue(widget::screenWidth() * RegisterStepForm::kFontScale));
    getSMSButtonView_->addSubview(getSMSButtonLabel_);
    getSMSButtonView_->setBackgroundColor(kAccentColor);
    std::weak_ptr<RegisterViewController> weak = self();
    getSMSButtonView_->addTarget([weak](ui::Control&) {
        if (auto s = weak.lock()) s->huoQuBtnClick();
    }, ui::ControlEvents::TouchUpInside);

    // The list holds the views whose design frames are scaled to the screen; a new view left out
    // of it would keep its design size.
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{mPhoneText_, getSMSButtonView_}) {
        view()->addSubview(v);
        aotuLyout_.push_back(v);
    }
}

void RegisterViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    kit::Services::analytics().beginPage(kAnalyticsPage);
}

void RegisterViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    kit::Services::analytics().endPage(kAnalyticsPage);
}

bool RegisterViewController::shouldReturn(ui::TextField&) {
    view()->endEditing(true);
    return true;
}

void RegisterViewController::backgroundTapped() {
    if (mPhoneText_) mPhoneText_->resignFirstResponder();
}

void RegisterViewController::huoQuBtnClick() { getToken(); }

void RegisterViewController::clickToSetLocation() {
    if (!Validater::isPhone(mPhoneText_ ? mPhoneText_->text() : "")) RegisterStepForm::alert(kBadPhone);
}

void RegisterViewController::getToken() {
    if (!mPhoneText_ || number_ > 0) return;  // no form yet, or the countdown runs
    const std::string phone = mPhoneText_->text();
    if (!Validater::isPhone(phone)) return RegisterStepForm::alert(kBadPhone);
    // Started before the request goes out, so a second press is turned away while the first is
    // still waiting.
    startCountdown();

    API::Parameters parameters;
    if (!isWechatRegister && !isQQRegister) {
        // Outside a binding the number enters the record at once; in a binding it is written only
        // when a usable reply arrives.
        mUser->telphone = phone;
        parameters = {{"telphone", phone}, {"uuid", API::uuid()}};
    } else {
        parameters = {{"telphone", phone},
                      {"uuid", API::uuid()},
                      {"union_id", mUser->wechatOrQQUnionId},
                      {"platForm:", isWechatRegister ? "wechat" : "qq"}};
    }
    // The answer is handled even after the user moved on, so the callbacks keep the screen.
    auto s = self();
    // The reply handler carries its own copy of the number, so editing the field meanwhile cannot
    // pair the new digest with another number.
    API::getPath(
        kTokenPath, parameters,
        [s, phone](const APIRequestOperation& op) { s->handleReply(op.responseString(), phone); },
        [s](const APIRequestOperation&, int) {
            // Ends the countdown early so that the user can try again right away.
            s->showIdle();
            RegisterStepForm::alert(kFailed);
        });
}

// Runs for any answer the request counts as a success. Text that does not parse, an unusable
// status or a message without a comma ends here without an alert, and the countdown runs on.
void RegisterViewController::handleReply(const std::string& text, const std::string& phone) {
    auto reply = AccountReply::fromJSON(text);
    if (!reply) return;
    const bool binding = isWechatRegister || isQQRegister;
    // Outside a binding, -3 means the number already has an account. In a binding such an account
    // is reported with status 1 instead, and -3 is just unusable.
    if (!binding && reply->status == -3) {
        showIdle();
        return RegisterStepForm::alert(kRegistered);
    }
    const bool usable = binding ? (reply->status == 0 || reply->status == 1) : reply->status == 0;
    const auto comma = reply->msg.find(',');
    if (!usable || comma == std::string::npos) return;
    // The message is "token,digest", and anything after a second comma is dropped: "tok,abc,x"
    // gives "tok" and "abc". Without a second comma the rest is taken whole.
    const std::string requestToken = reply->msg.substr(0, comma);
    std::string digest = reply->msg.substr(comma + 1);
    digest = digest.substr(0, digest.find(','));
    mUser->accessToken1 = requestToken;
    mUser->accessToken0 = digest;
    mUser->telphone = phone;

    auto next = std::make_shared<RegisterSecondStepViewController>();
    next->mUser = mUser;
    next->isWechatRegister = isWechatRegister;
    next->isQQRegister = isQQRegister;
    // Tells the code step whether to bind to an existing account (1) or go on registering (0). A
    // plain registration keeps the default 0.
    if (binding) next->wechatOrQQRegisterState = static_cast<std::int32_t>(reply->status);
    // The countdown is left running, so a user who comes back early still has to wait before
    // asking for another code.
    if (auto* nav = navigationController()) nav->pushViewController(next, true);
}

void RegisterViewController::startCountdown() {
    number_ = kCountdownSeconds;
    getSMSButtonView_->setBackgroundColor(kCountingColor);
    // Blocks touches on the button, while the number_ check in getToken also stops calls that come
    // another way.
    getSMSButtonView_->setUserInteractionEnabled(false);
    getSMSButtonLabel_->setText(countdownText(number_));
    getSMSButtonLabel_->setTextAlignment(ui::TextAlignment::Center);
    getSMSButtonLabel_->setFont(widget::helveticaNeue(widget::screenWidth() * RegisterStepForm::kFontScale));
    // At most one timer may tick, or the count would fall faster than once a second.
    if (timer_) timer_->invalidate();
    // The running timer keeps the screen alive until the countdown ends.
    auto s = self();
    // The screen holds the timer and the timer holds the screen; showIdle breaks that cycle, so
    // each countdown has to end there.
    timer_ = base::Timer::scheduled(1, true, [s](base::Timer&) { s->jishi(); });
}

// One tick per second. From 2 the label shows 1; from 1 the count reaches 0 and the button is
// freed instead of showing a zero.
void RegisterViewController::jishi() {
    if (number_ <= 0) return;
    --number_;
    if (number_ > 0)
        getSMSButtonLabel_->setText(countdownText(number_));
    else
        showIdle();
}

// The single way back to a pressable button, used by the last tick, a failed request and a
// registered number. It can be called with no timer running.
void RegisterViewController::showIdle() {
    number_ = 0;
    // Moved to a local first: the last tick calls this from inside the timer's own callback, and
    // the local keeps the timer alive until it has been invalidated.
    if (auto t = std::move(timer_)) t->invalidate();
    getSMSButtonView_->setBackgroundColor(kAccentColor);
    getSMSButtonView_->setUserInteractionEnabled(true);
    // After a first attempt the button offers to get the code again, not the initial text.
    getSMSButtonLabel_->setText(kGetAgain);
}

void RegisterViewController::oldClick() {
    if (auto* nav = navigationController()) nav->popViewController(true);
}

// Leaves registration for the main interface, unlike oldClick, which only goes one screen back.
void RegisterViewController::backClick() {
    view()->endEditing(true);
    if (auto app = KivoraApplication::shared()) app->showMain();
}

void RegisterViewController::wechatLoginClicked() { KivoraThirdPartyLoginView::sendAuthRequest(); }

void RegisterViewController::qqLoginClicked() { KivoraThirdPartyLoginView::sendQQAuthRequest(*this); }
