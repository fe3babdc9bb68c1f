/*
 * Builds the statistics block as four stacked panels: recruiting and coins, goals, match record,
 * and activity. The factory stores the record and runs the builders in order, and addPanel passes
 * the next free y from one to the next through nextPanelY_. The figures are read once, while
 * building, so a changed record needs a new view. Taps go through addTap to small handlers that
 * notify the weak delegate; those for coins, goals and record first check that the team shown is
 * the viewer's main team.
 */
#include "kivora/team/TeamDetailView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/common/Clipping.h"
#include "kivora/common/KRLabel.h"
#include "kivora/common/KivoraCircleProgressView.h"
#include "kivora/common/KivoraProgressBar.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/WrapperTeamAllInfo.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/TapGestureRecognizer.h"

namespace {

constexpr double kPanelGap = 12;
constexpr double kRecruitHeight = 86;
constexpr double kGoalsHeight = 70;
constexpr double kRecordHeight = 132;
constexpr double kActivityHeight = 103;
constexpr double kRing = 80;
constexpr ui::Color kFaint = ui::Color::rgb(153, 153, 153);
constexpr ui::Color kLine = ui::Color::rgb(90, 90, 90);
constexpr const char* kArrow = "icon_money_description";

// A statistic the server left out or sent below zero counts as none.
std::int64_t count(std::int64_t value) { return std::max<std::int64_t>(value, 0); }

std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string integerText(std::int64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
    return text;
}

std::shared_ptr<ui::Label> label(const ui::Rect& frame, double size, const std::string& text, const ui::Color& color,
                                 ui::TextAlignment alignment) {
    return setLabelWithFrame(frame, widget::helveticaNeue(size), text, color, alignment);
}

std::shared_ptr<ui::ImageView> picture(const ui::Rect& frame, const char* name) {
    auto view = ui::make<ui::ImageView>(frame);
    view->setImage(ui::Image::named(name));
    return view;
}

// Null entries are skipped, so they do not inflate the number of members that attendances are
// divided by.
std::size_t recordCount(const std::vector<std::shared_ptr<ModelTeamPlayer>>& people) {
    return static_cast<std::size_t>(std::count_if(people.begin(), people.end(), [](const auto& p) { return p != nullptr; }));
}

}  // namespace

TeamDetailView::TeamDetailView(const ui::Rect& frame) : BaseViewFromXib(frame) {}

std::shared_ptr<TeamDetailView> TeamDetailView::initTeamDeTailViewWithModel(std::shared_ptr<WrapperTeamAllInfo> model) {
    auto view = ui::make<TeamDetailView>(ui::Rect{0, 0, widget::screenWidth(), kHeight});
    view->setBackgroundColor(ui::Color::clear());
    // A missing record becomes an empty one, so the builders can dereference model_ without
    // checking it.
    view->model_ = model ? std::move(model) : std::make_shared<WrapperTeamAllInfo>();
    // The builders run here and not in the constructor because addTap calls shared_from_this,
    // which needs a shared_ptr to own the view already. Their order is the order of the panels
    // from top to bottom.
    view->setUpMiddleTeamManagerView();
    view->setupTopGoalsInfoView();
    view->setupTopRecordView();
    view->setUpBottmButtonViews();
    return view;
}

// The share runs from 0 to 1 when `part` is one of the counts that make up `total`: 3 of 8 gives
// 0.375. No matches at all gives 0 instead of a division by zero.
float TeamDetailView::recordShare(std::int64_t part, std::int64_t total) {
    if (total <= 0) return 0;
    return static_cast<float>(count(part)) / static_cast<float>(total);
}

// Attendances per member, divided by the matches played. The first division drops its remainder:
// 50 attendances, 12 members and 5 matches give 4 / 5 = 0.8, not 0.83. Anything missing from the
// three gives 0.
double TeamDetailView::averageActivity(const WrapperTeamAllInfo& model) {
    const std::int64_t attend = count(model.totalAttend);
    const std::int64_t games = count(model.matchNumber);
    const auto members = static_cast<std::int64_t>(recordCount(model.members));
    if (attend == 0 || members == 0 || games == 0) return 0;
    // Attendances per member as a whole number first, as the server's figures are read.
    return static_cast<double>(attend / members) / static_cast<double>(games);
}

// Attendances divided by sign-ups, 0 when either is missing. More attendances than sign-ups give a
// figure above 1, which the text and the bar both cap.
double TeamDetailView::appointmentRate(const WrapperTeamAllInfo& model) {
    const std::int64_t attend = count(model.totalAttend);
    const std::int64_t signups = count(model.totalSignup);
    if (attend == 0 || signups == 0) return 0;
    return static_cast<double>(attend) / static_cast<double>(signups);
}

std::string TeamDetailView::percentText(double figure) {
    // A figure of 0.8 reads "80.0%", and 1.25 reads "100.0%".
    return format("%0.1f%%", figure > 1 ? 100.0 : figure * 100);
}

KivoraCircleProgressView* TeamDetailView::ring(int index) const {
    // An index outside 0 to 2 gives null, so callers need to check the result.
    return index >= 0 && index < 3 ? rings_[index].get() : nullptr;
}

KivoraProgressBar* TeamDetailView::bar(int index) const { return index >= 0 && index < 2 ? bars_[index].get() : nullptr; }

ui::Label* TeamDetailView::barValueLabel(int index) const {
    return index >= 0 && index < 2 ? barValues_[index].get() : nullptr;
}

// Creates the panel in `slot`, 6 points in from both sides, and moves nextPanelY_ past it: a panel
// of 86 points at y puts the next one at y + 98. The slot shares ownership with the view tree, so
// the returned reference stays good while the builder fills the panel.
ui::View& TeamDetailView::addPanel(std::shared_ptr<ui::View>& slot, double y, double height) {
    slot = ui::make<ui::View>(ui::Rect{6, y, bounds().width() - 12, height});
    slot->setBackgroundColor(widget::colors::kRow);
    kr__addBottomShadow(*slot);
    addSubview(slot);
    nextPanelY_ = y + height + kPanelGap;
    return *slot;
}

void TeamDetailView::addTap(ui::View& view, void (TeamDetailView::*action)()) {
    view.setUserInteractionEnabled(true);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    // The target is weak because this view owns the subviews that carry the recognizers; a strong
    // reference back would form a cycle and keep the view alive.
    tap->addTarget(std::weak_ptr<TeamDetailView>(std::static_pointer_cast<TeamDetailView>(shared_from_this())), action);
    view.addGestureRecognizer(tap);
}

void TeamDetailView::setUpMiddleTeamManagerView() {
    ui::View& panel = addPanel(middleTeamInfoBackView_, nextPanelY_, kRecruitHeight);
    const double W = panel.bounds().width();

    auto recruitIcon = picture({15, 10, 24, 24}, "icon_team_recruit");
    panel.addSubview(recruitIcon);
    panel.addSubview(label({recruitIcon->frame().maxX() + 10, 10, 100, 24}, 13, "招募球员", ui::Color::white(),
                           ui::TextAlignment::Left));
    panel.addSubview(picture({W - 27, 15.5, 5, 12}, kArrow));
    panel.layer().addSublayer(widget::ruleLayer({recruitIcon->frame().maxX() + 10, 43, W - 50, 0.5}, kLine));

    auto coinIcon = picture({15, 52, 24, 24}, "icon_team_coin");
    panel.addSubview(coinIcon);
    auto coins = label({coinIcon->frame().maxX() + 10, 52, 100, 24}, 13, "球币", ui::Color::white(),
                       ui::TextAlignment::Left);
    panel.addSubview(coins);
    // The label starts 10 points after the caption, at 159, and its width makes it end at W - 40,
    // leaving room for the arrow at W - 27. Right alignment keeps the balance against that edge
    // whatever its length.
    const double balanceX = coins->frame().maxX() + 10;
    const std::int32_t balance = model_->teamInfo ? model_->teamInfo->clockScore : 0;
    balanceLabel_ = label({balanceX, 53.5, W - 40 - balanceX, 24}, 13, integerText(balance), widget::colors::kAccent,
                          ui::TextAlignment::Right);
    panel.addSubview(balanceLabel_);
    panel.addSubview(picture({W - 27, 58.5, 5, 12}, kArrow));

    // In the inert state no tap area is made, so the recruiting row is drawn but does not respond,
    // and recruitArea_ stays null.
    if (model_->myState != kInertState) {
        recruitArea_ = ui::make<ui::View>(ui::Rect{0, 0, W, 43});
        addTap(*recruitArea_, &TeamDetailView::sharePlayerTapClick);
        panel.addSubview(recruitArea_);
    }
    // The two areas split the 86-point panel into halves of 43. They are added after the icons and
    // labels so that they lie on top and take the taps for the whole row.
    coinsArea_ = ui::make<ui::View>(ui::Rect{0, 43, W, 43});
    addTap(*coinsArea_, &TeamDetailView::iconTapClick);
    panel.addSubview(coinsArea_);
}

void TeamDetailView::setupTopGoalsInfoView() {
    ui::View& panel = addPanel(topGoalsInfoView_, nextPanelY_, kGoalsHeight);
    const double w = bounds().width();
    const std::int64_t goalsFor = count(model_->totalGoalsFor);
    const std::int64_t against = count(model_->totalGoalsAgainst);
    // The goal difference may be negative, so it does not go through count as the other two do: 3
    // scored and 5 conceded show -2.
    const struct {
        std::int64_t value;
        const char* title;
    } columns[] = {{goalsFor, "进球"}, {against, "失球"}, {static_cast<std::int32_t>(goalsFor - against), "净胜球"}};
    int i = 0;
    for (const auto& column : columns) {
        // The index is multiplied by the width before the division, so the arithmetic is in
        // doubles and the columns start at 0, w/3 and 2w/3.
        const double x = i++ * w / 3;
        auto value = label({x, 15, w / 3, 15}, 18, integerText(column.value), ui::Color::white(),
                           ui::TextAlignment::Center);
        auto title = label({x, 40, w / 3, 20}, 12, column.title, widget::colors::kCaption, ui::TextAlignment::Center);
        // Number and caption both get the tap, so either one opens the players.
        addTap(*value, &TeamDetailView::jumpToPlayers);
        addTap(*title, &TeamDetailView::jumpToPlayers);
        panel.addSubview(value);
        panel.addSubview(title);
    }
}

void TeamDetailView::setupTopRecordView() {
    ui::View& panel = addPanel(topRecordInfoView_, nextPanelY_, kRecordHeight);
    const double W = panel.bounds().width();
    // Win, tie, loss: the same order as the rings and as the titles below them.
    const std::int64_t counts[] = {count(model_->scoreWin), count(model_->scoreTie), count(model_->scoreLoss)};
    // Summed from the clipped counts, so a negative figure from the server cannot distort the
    // shares. With 5, 3 and 2 the rings show 50%, 30% and 20%.
    const std::int64_t total = counts[0] + counts[1] + counts[2];
    double x = 18;
    for (int i = 0; i < 3; ++i) {
        const float share = recordShare(counts[i], total);
        rings_[i] = KivoraCircleProgressView::initSingleLayerAverageAttendRateCirleWithFrame({x, 15, kRing, kRing}, share);
        auto& ring = *rings_[i];
        ring.addSubview(label({15, 20, 50, 25}, 24, integerText(counts[i]), ui::Color::white(),
                              ui::TextAlignment::Center));
        // Each share is rounded to a whole percent separately, so three equal counts show 33%
        // three times, 99 in all.
        ring.addSubview(label({i == 2 ? 17.0 : 15.0, 45, 50, 10}, 10, format("%0.f%%", share * 100.0), kFaint,
                              ui::TextAlignment::Center));
        addTap(ring, &TeamDetailView::jumpToMyGameVeiw);
        panel.addSubview(rings_[i]);
        // The 276 is three rings of 80 plus a margin of 18 at either end; what remains is split
        // into two gaps. For W = 363 the gap is 43.5 and the rings start at 18, 141.5 and 265,
        // ending 18 short of the edge.
        x = ring.frame().maxX() + (W - 276) / 2;
    }
    const double titleY = 15 + kRing + 8;
    const struct {
        double x;
        const char* text;
    } titles[] = {{W / 6 - 7, "胜"}, {W / 2 - 6, "平"}, {5 * W / 6 - 4, "负"}};
    for (const auto& t : titles)
        panel.addSubview(label({t.x, titleY, 12, 15}, 12, t.text, kFaint, ui::TextAlignment::Left));
}

void TeamDetailView::setUpBottmButtonViews() {
    ui::View& panel = addPanel(bottomButtonView_, nextPanelY_, kActivityHeight);
    const double W = panel.bounds().width();
    const struct {
        const char* title;
        double figure;
    } rows[] = {{"平均活跃度", averageActivity(*model_)}, {"平均赴约率", appointmentRate(*model_)}};
    double y = 15;
    for (int i = 0; i < 2; ++i) {
        auto title = label({20, y, 150, 13}, 13, rows[i].title, kFaint, ui::TextAlignment::Left);
        panel.addSubview(title);
        barValues_[i] = label({W - 100, y, 80, 13}, 13, percentText(rows[i].figure), ui::Color::white(),
                              ui::TextAlignment::Right);
        panel.addSubview(barValues_[i]);
        // Capped at 1 to agree with percentText, which stops at 100%. The figure cannot be
        // negative, as both calculations clip their inputs at 0.
        const float progress = static_cast<float>(std::min(rows[i].figure, 1.0));
        bars_[i] = KivoraProgressBar::initProgressBarWithFrame({20, title->frame().maxY() + 12, W - 40, 4},
                                                               widget::colors::kAccent, progress);
        panel.addSubview(bars_[i]);
        // A row takes 13 for the title, 12 of space, 4 for the bar and 15 below. The first starts
        // at 15 and the second at 59, whose bar ends at 88, leaving 15 of the panel's 103 points.
        y = bars_[i]->frame().maxY() + 15;
    }
}

// Compares the shown team's id, 0 when the record has no team info, with the id of the viewer's
// main team. On a mismatch it has already shown the toast, so a caller just returns.
bool TeamDetailView::isMainTeamOr(const char* toast) {
    const std::int64_t shown = model_->teamInfo ? model_->teamInfo->teamId : 0;
    if (shown == ModelUser::shareUser()->teamUserBelongToMainTeamInstance()->teamId) return true;
    KivoraProgressHud::showProgressPaneWithString(toast, *this);
    return false;
}

void TeamDetailView::sharePlayerTapClick() {
    // No main-team check here: whether the row can be tapped was settled by myState when the panel
    // was built. A delegate that has gone away makes the tap do nothing.
    if (auto d = delegate_.lock()) d->applyButtonClicked();
}

void TeamDetailView::iconTapClick() {
    // Logged ahead of the team check, so taps that end in the toast are counted too.
    kit::Services::analytics().event(kCoinsAnalyticsEvent);
    if (!isMainTeamOr(kCoinsToast)) return;
    if (auto d = delegate_.lock()) d->iconCilck();
}

void TeamDetailView::jumpToPlayers() {
    // The toast differs per handler, so the viewer learns which part is limited to the main team;
    // the delegate hears nothing in that case.
    if (!isMainTeamOr(kGoalsToast)) return;
    if (auto d = delegate_.lock()) d->scoreLableGestureRecognizer();
}

void TeamDetailView::jumpToMyGameVeiw() {
    if (!isMainTeamOr(kRecordToast)) return;
    if (auto d = delegate_.lock()) d->winProgressGestureRecognizer();
}
