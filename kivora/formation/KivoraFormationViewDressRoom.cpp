// The dressing-room board of the hub's formation tab: the captain's uploaded picture of the match,
// loaded into memory only, or its empty state; the share panel and the way to the user's own board.
#include <numbers>

#include "kivora/common/Clipping.h"
#include "kivora/common/KRLabel.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/KivoraRoundProgressHud.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/formation/KivoraFormationView.h"
#include "kivora/model/AppConfig.h"
#include "kivora/net/KivoraRequestController.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/Screen.h"
#include "ui/Transition.h"

namespace {

const ui::Color kBar = ui::Color::rgb(45, 45, 45);
const ui::Color kBarText = ui::Color::rgb(153, 153, 153);
const ui::Color kSkyBlue = ui::Color::rgb(108, 204, 230);
const ui::Color kEmptyGrey = ui::Color::rgb(199, 199, 199);
constexpr double kBarHeight = 40;
constexpr double kFadeDuration = 0.3;

bool isWebAddress(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

}  // namespace

KivoraFormationView::KivoraFormationView(const ui::Rect& frame) : ui::View(frame) {}

// Builds a square picture area between two bars of 40: with W = 375 the board is 375 × 455, the
// bars start at 0 and 415 and the picture at 40. The flags and ids have to be set before the
// set-up call, which picks the title from isCaptain_ and starts the request with both ids. That
// request uses shared_from_this(), so the set-up cannot move into the constructor, where no
// shared_ptr owns the board yet.
std::shared_ptr<KivoraFormationView> KivoraFormationView::initDressRoomForamtionViewWithIsCaptain(bool isCaptain,
                                                                                              std::int64_t matchId,
                                                                                              std::int64_t teamId) {
    const double W = ui::Screen::main().bounds().width();
    auto board = ui::make<KivoraFormationView>(ui::Rect{0, 0, W, W + 2 * kBarHeight});
    board->dressRoom_ = true;
    board->imageDownLoaded_ = false;
    board->isTeamFormation_ = true;
    board->matchId_ = matchId;
    board->teamId_ = teamId;
    board->isCaptain_ = isCaptain;
    board->setUpDressRoomFormationSubViews();
    return board;
}

// The bar is already a subview of the board when it is returned; callers only fill it, in
// coordinates that start at the bar's own top.
std::shared_ptr<ui::View> KivoraFormationView::makeDressRoomBar(double y) {
    auto bar = ui::make<ui::View>(ui::Rect{0, y, screenW(), kBarHeight});
    bar->setBackgroundColor(kBar);
    addSubview(bar);
    return bar;
}

// Starts the load as its last step, because loadFormationImage() puts its overlay into
// formationArea_ and the answer may change formationImgView_; both have to exist by then.
void KivoraFormationView::setUpDressRoomFormationSubViews() {
    const double W = screenW();
    setBackgroundColor(widget::colors::kBackground);

    auto top = makeDressRoomBar(0);
    top->addSubview(setLabelWithFrame({0, 0, 80, kBarHeight}, widget::helveticaNeue(13),
                                      isCaptain_ ? kCaptainTitle : kMemberTitle, kBarText, ui::TextAlignment::Center));
    auto share = setLabelWithFrame({W - 50, 0, 50, kBarHeight}, widget::helveticaNeue(13), kShareTitle, kSkyBlue,
                                   ui::TextAlignment::Center);
    share->addGestureRecognizer(tapCalling(&KivoraFormationView::shareBtnClicked));
    top->addSubview(share);

    formationArea_ = ui::make<ui::View>(ui::Rect{0, kBarHeight, W, W});
    formationArea_->setBackgroundColor(widget::colors::kBackground);
    formationImgView_ = ui::make<ui::ImageView>(ui::Rect{0, 0, W, W});
    // The pitch fills the square until a picture replaces it, and stays behind the labels of the
    // empty state.
    formationImgView_->setImage(ui::Image::named(kPitchImage));
    formationArea_->addSubview(formationImgView_);
    addSubview(formationArea_);

    auto bottom = makeDressRoomBar(W + kBarHeight);
    bottom->addSubview(setLabelWithFrame({0, 0, 80, kBarHeight}, widget::helveticaNeue(13), kMyFormation, kBarText,
                                         ui::TextAlignment::Center));
    auto arrow = ui::make<ui::ImageView>(ui::Rect{W - 30, 15, 7, 12});
    arrow->setImage(ui::Image::named(kArrowImage));
    // Half a turn makes the arrow point the opposite way from the one drawn in the asset.
    arrow->setTransform(ui::AffineTransform::rotation(std::numbers::pi));
    bottom->addSubview(arrow);
    // The whole bar takes the tap, not just the arrow, and for members as well as the captain.
    bottom->addGestureRecognizer(tapCalling(&KivoraFormationView::myFormationBtnCicked));

    loadFormationImage();
}

// Fetches the picture's address while an overlay covers the picture area. The work fills the
// shared optional and the completion reads it afterwards; if nothing is written it stays empty,
// which shows the empty state. The work captures copies of the two ids instead of the board, so
// the board can be freed while the request runs.
void KivoraFormationView::loadFormationImage() {
    auto controller = std::make_shared<KivoraRequestController>();
    auto path = std::make_shared<std::optional<std::string>>();
    const std::int64_t teamId = teamId_, matchId = matchId_;
    const std::weak_ptr<KivoraFormationView> weak = std::static_pointer_cast<KivoraFormationView>(shared_from_this());
    auto hud = ui::make<KivoraProgressHud>(*formationArea_);
    // It leaves the picture area by itself once hidden, so its completion need not hold it.
    hud->setRemoveFromSuperViewOnHide(true);
    formationArea_->addSubview(hud);
    hud->showAnimated(
        true, [controller, path, teamId, matchId] { *path = controller->getMatchFormationUrlWithTeamId(teamId, matchId); },
        [weak, path] {
            // A board that a reload of the tab replaced is gone, and so is its answer.
            if (auto self = weak.lock()) self->showFormationImageAddress(*path);
        });
}

void KivoraFormationView::showFormationImageAddress(const std::optional<std::string>& path) {
    if (!path || path->empty()) return showEmptyState();
    formationImgUrlStirng_ = AppConfig::imageHost() + *path;
    if (!isWebAddress(formationImgUrlStirng_)) return showEmptyState();

    roundProgress_ = KivoraRoundProgressHud::initWithBackGroundColor(kEmptyGrey);
    const ui::Size size = roundProgress_->bounds().size;
    // Centres the ring in the picture area. The width serves for both axes because the area is a
    // square: a ring of 60 in W = 375 starts at 157.5 each way.
    roundProgress_->setFrame({(screenW() - size.width) / 2, (screenW() - size.height) / 2, size.width, size.height});
    formationArea_->addSubview(roundProgress_);

    const std::weak_ptr<KivoraFormationView> weak = std::static_pointer_cast<KivoraFormationView>(shared_from_this());
    kit::ImageLoadOptions options;
    options.memoryOnly = true;
    setImageWithURL(
        *formationImgView_, formationImgUrlStirng_, ui::Image::named(kPitchImage), options,
        [weak](std::int64_t received, std::int64_t expected) {
            auto self = weak.lock();
            // A total of zero or less gives no fraction, so the ring then stays as it is. The ring
            // is checked too because formationImageLoaded() drops it. The casts keep the division
            // from being an integer one: 512 of 2048 bytes gives 0.25, not 0.
            if (self && self->roundProgress_ && expected > 0)
                self->roundProgress_->setProgress(static_cast<float>(received) / static_cast<float>(expected));
        },
        [weak](std::shared_ptr<ui::Image> image, kit::ImageError, kit::ImageCacheType) {
            if (auto self = weak.lock()) self->formationImageLoaded(image);
        });
}

// Ends the load both ways: a null image means it failed, whatever the error was. The ring goes
// first, so neither the picture nor the empty state appears under it.
void KivoraFormationView::formationImageLoaded(const std::shared_ptr<ui::Image>& image) {
    if (roundProgress_) roundProgress_->removeFromSuperview();
    roundProgress_.reset();
    if (image) {
        // Only the captain can open the own board by tapping the picture; a member has the bottom
        // bar for that.
        if (isCaptain_) {
            formationImgView_->setUserInteractionEnabled(true);
            formationImgView_->addGestureRecognizer(tapCalling(&KivoraFormationView::myFormationBtnCicked));
        }
        // The picture is W × 0.63 H in a square: whole and in proportion, the same one shared.
        formationImgView_->setContentMode(ui::ContentMode::ScaleAspectFit);
        formationImage_ = image;
        imageDownLoaded_ = true;
    } else {
        showEmptyState();
    }
    // Fades the image view alone. The labels of the empty state are its siblings in formationArea_
    // and appear at once.
    ui::Transition fade(ui::TransitionType::Fade, ui::TransitionSubtype::None);
    fade.duration = kFadeDuration;
    formationImgView_->layer().addAnimation(fade, "fade");
}

// Reached without an address, with one that is no web address, or after a failed load. A member
// gets a single line without a tap; the captain gets a button that opens the own board, with a
// hint below. With W = 375 the button spans 167.5 to 207.5 and the hint starts at 217.5.
void KivoraFormationView::showEmptyState() {
    const double W = screenW();
    if (!isCaptain_) {
        formationArea_->addSubview(setLabelWithFrame({W / 2 - 80, W / 2 - 20, 160, 40}, widget::helveticaNeue(13),
                                                     kNoArrangement, kBarText, ui::TextAlignment::Center));
        return;
    }
    auto add = setLabelWithFrame({W / 2 - 40, W / 2 - 20, 80, 40}, widget::helveticaNeue(15), kAdd, kEmptyGrey,
                                 ui::TextAlignment::Center);
    kr__makeRounded(*add);
    kr__makeBorderWithBorderwidth(*add, 0.5, kEmptyGrey);
    add->addGestureRecognizer(tapCalling(&KivoraFormationView::myFormationBtnCicked));
    formationArea_->addSubview(add);
    formationArea_->addSubview(setLabelWithFrame({W / 2 - 40, W / 2 + 30, 80, 20}, widget::helveticaNeue(13),
                                                 kTapToEdit, kEmptyGrey, ui::TextAlignment::Center));
}

// Shared target of the bar, the captain's picture and the add button. The receiver is held weakly,
// so a tap does nothing once it is gone.
void KivoraFormationView::myFormationBtnCicked() {
    if (auto receiver = receiver_.lock()) receiver->myFormationBtnCicked();
}
