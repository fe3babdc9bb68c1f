/*
 * Builds and fills one ranking row. A caller takes a row from cellWithTabelView, calls
 * setCellSubviews, and only then setTeamModel or setPlayerModel: the model setters pick the
 * measure by the category that setCellSubviews stored. Each model setter drops the other kind of
 * record, so a row never holds both. Rows are reused, so every path writes the texts and the badge
 * again instead of relying on a fresh row.
 */
#include "kivora/player/RankTableViewCell.h"

#include "kivora/common/Clipping.h"
#include "kivora/common/InterfaceFileLoad.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/team/FindTeamTableViewCell.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/TableView.h"

namespace {

constexpr ui::Color kSoftText = ui::Color::rgb(153, 153, 153);
constexpr ui::Color kBadgeText = ui::Color::rgb(31, 30, 32);

// Units of the measure by category: teams, players.
constexpr const char* kUnits[3][2] = {{"场", "场"}, {"球", "球"}, {"", "次"}};

std::shared_ptr<ui::Label> rankCellLabel(const ui::Rect& frame, double size, const ui::Color& color) {
    auto l = ui::make<ui::Label>(frame);
    l->setFont(widget::helveticaNeue(size));
    l->setTextColor(color);
    return l;
}

// Everything but 0 and 1 becomes 2, negative values included, so the result can index kUnits and
// the three-entry value arrays below: 7 and -1 both give 2.
int clampedCategory(int category) { return category == 0 ? 0 : category == 1 ? 1 : 2; }

}  // namespace

RankTableViewCell::RankTableViewCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}
RankTableViewCell::~RankTableViewCell() = default;

std::shared_ptr<RankTableViewCell> RankTableViewCell::cellWithTabelView(ui::TableView& tableView) {
    // A queued row comes back with its former badge, texts and picture; they stay until the
    // setters overwrite them.
    if (auto cell = std::dynamic_pointer_cast<RankTableViewCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
        return cell;
    auto cell = objectOfInterfaceFile<RankTableViewCell>(kInterfaceFile, InterfaceFileEnd::First, [] {
        auto built = ui::make<RankTableViewCell>();
        built->buildInterfaceFileViews();
        return built;
    });
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

// The row's views: badge, round picture, name over the second line, the measure on the right.
void RankTableViewCell::buildInterfaceFileViews() {
    const double w = widget::screenWidth();
    // The scale is relative to a width of 375 and applies to font sizes only; offsets are fixed
    // and the right side follows w. At 320 the 12-point text becomes 10.24, and the measure spans
    // 230 to 305.
    const double scale = w / 375;
    setFrame({0, 0, w, kHeight});
    setBackgroundColor(ui::Color::clear());
    contentView().setBackgroundColor(ui::Color::clear());
    rankLabel_ = rankCellLabel({15, 24, 22, 22}, 12 * scale, ui::Color::white());
    rankLabel_->setTextAlignment(ui::TextAlignment::Center);
    rankLabel_->setBackgroundColor(kFirstColor);
    iconImageView_ = ui::make<ui::ImageView>(ui::Rect{50, 10, 50, 50});
    nameLabel_ = rankCellLabel({112, 14, w - 200, 22}, 17 * scale, ui::Color::white());
    placeLabel_ = rankCellLabel({112, 40, w - 200, 16}, 12 * scale, kSoftText);
    sessonsLabel_ = rankCellLabel({w - 90, 24, 75, 22}, 17 * scale, widget::colors::kAccent);
    sessonsLabel_->setTextAlignment(ui::TextAlignment::Right);
    kr__makeRounded(*rankLabel_);
    kr__makeRounded(*iconImageView_);
    // The element type is spelled out because labels and an image view share no type a bare braced
    // list could deduce.
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{rankLabel_, iconImageView_, nameLabel_,
                                                                         placeLabel_, sessonsLabel_})
        contentView().addSubview(v);
}

void RankTableViewCell::setCellSubviews(int index, int type, int classes) {
    currenType_ = type;
    // Kept for currenClass() only; the unit's column follows from which model setter is called.
    currenClass_ = classes;
    rankLabel_->setText(std::to_string(index + 1));
    // The last branch clears the colour, since a reused row may still carry the badge of a top
    // place.
    if (index == 0) rankLabel_->setBackgroundColor(kFirstColor);
    else if (index == 1) rankLabel_->setBackgroundColor(kSecondColor);
    else if (index == 2) rankLabel_->setBackgroundColor(kThirdColor);
    else rankLabel_->setBackgroundColor(ui::Color::clear());
    // Dark figures on the coloured badges, light ones on the row.
    rankLabel_->setTextColor(index <= 2 ? kBadgeText : ui::Color::white());
}

std::string RankTableViewCell::unitOf(int category, bool players) {
    return kUnits[clampedCategory(category)][players ? 1 : 0];
}

std::string RankTableViewCell::measureText(int value, int category, bool players) {
    return std::to_string(value) + unitOf(category, players);
}

void RankTableViewCell::setTeamModel(std::shared_ptr<const RankTeamModel> team) {
    teamModel_ = std::move(team);
    playerModel_.reset();
    // This comes before the null check, so a row that loses its record goes through the same image
    // call as a filled one.
    setImageWithURLString(*iconImageView_, teamModel_ ? teamModel_->teamImage : std::string(),
                          ui::Image::named(kTeamPlaceholder));
    if (!teamModel_) {
        // The badge is left alone here; it belongs to setCellSubviews.
        for (auto* l : {nameLabel_.get(), placeLabel_.get(), sessonsLabel_.get()}) l->setText("");
        return;
    }
    const RankTeamModel& t = *teamModel_;
    nameLabel_->setText(t.teamName);
    placeLabel_->setText(std::to_string(t.memberCount) + kMembersSuffix + kSeparator +
                         FindTeamTableViewCell::areaName(t.teamAreaId));
    // The order must match the rows of kUnits: with currenType_ 1 and a goalCount of 3, values[1]
    // and kUnits[1][0] give "3球".
    const int values[] = {t.matchCount, t.goalCount, t.clockScore};
    sessonsLabel_->setText(measureText(values[clampedCategory(currenType_)], currenType_, false));
}

void RankTableViewCell::setPlayerModel(std::shared_ptr<const RankPlayerModel> player) {
    playerModel_ = std::move(player);
    teamModel_.reset();
    setImageWithURLString(*iconImageView_, playerModel_ ? playerModel_->userImage : std::string(),
                          ui::Image::named(kPlayerPlaceholder));
    if (!playerModel_) {
        for (auto* l : {nameLabel_.get(), placeLabel_.get(), sessonsLabel_.get()}) l->setText("");
        return;
    }
    const RankPlayerModel& p = *playerModel_;
    nameLabel_->setText(p.userName);
    placeLabel_->setText(FindTeamTableViewCell::areaText(p.userAreaId));
    // Same order as kUnits, read from its players column: category 2 with an assistCount of 4
    // gives "4次".
    const int values[] = {p.attendCount, p.userGoal, p.assistCount};
    sessonsLabel_->setText(measureText(values[clampedCategory(currenType_)], currenType_, true));
}
