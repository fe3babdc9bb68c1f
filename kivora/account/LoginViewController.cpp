#include "kivora/account/LoginViewController.h"

#include "base/Text.h"
#include "base/Value.h"
#include "kit/ProgressOverlay.h"
#include "kit/Push.h"
#include "kit/Services.h"
#include "kivora/base/KivoraApplication.h"
#include "kivora/common/CustomAlertView.h"
#include "kivora/common/Encrypto.h"
#include "kivora/common/Validater.h"
#include "kivora/model/DataWrapper.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/API.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

namespace {

std::shared_ptr<ui::TextField> field(const ui::Rect& frame, const std::string& placeholder, int tag) {
    auto f = ui::make<ui::TextField>(frame);
    f->setPlaceholder(placeholder);
    f->setTextColor(ui::Color::white());
    f->setBackgroundColor(ui::Color::rgb(51, 50, 52));
    f->setTag(tag);
    return f;
}

}  // namespace

void LoginViewController::presentOver(ui::ViewController& from) {
    auto nav = ui::make<ui::NavigationController>(std::make_shared<LoginViewController>());
    nav->setNavigationBarHidden(false, false);
    from.present(nav, true);
}

void LoginViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setNavigationBarWithTitle(kTitle);
    std::weak_ptr<LoginViewController> weak = std::static_pointer_cast<LoginViewController>(shared_from_this());
    navigationItem().setHidesBackButton(true);
    navigationItem().setLeftBarButtonItem(getBarButtonItemWithImage(ui::Image::named(kBackImageName), [weak] {
        if (auto self = weak.lock()) self->backClick();
    }));

    if (!mUser) {
        auto app = KivoraApplication::shared();
        auto current = app ? app->user() : nullptr;
        // The form edits its own copy: the live session changes only on success.
        mUser = current ? std::make_shared<ModelUser>(*current) : std::make_shared<ModelUser>();
    }

    const double width = ui::Screen::main().bounds().width();
    account_ = field({30, 40, width - 60, 40}, "手机号", 0);
    account_->setText(mUser->telphone);
    password_ = field({30, 100, width - 60, 40}, "密码", 1);
    password_->setSecureTextEntry(true);
    password_->setText(mUser->userPass);
    account_->setDelegate(weak);
    password_->setDelegate(weak);
    landOnButton_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{30, 170, width - 60, 40});
    landOnButton_->setTitle(std::string(kLoginButton), ui::ControlState::Normal);
    landOnButton_->setTitleColor(ui::Color::black(), ui::ControlState::Normal);
    landOnButton_->setBackgroundColor(kAccentColor);
    landOnButton_->addTarget([weak](ui::Control&) {
        auto self = weak.lock();
        if (!self) return;
        self->view()->endEditing(true);
        self->startLogin();
    }, ui::ControlEvents::TouchUpInside);
    view()->addSubview(account_);
    view()->addSubview(password_);
    view()->addSubview(landOnButton_);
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
    std::weak_ptr<LoginViewController> weak = std::static_pointer_cast<LoginViewController>(shared_from_this());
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
    progressHud()->hide(true);
    auto reply = DataWrapper::objectFromJSON(text);
    if (!reply) return;
    if (reply->status < 0) return showAlert(kRefused);
    if (base::utf16Length(reply->msg) < 2) return;
    // The message is "id,token,chat token"; without an id and a token there is no session to keep.
    const auto parts = base::split(reply->msg, ",");
    const auto id = base::integerValueOfText(parts[0]);
    if (id <= 0 || parts.size() < 2 || parts[1].empty()) return;
    mUser->usersId = id;
    mUser->userToken = parts[1];
    mUser->userRCToken = parts.size() > 2 ? parts[2] : std::string();
    mUser->save();
    kit::Services::push().setAlias(std::to_string(id), kAliasType);
    if (auto app = KivoraApplication::shared()) {
        app->setUser(mUser);
        app->launch();
    }
}

void LoginViewController::backClick() {
    view()->endEditing(true);
    if (auto app = KivoraApplication::shared()) app->showMain();
}

void LoginViewController::showAlert(const std::string& message) {
    ui::make<CustomAlertView>("", message, std::weak_ptr<ui::AlertViewDelegate>(), std::string(kAlertButton))->show();
}
