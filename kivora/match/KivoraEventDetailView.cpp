/*
 * Lays out the two cards shown after a creation, one for a game and one for an activity, and holds
 * formatting helpers that the hub's blocks also call. A static factory constructs the view, then
 * runs a top builder and an info builder, which add their parts to backView_ at fixed points.
 * Widths come from the screen and not from the passed frame, so the frame has to span the screen
 * for the parts to line up. Every builder reads the match through modelMatch_, which the
 * constructor keeps non-null, and a missing team, pitch or date turns into empty text instead of a
 * dropped row.
 */
#include "kivora/match/KivoraEventDetailView.h"

#include "base/DateFormatter.h"
#include "kivora/common/KRLabel.h"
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

namespace {

constexpr ui::Color kRuleColor = ui::Color::rgb(90, 90, 90);
constexpr ui::Color kSkyBlue = ui::Color::rgb(108, 204, 230);
constexpr ui::Color kDeadlineGrey = ui::Color::rgb(151, 151, 151);
constexpr ui::Color kCardBackground = ui::Color::rgb(20, 20, 20);
constexpr ui::Color kCardBox = ui::Color::rgb(45, 45, 45);
constexpr double kRowHeight = 40;

std::string teamName(const std::shared_ptr<ModelTeam>& team) { return team ? team->teamName : std::string(); }

// One line of a card's box: an icon 12 points in, the text at 39, and a rule along the bottom
// unless it is the box's last line.
std::shared_ptr<ui::View> infoRow(double y, double width, const char* icon, double iconWidth, const std::string& text,
                                  bool withRule) {
    auto row = ui::make<ui::View>(ui::Rect{0, y, width, kRowHeight});
    // An icon 13 high in a row of 40 is centred by starting at (40 - 13) / 2 = 13.5.
    auto image = ui::make<ui::ImageView>(ui::Rect{12, 13.5, iconWidth, 13});
    image->setImage(ui::Image::named(icon));
    // The slot is narrower than some icons: fit them, keeping their shape.
    image->setContentMode(ui::ContentMode::ScaleAspectFit);
    row->addSubview(image);
    // The text starts at 39 and is width - 44 wide, so it ends 5 points short of the row's right
    // edge.
    row->addSubview(setLabelWithFrame({39, 0, width - 44, kRowHeight}, widget::helveticaNeue(12), text,
                                      ui::Color::white(), ui::TextAlignment::Left));
    if (withRule) {
        auto rule = ui::make<ui::View>(ui::Rect{0, kRowHeight - 0.5, width, 0.5});
        rule->setBackgroundColor(kRuleColor);
        row->addSubview(rule);
    }
    return row;
}

std::shared_ptr<ui::View> cardBox(const ui::Rect& frame) {
    auto box = ui::make<ui::View>(frame);
    box->setBackgroundColor(kCardBox);
    box->layer().setCornerRadius(3);
    // Rows are square and as wide as the box, so without clipping they would draw over its rounded
    // corners.
    box->setClipsToBounds(true);
    return box;
}

// No date gives an empty string, so the row keeps its icon and its place.
std::string timeText(const std::optional<base::Date>& date) {
    return date ? KivoraEventDetailView::getTime(*date) : std::string();
}

std::string pitchName(const ModelMatch& m) {
    return m.pitchMatchPitchInstance ? m.pitchMatchPitchInstance->pitchName : std::string();
}

}  // namespace

std::shared_ptr<ui::ImageView> KivoraEventDetailView::teamLogo(const ui::Rect& frame,
                                                               const std::shared_ptr<ModelTeam>& team) {
    auto logo = ui::make<ui::ImageView>(frame);
    logo->layer().setCornerRadius(3);
    logo->setClipsToBounds(true);
    // A missing team passes no URL at all; the placeholder image is handed over in both cases.
    setImageWithURLString(*logo, team ? std::optional(team->teamImage) : std::nullopt,
                          ui::Image::named(KivoraEventDetailView::kTeamPlaceholder));
    return logo;
}

bool KivoraEventDetailView::isActivity(const ModelMatch& match) { return match.matchType == kActivityType; }

std::string KivoraEventDetailView::getTime(base::Date date) {
    // The formatter is built on the first call and reused afterwards. With an English locale,
    // 14:30 on Saturday 5 March in this zone reads "03-05 Sat 14:30".
    static const base::DateFormatter f("MM-dd ccc HH:mm", "GMT+0:00");
    return f.format(date);
}

std::string KivoraEventDetailView::getsubTime(base::Date date) {
    static const base::DateFormatter f("MM-dd HH:mm", "GMT+0:00");
    return f.format(date);
}

std::string KivoraEventDetailView::getNormalTime(base::Date date) {
    static const base::DateFormatter f("MM-dd ccc HH:mm");
    return f.format(date);
}

std::string KivoraEventDetailView::getSubNormalTime(base::Date date) {
    static const base::DateFormatter f("MM-dd  HH:mm");
    return f.format(date);
}

std::string KivoraEventDetailView::deadlineText(base::Date deadline) { return "报名截止：" + getsubTime(deadline); }

std::string KivoraEventDetailView::limitText(std::int64_t upperLimitOfMember) {
    // Only 0 means unlimited; 12 gives "限额12人".
    return upperLimitOfMember == 0 ? kNoLimit : "限额" + std::to_string(upperLimitOfMember) + "人";
}

std::string KivoraEventDetailView::kitText(const std::string& teamAColor) {
    return teamAColor.empty() ? kNoKit : teamAColor;
}

// A null match is replaced by an empty record, so the builders can dereference modelMatch_ without
// a check. Nothing but the empty backView_ is made here; the factories fill it afterwards.
KivoraEventDetailView::KivoraEventDetailView(const ui::Rect& frame, std::shared_ptr<ModelMatch> match)
    : ui::View(frame), modelMatch_(match ? std::move(match) : std::make_shared<ModelMatch>()) {
    backView_ = ui::make<ui::View>(ui::Rect{0, 0, frame.width(), frame.height()});
    backView_->setBackgroundColor(kCardBackground);
    addSubview(backView_);
}

std::shared_ptr<KivoraEventDetailView> KivoraEventDetailView::initGameCreatedConfirmViewWithFrame(
    const ui::Rect& frame, std::shared_ptr<ModelMatch> match) {
    auto view = ui::make<KivoraEventDetailView>(frame, std::move(match));
    // The header ends at y 75, exactly where the info box begins. That box is 160 high and ends at
    // 235, which leaves 20 points of the 255 point card below it.
    view->setUpGameCreateConfirmHeaderView();
    view->setGameCreatedConfirmInfoview();
    return view;
}

std::shared_ptr<KivoraEventDetailView> KivoraEventDetailView::initActivityCreatedConfirmViewWithFrame(
    const ui::Rect& frame, std::shared_ptr<ModelMatch> match) {
    auto view = ui::make<KivoraEventDetailView>(frame, std::move(match));
    // indicatorButtonClicked ignores types above 1, so this value keeps the card out of the tab
    // handling.
    view->currentDressRoomType_ = 2;
    view->setUpActivityEventDressRoomTopView();
    view->setUpActivityConfirmView();
    return view;
}

void KivoraEventDetailView::setUpGameCreateConfirmHeaderView() {
    const double W = widget::screenWidth();
    const ModelMatch& m = *modelMatch_;
    // Each team owns half the width: the 36 point logo is centred on the quarter line by
    // subtracting 18, and the name below is centred across the same half.
    backView_->addSubview(teamLogo({W / 4 - 18, 15, 36, 36}, m.teamTeamAInstance));
    backView_->addSubview(teamLogo({3 * W / 4 - 18, 15, 36, 36}, m.teamTeamBInstance));
    backView_->addSubview(setLabelWithFrame({0, 51, W / 2, 24}, widget::helveticaNeue(15), teamName(m.teamTeamAInstance),
                                            kSkyBlue, ui::TextAlignment::Center));
    backView_->addSubview(setLabelWithFrame({W / 2, 51, W / 2, 24}, widget::helveticaNeue(15),
                                            teamName(m.teamTeamBInstance), kSkyBlue, ui::TextAlignment::Center));
    auto vs = ui::make<ui::ImageView>(ui::Rect{W / 2 - 15, 27, 30, 20});
    vs->setImage(ui::Image::named(kVsImage));
    backView_->addSubview(vs);
}

void KivoraEventDetailView::setGameCreatedConfirmInfoview() {
    const double W = widget::screenWidth();
    const ModelMatch& m = *modelMatch_;
    // Four rows of 40 fill the 160 points, so a new row needs a taller box and a taller card.
    auto box = cardBox({15, 75, W - 30, 160});
    auto time = infoRow(0, W - 30, kTimeIcon, 12, timeText(m.matchTime), true);
    // The deadline shares the time row: its label covers the whole row and is right-aligned, while
    // the time stays on the left. Without a deadline no label is added.
    if (m.deadline)
        time->addSubview(setLabelWithFrame({0, 0, W - 30, kRowHeight}, widget::helveticaNeue(11),
                                           deadlineText(*m.deadline), kDeadlineGrey, ui::TextAlignment::Right));
    box->addSubview(time);
    box->addSubview(infoRow(40, W - 30, kPlaceIcon, 10, pitchName(m), true));
    box->addSubview(infoRow(80, W - 30, kKitIcon, 12, kitText(m.teamAColor), true));
    box->addSubview(infoRow(120, W - 30, kLimitIcon, 12, limitText(m.upperLimitOfMember), false));
    backView_->addSubview(box);
}

// Shared by the activity card and the hub's activity header. Its lowest part ends at 47 + 18 = 65,
// so it fits the 75 points that both leave for it.
void KivoraEventDetailView::setUpActivityEventDressRoomTopView() {
    const double W = widget::screenWidth();
    const ModelMatch& m = *modelMatch_;
    backView_->addSubview(setLabelWithFrame({15, 15, W - 30, 17}, widget::helveticaNeue(17), m.matchDescription,
                                            ui::Color::white(), ui::TextAlignment::Left));
    backView_->addSubview(teamLogo({15, 47, 18, 18}, m.teamTeamAInstance));
    // Starts 15 points after the logo's right edge at 33 and ends at 48 + W - 63 = W - 15,
    // matching the title's right margin.
    backView_->addSubview(setLabelWithFrame({48, 47, W - 63, 18}, widget::helveticaNeue(15),
                                            teamName(m.teamTeamAInstance), kSkyBlue, ui::TextAlignment::Left));
}

void KivoraEventDetailView::setUpActivityConfirmView() {
    const double W = widget::screenWidth();
    const ModelMatch& m = *modelMatch_;
    // Two rows of 40 make the 80 points; the second is the last line and so goes without a rule.
    auto box = cardBox({15, 75, W - 30, 80});
    box->addSubview(infoRow(0, W - 30, kTimeIcon, 12, timeText(m.matchTime), true));
    box->addSubview(infoRow(40, W - 30, kPlaceIcon, 10, pitchName(m), false));
    backView_->addSubview(box);
}
