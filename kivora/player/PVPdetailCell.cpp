#include "kivora/player/PVPdetailCell.h"

#include "base/DateFormatter.h"
#include "base/WallClock.h"
#include "kivora/common/InterfaceFileLoad.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelTeam.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/TableView.h"

namespace {

// Frames on the 415-point design.
constexpr ui::Rect kLeftIcon{48, 10, 48, 48}, kRightIcon{319, 10, 48, 48};
constexpr ui::Rect kLeftName{4, 62, 136, 20}, kRightName{275, 62, 136, 20};
constexpr ui::Rect kTime{140, 8, 135, 18}, kScore{140, 30, 135, 28}, kPlace{140, 62, 135, 20};
constexpr double kBadgeRadius = 6;
constexpr ui::Rect vsFrame(double width) { return {width / 2 - 15, 35, 30, 20}; }

std::shared_ptr<ui::Label> label(const ui::Rect& frame, double size, const ui::Color& color) {
    auto l = ui::make<ui::Label>(frame);
    l->setFont(widget::helveticaNeue(size));
    l->setTextColor(color);
    l->setTextAlignment(ui::TextAlignment::Center);
    return l;
}

}  // namespace

PVPdetailCell::PVPdetailCell()
    : BaseTableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier),
      leftIcon_(ui::make<ui::ImageView>(kLeftIcon)),
      rightIcon_(ui::make<ui::ImageView>(kRightIcon)),
      lName_(label(kLeftName, 13, ui::Color::white())),
      rName_(label(kRightName, 13, ui::Color::white())),
      ltime_(label(kTime, 12, widget::colors::kCaption)),
      lPlace_(label(kPlace, 12, widget::colors::kCaption)),
      bifeng_(label(kScore, 22, kScoreColor)) {
    setFrame({0, 0, kDesignWidth, kHeight});
    setBackgroundColor(widget::colors::kBackground);
    contentView().setBackgroundColor(widget::colors::kBackground);
    autoLyout = {leftIcon_, rightIcon_, lName_, rName_, ltime_, lPlace_, bifeng_};
    for (const auto& v : autoLyout) contentView().addSubview(v);
}

std::shared_ptr<PVPdetailCell> PVPdetailCell::cellWithTableView(ui::TableView& tableView) {
    if (auto cell = std::dynamic_pointer_cast<PVPdetailCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
        return cell;
    auto cell = objectOfInterfaceFile<PVPdetailCell>(kInterfaceFile, InterfaceFileEnd::First,
                                                     [] { return ui::make<PVPdetailCell>(); });
    cell->didLoad();
    return cell;
}

void PVPdetailCell::didLoad() {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const double width = widget::screenWidth();
    autoLayoutWith(autoLyout, width / kDesignWidth);
    setFrame({0, 0, width, kHeight});
    for (auto* icon : {leftIcon_.get(), rightIcon_.get()}) {
        icon->layer().setCornerRadius(kBadgeRadius);
        icon->setClipsToBounds(true);
    }
    for (auto* l : {lPlace_.get(), ltime_.get(), bifeng_.get()}) l->setHidden(true);
}

void PVPdetailCell::initUI(const ModelMatch& match) {
    const auto placeholder = ui::Image::named(kPlaceholderImage);
    const ModelTeam* a = match.teamTeamAInstance.get();
    const ModelTeam* b = match.teamTeamBInstance.get();
    setImageWithURLString(*leftIcon_, a ? std::optional(a->teamImage) : std::nullopt, placeholder);
    setImageWithURLString(*rightIcon_, b ? std::optional(b->teamImage) : std::nullopt, placeholder);
    lName_->setText(a ? a->teamName : "");
    rName_->setText(b ? b->teamName : "");
    fillPitchAndTime(match);
}

void PVPdetailCell::updateCurrentGameUI(const ModelMatch& match) {
    fillPitchAndTime(match);
    // A match without a time is on the undecided day, long past.
    const bool played = !match.matchTime || isNowBeforDate(*match.matchTime);
    bifeng_->setHidden(!played);
    if (played) {
        bifeng_->setText(std::to_string(match.teamAScore) + " - " + std::to_string(match.teamBScore));
        bifeng_->setTextColor(kScoreColor);
        if (vs_) vs_->setHidden(true);
        return;
    }
    if (!vs_) {
        vs_ = ui::make<ui::ImageView>(vsFrame(widget::screenWidth()));
        vs_->setImage(ui::Image::named(kVsImage));
        contentView().addSubview(vs_);
    }
    vs_->setHidden(false);
}

void PVPdetailCell::fillPitchAndTime(const ModelMatch& match) {
    lPlace_->setText(match.pitchMatchPitchInstance ? match.pitchMatchPitchInstance->pitchName : "");
    ltime_->setText(match.matchTime ? getTime(*match.matchTime) : kUndecidedText);
    for (auto* l : {lPlace_.get(), ltime_.get(), bifeng_.get()}) l->setHidden(false);
}

std::string PVPdetailCell::getTime(base::Date date) {
    static const base::DateFormatter day("yyyy-MM-dd"), time("MM/dd  HH:mm");
    if (day.format(date) == ChampionshipSchedule::kUndecidedDay) return kUndecidedText;
    return time.format(date);
}

bool PVPdetailCell::isNowBeforDate(base::Date date) { return base::now() > date; }
