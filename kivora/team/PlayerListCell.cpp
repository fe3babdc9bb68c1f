/*
 * Builds one row of a team's member list: the person on the left and, on the right, content chosen
 * by `memberType_`. The factories store the member, the type and whether the row is the viewer's
 * own, and then lay the cell out once; layout reads those values, so they must be set first. Type
 * 1 gets an editable shirt number with role and option marks, types 2 to 5 get columns of figures.
 * Positions are in design points and are multiplied by the scale of the screen. Edits and option
 * taps go to the delegate, which decides whether a new number is accepted.
 */
#include "kivora/team/PlayerListCell.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

#include "base/UserDefaults.h"
#include "base/WallClock.h"
#include "kivora/base/KivoraDefaultsKeys.h"
#include "kivora/common/KRLabel.h"
#include "kivora/common/LocationUtil.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/player/KivoraPlayerTableCell.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"

namespace {

constexpr ui::Color kRuleColor = ui::Color::rgb(90, 90, 90, 0.5);

// Value columns, design points from the right edge: attendance has three, the others two.
constexpr double kAttendanceColumns = 190;
constexpr double kOtherColumns = 127;
// The last column starts at the same place in both layouts: 190 - 2 × 63 = 64 and 127 - 63 = 64
// points from the right edge. With a width of 50 it ends 14 points before the edge.
constexpr double kColumnStep = 63;
constexpr double kColumnWidth = 50;
constexpr double kColumnHeight = 25;
constexpr double kColumnTop = 20;

// "%lld" without the formatter: rows write a few numbers each.
std::string number(std::int64_t value) {
    // The longest 64-bit value, the smallest negative one, takes 20 characters. to_chars writes no
    // terminating zero, so the string is built from the returned end.
    char out[24];
    const auto end = std::to_chars(out, out + sizeof out, value).ptr;
    return std::string(out, end);
}

// numerator / denominator × 100, capped at 100; nothing for a zero denominator.
std::optional<double> percent(std::int64_t numerator, std::int64_t denominator) {
    if (denominator == 0) return std::nullopt;
    // Both counts become doubles before the division; as integers 3 / 4 would be 0. Five out of
    // four gives 125 and is capped to 100.
    return std::min(static_cast<double>(numerator) / static_cast<double>(denominator) * 100.0, 100.0);
}

}  // namespace

PlayerListCell::PlayerListCell(Style style, const std::string& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

std::shared_ptr<PlayerListCell> PlayerListCell::make(Style style, const std::string& reuseIdentifier,
                                                     std::shared_ptr<ModelTeamPlayer> member, std::int32_t memberType,
                                                     std::int64_t teamId) {
    auto cell = ui::make<PlayerListCell>(style, reuseIdentifier);
    cell->member_ = std::move(member);
    cell->memberType_ = memberType;
    cell->teamId_ = teamId;
    const auto viewer = CurrentUser::get();
    // The check against 0 keeps a viewer without an id from matching a member without one.
    cell->ownRow_ = viewer && cell->member_ && viewer->usersId != 0 && viewer->usersId == cell->member_->usersId;
    return cell;
}

// For rows without statistics: with null figures, a type that has value columns shows zeros in
// them.
std::shared_ptr<PlayerListCell> PlayerListCell::initPlayerListTableCellWithStyle1(
    Style style, const std::string& reuseIdentifier, std::shared_ptr<ModelTeamPlayer> userModel,
    std::int32_t memberType, std::int64_t teamId) {
    auto cell = make(style, reuseIdentifier, std::move(userModel), memberType, teamId);
    cell->layOut(nullptr, 0);
    return cell;
}

std::shared_ptr<PlayerListCell> PlayerListCell::initPlayerListTableCellWithStyle(
    Style style, const std::string& reuseIdentifier, std::shared_ptr<PlayerListModel> userModel,
    std::int32_t memberType, std::int64_t teamId) {
    // Taken before the move empties `userModel`. The pointer stays good because the cell's
    // `member_` now shares ownership of the same object.
    const PlayerListModel* figures = userModel.get();
    auto cell = make(style, reuseIdentifier, std::move(userModel), memberType, teamId);
    cell->layOut(figures, 0);
    return cell;
}

std::shared_ptr<PlayerListCell> PlayerListCell::initPlayerListTableCellWithStyle2(
    Style style, const std::string& reuseIdentifier, std::shared_ptr<PlayerListModel> userModel,
    std::int32_t memberType, std::int64_t teamId, std::int32_t matchCount) {
    const PlayerListModel* figures = userModel.get();
    auto cell = make(style, reuseIdentifier, std::move(userModel), memberType, teamId);
    // The match count is the denominator of the type 5 rate. The other factories pass 0, which
    // makes that rate "0%".
    cell->layOut(figures, matchCount);
    return cell;
}

// --- Rules -------------------------------------------------------------------------------------

std::string PlayerListCell::rateText(std::int64_t numerator, std::int64_t denominator) {
    const auto rate = percent(numerator, denominator);
    if (!rate) return "0%";
    char out[32];
    // Rounds to a whole number, so 2 of 3 (66.67) reads "67%".
    std::snprintf(out, sizeof out, "%.0f%%", *rate);
    return out;
}

// The unrounded rate decides: 59.5 is low though it shows as "60%".
ui::Color PlayerListCell::rateColor(std::int64_t numerator, std::int64_t denominator) {
    // A zero denominator counts as 0 and so gets the low colour. Both limits belong to the middle:
    // 3 of 4 is exactly 75 and is not yet high, and 60 is no longer low.
    const double rate = percent(numerator, denominator).value_or(0);
    if (rate > 75) return kHighRate;
    if (rate < 60) return kLowRate;
    return kMiddleRate;
}

std::string PlayerListCell::ageWithDateOfBirth(const std::optional<base::Date>& birthday, base::Date when) {
    return number(KivoraPlayerTableCell::ageInYears(birthday, when));
}

// Reads the leading digits and stops at the first other character: "12a" gives 12, while "" and
// "-5" give 0.
std::int64_t PlayerListCell::integerValue(const std::string& text) {
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        // Checked before the multiplication, so a value that goes on is at most 10^14 and its
        // successor stays far below the 64-bit limit. A run of twenty nines stops after fifteen
        // digits; the rest is ignored.
        if (value > 100'000'000'000'000LL) break;  // far past any number the field can hold
        value = value * 10 + (c - '0');
    }
    return value;
}

// --- Layout ------------------------------------------------------------------------------------

void PlayerListCell::layOut(const PlayerListModel* figures, std::int32_t matchCount) {
    const double w = widget::screenWidth();
    const double s = w / kDesignWidth;
    setFrame({0, 0, w, kRowHeight * s});
    backView_ = ui::make<ui::View>(ui::Rect{0, 0, w, kRowHeight * s});
    // The viewer's own row stands out in the type 1 list alone; the statistics lists use the
    // normal colour for it.
    backView_->setBackgroundColor(memberType_ == 1 && ownRow_ ? kOwnRowColor : kRowColor);
    contentView().addSubview(backView_);
    buildPerson(s);
    backView_->layer().addSublayer(widget::ruleLayer({0, kRowHeight * s - 0.5, w, 0.5}, kRuleColor));

    // Dividing the screen width by the scale gives the design width back, so columns are placed
    // from the right edge in design points and scaled once, in addValue.
    const double twoColumns = w / s - kOtherColumns;
    switch (memberType_) {
    case 1:
        buildRosterExtras(s);
        break;
    case 2: {
        // Missing figures count as zeros, which also sends the rate down its zero-denominator
        // path.
        const std::int64_t attend = figures ? figures->attend : 0, signUp = figures ? figures->signUp : 0;
        const double x = w / s - kAttendanceColumns;
        addValue(0, x, s, number(attend), kCountColor);
        addValue(1, x, s, number(signUp), kCountColor);
        addValue(2, x, s, rateText(attend, signUp), rateColor(attend, signUp));
        break;
    }
    case 3:
        addValue(0, twoColumns, s, number(figures ? figures->goalCount : 0), kGoalColor);
        addValue(1, twoColumns, s, number(figures ? figures->assists : 0), kAssistColor);
        break;
    case 4:
        addValue(0, twoColumns, s, number(figures ? figures->yellowCards : 0), kYellowCard);
        addValue(1, twoColumns, s, number(figures ? figures->redCards : 0), kRedCard);
        break;
    case 5: {
        const std::int64_t active = figures ? figures->activityCount : 0;
        addValue(0, twoColumns, s, number(active), kCountColor);
        addValue(1, twoColumns, s, rateText(active, matchCount), rateColor(active, matchCount));
        break;
    }
    // An unknown type still shows the person, with nothing on the right.
    default:
        break;
    }
}

void PlayerListCell::buildPerson(double s) {
    // May be null; each use below has a fallback, so a cell without a member still lays out, with
    // the placeholder and an empty name.
    const ModelTeamPlayer* person = member_.get();
    avatar_ = ui::make<ui::ImageView>(ui::Rect{12 * s, 12 * s, 45 * s, 45 * s});
    avatar_->layer().setCornerRadius(5);
    avatar_->setClipsToBounds(true);
    setImageWithURLString(*avatar_, person ? std::optional<std::string>(person->userImage) : std::nullopt,
                          ui::Image::named(kPlaceholder));
    backView_->addSubview(avatar_);

    nameLabel_ = setLabelWithFrame({70 * s, 12 * s, 120 * s, 25 * s}, widget::helveticaNeue(15 * s),
                                   person ? person->userName : std::string(), ui::Color::white(),
                                   ui::TextAlignment::Left);
    backView_->addSubview(nameLabel_);

    sexImage_ = ui::make<ui::ImageView>(ui::Rect{66 * s, 42 * s, 33 * s, 15 * s});
    // The pill is wider than the slot's shape: fitted, its icon and rounded ends keep their form.
    sexImage_->setContentMode(ui::ContentMode::ScaleAspectFit);
    sexImage_->setImage(ui::Image::named(person && person->userGender != 0 ? kMaleImage : kFemaleImage));
    backView_->addSubview(sexImage_);
    // Lies over the right part of the gender picture, which spans 66 to 99 while the age starts at
    // 83. It is added after the picture so that it draws on top.
    ageLabel_ = setLabelWithFrame({83 * s, 42 * s, 18 * s, 15 * s}, widget::helveticaNeue(12 * s),
                                  ageWithDateOfBirth(person ? person->userBirthday : std::nullopt, base::now()),
                                  ui::Color::white(), ui::TextAlignment::Left);
    backView_->addSubview(ageLabel_);
    positionImage_ = ui::make<ui::ImageView>(ui::Rect{105 * s, 42 * s, 33 * s, 15 * s});
    positionImage_->setContentMode(ui::ContentMode::ScaleAspectFit);
    if (person)
        if (const auto positions = LocationUtil::shareInstance())
            positionImage_->setImage(positions->getPositionIconById(person->position));
    backView_->addSubview(positionImage_);
}

void PlayerListCell::addValue(int column, double x, double s, const std::string& text, const ui::Color& color) {
    values_[column] = setLabelWithFrame({(x + kColumnStep * column) * s, kColumnTop * s, kColumnWidth * s,
                                         kColumnHeight * s},
                                        widget::helveticaNeue(kValueFontSize), text, color, ui::TextAlignment::Center);
    // The type is part of the tag, so a value can be found by list type and column together.
    values_[column]->setTag(memberType_ * kValueTagBase + column);
    backView_->addSubview(values_[column]);
}

void PlayerListCell::buildRosterExtras(double s) {
    const ModelTeamPlayer* person = member_.get();
    const double w = widget::screenWidth() / s;  // design width of this screen
    const std::string identity = base::UserDefaults::standard().stringForKey(kivora::defaults::kMyIdentity);
    // Works because the factories call layout on a cell that a shared_ptr already owns; from the
    // constructor, shared_from_this would throw.
    const auto self = std::static_pointer_cast<PlayerListCell>(shared_from_this());

    shirtImage_ = ui::make<ui::ImageView>(ui::Rect{(w - 50) * s, 18 * s, 34 * s, 34 * s});
    shirtImage_->setImage(ui::Image::named(kShirtImage));
    backView_->addSubview(shirtImage_);
    // Shares the shirt's left edge and width and is centred on it: 18 + 34 / 2 and 20 + 30 / 2 are
    // both 35. Being added later, the number draws over the shirt.
    numberField_ = ui::make<ui::TextField>(ui::Rect{(w - 50) * s, 20 * s, 34 * s, 30 * s});
    numberField_->setTextAlignment(ui::TextAlignment::Center);
    numberField_->setTextColor(ui::Color::white());
    numberField_->setFont(widget::helveticaNeue(14 * s));
    numberField_->setKeyboardType(ui::KeyboardType::NumberPad);
    numberField_->setText(number(person ? person->jerseyNumber : 0));
    // Identities "1" and "2" may edit the number in each row; other viewers may edit it in their
    // own row alone.
    numberField_->setEnabled(identity == "1" || identity == "2" || ownRow_);
    numberField_->setDelegate(self);
    backView_->addSubview(numberField_);

    // Narrower than the right to edit numbers: identity "2" gets no option button, and identity
    // "1" gets none on its own row.
    if (identity == "1" && !ownRow_) {
        optionButton_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{(w - 160) * s, 0, 40 * s, 70 * s});
        optionImage_ = ui::make<ui::ImageView>(ui::Rect{24 * s, 22 * s, 22 * s, 22 * s});
        optionImage_->setImage(ui::Image::named(kOptionImage));
        // Leaves touches on the picture to the button beneath it, which holds the target.
        optionImage_->setUserInteractionEnabled(false);
        optionButton_->addSubview(optionImage_);
        optionButton_->addTarget(self, &PlayerListCell::optionTapped, ui::ControlEvents::TouchUpInside);
        backView_->addSubview(optionButton_);
    }

    // A captain who is also an administrator shows as captain only.
    if (person && (person->isCaptain || person->isAdmin)) {
        roleLabel_ = setLabelWithFrame({(w - 125) * s, 20 * s, 50 * s, 30 * s}, widget::helveticaNeue(14 * s),
                                       person->isCaptain ? kCaptainMark : kAdminMark,
                                       person->isCaptain ? kCaptainColor : kAdminColor, ui::TextAlignment::Center);
        backView_->addSubview(roleLabel_);
        // Needs both the mark and the button to exist, so it runs after each has been built.
        if (optionButton_) keepRoleMarkClearOfOption();
    }
}

// The option area's picture reaches into the role mark's frame: the mark's text moves right of it,
// smaller only when the rest of its frame is too narrow, so nothing is drawn over it.
void PlayerListCell::keepRoleMarkClearOfOption() {
    ui::Label& mark = *roleLabel_;
    // The picture's frame is relative to the button, hence the sum. In design points the picture
    // ends at w - 160 + 24 + 22 = w - 114 and the mark starts at w - 125, so 11 points are
    // covered.
    const double covered = optionButton_->frame().minX() + optionImage_->frame().maxX() - mark.frame().minX();
    if (covered <= 0) return;
    const double width = mark.sizeThatFits({}).width;
    // Centred text leaves half of the spare width on each side. In a 50-point frame, text 28 wide
    // leaves 11 and stays as it is; text 30 wide leaves 10 and has to move.
    if ((mark.bounds().width() - width) / 2 >= covered) return;
    mark.setTextAlignment(ui::TextAlignment::Right);
    const double room = mark.bounds().width() - covered;
    // Shrinks in proportion and rounds down to a tenth, so rounding can't push the text past the
    // room again. At scale 1, text 45 wide with 39 free goes from 14 to 12.1 points.
    if (width > room) mark.setFont(mark.font().withSize(std::floor(mark.font().pointSize() * room / width * 10) / 10));
}

// --- Input -------------------------------------------------------------------------------------

// Only changes that start at one of the first two positions: at most two digits can be typed.
bool PlayerListCell::shouldChangeCharactersInRange(ui::TextField&, base::Utf16Range range, const std::string&) {
    return range.location < kNumberLength;
}

bool PlayerListCell::shouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

// Lets editing end in each case; what varies is whether the number is kept. Without a delegate or
// a member, or when the delegate declines, the member is unchanged and the field keeps the typed
// text.
bool PlayerListCell::shouldEndEditing(ui::TextField& field) {
    const auto owner = delegate_.lock();
    if (!owner || !member_) return true;
    const std::string typed = field.text();
    // The delegate gets the raw text, and gets it before the member changes, so it can still
    // compare with the old number.
    if (!owner->textfieldClicked(member_, typed)) return true;
    const std::int64_t value = integerValue(typed);
    member_->jerseyNumber = value;
    // Writes back the parsed number, so the field agrees with the member: "07" becomes "7" and an
    // empty field becomes "0".
    field.setText(number(value));
    return true;
}

void PlayerListCell::optionTapped() {
    // The delegate is held weakly, so a tap after the owner has gone does nothing.
    if (const auto owner = delegate_.lock()) owner->optionClicked(member_);
}
