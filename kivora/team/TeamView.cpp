#include "kivora/team/TeamView.h"

#include "kivora/common/Clipping.h"
#include "kivora/common/KivoraIndicator.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/WrapperTeamAllInfo.h"
#include "ui/GestureRecognizer.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/TapGestureRecognizer.h"

namespace {

constexpr const char* kBackground = "bg_team_info.jpg";
constexpr double kNameHeight = 20;
constexpr double kNameGap = 10;
const KivoraIndicator::Titles kShortcutTitles = {"球员", "战术板", "队费"};
const KivoraIndicator::Titles kShortcutImages = {"icon_main_players", "icon_main_tactical", "icon_main_fund"};

}  // namespace

TeamView::TeamView(const ui::Rect& frame) : ui::View(frame) {}

std::shared_ptr<TeamView> TeamView::initMainPageTeamViewWithFrame(const ui::Rect& frame) {
    auto view = ui::make<TeamView>(frame);
    const double w = frame.width();
    const double h = frame.height();
    view->setClipsToBounds(true);

    view->background_ = ui::make<ui::ImageView>(ui::Rect{0, 0, w, h});
    view->background_->setImage(ui::Image::named(kBackground));
    view->background_->setContentMode(ui::ContentMode::ScaleAspectFill);
    view->addSubview(view->background_);

    view->logo_ = ui::make<ui::ImageView>(ui::Rect{(w - kLogoSize) / 2, kLogoTop, kLogoSize, kLogoSize});
    view->logo_->setImage(ui::Image::named(kLogoPlaceholder));
    view->logo_->setUserInteractionEnabled(true);
    kr__makeRounded(*view->logo_);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(std::weak_ptr<TeamView>(view), &TeamView::logoTapped);
    view->logo_->addGestureRecognizer(tap);
    view->addSubview(view->logo_);

    view->name_ = ui::make<ui::Label>(ui::Rect{0, kLogoTop + kLogoSize + kNameGap, w, kNameHeight});
    view->name_->setFont(widget::font("HelveticaNeue", 16));
    view->name_->setTextColor(ui::Color::white());
    view->name_->setTextAlignment(ui::TextAlignment::Center);
    view->addSubview(view->name_);

    view->titleIndicator_ = KivoraIndicator::initImageButtonIndicatorWithFrame({0, h - kStripHeight, w, kStripHeight}, 3,
                                                                                 kShortcutTitles, kShortcutImages);
    view->addSubview(view->titleIndicator_);
    return view;
}

void TeamView::updateUI(const std::shared_ptr<WrapperTeamAllInfo>& info) {
    if (!logo_ || !name_) return;
    const auto team = info ? info->teamInfo : nullptr;
    if (team && team->teamId != 0) {
        setImageWithURLString(*logo_, team->teamImage, ui::Image::named(kLogoPlaceholder));
        name_->setText(team->teamName);
    } else {
        cancelCurrentImageLoad(*logo_);
        logo_->setImage(ui::Image::named(kLogoPlaceholder));
        name_->setText(kNoTeamName);
    }
}

void TeamView::topViewImageSizeAdjustWithOffset(float offset) {
    if (!background_) return;
    if (offset >= -20) {
        background_->setTransform(ui::AffineTransform::identity());
        return;
    }
    // The untransformed height: the frame grows with the transform and would feed back.
    const double height = background_->bounds().height();
    if (height <= 0) return;
    const double x = (offset + 20) / (0.8 * height);
    const double s = 1 - x;
    background_->setTransform(ui::AffineTransform(s, 0, 0, s, 0, x * height * 0.5));
}

void TeamView::logoTapped() {
    if (auto d = delegate_.lock(); d && logo_) d->teamClick(*logo_);
}
