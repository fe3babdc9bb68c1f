#include "kivora/team/PlayerListCell.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "base/UserDefaults.h"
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

constexpr ui::Color kRowColor = ui::Color::rgb(20, 20, 20);
constexpr ui::Color kGreyText = ui::Color::rgb(200, 200, 200);
constexpr ui::Color kRuleColor = ui::Color::rgb(45, 45, 45);
constexpr ui::Color kCaptainColor = ui::Color::rgb(175, 230, 108);
constexpr ui::Color kAdminColor = ui::Color::rgb(108, 204, 230);

// Value columns, design points from the right edge: attendance has three, the others two.
constexpr double kAttendanceColumns = 190;
constexpr double kOtherColumns = 127;
constexpr double kColumnStep = 63;
constexpr double kColumnWidth = 50;

std::string number(std::int64_t value) {
    char out[32];
    std::snprintf(out, sizeof out, "%lld", static_cast<long long>(value));
    return out;
}

bool allDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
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
    cell->ownRow_ = viewer && cell->member_ && viewer->usersId != 0 && viewer->usersId == cell->member_->usersId;
    return cell;
}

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
    cell->layOut(figures, matchCount);
    return cell;
}

// --- Rules -------------------------------------------------------------------------------------

std::string PlayerListCell::rateText(std::int64_t numerator, std::int64_t denominator) {
    if (denominator == 0) return "0%";
    const double percent = std::min(static_cast<double>(numerator) / static_cast<double>(denominator) * 100.0, 100.0);
    char out[32];
    std::snprintf(out, sizeof out, "%.0f%%", percent);
    return out;
}

ui::Color PlayerListCell::rateColor(std::int64_t numerator, std::int64_t denominator) {
    const double percent =
        denominator == 0 ? 0
                         : std::min(static_cast<double>(numerator) / static_cast<double>(denominator) * 100.0, 100.0);
    if (percent > 75) return kHighRate;
    if (percent < 60) return kLowRate;
    return ui::Color::white();
}

std::int64_t PlayerListCell::integerValue(const std::string& text) {
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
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
    backView_->setBackgroundColor(memberType_ == 1 && ownRow_ ? kOwnRowColor : kRowColor);
    contentView().addSubview(backView_);
    backView_->layer().addSublayer(widget::ruleLayer({0, kRowHeight * s - 0.5, w, 0.5}, kRuleColor));
    buildPerson(s);

    switch (memberType_) {
    case 1:
        buildRosterExtras(s);
        break;
    case 2: {
        const std::int64_t attend = figures ? figures->attend : 0, signUp = figures ? figures->signUp : 0;
        const double x = w / s - kAttendanceColumns;
        addValue(0, x, s, number(attend), ui::Color::white());
        addValue(1, x, s, number(signUp), ui::Color::white());
        addValue(2, x, s, rateText(attend, signUp), rateColor(attend, signUp));
        break;
    }
    case 3:
        addValue(0, w / s - kOtherColumns, s, number(figures ? figures->goalCount : 0), ui::Color::white());
        addValue(1, w / s - kOtherColumns, s, number(figures ? figures->assists : 0), ui::Color::white());
        break;
    case 4:
        addValue(0, w / s - kOtherColumns, s, number(figures ? figures->yellowCards : 0), kYellowCard);
        addValue(1, w / s - kOtherColumns, s, number(figures ? figures->redCards : 0), kRedCard);
        break;
    case 5: {
        const std::int64_t active = figures ? figures->activityCount : 0;
        addValue(0, w / s - kOtherColumns, s, number(active), ui::Color::white());
        addValue(1, w / s - kOtherColumns, s, rateText(active, matchCount), rateColor(active, matchCount));
        break;
    }
    default:
        break;
    }
}

void PlayerListCell::buildPerson(double s) {
    const ModelTeamPlayer* person = member_.get();
    avatar_ = ui::make<ui::ImageView>(ui::Rect{12 * s, 10 * s, 50 * s, 50 * s});
    avatar_->layer().setCornerRadius(5 * s);
    avatar_->setClipsToBounds(true);
    setImageWithURLString(*avatar_, person ? std::optional<std::string>(person->userImage) : std::nullopt,
                          ui::Image::named(kPlaceholder));
    backView_->addSubview(avatar_);

    nameLabel_ = setLabelWithFrame({72 * s, 13 * s, 110 * s, 20 * s}, widget::helveticaNeue(15 * s),
                                   person ? person->userName : std::string(), ui::Color::white(),
                                   ui::TextAlignment::Left);
    backView_->addSubview(nameLabel_);

    sexImage_ = ui::make<ui::ImageView>(ui::Rect{72 * s, 42 * s, 30 * s, 12 * s});
    sexImage_->setImage(ui::Image::named(person && person->userGender != 0 ? kMaleImage : kFemaleImage));
    backView_->addSubview(sexImage_);
    const long age =
        KivoraPlayerTableCell::ageInYears(person ? person->userBirthday : std::nullopt, std::chrono::system_clock::now());
    ageLabel_ = setLabelWithFrame({87 * s, 42 * s, 15 * s, 12 * s}, widget::helveticaNeue(11 * s), std::to_string(age),
                                  ui::Color::white(), ui::TextAlignment::Left);
    backView_->addSubview(ageLabel_);
    positionImage_ = ui::make<ui::ImageView>(ui::Rect{107 * s, 42 * s, 30 * s, 12 * s});
    if (person)
        if (const auto positions = LocationUtil::shareInstance())
            positionImage_->setImage(positions->getPositionIconById(person->position));
    backView_->addSubview(positionImage_);
}

std::shared_ptr<ui::Label> PlayerListCell::addValue(int column, double x, double s, const std::string& text,
                                                    const ui::Color& color) {
    values_[column] = setLabelWithFrame({(x + kColumnStep * column) * s, 0, kColumnWidth * s, kRowHeight * s},
                                        widget::helveticaNeue(14 * s), text, color, ui::TextAlignment::Center);
    backView_->addSubview(values_[column]);
    return values_[column];
}

void PlayerListCell::buildRosterExtras(double s) {
    const ModelTeamPlayer* person = member_.get();
    const double w = widget::screenWidth() / s;  // design width of this screen
    const std::string identity = base::UserDefaults::standard().stringForKey(kivora::defaults::kMyIdentity);

    if (person && (person->isCaptain || person->isAdmin)) {
        roleLabel_ = setLabelWithFrame({(w - 112) * s, 0, 40 * s, kRowHeight * s}, widget::helveticaNeue(13 * s),
                                       person->isCaptain ? kCaptainMark : kAdminMark,
                                       person->isCaptain ? kCaptainColor : kAdminColor, ui::TextAlignment::Left);
        backView_->addSubview(roleLabel_);
    }

    shirtImage_ = ui::make<ui::ImageView>(ui::Rect{(w - 52) * s, 17.5 * s, 35 * s, 35 * s});
    shirtImage_->setImage(ui::Image::named(kShirtImage));
    backView_->addSubview(shirtImage_);
    numberField_ = ui::make<ui::TextField>(ui::Rect{(w - 52) * s, 17.5 * s, 35 * s, 35 * s});
    numberField_->setTextAlignment(ui::TextAlignment::Center);
    numberField_->setTextColor(ui::Color::white());
    numberField_->setFont(widget::helveticaNeue(14 * s));
    numberField_->setKeyboardType(ui::KeyboardType::NumberPad);
    if (person && person->jerseyNumber != 0) numberField_->setText(number(person->jerseyNumber));
    numberField_->setEnabled(identity == "1" || identity == "2" || ownRow_);
    numberField_->setDelegate(std::static_pointer_cast<PlayerListCell>(shared_from_this()));
    backView_->addSubview(numberField_);

    if (identity != "1" || ownRow_) return;
    optionButton_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{(w - 160) * s, 20 * s, 30 * s, 30 * s});
    optionButton_->setImage(ui::Image::named(kOptionImage), ui::ControlState::Normal);
    optionButton_->addTarget(std::static_pointer_cast<PlayerListCell>(shared_from_this()), &PlayerListCell::optionTapped,
                             ui::ControlEvents::TouchUpInside);
    backView_->addSubview(optionButton_);
}

// --- Input -------------------------------------------------------------------------------------

bool PlayerListCell::shouldChangeCharactersInRange(ui::TextField& field, base::Utf16Range range,
                                                   const std::string& replacement) {
    if (range.location >= kNumberLength || !allDigits(replacement)) return false;
    // Digits are one unit each, so the lengths add as bytes do.
    const std::size_t kept = field.text().size() - std::min(range.length, field.text().size());
    return kept + replacement.size() <= kNumberLength;
}

bool PlayerListCell::shouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void PlayerListCell::didEndEditing(ui::TextField& field) {
    const auto owner = delegate_.lock();
    if (!owner || !member_) return;
    const std::string typed = field.text();
    if (!owner->textfieldClicked(member_, typed)) return;
    const std::int64_t value = integerValue(typed);
    member_->jerseyNumber = value;
    field.setText(number(value));
}

void PlayerListCell::optionTapped() {
    if (const auto owner = delegate_.lock()) owner->optionClicked(member_);
}
