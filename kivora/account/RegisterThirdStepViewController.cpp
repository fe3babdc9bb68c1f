/*
 * Takes the password and hands the registration on to the info step. The record is shared along
 * the whole chain: this screen writes the password into it, pushes the next screen with the same
 * record, and refills its own field from it on return. The two binding flags only pass through,
 * apart from hiding the third-party block.
 */
#include "kivora/account/RegisterThirdStepViewController.h"

#include "base/Text.h"
#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/account/RegisterInfoViewController.h"
#include "kivora/model/ModelUser.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/TextField.h"

void RegisterThirdStepViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // The later methods use the record without a null check.
    if (!mUser) mUser = std::make_shared<ModelUser>();
    // The screen owns the form and the form owns the tap closure, so a strong pointer here would
    // keep the screen alive for good.
    auto weak = std::weak_ptr<RegisterThirdStepViewController>(
        std::static_pointer_cast<RegisterThirdStepViewController>(shared_from_this()));
    form_ = RegisterStepForm::addTo(*view(), kPlaceholder, kIcon, kNext, [weak] {
        if (auto s = weak.lock()) s->registerButtonClicked();
    });
    form_.field->setSecureTextEntry(true);
    form_.field->becomeFirstResponder();
    if (!isWechatRegister && !isQQRegister)
        thirdPartyLoginView_ = KivoraThirdPartyLoginView::addUnder(*view(), *form_.button, kOtherWays, weak);
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
}

void RegisterThirdStepViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    kit::Services::analytics().beginPage(kAnalyticsPage);
    // Runs on each appearance, so the last accepted password replaces whatever the field held; on
    // a first visit that is normally empty.
    if (form_.field) form_.field->setText(mUser->userPass);
}

void RegisterThirdStepViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    kit::Services::analytics().endPage(kAnalyticsPage);
}

void RegisterThirdStepViewController::registerButtonClicked() {
    if (!form_.field) return;
    const std::string pass = form_.field->text();
    if (pass.empty()) return RegisterStepForm::alert(kEmpty);
    // Counted in UTF-16 units, not characters: two emoji make 4 and are refused, three make 6 and
    // pass.
    if (base::utf16Length(pass) < kMinLength) return RegisterStepForm::alert(kShort);
    form_.field->resignFirstResponder();
    // Written only after both checks, so a refused entry leaves the earlier password in place.
    mUser->userPass = pass;
    auto next = std::make_shared<RegisterInfoViewController>();
    next->mUser = mUser;
    next->isWechatRegister = isWechatRegister;
    next->isQQRegister = isQQRegister;
    if (auto* nav = navigationController()) nav->pushViewController(next, true);
}

void RegisterThirdStepViewController::wechatLoginClicked() { KivoraThirdPartyLoginView::sendAuthRequest(); }

void RegisterThirdStepViewController::qqLoginClicked() { KivoraThirdPartyLoginView::sendQQAuthRequest(*this); }
