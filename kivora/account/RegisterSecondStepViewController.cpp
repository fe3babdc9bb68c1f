/*
 * Compares the typed code with a digest held in the record and, if it fits, stores the code and
 * goes one of two ways. Normally the third step is pushed with the same record and flags. In a
 * binding whose state is 1 the data goes to the server instead, and a session in the answer signs
 * the user in and launches the app anew. viewDidLoad must run first, as it provides the record and
 * the form.
 */
#include "kivora/account/RegisterSecondStepViewController.h"

#include "kivora/account/AccountReply.h"
#include "kivora/account/RegisterThirdStepViewController.h"
#include "kivora/account/SessionValues.h"
#include "kivora/base/KivoraApplication.h"
#include "kivora/common/Encrypto.h"
#include "kivora/model/DataWrapper.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/API.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/TextField.h"

std::shared_ptr<RegisterSecondStepViewController> RegisterSecondStepViewController::self() {
    return std::static_pointer_cast<RegisterSecondStepViewController>(shared_from_this());
}

// The code comes first and the phone follows with nothing between them: code 1234 and phone 555
// are hashed as 1234555. The texts are compared exactly, so the digest must use the same letter
// case as sha1 returns.
bool RegisterSecondStepViewController::isTokenRightWithToken(const std::string& code, const std::string& phone,
                                                             const std::string& shaToken) {
    return sha1(code + phone) == shaToken;
}

void RegisterSecondStepViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    if (!mUser) mUser = std::make_shared<ModelUser>();
    // The form belongs to this screen, so its callback holds the screen weakly; a strong pointer
    // would keep both alive.
    std::weak_ptr<RegisterSecondStepViewController> weak = self();
    // The same condition decides in nextButtonClicked whether to bind or to push the next step, so
    // the button's text and its effect must change together.
    const bool ends = isBinding() && wechatOrQQRegisterState == 1;
    form_ = RegisterStepForm::addTo(*view(), kPlaceholder, kIcon, ends ? kDone : kNext, [weak] {
        if (auto s = weak.lock()) s->nextButtonClicked();
    });
    form_.field->setKeyboardType(ui::KeyboardType::NumberPad);
    form_.field->becomeFirstResponder();
    if (!isBinding())
        thirdPartyLoginView_ = KivoraThirdPartyLoginView::addUnder(*view(), *form_.button, kOtherWays, weak);
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
}

void RegisterSecondStepViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Runs at each appearance, so coming back from the third step shows the code accepted before.
    // Text typed but not accepted is replaced.
    if (form_.field) form_.field->setText(mUser->accessToken);
}

void RegisterSecondStepViewController::nextButtonClicked() {
    if (!form_.field) return;
    const std::string code = form_.field->text();
    if (code.empty()) return RegisterStepForm::alert(kEmptyCode);
    // accessToken0 holds the digest, accessToken the typed code. The code is stored only after
    // this check, so a wrong one leaves the record as it was.
    if (!isTokenRightWithToken(code, mUser->telphone, mUser->accessToken0))
        return RegisterStepForm::alert(kWrongCode);
    mUser->accessToken = code;
    if (isBinding() && wechatOrQQRegisterState == 1) return bind();

    form_.field->resignFirstResponder();
    auto next = std::make_shared<RegisterThirdStepViewController>();
    next->mUser = mUser;
    next->isWechatRegister = isWechatRegister;
    next->isQQRegister = isQQRegister;
    if (auto* nav = navigationController()) nav->pushViewController(next, true);
}

void RegisterSecondStepViewController::bind() {
    // The code is read from the record, not from the field, so nextButtonClicked has to store it
    // before calling this.
    const API::Parameters parameters{{"telphone", mUser->telphone},
                                     {"Token", mUser->accessToken1},
                                     {"uuid", API::uuid()},
                                     {"code", mUser->accessToken},
                                     {"unionId", mUser->wechatOrQQUnionId},
                                     {"platform", isWechatRegister ? "wechat" : "qq"}};
    // The answer must sign the user in even after they went back, so the callbacks keep the screen.
    auto s = self();
    API::postPath(
        kBindPath, parameters, [s](const APIRequestOperation& op) { s->handleBindReply(op.responseString()); },
        [](const APIRequestOperation&, int) { RegisterStepForm::alert(kBindFailed); });
}

void RegisterSecondStepViewController::handleBindReply(const std::string& text) {
    // Nothing is changed unless the answer can be read, its status is not negative and its message
    // yields a session.
    auto reply = AccountReply::fromJSON(text);
    if (!reply || reply->status < 0) return;
    const auto session = SessionValues::fromMessage(reply->msg);
    if (!session) return;
    // The order matters: the record needs its session before it becomes the current user and is
    // saved, and launch comes last so that it starts with the signed-in user. Without an
    // application object the record is still saved.
    session->applyTo(*mUser);
    auto app = KivoraApplication::shared();
    if (app) app->setUser(mUser);
    mUser->save();
    if (app) app->launch();
}

void RegisterSecondStepViewController::wechatLoginClicked() { KivoraThirdPartyLoginView::sendAuthRequest(); }

void RegisterSecondStepViewController::qqLoginClicked() { KivoraThirdPartyLoginView::sendQQAuthRequest(*this); }
