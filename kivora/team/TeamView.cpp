// The home-page card and what both layouts share: the logo tap and the measuring of the card.
#include "kivora/team/TeamView.h"

#include "kivora/common/Clipping.h"
#include "kivora/common/KivoraIndicator.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/WrapperTeamAllInfo.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextLayout.h"

namespace {

constexpr const char* kBackground = "bg_team_info.jpg";
constexpr double kNameGap = 8;
constexpr double kNameHeight = 16;
constexpr double kStripRadius = 2.5;
constexpr double kStripLineY = 57.5;
constexpr double kSignatureFontSize = 13;
constexpr double kSignatureBoxHeight = 1000;
constexpr double kSignatureInset = 120;
const KivoraIndicator::Titles kShortcutTitles = {"球员", "战术板", "队费"};
const KivoraIndicator::Titles kShortcutImages = {"icon_main_players", "icon_main_tactical", "icon_main_fund"};

}  // namespace

TeamView::TeamView(const ui::Rect& frame) : BaseViewFromXib(frame) {}

std::shared_ptr<TeamView> TeamView::self() { return std::static_pointer_cast<TeamView>(shared_from_this()); }

std::shared_ptr<TeamView> TeamView::initMainPageTeamViewWithFrame(const ui::Rect& frame) {
    auto view = ui::make<TeamView>(frame);
    view->viewHeight_ = static_cast<float>(frame.height());
    view->setUpMainPageSubViews();
    return view;
}

void TeamView::setUpMainPageSubViews() {
    const double w = bounds().width();
    const double h = viewHeight_;
    const double y0 = frame().y();
    const double logo = teamLogoHeight_;
    setClipsToBounds(true);

    bg_ = ui::make<ui::ImageView>(ui::Rect{0, y0, w, h});
    bg_->setImage(ui::Image::named(kBackground));
    bg_->setContentMode(ui::ContentMode::ScaleAspectFill);
    bg_->setClipsToBounds(true);
    addSubview(bg_);

    teamIcon_ = ui::make<ui::ImageView>(ui::Rect{w / 2 - logo / 2, y0 + kLogoTop, logo, logo});
    teamIcon_->setImage(ui::Image::named(kLogoPlaceholder));
    teamIcon_->setUserInteractionEnabled(true);
    kr__makeRoundedWithRadius(*teamIcon_, logo / 2);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(std::weak_ptr<TeamView>(self()), &TeamView::teamClick);
    teamIcon_->addGestureRecognizer(tap);
    addSubview(teamIcon_);

    nameLabel_ = ui::make<ui::Label>(ui::Rect{80, teamIcon_->frame().maxY() + kNameGap, w - 160, kNameHeight});
    nameLabel_->setFont(widget::helveticaNeue(16));
    nameLabel_->setTextColor(ui::Color::white());
    nameLabel_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(nameLabel_);

    const ui::Rect strip{0, y0 + h - kStripHeight, w, kStripHeight};
    indicatorBackView_ = ui::make<ui::View>(strip);
    indicatorBackView_->setBackgroundColor(widget::colors::kRow);
    indicatorBackView_->layer().setCornerRadius(kStripRadius);
    // Squares off the strip's rounded lower corners.
    indicatorBackView_->layer().addSublayer(
        widget::ruleLayer({0, kStripLineY, w, kStripHeight - kStripLineY}, widget::colors::kRow));
    addSubview(indicatorBackView_);

    titleIndicator_ = KivoraIndicator::initImageButtonIndicatorWithFrame(strip, 3, kShortcutTitles, kShortcutImages);
    addSubview(titleIndicator_);
}

void TeamView::updateUI(const std::shared_ptr<WrapperTeamAllInfo>& info) {
    if (!teamIcon_ || !nameLabel_) return;
    const auto team = info ? info->teamInfo : nullptr;
    if (team && team->teamId != 0) {
        setImageWithURLString(*teamIcon_, team->teamImage, ui::Image::named(kLogoPlaceholder));
        nameLabel_->setText(team->teamName);
    } else {
        cancelCurrentImageLoad(*teamIcon_);
        teamIcon_->setImage(ui::Image::named(kLogoPlaceholder));
        nameLabel_->setText(kNoTeamName);
    }
}

void TeamView::topViewImageSizeAdjustWithOffset(float offset) {
    if (!bg_) return;
    if (offset >= -20) {
        bg_->setTransform(ui::AffineTransform::identity());
        return;
    }
    // The untransformed height: the frame grows with the transform and would feed back.
    const double height = bg_->bounds().height();
    if (height <= 0) return;
    const double x = (offset + 20) / (0.8 * height);
    const double s = 1 - x;
    bg_->setTransform(ui::AffineTransform(s, 0, 0, s, 0, x * height * 0.5));
}

void TeamView::teamClick() {
    if (auto d = delegate_.lock(); d && teamIcon_) d->teamClick(*teamIcon_);
}

double TeamView::signatureHeight(const std::string& signature, double width) {
    if (signature.empty()) return 0;
    ui::TextStyle style;
    style.font = ui::Font::systemFont(kSignatureFontSize);
    return ui::TextLayout::measure(signature, style, {width, kSignatureBoxHeight}).height;
}

double TeamView::detailCardHeight(const WrapperTeamAllInfo* model) {
    const auto* team = model ? model->teamInfo.get() : nullptr;
    const std::string signature = team ? team->signature : std::string();
    return signatureHeight(signature, widget::screenWidth() - kSignatureInset) + kDetailBaseHeight;
}

ui::ImageView* TeamView::managerImageView(int index) const {
    return index >= 0 && index < kSlotCount ? managerImageViews_[index].get() : nullptr;
}

ui::View* TeamView::clearBackView(int index) const {
    return index >= 0 && index < kSlotCount ? clearBackViews_[index].get() : nullptr;
}
