/*
 * Draws a team's record as three stacked blocks, filled from one model. setTeamModel stores the
 * model and calls creatUI, which clears the old views and reads every number up front, using 0
 * where the model is null. Each block is then placed from the bottom edge of the one before, so
 * they have to be built from top to bottom. The gauges pass each count through share, and the
 * result feeds both the ring and percentText.
 */
#include "kivora/team/FindTeamMiddleTableViewCell.h"

#include <cstdio>

#include "kivora/common/Clipping.h"
#include "kivora/common/KivoraCircleProgressView.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/WrapperTeamAllInfo.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace {

constexpr ui::Color kBlock = ui::Color::rgb(51, 50, 52);
constexpr ui::Color kGrey = ui::Color::rgb(153, 153, 153);

std::shared_ptr<ui::Label> label(const ui::Rect& frame, double size, const ui::Color& color, const std::string& text,
                                 ui::TextAlignment alignment = ui::TextAlignment::Center) {
    auto l = ui::make<ui::Label>(frame);
    l->setFont(widget::helveticaNeue(size));
    l->setTextColor(color);
    l->setTextAlignment(alignment);
    l->setText(text);
    return l;
}

std::string decimal(long long value) { return std::to_string(value); }

// Insets the block by 6 on each side, so at a width of 375 it is 363 wide. Views added to it use
// its own coordinates, not the row's.
std::shared_ptr<ui::View> block(double y, double height, double width) {
    auto v = ui::make<ui::View>(ui::Rect{6, y, width - 12, height});
    v->setBackgroundColor(kBlock);
    kr__addBottomShadow(*v);
    return v;
}

}  // namespace

FindTeamMiddleTableViewCell::FindTeamMiddleTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {
    setFrame({0, 0, ui::Screen::main().bounds().size.width, kHeight});
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::clear());
    contentView().setBackgroundColor(ui::Color::clear());
}

FindTeamMiddleTableViewCell::~FindTeamMiddleTableViewCell() = default;

std::shared_ptr<FindTeamMiddleTableViewCell> FindTeamMiddleTableViewCell::cellWithTableView(ui::TableView& tableView) {
    if (auto cell =
            std::dynamic_pointer_cast<FindTeamMiddleTableViewCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
        return cell;
    return ui::make<FindTeamMiddleTableViewCell>();
}

float FindTeamMiddleTableViewCell::share(long long count, long long total) {
    // The check avoids dividing by zero for a team without games. With 6 wins in 10 games the
    // result is 0.6.
    return total > 0 ? static_cast<float>(count) / static_cast<float>(total) : 0.0f;
}

std::string FindTeamMiddleTableViewCell::percentText(float share) {
    char text[32];
    // Prints no decimals, so the value is rounded: a share of 1/3 gives 33%. Three such shares add
    // up to 99, so the gauges need not total 100.
    std::snprintf(text, sizeof text, "%0.f%s", share * 100.0, "%");
    return text;
}

void FindTeamMiddleTableViewCell::setTeamModel(std::shared_ptr<WrapperTeamAllInfo> model) {
    teamModel_ = std::move(model);
    creatUI();
}

void FindTeamMiddleTableViewCell::creatUI() {
    while (!contentView().subviews().empty()) contentView().subviews().back()->removeFromSuperview();
    const double w = ui::Screen::main().bounds().size.width;
    viewWidth_ = w;
    const WrapperTeamAllInfo* m = teamModel_.get();
    // The coins sit in the nested team info, which may be missing even when the model is there.
    const long long coins = m && m->teamInfo ? m->teamInfo->clockScore : 0;
    const long long goalsFor = m ? m->totalGoalsFor : 0, goalsAgainst = m ? m->totalGoalsAgainst : 0;
    const long long wins = m ? m->scoreWin : 0, ties = m ? m->scoreTie : 0, losses = m ? m->scoreLoss : 0;

    iconBackView_ = block(12, 42, w);
    auto coin = ui::make<ui::ImageView>(ui::Rect{15, 11, 20, 20});
    coin->setImage(ui::Image::named(kCoinIcon));
    iconBackView_->addSubview(coin);
    iconBackView_->addSubview(label({45, 11, 100, 20}, 13, ui::Color::white(), "球币", ui::TextAlignment::Left));
    const double valueX = 45 + 100 + 10;
    // The value runs from 155 to 30 short of the block's right edge. At a width of 375 that is 363
    // - 30 - 155 = 178; the maximum keeps the width from going negative on a very narrow screen.
    iconBackView_->addSubview(label({valueX, 11, std::max(0.0, iconBackView_->frame().width() - 30 - valueX), 20}, 13,
                                    widget::colors::kAccent, decimal(coins), ui::TextAlignment::Right));
    contentView().addSubview(iconBackView_);

    // The blocks add up to kHeight: 12 + 42 = 54, then 12 + 70 gives 136, then 12 + 132 gives 280.
    // A change to one height or gap has to be matched there.
    socreBackView_ = block(iconBackView_->frame().maxY() + 12, 70, w);
    // The difference is signed: 3 goals for and 5 against show as -2.
    const std::pair<long long, const char*> goals[] = {
        {goalsFor, "进球"}, {goalsAgainst, "失球"}, {goalsFor - goalsAgainst, "净胜球"}};
    for (int i = 0; i < 3; ++i) {
        socreBackView_->addSubview(label({w / 3 * i, 15, w / 3, 15}, 18, ui::Color::white(), decimal(goals[i].first)));
        socreBackView_->addSubview(label({w / 3 * i, 40, w / 3, 20}, 12, kGrey, goals[i].second));
    }
    contentView().addSubview(socreBackView_);

    standingsBackView_ = block(socreBackView_->frame().maxY() + 12, 132, w);
    const double b = standingsBackView_->frame().width();
    const long long total = wins + ties + losses;
    struct Gauge {
        long long count;
        const char* caption;
        double captionX;
    };
    // The caption positions are fractions of the block's width, worked out apart from the ring
    // positions below, so moving the rings does not move the captions.
    const Gauge gauges[] = {{wins, "胜", b / 6 - 7}, {ties, "平", b / 2 - 6}, {losses, "负", 5 * b / 6 - 4}};
    double x = 18;
    for (int i = 0; i < 3; ++i) {
        const float rate = share(gauges[i].count, total);
        auto ring = KivoraCircleProgressView::initSingleLayerAverageAttendRateCirleWithFrame({x, 15, 80, 80}, rate);
        ring->addSubview(label({15, 20, 50, 25}, 24, ui::Color::white(), decimal(gauges[i].count)));
        ring->addSubview(label({i == 2 ? 17.0 : 15.0, 45, 50, 10}, 10, kGrey, percentText(rate)));
        standingsBackView_->addSubview(ring);
        standingsBackView_->addSubview(
            label({gauges[i].captionX, ring->frame().maxY() + 8, 12, 15}, 12, kGrey, gauges[i].caption));
        // The 276 is three rings of 80 plus a margin of 18 at each end; what is left is split into
        // two gaps. With b = 363 a gap is 43.5, so the rings start at 18, 141.5 and 265, and the
        // last ends at 345, 18 from the edge.
        x = ring->frame().maxX() + (b - 276) / 2;
    }
    contentView().addSubview(standingsBackView_);
}
