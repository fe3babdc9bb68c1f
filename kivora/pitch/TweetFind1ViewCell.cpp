#include "kivora/pitch/TweetFind1ViewCell.h"

#include "kivora/common/WidgetSupport.h"
#include "kivora/location/CLocationUtil.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/pitch/PitchDistance.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"

std::shared_ptr<TweetFind1ViewCell> TweetFind1ViewCell::initFeildSearchDisplayCellWithStyle(
    ui::TableViewCellStyle style, const std::string& reuseIdentifier, std::shared_ptr<ModelPitch> model,
    float cellHeight) {
    auto cell = ui::make<TweetFind1ViewCell>(style, reuseIdentifier);
    cell->fill(std::move(model), cellHeight);
    return cell;
}

TweetFind1ViewCell::TweetFind1ViewCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier),
      name_(ui::make<ui::Label>()),
      place_(ui::make<ui::Label>()),
      desc_(ui::make<ui::Label>()),
      icon_(ui::make<ui::ImageView>(ui::Image::named(kPositionImage))) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(widget::colors::kBackground);
    name_->setFont(widget::helveticaNeue(18));
    name_->setTextColor(ui::Color::white());
    place_->setFont(widget::helveticaNeue(13));
    place_->setTextColor(ui::Color::rgb(153, 153, 153));
    desc_->setFont(widget::helveticaNeue(13));
    desc_->setTextColor(widget::colors::kSecondary);
    desc_->setNumberOfLines(2);
    for (const auto& v : std::vector<std::shared_ptr<ui::View>>{name_, icon_, place_, desc_}) contentView().addSubview(v);
}

void TweetFind1ViewCell::fill(std::shared_ptr<ModelPitch> model, float cellHeight) {
    model_ = std::move(model);
    cellHeight_ = cellHeight;
    static const ModelPitch none;
    const ModelPitch& p = model_ ? *model_ : none;
    const CLocationUtil& holder = CLocationUtil::sharedInstance();
    name_->setText(p.pitchName);
    place_->setText(pitchDistanceText(p, {holder.latitude(), holder.longtitude()}) + p.location);
    desc_->setText(p.pitchDesc);
    setFrame({0, 0, widget::screenWidth(), cellHeight});
}

void TweetFind1ViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double w = contentView().bounds().width();
    const double h = cellHeight_ > 0 ? cellHeight_ : contentView().bounds().height();
    name_->setFrame({15, 10, w - 30, 24});
    icon_->setFrame({15, 42, 12, 12});
    place_->setFrame({31, 38, w - 46, 20});
    desc_->setFrame({15, 62, w - 30, std::max(0.0, h - 68)});
}
