// The formation board's pictures and what it hands them to: the captain's notify question and the
// upload picture, the share picture and the share panel with its three options.
#include <cmath>

#include "kivora/common/CustomAlertView.h"
#include "kivora/common/KRLabel.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/formation/KivoraFormationView.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelUser.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/PopUpCancels.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"
#include "ui/ViewAnimation.h"
#include "ui/Window.h"

namespace {

const ui::Color kPanelGrey = ui::Color::rgb(199, 199, 199);
const ui::Color kPanel = ui::Color::rgb(45, 45, 45);
constexpr double kPanelWidth = 240, kPanelHeight = 120;
constexpr double kPanelOpening = 0.1;

struct ShareOption {
    const char* icon;
    const char* title;
    void (KivoraFormationView::*action)();
};
const ShareOption kShareOptions[] = {
    {"icon_wechat_moment", "朋友圈", &KivoraFormationView::shareMatchFormationToXCMoment},
    {"icon_wechat", "微信", &KivoraFormationView::shareMatchFormationToXCChat},
    {"icon_post", "动态", &KivoraFormationView::shareMatchFormationToNews},
};

// A layer drawn into `points` at `scale`, its size rounded to whole pixels once, so that the
// picture covers exactly the pixels the screen would.
std::shared_ptr<ui::Image> renderRounded(const ui::Layer& layer, ui::Size points, double scale) {
    const ui::Size pixels{std::round(points.width * scale), std::round(points.height * scale)};
    return ui::Renderer::render(layer, {pixels.width / scale, pixels.height / scale}, scale);
}

}  // namespace

// ---- the captain's save

void KivoraFormationView::saveCurrentFormationAlertViewPopUp() {
    if (closing_) return;
    if (!isCaptain_) return saveCurrentFormation();
    ui::make<CustomAlertView>(kNotifyTitle, kNotifyQuestion,
                              std::weak_ptr<ui::AlertViewDelegate>(
                                  std::static_pointer_cast<KivoraFormationView>(shared_from_this())),
                              kNotifyNo, std::vector<std::string>{kNotifyYes})
        ->show();
}

void KivoraFormationView::clickedButtonAtIndex(ui::AlertView&, int index) {
    if (index != 0 && index != 1) return;
    // The owner uploads on its own; the save does not wait for the server.
    uploadFormationImagePushNotification(index == 1);
    saveCurrentFormation();
}

void KivoraFormationView::uploadFormationImagePushNotification(bool pushNotification) {
    if (closing_ || !formationLayer_) return;
    auto image = renderUploadPicture();
    formationImage_ = image;
    if (auto receiver = receiver_.lock()) receiver->uploadFormationImage(image, pushNotification);
}

void KivoraFormationView::withButtonsHidden(const std::function<void()>& render) {
    for (auto* button : {shareButtonImageView(), saveButtonImageView()})
        if (button) button->setHidden(true);
    render();
    for (auto* button : {shareButtonImageView(), saveButtonImageView()})
        if (button) button->setHidden(false);
}

std::shared_ptr<ui::Image> KivoraFormationView::renderUploadPicture() {
    if (!formationLayer_) return nullptr;
    const double W = screenW(), H = screenH(), scale = ui::Screen::main().scale();
    std::shared_ptr<ui::Image> pitch;
    withButtonsHidden([&] { pitch = renderRounded(*formationLayer_, {W, 0.7 * H}, scale); });
    // The pitch's top 0.06 H and bottom 0.01 H are cut off by a container of 0.63 H.
    auto container = ui::make<ui::View>(ui::Rect{0, 0, W, 0.63 * H});
    auto picture = ui::make<ui::ImageView>(ui::Rect{0, -0.06 * H, W, 0.7 * H});
    picture->setImage(pitch);
    container->addSubview(picture);
    return renderRounded(container->layer(), {W, 0.63 * H}, scale);
}

std::shared_ptr<ui::Image> KivoraFormationView::renderSharePicture() {
    const double W = screenW(), H = screenH();
    std::shared_ptr<ui::Image> image;
    withButtonsHidden([&] { image = renderRounded(layer(), {W, 0.8 * H}, ui::Screen::main().scale()); });
    return image;
}

// ---- sharing

void KivoraFormationView::shareCurretnFormation() {
    if (closing_) return;
    formationImage_ = renderSharePicture();
    imageDownLoaded_ = formationImage_ != nullptr;
    shareBtnClicked();
}

void KivoraFormationView::shareBtnClicked() {
    if (!imageDownLoaded_) return KivoraProgressHud::showProgressPaneWithString(kNoPicture, *this);
    dismissShareOptionView();
    const double W = screenW(), boardHeight = bounds().height();
    auto tapCalls = [this](ui::View& view, void (KivoraFormationView::*action)()) {
        view.setUserInteractionEnabled(true);
        view.addGestureRecognizer(tapCalling(action));
    };

    optionBackView_ = ui::make<ui::View>(ui::Rect{0, 0, bounds().width(), boardHeight});
    optionBackView_->setBackgroundColor(ui::Color::rgb(30, 30, 30).withAlpha(0.8));
    tapCalls(*optionBackView_, &KivoraFormationView::dismissShareOptionView);
    ui::PopUpCancels::set(*optionBackView_, [weak = std::weak_ptr<KivoraFormationView>(
                                                 std::static_pointer_cast<KivoraFormationView>(shared_from_this()))] {
        if (auto s = weak.lock()) s->dismissShareOptionView();
    });

    auto panel = ui::make<ui::View>(ui::Rect{W / 2 - kPanelWidth / 2, boardHeight / 2 - kPanelHeight / 2, kPanelWidth,
                                             kPanelHeight});
    panel->setBackgroundColor(kPanel);
    panel->layer().setCornerRadius(3);
    panel->addSubview(setLabelWithFrame({0, 0, kPanelWidth, 30}, widget::helveticaNeue(13), kShareTitle, kPanelGrey,
                                        ui::TextAlignment::Center));
    auto rule = ui::make<ui::View>(ui::Rect{15, 29.5, 210, 0.5});
    rule->setBackgroundColor(kPanelGrey);
    panel->addSubview(rule);
    double x = 15;
    for (const auto& option : kShareOptions) {
        auto item = ui::make<ui::View>(ui::Rect{x, 30, 70, 100});
        auto icon = ui::make<ui::ImageView>(ui::Rect{15, 15, 40, 40});
        icon->setImage(ui::Image::named(option.icon));
        item->addSubview(icon);
        item->addSubview(setLabelWithFrame({0, 60, 70, 20}, widget::helveticaNeue(13), option.title, kPanelGrey,
                                           ui::TextAlignment::Center));
        tapCalls(*item, option.action);
        panel->addSubview(item);
        x += 70;
    }
    optionBackView_->addSubview(panel);
    addSubview(optionBackView_);

    auto back = optionBackView_;
    back->setTransform(ui::AffineTransform::scale(0.8, 0.8));
    back->setAlpha(0);
    ui::View::animate(kPanelOpening, 0, ui::AnimationOptions::CurveEaseIn, [back] {
        back->setTransform(ui::AffineTransform::identity());
        back->setAlpha(1);
    });
}

void KivoraFormationView::dismissShareOptionView() {
    if (optionBackView_) optionBackView_->removeFromSuperview();
    optionBackView_.reset();
}

void KivoraFormationView::shareTo(const char* platform) {
    if (auto receiver = receiver_.lock()) receiver->shareFormationImage(formationImage_, platform, isTeamFormation_);
}

void KivoraFormationView::shareMatchFormationToXCMoment() { shareTo(kMoment); }

void KivoraFormationView::shareMatchFormationToXCChat() { shareTo(kFriends); }

void KivoraFormationView::shareMatchFormationToNews() {
    if (closing_) return;
    ui::View& place = window() ? static_cast<ui::View&>(*window()) : static_cast<ui::View&>(*this);
    auto user = ModelUser::shareUser();
    if (!user->isLogined()) return KivoraProgressHud::showProgressPaneWithString(kNotLoggedIn, place);
    const auto team = user->teamUserBelongToMainTeamInstance();
    if (!team || team->teamId == 0) return KivoraProgressHud::showProgressPaneWithString(kNoTeam, place);
    shareTo(kNews);
    if (!dressRoom_) saveCurrentFormation();
}
