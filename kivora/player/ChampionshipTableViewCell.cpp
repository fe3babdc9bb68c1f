#include "kivora/player/ChampionshipTableViewCell.h"

#include <algorithm>
#include <cmath>

#include "kivora/common/LocationUtil.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelChampionship.h"
#include "kivora/player/ChampionshipPhase.h"
#include "kivora/player/KivoraChanpionShipCellDelegate.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"

namespace {

constexpr ui::Color kDivider = ui::Color::rgb(90, 90, 90);
constexpr ui::Color kConnector = ui::Color::rgb(0, 61, 78);

double W() { return widget::screenWidth(); }

std::shared_ptr<ui::Label> label(ui::View& into, const ui::Rect& frame, double size, const ui::Color& color,
                                 ui::TextAlignment alignment) {
    auto l = ui::make<ui::Label>(frame);
    l->setFont(widget::helveticaNeue(size));
    l->setTextColor(color);
    l->setTextAlignment(alignment);
    into.addSubview(l);
    return l;
}

std::string areaText(std::int64_t areaId) {
    auto db = LocationUtil::shareInstance();
    auto area = db ? db->locationWithLocationId(areaId) : nullptr;
    return area ? area->areaName(LocationUtil::sharedParentLookup()) : std::string();
}

struct ButtonLook {
    const char* image;
    const char* title;
};
constexpr ButtonLook kButtons[] = {
    {ChampionshipTableViewCell::kNewsImage, ChampionshipTableViewCell::kNewsTitle},
    {ChampionshipTableViewCell::kRankingImage, ChampionshipTableViewCell::kRankingTitle},
    {ChampionshipTableViewCell::kFollowImage, ChampionshipTableViewCell::kFollowTitle},
};

}  // namespace

ChampionshipTableViewCell::ChampionshipTableViewCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : BaseTableViewCell(style, reuseIdentifier) {}

std::shared_ptr<ChampionshipTableViewCell> ChampionshipTableViewCell::initChampionShipListCelllWithStyle(
    ui::TableViewCellStyle style, const std::string& reuseIdentifier, std::shared_ptr<ModelChampionship> match) {
    return make(style, reuseIdentifier, std::move(match), false);
}

std::shared_ptr<ChampionshipTableViewCell> ChampionshipTableViewCell::initMainChampionShipListCelllWithStyle(
    ui::TableViewCellStyle style, const std::string& reuseIdentifier, std::shared_ptr<ModelChampionship> match) {
    return make(style, reuseIdentifier, std::move(match), true);
}

std::shared_ptr<ChampionshipTableViewCell> ChampionshipTableViewCell::make(ui::TableViewCellStyle style,
                                                                          const std::string& reuseIdentifier,
                                                                          std::shared_ptr<ModelChampionship> match,
                                                                          bool followedList) {
    auto cell = ui::make<ChampionshipTableViewCell>(style, reuseIdentifier);
    cell->isAttention_ = followedList;
    cell->lineHeight_ = followedList ? 15 : 0;
    cell->model_ = match ? std::move(match) : std::make_shared<ModelChampionship>();
    cell->setFrame({0, 0, W(), kPanelHeight + 20});
    cell->setBackgroundColor(kRowColor);
    cell->contentView().setBackgroundColor(kRowColor);
    cell->backView_ = ui::make<ui::View>(ui::Rect{0, 0, W(), kPanelHeight});
    cell->backView_->setBackgroundColor(kPanelColor);
    cell->contentView().addSubview(cell->backView_);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setUpSubViews();
    return cell;
}

void ChampionshipTableViewCell::setUpSubViews() {
    const double w = W();
    ui::View& panel = *backView_;
    title_ = label(panel, {10, 0, w - 100, 30}, 20, ui::Color::white(), ui::TextAlignment::Left);
    bgImage_ = ui::make<ui::ImageView>(ui::Rect{0, 50, w, 147});
    bgImage_->setContentMode(ui::ContentMode::ScaleAspectFill);
    bgImage_->setClipsToBounds(true);
    panel.addSubview(bgImage_);
    dizhi_ = label(panel, {10, 30, w - 100, 20}, 13, kSoft, ui::TextAlignment::Left);

    championShipStateView_ = ui::make<ui::View>(ui::Rect{w - 10 - kStatusBoxWidth, 5, kStatusBoxWidth, 40});
    panel.addSubview(championShipStateView_);
    applyBorder();
    time_ = label(*championShipStateView_, {0, 0, kStatusBoxWidth, kStatusRowHeight}, 13, kSoft, ui::TextAlignment::Center);
    time_->setClipsToBounds(true);
    championShipStateLabel_ = label(*championShipStateView_, {0, kStatusRowHeight, kStatusBoxWidth, kStatusRowHeight},
                                    13, kSoft, ui::TextAlignment::Center);
    championShipStateLabel_->setClipsToBounds(true);
    showTexts();
    setUpButtons();
    setImageWithURLString(*bgImage_, model_->championshipImage, ui::Image::named(kPlaceholderImage));
}

void ChampionshipTableViewCell::setUpButtons() {
    const double w = W(), third = w / 3;
    std::weak_ptr<ChampionshipTableViewCell> weak = std::static_pointer_cast<ChampionshipTableViewCell>(shared_from_this());
    for (int i = 0; i < 3; ++i) {
        auto holder = ui::make<ui::View>(ui::Rect{i * third, 197, third, 36});
        auto button = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{10, 10, third - 20, 18});
        button->setTag(i);
        button->setImage(ui::Image::named(kButtons[i].image), ui::ControlState::Normal);
        button->setTitle(kButtons[i].title, ui::ControlState::Normal);
        button->setTitleColor(kSoft, ui::ControlState::Normal);
        if (auto* t = button->titleLabel()) t->setFont(ui::Font::systemFont(15));
        button->setTitleEdgeInsets({0, 6, 0, 0});
        button->addTarget(weak, &ChampionshipTableViewCell::buttonClick, ui::ControlEvents::TouchUpInside);
        holder->addSubview(button);
        backView_->addSubview(holder);
        backView_->layer().addSublayer(widget::ruleLayer({i * (third - 0.25), 199, 0.5, 32}, kDivider));
        buttons_.push_back(button);
    }
    attentionBtn_ = buttons_[kFollowTag];
    if (model_->isFollow >= 1)
        showFollow(true, kSoft);
    else
        showFollow(isAttention_ && model_->isFollow == 0, kFollowColor);
}

void ChampionshipTableViewCell::showFollow(bool followed, const ui::Color& titleColor) {
    attentionBtn_->setImage(ui::Image::named(followed ? kFollowedImage : kFollowImage), ui::ControlState::Normal);
    attentionBtn_->setTitle(followed ? kFollowedTitle : kFollowTitle, ui::ControlState::Normal);
    attentionBtn_->setTitleColor(titleColor, ui::ControlState::Normal);
}

void ChampionshipTableViewCell::showTexts() {
    title_->setText(model_->championshipName);
    dizhi_->setText(areaText(model_->championshipAreaId));
    time_->setText(getTimeWith(model_->timeStart, model_->timeEnd));
    updateStatusWithStartTime(model_->timeStart, model_->timeEnd);
    fitStatusBox();
}

// The box's 75 points hold the dates in the phone's font; ours measures them wider, so the box
// widens to the left (and the title gives way) rather than cut the date.
void ChampionshipTableViewCell::fitStatusBox() {
    const double w = W();
    const double text = time_->sizeThatFits({1e6, kStatusRowHeight}).width;
    const double box = std::max(kStatusBoxWidth, std::ceil(text) + 2 * kStatusTextInset);
    championShipStateView_->setFrame({w - 10 - box, 5, box, 2 * kStatusRowHeight});
    time_->setFrame({0, 0, box, kStatusRowHeight});
    championShipStateLabel_->setFrame({0, kStatusRowHeight, box, kStatusRowHeight});
    ui::Rect t = title_->frame();
    t.size.width = std::min(w - 100, w - 10 - box - 5 - t.x());  // the designed 5-point gap
    title_->setFrame(t);
    dizhi_->setFrame({dizhi_->frame().x(), dizhi_->frame().y(), t.width(), dizhi_->frame().height()});
}

void ChampionshipTableViewCell::applyBorder() {
    ui::Layer& box = championShipStateView_->layer();
    box.setCornerRadius(3);
    box.setBorderWidth(0.5);
    box.setBorderColor(ui::Color::lightGray());
    championShipStateView_->setClipsToBounds(true);
}

void ChampionshipTableViewCell::buttonClick(ui::Button& sender) {
    auto owner = delegate_.lock();
    if (!owner) return;
    if (sender.tag() == kNewsTag) return owner->championShipInfoLabelClicked(model_);
    if (sender.tag() == kRankingTag) return owner->rankChartLabelClicked(model_);
    owner->attentionChampion(*this, model_, 0);
}

void ChampionshipTableViewCell::championInfoLabelClicked() {
    if (auto owner = delegate_.lock()) owner->championShipInfoLabelClicked(model_);
}

void ChampionshipTableViewCell::rankChartLabelClicked() {
    if (auto owner = delegate_.lock()) owner->rankChartLabelClicked(model_);
}

void ChampionshipTableViewCell::attentionChampion(ChampionshipTableViewCell& cell,
                                                  const std::shared_ptr<ModelChampionship>& model, int index) {
    if (auto owner = delegate_.lock()) owner->attentionChampion(cell, model, index);
}

void ChampionshipTableViewCell::updateCollectionButton() {
    if (model_->isFollow <= 0) {
        showFollow(true, kSoft);
        model_->isFollow = 1;
    } else {
        showFollow(false, kFollowColor);
        model_->isFollow = 0;
    }
}

std::string ChampionshipTableViewCell::getTimeWith(const std::optional<base::Date>& start,
                                                   const std::optional<base::Date>& end) {
    return ChampionshipPhase::dateText(start, end);
}

void ChampionshipTableViewCell::updateStatusWithStartTime(const std::optional<base::Date>& start,
                                                          const std::optional<base::Date>& end) {
    const ChampionshipPhase& phase = ChampionshipPhase::of(start, end);
    time_->setBackgroundColor(phase.color);
    championShipStateLabel_->setText(phase.text);
}

bool ChampionshipTableViewCell::isNowBeforDate(const std::optional<base::Date>& date) {
    return ChampionshipPhase::isNowBeforDate(date);
}

void ChampionshipTableViewCell::updateUI(std::shared_ptr<ModelChampionship> championship) {
    if (!championship) return;
    model_ = std::move(championship);
    showTexts();
    applyBorder();
    // The poster of the new record is not loaded here: the placeholder shows, and a poster still
    // loading for the previous record must not replace it.
    cancelCurrentImageLoad(*bgImage_);
    bgImage_->setImage(ui::Image::named(kPlaceholderImage));
}

void ChampionshipTableViewCell::setUpLines() {
    const double x = W() / 2 - 2;
    contentView().layer().addSublayer(widget::ruleLayer({x, -5, 4, lineHeight_ + 5.0}, kConnector));
    contentView().layer().addSublayer(widget::ruleLayer({x, backView_->frame().maxY(), 4, lineHeight_}, kConnector));
}
