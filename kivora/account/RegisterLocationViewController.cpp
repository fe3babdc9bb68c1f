#include "kivora/account/RegisterLocationViewController.h"

#include "kivora/account/AccountReply.h"
#include "kivora/account/RegisterStepForm.h"
#include "kivora/account/SessionValues.h"
#include "kivora/base/KivoraApplication.h"
#include "kivora/common/Encrypto.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/LocationUtil.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/DataWrapper.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/API.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

namespace {

constexpr ui::Color kBarBackground = ui::Color::rgb(20, 20, 20);
constexpr ui::Color kRing = ui::Color::grey(1, 0.8);
constexpr ui::Rect kPitchFrame{0, 0, 320, 470};
constexpr ui::Rect kPickedLabelFrame{0, 12, 320, 24};
constexpr double kCodeHeight = 16;
constexpr double kNoticeWidth = 200, kNoticeHeight = 80, kNoticeRadius = 10;

std::string positionName(std::int64_t index) {
    auto table = LocationUtil::shareInstance();
    return table ? table->getPositionByid(index) : std::string();
}

std::string positionCode(std::int64_t index) {
    auto table = LocationUtil::shareInstance();
    return table ? table->getPositionTitleByPositonId(index) : std::string();
}

}  // namespace

RegisterLocationViewController::RegisterLocationViewController()
    : BaseViewController(plainInterfaceFile(kInterfaceFile)) {}

std::shared_ptr<RegisterLocationViewController> RegisterLocationViewController::self() {
    return std::static_pointer_cast<RegisterLocationViewController>(shared_from_this());
}

void RegisterLocationViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    if (!isUseForMine && !mUser) mUser = std::make_shared<ModelUser>();
    buildPitch();
    autoLayoutWith(aotuLyout_, widget::screenWidth() / kDesignWidth);
    for (const auto& place : places_) place->layer().setCornerRadius(place->bounds().width() / 2);
    buildBar();
    if (isUseForMine) useForMine();
    view()->setBackgroundColor(kBarBackground);
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
    isChoose_ = false;
    buildNextButton();
}

void RegisterLocationViewController::buildPitch() {
    bg_ = ui::make<ui::ImageView>(kPitchFrame);
    bg_->setImage(ui::Image::named(kPitchImage));
    view()->addSubview(bg_);
    aotuLyout_.push_back(bg_);

    lweizhi_ = ui::make<ui::Label>(kPickedLabelFrame);
    lweizhi_->setTextColor(ui::Color::white());
    lweizhi_->setTextAlignment(ui::TextAlignment::Center);
    lweizhi_->setFont(widget::helveticaNeue(17));
    view()->addSubview(lweizhi_);
    aotuLyout_.push_back(lweizhi_);

    std::weak_ptr<RegisterLocationViewController> weak = self();
    for (std::size_t i = 0; i < kPlaces.size(); ++i) {
        const ui::Point at = kPlaces[i];
        auto place = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{at.x, at.y, kPlaceSide, kPlaceSide});
        place->setTag(kTagBase + static_cast<int>(i));
        place->layer().setBorderWidth(1.5);
        place->layer().setBorderColor(kRing);
        place->addTarget(weak, &RegisterLocationViewController::chooce, ui::ControlEvents::TouchUpInside);
        view()->addSubview(place);
        aotuLyout_.push_back(place);
        places_.push_back(place);

        auto code = ui::make<ui::Label>(ui::Rect{at.x - 10, at.y + kPlaceSide + 2, kPlaceSide + 20, kCodeHeight});
        code->setText(positionCode(static_cast<std::int64_t>(i)));
        code->setTextColor(ui::Color::white());
        code->setTextAlignment(ui::TextAlignment::Center);
        code->setFont(widget::helveticaNeue(11));
        view()->addSubview(code);
        aotuLyout_.push_back(code);
    }
}

void RegisterLocationViewController::buildBar() {
    const double w = widget::screenWidth();
    const double h = ui::Screen::main().bounds().height();
    next_ = ui::make<ui::Control>(ui::Rect{0, h - (navigationBarHeight() + 20) - kBarHeight, w, kBarHeight});
    next_->setBackgroundColor(kBarBackground);
    lNext_ = ui::make<ui::Label>(ui::Rect{0, 0, w, kBarHeight});
    lNext_->setText(kNext);
    lNext_->setTextColor(ui::Color::white());
    lNext_->setTextAlignment(ui::TextAlignment::Center);
    jiantou_ = ui::make<ui::ImageView>(ui::Rect{w - 27, (kBarHeight - 12) / 2, 7, 12});
    jiantou_->setImage(ui::Image::named(kArrowImage));
    next_->addSubview(lNext_);
    next_->addSubview(jiantou_);
    next_->addTarget(std::weak_ptr<RegisterLocationViewController>(self()),
                     &RegisterLocationViewController::nextButtonClick, ui::ControlEvents::TouchUpInside);
    view()->addSubview(next_);
}

void RegisterLocationViewController::useForMine() {
    lNext_->setText(kDone);
    jiantou_->removeFromSuperview();
}

void RegisterLocationViewController::buildNextButton() {
    const double w = widget::screenWidth();
    const double h = ui::Screen::main().bounds().height();
    const double side = w * RegisterStepForm::kButtonHeight / kDesignWidth;
    nextButton_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{10, h - side - 64 - 10, w - 20, side});
    nextButton_->setBackgroundColor(kAccentColor);
    nextButton_->setTitle(std::string(kNext), ui::ControlState::Normal);
    nextButton_->setTitleColor(ui::Color::black(), ui::ControlState::Normal);
    nextButton_->titleLabel()->setFont(widget::helveticaNeue(w * RegisterStepForm::kFontScale));
    nextButton_->layer().setCornerRadius(RegisterStepForm::kCornerRadius);
    nextButton_->addTarget(std::weak_ptr<RegisterLocationViewController>(self()),
                           &RegisterLocationViewController::nextButtonClick, ui::ControlEvents::TouchUpInside);
    view()->addSubview(nextButton_);
}

ui::Button* RegisterLocationViewController::placeButton(std::int64_t index) const {
    return index >= 0 && index < static_cast<std::int64_t>(places_.size()) ? places_[index].get() : nullptr;
}

void RegisterLocationViewController::chooce(ui::Button& sender) {
    const std::int64_t index = sender.tag() - kTagBase;
    isChoose_ = true;
    if (selectBtn_) selectBtn_->setImage(nullptr, ui::ControlState::Normal);
    sender.setImage(ui::Image::named(kPickedImage), ui::ControlState::Normal);
    selectBtn_ = &sender;
    if (mUser && !isUseForMine) mUser->position = index;
    lweizhi_->setText(positionName(index));
    if (auto d = delegate.lock()) d->senderLocation(index, lweizhi_->text());
}

void RegisterLocationViewController::nextButtonClick() {
    if (isUseForMine) {
        if (auto* nav = navigationController()) nav->popViewController(true);
        return;
    }
    if (!isChoose_) return RegisterStepForm::alert(kNoPick);
    registerUserInfo();
}

std::vector<std::pair<std::string, std::string>> RegisterLocationViewController::registerParameters() const {
    const ModelUser& u = *mUser;
    std::vector<std::pair<std::string, std::string>> form{
        {"userName", u.userName},
        {"userPass", sha1(u.userPass)},
        {"userGender", std::to_string(u.userGender)},
        {"position", std::to_string(u.position)},
        {"telphone", u.telphone},
        {"userImage", u.userImage},
        {"userBirthday", u.userBirthdayYearAndMonth},
        {"userWeight", std::to_string(u.userWeight)},
        {"userHeight", std::to_string(u.userHeight)},
        {"userAreaId", std::to_string(u.userAreaId)},
        {"Token", u.accessToken1},
        {"MyCode", u.accessToken0},
        {"code", u.accessToken},
    };
    if (isWechatRegister || isQQRegister) {
        form.emplace_back("union_id", u.wechatOrQQUnionId);
        form.emplace_back("platform", isWechatRegister ? "wechat" : "qq");
    }
    return form;
}

void RegisterLocationViewController::registerUserInfo() {
    if (registering_) return;
    // The server and the stored session both read "NULL" as no picture.
    if (mUser->userImage.empty()) mUser->userImage = "NULL";
    registering_ = true;
    if (!hud_) hud_ = std::make_shared<KivoraProgressHud>(*view());
    view()->addSubview(hud_);
    hud_->show(true);
    // A late success still signs the new account in, so the callbacks keep the screen.
    auto s = self();
    const auto done = [s] {
        s->registering_ = false;
        s->hud_->hide(false);
        s->hud_->removeFromSuperview();
    };
    API::postPath(
        kRegisterPath, registerParameters(),
        [s, done](const APIRequestOperation& op) {
            done();
            s->handleRegisterReply(op.responseString());
        },
        [done](const APIRequestOperation&, int) {
            done();
            RegisterStepForm::alert(kBusy);
        });
}

void RegisterLocationViewController::handleRegisterReply(const std::string& text) {
    auto reply = AccountReply::fromJSON(text);
    if (!reply || reply->status < 0 || reply->msg.empty()) return;
    // A text that is no session signs no one in: storing it would leave a session without an id.
    const auto session = SessionValues::fromMessage(reply->msg);
    if (!session) return;
    session->applyTo(*mUser);
    auto app = KivoraApplication::shared();
    if (app) app->setUser(mUser);
    mUser->save();
    showCreatedNotice();
}

void RegisterLocationViewController::showCreatedNotice() {
    const double w = widget::screenWidth();
    const double h = ui::Screen::main().bounds().height();
    lab_ = ui::make<ui::Label>(ui::Rect{0, 0, kNoticeWidth, kNoticeHeight});
    lab_->setCenter({w / 2, (h - (navigationBarHeight() + 20)) / 2});
    lab_->setBackgroundColor(ui::Color::lightGray());
    lab_->layer().setCornerRadius(kNoticeRadius);
    lab_->setClipsToBounds(true);
    lab_->setTextAlignment(ui::TextAlignment::Center);
    lab_->setText(kCreated);
    lab_->setAlpha(0);
    view()->addSubview(lab_);
    auto label = lab_;
    ui::View::animate(kFadeIn, [label] { label->setAlpha(1); }, [label](bool) {
        ui::View::animate(kFadeOut, kShown, ui::AnimationOptions::None, [label] { label->setAlpha(0); },
                          [](bool) {
                              if (auto app = KivoraApplication::shared()) app->launch();
                          });
    });
}
