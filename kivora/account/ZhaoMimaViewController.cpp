/*
 * Resets a forgotten password from one form holding the phone number, the SMS code and the new
 * password. A tap on the get-code label starts a countdown and requests a code; the reply's token
 * pair goes into the user record. The submit button copies the fields into that record, checks
 * them and posts them with the first of those tokens, so the code request has to come first.
 * Timer, request and delayed callbacks hold the page weakly, so whatever arrives after it is gone
 * is dropped.
 */
#include "kivora/account/ZhaoMimaViewController.h"

#include <nlohmann/json.hpp>

#include "base/Dispatch.h"
#include "base/Text.h"
#include "base/Timer.h"
#include "http/ErrorCodes.h"
#include "kit/Analytics.h"
#include "kit/ProgressOverlay.h"
#include "kit/Services.h"
#include "kivora/common/CustomAlertView.h"
#include "kivora/common/Encrypto.h"
#include "kivora/common/Validater.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/DataWrapper.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/API.h"
#include "ui/AttributedString.h"
#include "ui/Button.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"

namespace {

constexpr ui::Color kResetPlaceholderGrey = ui::Color::rgb(170, 170, 170);
constexpr double kResetFieldInset = 10;

std::shared_ptr<ui::TextField> field(const ui::Rect& frame, const char* placeholder) {
    auto f = ui::make<ui::TextField>(frame);
    f->setAttributedPlaceholder(ui::AttributedString(placeholder, {.color = kResetPlaceholderGrey}));
    f->setTextColor(ui::Color::white());
    f->setBackgroundColor(widget::colors::kRow);
    // An empty view 10 points wide pushes the text away from the field's left edge.
    f->setLeftView(ui::make<ui::View>(ui::Rect{0, 0, kResetFieldInset, frame.size.height}));
    f->setLeftViewMode(ui::TextFieldViewMode::Always);
    return f;
}

// The envelope, or nothing unless the text is a JSON object with an integer "status": the plain
// mapping would read anything else as status 0, a success.
std::shared_ptr<DataWrapper> envelopeOf(const std::string& text) {
    // With exceptions turned off, broken JSON gives a discarded value, which is not an object and
    // so ends at the next check. A quoted status such as "0" is refused further down.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return nullptr;
    auto status = json.find("status");
    if (status == json.end() || !status->is_number_integer()) return nullptr;
    auto reply = std::make_shared<DataWrapper>();
    // The iterator points into json, so it must not be used once json has been moved from.
    if (!reply->initWithDictionary(std::move(json))) return nullptr;
    return reply;
}

void alert(const std::string& title, const std::string& message, const char* button) {
    ui::make<CustomAlertView>(title, message, std::weak_ptr<ui::AlertViewDelegate>(), std::string(button))->show();
}

}  // namespace

ZhaoMimaViewController::ZhaoMimaViewController() : BaseViewController(plainInterfaceFile(kInterfaceFile)) {}

// The timer repeats and could outlive the page, so it is stopped here if the countdown is still
// running.
ZhaoMimaViewController::~ZhaoMimaViewController() {
    if (timer_) timer_->invalidate();
}

// Needs a shared_ptr that already owns the page, so it cannot be called from the constructor.
std::shared_ptr<ZhaoMimaViewController> ZhaoMimaViewController::self() {
    return std::static_pointer_cast<ZhaoMimaViewController>(shared_from_this());
}

// Creates the record on first use, so callers can dereference the result without a null check.
const std::shared_ptr<ModelUser>& ZhaoMimaViewController::mUser() {
    if (!mUser_) mUser_ = std::make_shared<ModelUser>();
    return mUser_;
}

std::string ZhaoMimaViewController::countdownText(long seconds) { return "获取(" + std::to_string(seconds) + ")"; }

void ZhaoMimaViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // Must come first: it creates the fields that get their delegate below and fills the list that
    // autoLayoutWith scales.
    buildForm();
    autoLayoutWith(autoLyout_, widget::screenWidth() / kDesignWidth);
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
    std::weak_ptr<ZhaoMimaViewController> weak = self();
    for (auto* f : {mpf_.get(), mtf_.get(), mmf_.get()}) f->setDelegate(weak);
    mpf_->becomeFirstResponder();
}

void ZhaoMimaViewController::buildForm() {
    std::weak_ptr<ZhaoMimaViewController> weak = self();
    mpf_ = field(kPhoneFrame, kPhonePlaceholder);
    mpf_->setKeyboardType(ui::KeyboardType::NumberPad);
    mtf_ = field(kCodeFrame, kCodePlaceholder);
    mtf_->setKeyboardType(ui::KeyboardType::NumberPad);
    mmf_ = field(kPasswordFrame, kPasswordPlaceholder);
    mmf_->setSecureTextEntry(true);

    huoQuBtn_ = ui::make<ui::Label>(kGetCodeFrame);
    huoQuBtn_->setText(kGetCode);
    huoQuBtn_->setTextAlignment(ui::TextAlignment::Center);
    huoQuBtn_->setTextColor(ui::Color::white());
    huoQuBtn_->setFont(widget::helveticaNeue(15));
    huoQuBtn_->setBackgroundColor(kIdleColor);
    huoQuBtn_->layer().setCornerRadius(5);
    huoQuBtn_->setClipsToBounds(true);
    // The label serves as a button. This same flag is switched off by getToken and on again by
    // showIdle, so taps are blocked during the countdown.
    huoQuBtn_->setUserInteractionEnabled(true);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(weak, &ZhaoMimaViewController::tokenClick);
    huoQuBtn_->addGestureRecognizer(tap);

    submit_ = ui::make<ui::Button>(ui::ButtonType::Custom, kSubmitFrame);
    submit_->setTitle(std::string("确定"), ui::ControlState::Normal);
    submit_->setTitleColor(ui::Color::black(), ui::ControlState::Normal);
    submit_->setBackgroundColor(kAccentColor);
    // The page owns the button, so a strong capture here would form a cycle and keep both alive.
    submit_->addTarget([weak](ui::Control&) {
        if (auto s = weak.lock()) s->queding();
    }, ui::ControlEvents::TouchUpInside);

    // Being in this list both shows a view and gets it scaled; a new control has to be added here.
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{mpf_, mtf_, huoQuBtn_, mmf_, submit_}) {
        view()->addSubview(v);
        autoLyout_.push_back(v);
    }
}

void ZhaoMimaViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    kit::Services::analytics().beginPage(kAnalyticsPage);
}

void ZhaoMimaViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    kit::Services::analytics().endPage(kAnalyticsPage);
}

void ZhaoMimaViewController::didEndEditing(ui::TextField&) { copyFields(); }

void ZhaoMimaViewController::copyFields() {
    // The three fields are created together in buildForm, so testing one of them covers a call
    // made before the view has loaded.
    if (!mpf_) return;
    mUser()->telphone = mpf_->text();
    mUser()->accessToken = mtf_->text();
    mUser()->userPass = mmf_->text();
}

void ZhaoMimaViewController::tokenClick() {
    if (!mpf_) return;
    view()->endEditing(true);
    getToken();
}

void ZhaoMimaViewController::getToken() {
    if (number_ > 0) return;  // one countdown, one timer
    const std::string phone = mpf_->text();
    if (!Validater::isPhone(phone)) return alert("", kBadPhone, kAlertButton);

    // The countdown starts before the request goes out, so a second tap is already refused while
    // the first is still on its way. If the request fails, showIdle ends the wait at once and the
    // user can retry.
    number_ = kCountdownSeconds;
    huoQuBtn_->setBackgroundColor(kCountingColor);
    huoQuBtn_->setUserInteractionEnabled(false);
    huoQuBtn_->setText(countdownText(number_));
    std::weak_ptr<ZhaoMimaViewController> weak = self();
    timer_ = base::Timer::scheduled(1, true, [weak](base::Timer&) {
        if (auto s = weak.lock()) s->jishi();
    });

    mUser()->telphone = phone;
    API::getPath(
        kTokenPath, {{"telphone", phone}, {"uuid", API::uuid()}},
        [weak](const APIRequestOperation& op) {
            if (auto s = weak.lock()) s->handleTokenReply(op.responseString());
        },
        [weak](const APIRequestOperation&, int) {
            auto s = weak.lock();
            if (!s) return;
            s->showIdle();
            alert("", kCodeFailed, kAlertButton);
        });
}

void ZhaoMimaViewController::handleTokenReply(const std::string& text) {
    auto reply = envelopeOf(text);
    if (!reply) return;
    // Has to stand before the general test for negative values, which would drop this status
    // without telling the user anything.
    if (reply->status == -3) return alert(kNoAccountTitle, reply->msg, kAlertButton);
    const auto comma = reply->msg.find(',');
    if (reply->status < 0 || comma == std::string::npos) return;
    // With "tok,abc,x", accessToken1 becomes "tok" and accessToken0 "abc"; anything after a second
    // comma is ignored. A text without a comma has returned above and leaves the earlier tokens as
    // they were.
    mUser()->accessToken1 = reply->msg.substr(0, comma);
    const std::string rest = reply->msg.substr(comma + 1);
    mUser()->accessToken0 = rest.substr(0, rest.find(','));
    mtf_->becomeFirstResponder();
}

// Runs once a second. From 2 it shows 获取(1); from 1 it reaches 0 and hands over to showIdle. The
// guard keeps a late tick from taking the count below zero.
void ZhaoMimaViewController::jishi() {
    if (number_ <= 0) return;
    --number_;
    if (number_ > 0)
        huoQuBtn_->setText(countdownText(number_));
    else
        showIdle();
}

void ZhaoMimaViewController::showIdle() {
    number_ = 0;
    // This may run inside the timer's own callback. Moving the pointer out empties timer_ first,
    // while the local copy keeps the timer alive until invalidate has returned.
    if (auto t = std::move(timer_)) t->invalidate();
    huoQuBtn_->setBackgroundColor(kIdleColor);
    huoQuBtn_->setUserInteractionEnabled(true);
    huoQuBtn_->setText(kGetAgain);
}

void ZhaoMimaViewController::notEnoughInfoInputed(const std::string& name) {
    // The message text holds a %@ marker, which is replaced by the name of the missing field.
    alert(kCheckTitle, base::replaceAll(kMissing, "%@", name), kCheckButton);
}

void ZhaoMimaViewController::queding() {
    if (!mpf_) return;
    // Tapping the button does not itself end editing here, so the field being typed in may not
    // have reached the record through didEndEditing yet.
    copyFields();
    const auto& user = *mUser();
    if (user.telphone.empty()) return notEnoughInfoInputed(kPhoneName);
    if (user.accessToken.empty()) return notEnoughInfoInputed(kCodeName);
    if (user.userPass.empty()) return notEnoughInfoInputed(kPasswordName);
    // Counts UTF-16 units, not bytes, so a Chinese character counts as 1 rather than 3. It has to
    // be checked on the typed text, since the SHA-1 digest sent below has the same length for any
    // password.
    if (base::utf16Length(user.userPass) < kMinPasswordLength) return alert(kCheckTitle, kShortPassword, kCheckButton);

    progressHud()->setLabelText(kUploading);
    progressHud()->show(true);
    std::weak_ptr<ZhaoMimaViewController> weak = self();
    // Without a code request on this page the token is empty and the server refuses it.
    API::postPath(
        kResetPath,
        {{"telphone", user.telphone}, {"Token", user.accessToken1}, {"code", user.accessToken},
         {"newUserPass", sha1(user.userPass)}},
        [weak](const APIRequestOperation& op) {
            if (auto s = weak.lock()) s->handleResetReply(op.responseString());
        },
        [weak](const APIRequestOperation&, int error) {
            // An error page from the server is an answer that refuses, not a lost upload.
            if (auto s = weak.lock()) s->finishHud(error == http::BadServerResponse ? kRefused : kUploadFailed);
        });
}

void ZhaoMimaViewController::handleResetReply(const std::string& text) {
    auto reply = envelopeOf(text);
    // An unreadable reply is treated like a negative status; only a readable one with status 0 or
    // above counts as changed.
    if (!reply || reply->status < 0) return finishHud(kRefused);
    finishHud(kChanged);
    std::weak_ptr<ZhaoMimaViewController> weak = self();
    // The page stays for a moment so the success text can be read. By then it may be gone or out
    // of its navigation stack, hence both checks.
    base::dispatch::after(kPopDelay, [weak] {
        auto s = weak.lock();
        if (!s) return;
        if (auto* nav = s->navigationController()) nav->popViewController(true);
    });
}

void ZhaoMimaViewController::finishHud(const char* text) {
    // The text is set before the delayed hide, so the outcome stays readable for kHudDelay.
    // Success, refusal and a failed upload all end here, which closes the overlay that queding
    // opened.
    progressHud()->setLabelText(text);
    progressHud()->hide(true, kHudDelay);
}
