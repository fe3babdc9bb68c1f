#include "kivora/account/LoginViewController.h"

#include <algorithm>
#include <cctype>

#include "base/Text.h"
#include "kit/Analytics.h"
#include "kit/ProgressOverlay.h"
#include "kit/Push.h"
#include "kit/Services.h"
#include "kivora/account/RegisterViewController.h"
#include "kivora/account/SessionValues.h"
#include "kivora/account/ZhaoMimaViewController.h"
#include "kivora/base/KivoraApplication.h"
#include "kivora/common/CustomAlertView.h"
#include "kivora/common/Encrypto.h"
#include "kivora/common/Validater.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/DataWrapper.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/API.h"
#include "ui/AttributedString.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

namespace {

constexpr ui::Color kPlaceholderGrey = ui::Color::rgb(170, 170, 170);
constexpr double kFieldInset = 10;

std::shared_ptr<ui::TextField> field(const ui::Rect& frame, const char* placeholder, int tag) {
    auto f = ui::make<ui::TextField>(frame);
    f->setAttributedPlaceholder(ui::AttributedString(placeholder, {.color = kPlaceholderGrey}));
    f->setTextColor(ui::Color::white());
    f->setBackgroundColor(widget::colors::kRow);
    f->layer().setBorderWidth(0);
    f->setTag(tag);
    return f;
}

}  // namespace

LoginViewController::LoginViewController() : BaseViewController(plainInterfaceFile(kInterfaceFile)) {}

void LoginViewController::presentOver(ui::ViewController& from) {
    auto nav = ui::make<ui::NavigationController>(std::make_shared<LoginViewController>());
    nav->setNavigationBarHidden(false, false);
    from.present(nav, true);
}

std::weak_ptr<LoginViewController> LoginViewController::weakSelf() {
    return std::static_pointer_cast<LoginViewController>(shared_from_this());
}

void LoginViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    buildForm();
    autoLayoutWith(autoLayout_, widget::screenWidth() / kDesignWidth);

    auto weak = weakSelf();
    navigationItem().setHidesBackButton(true);
    navigationItem().setLeftBarButtonItem(getBarButtonItemWithImage(ui::Image::named(kBackImageName), [weak] {
        if (auto self = weak.lock()) self->backClick();
    }));
    setRightButtonWithString(kNewUser, [weak] {
        if (auto self = weak.lock()) self->newClick();
    }, kAccentColor);
    setNavigationBarWithTitle(kTitle);

    if (!mUser) {
        auto app = KivoraApplication::shared();
        auto current = app ? app->user() : nullptr;
        // The form edits its own copy: the live session changes only on success.
        mUser = current ? std::make_shared<ModelUser>(*current) : std::make_shared<ModelUser>();
    }
    account_->setText(mUser->telphone);
    password_->setText(mUser->userPass);
    account_->setDelegate(weak);
    password_->setDelegate(weak);
    account_->becomeFirstResponder();

    thirdPartyLoginView_ = KivoraThirdPartyLoginView::addUnder(*view(), *loginButtonView_, kOtherWays, weak);
}

void LoginViewController::buildForm() {
    auto weak = weakSelf();
    account_ = field(kAccountFrame, kPhonePlaceholder, 0);
    account_->setKeyboardType(ui::KeyboardType::NumberPad);
    account_->setLeftView(ui::make<ui::View>(ui::Rect{0, 0, kFieldInset, kAccountFrame.size.height}));
    account_->setLeftViewMode(ui::TextFieldViewMode::Always);
    account_->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    password_ = field(kPasswordFrame, kPasswordPlaceholder, 1);
    password_->setLeftView(ui::make<ui::View>(ui::Rect{0, 0, kFieldInset, kPasswordFrame.size.height}));
    password_->setLeftViewMode(ui::TextFieldViewMode::Always);
    password_->setSecureTextEntry(true);

    forgetButton_ = ui::make<ui::Button>(ui::ButtonType::Custom, kForgotFrame);
    forgetButton_->setTitle(std::string(kForgotPassword), ui::ControlState::Normal);
    forgetButton_->setTitleColor(widget::colors::kCaption, ui::ControlState::Normal);
    forgetButton_->titleLabel()->setFont(widget::helveticaNeue(13));
    forgetButton_->addTarget([weak](ui::Control&) {
        if (auto self = weak.lock()) self->forgetbtnclick();
    }, ui::ControlEvents::TouchUpInside);

    loginButtonView_ = ui::make<ui::View>(kLoginButtonViewFrame);
    const ui::Size box = kLoginButtonViewFrame.size;
    landOnButton_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{0, 0, box.width, box.height});
    landOnButton_->setTitle(std::string(kLoginButton), ui::ControlState::Normal);
    landOnButton_->setTitleColor(ui::Color::black(), ui::ControlState::Normal);
    landOnButton_->setBackgroundColor(kAccentColor);
    landOnButton_->setBackgroundImage(ui::Image::named(kHighlightedImage), ui::ControlState::Highlighted);
    landOnButton_->addTarget([weak](ui::Control&) {
        auto self = weak.lock();
        if (!self) return;
        self->view()->endEditing(true);
        self->startLogin();
    }, ui::ControlEvents::TouchUpInside);
    loginButtonView_->addSubview(landOnButton_);

    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{account_, password_, forgetButton_,
                                                                          loginButtonView_}) {
        view()->addSubview(v);
        autoLayout_.push_back(v);
    }
    autoLayout_.push_back(landOnButton_);
}

void LoginViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    kit::Services::analytics().beginPage(kAnalyticsPage);
}

void LoginViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    kit::Services::analytics().endPage(kAnalyticsPage);
}

bool LoginViewController::shouldReturn(ui::TextField& f) {
    if (f.tag() == 0 && password_)
        password_->becomeFirstResponder();
    else if (f.tag() == 1)
        startLogin();
    else
        f.resignFirstResponder();
    return true;
}

void LoginViewController::startLogin() {
    if (!account_ || !password_) return;  // the form is not built yet
    const std::string phone = account_->text();
    const std::string pass = password_->text();
    if (!Validater::isPhone(phone)) return showAlert(kBadPhone);
    if (base::utf16Length(pass) < kMinPasswordLength) return showAlert(kShortPassword);
    mUser->telphone = phone;
    mUser->userPass = pass;
    progressHud()->setLabelText(kLoggingIn);
    progressHud()->show(true);
    auto weak = weakSelf();
    // Only the digest leaves the device; neither it nor the typed text goes to a log.
    API::getPath(
        kLoginPath, {{"phone", phone}, {"password", sha1(pass)}},
        [weak](const APIRequestOperation& op) {
            if (auto self = weak.lock()) self->handleReply(op.responseString());
        },
        [weak](const APIRequestOperation&, int) {
            auto self = weak.lock();
            if (!self) return;
            self->progressHud()->hide(true);
            self->showAlert(kFailed);
        });
}

void LoginViewController::handleReply(const std::string& text) {
    auto reply = DataWrapper::objectFromJSON(text);
    if (reply && reply->status < 0) {
        progressHud()->hide(true);
        return showAlert(kRefused);
    }
    const auto session = reply ? SessionValues::fromMessage(reply->msg) : std::nullopt;
    if (!session) {
        // A reply that gives no session is a failed sign-in, never a silent one: the server's own
        // words when it sent a short text, else the plain failure.
        progressHud()->hide(true);
        return showAlert(reply ? failureText(reply->msg) : std::string(kFailed));
    }
    session->applyTo(*mUser);
    mUser->save();
    kit::Services::push().setAlias(std::to_string(session->usersId), kAliasType);
    auto app = KivoraApplication::shared();
    if (app) app->setUser(mUser);
    progressHud()->hide(true);
    if (app) app->launch();
}

void LoginViewController::backClick() {
    view()->endEditing(true);
    if (auto app = KivoraApplication::shared()) app->showMain();
}

void LoginViewController::newClick() {
    auto* nav = navigationController();
    if (!nav) return;
    auto next = std::make_shared<RegisterViewController>();
    next->navTitle = kRegisterTitle;
    nav->pushViewController(next, true);
}

void LoginViewController::forgetbtnclick() {
    if (auto* nav = navigationController()) nav->pushViewController(std::make_shared<ZhaoMimaViewController>(), true);
}

void LoginViewController::wechatLoginClicked() { sendAuthRequest(); }

void LoginViewController::qqLoginClicked() { sendQQAuthRequest(); }

void LoginViewController::sendAuthRequest() { KivoraThirdPartyLoginView::sendAuthRequest(); }

void LoginViewController::sendQQAuthRequest() { KivoraThirdPartyLoginView::sendQQAuthRequest(*this); }

std::string LoginViewController::failureText(const std::string& msg) {
    // A broken session ("id,token", a bare id) is no message for the user.
    const bool sessionLike = msg.find(',') != std::string::npos ||
                             std::all_of(msg.begin(), msg.end(), [](unsigned char c) { return std::isdigit(c); });
    if (sessionLike || base::utf16Length(msg) > kMaxShownMessage) return kFailed;
    return msg;
}

void LoginViewController::showAlert(const std::string& message) {
    ui::make<CustomAlertView>("", message, std::weak_ptr<ui::AlertViewDelegate>(), std::string(kAlertButton))->show();
}
