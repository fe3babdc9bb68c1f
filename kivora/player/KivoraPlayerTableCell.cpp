#include "kivora/player/KivoraPlayerTableCell.h"

#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "base/Calendar.h"
#include "base/DeviceSettings.h"
#include "base/WallClock.h"
#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/common/KRLabel.h"
#include "kivora/common/KRString.h"
#include "kivora/common/LocationUtil.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/match/KivoraMatchManager.h"
#include "kivora/model/KivoraFeeListMember.h"
#include "kivora/model/ModelLocation.h"
#include "kivora/model/ModelMatchMember.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/model/ModelUser.h"
#include "ui/AttributedString.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Screen.h"
#include "ui/Make.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextField.h"

namespace {

using Layout = KivoraPlayerTableCell::Layout;
using Frame = ui::Rect (*)(double w);

constexpr ui::Color kDarkContent = ui::Color::rgb(31, 30, 32);
constexpr ui::Color kMatchPanel = ui::Color::rgb(20, 20, 20);
constexpr ui::Color kLateTitleColor = ui::Color::rgb(99, 99, 99);
constexpr ui::Color kSeparatorColor = ui::Color::rgb(90, 90, 90);
constexpr ui::Color kDateGrey = ui::Color::rgb(153, 153, 153);
constexpr ui::Color kFieldBackground = ui::Color::rgb(60, 60, 60);

enum class Content { Default, Dark, Clear };

ui::Font face(double size) { return widget::helveticaNeue(size); }

std::shared_ptr<ui::Label> label(const ui::Rect& frame, double size, const std::string& text, const ui::Color& color,
                                 ui::TextAlignment alignment = ui::TextAlignment::Left) {
    return setLabelWithFrame(frame, face(size), text, color, alignment);
}

std::string text(const std::optional<std::string>& value) { return value.value_or(std::string()); }

template <class Cell>
std::weak_ptr<Cell> weakOf(Cell& cell) {
    return std::static_pointer_cast<Cell>(cell.shared_from_this());
}

// A date as the device zone's wall clock: shifted by the zone's offset at that date. The zone is
// kept until the device's changes, since rows are made for every index path.
std::chrono::sys_time<std::chrono::milliseconds> wallClock(base::Date date) {
    static std::string zoneId;
    static std::unique_ptr<icu::TimeZone> zone;
    const std::string wanted = base::DeviceSettings::timeZone();
    if (!zone || wanted != zoneId) {
        zoneId = wanted;
        zone.reset(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(base::effectiveTimeZone(wanted))));
    }
    const auto ms = std::chrono::floor<std::chrono::milliseconds>(date);
    std::int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    zone->getOffset(static_cast<UDate>(ms.time_since_epoch().count()), false, raw, dst, status);
    return ms + std::chrono::milliseconds(U_FAILURE(status) ? 0 : raw + dst);
}

}  // namespace

struct KivoraPlayerTableCell::Look {
    using Builder = void (KivoraPlayerTableCell::*)(double, Date);
    Layout layout;
    Frame panel;
    ui::Color panelColor;
    Content content;
    Frame avatar;  // null: no avatar
    double avatarRadius;
    Frame name;
    double nameSize;
    Frame separator;  // the panel's last rule
    double separatorOpacity;
    Builder builders[2];
};

const KivoraPlayerTableCell::Look& KivoraPlayerTableCell::lookOf(Layout layout) {
    using C = KivoraPlayerTableCell;
    static constexpr Frame matchPanel = [](double w) { return ui::Rect{15, 0, w - 30, 50}; };
    static constexpr Frame matchAvatar = [](double) { return ui::Rect{15, 10, 30, 30}; };
    static constexpr Frame matchName = [](double w) { return ui::Rect{55, 0, w / 2 - 35, 50}; };
    static constexpr Frame matchRule = [](double w) { return ui::Rect{0, 49.5, w - 30, 0.5}; };
    static constexpr Frame listPanel = [](double w) { return ui::Rect{0, 0, w - 20, 50}; };
    static constexpr Frame listName = [](double w) { return ui::Rect{60, 0, (w - 20) / 2 - 20, 50}; };
    static constexpr Frame listRule = [](double w) { return ui::Rect{0, 49.5, w - 20, 0.5}; };
    static constexpr Frame cardPanel = [](double w) { return ui::Rect{0, 0, w, 80}; };
    static constexpr Frame cardAvatar = [](double) { return ui::Rect{10, 10, 60, 60}; };
    static constexpr Frame cardName = [](double w) { return ui::Rect{80, 10, w / 2 - 20, 20}; };
    static constexpr Frame cardRule = [](double w) { return ui::Rect{0, 79.5, w, 0.5}; };
    static const Look looks[] = {
        {Layout::MatchMember, matchPanel, kMatchPanel, Content::Dark, matchAvatar, 3, matchName, 13, matchRule, 1,
         {&C::buildMatchMember, nullptr}},
        {Layout::LeaveMember, [](double w) { return ui::Rect{15, 0, w - 30, 80}; }, kMatchPanel, Content::Dark,
         matchAvatar, 3, matchName, 13, [](double w) { return ui::Rect{0, 79.5, w - 30, 0.5}; }, 1,
         {&C::buildLeaveMember, nullptr}},
        {Layout::OtherMemberCurrent, listPanel, widget::colors::kPanel, Content::Default, matchAvatar, 5, listName, 16,
         listRule, 1, {&C::buildOtherCurrent, nullptr}},
        {Layout::OtherMemberHistory, listPanel, widget::colors::kPanel, Content::Default, matchAvatar, 5, listName, 16,
         listRule, 1, {&C::buildOtherHistory, nullptr}},
        {Layout::MemberCard, cardPanel, kMatchPanel, Content::Default, cardAvatar, 5, cardName, 16, cardRule, 0.5,
         {&C::buildCard, nullptr}},
        {Layout::RosterMember, cardPanel, kMatchPanel, Content::Default, cardAvatar, 5, cardName, 16, cardRule, 0.5,
         {&C::buildCard, &C::buildRosterExtras}},
        {Layout::SearchMember, cardPanel, kMatchPanel, Content::Default, cardAvatar, 5, cardName, 16, cardRule, 0.5,
         {&C::buildCard, &C::buildSearchExtras}},
        {Layout::FinanceMember, listPanel, widget::colors::kRow, Content::Default, matchAvatar, 5, listName, 16,
         listRule, 1, {&C::buildTick, nullptr}},
        {Layout::FinanceAlertMember, listPanel, widget::colors::kPanel, Content::Clear, matchAvatar, 5, listName, 16,
         listRule, 1, {&C::buildAlertAmount, &C::buildTick}},
        {Layout::FeeEditMember, listPanel, widget::colors::kRow, Content::Default, matchAvatar, 5, listName, 16,
         listRule, 1, {&C::buildFeeEdit, nullptr}},
        {Layout::PaymentMember, [](double w) { return ui::Rect{15, 0, w - 30, 55}; }, widget::colors::kRow,
         Content::Dark, nullptr, 0, [](double w) { return ui::Rect{15, 5, (w - 30) / 2 - 35, 27.5}; }, 16,
         [](double w) { return ui::Rect{0, 54.5, w - 30, 0.5}; }, 1, {&C::buildPayment, nullptr}},
    };
    return looks[static_cast<int>(layout)];
}

// --- Initialisers ------------------------------------------------------------------------------

KivoraPlayerTableCell::KivoraPlayerTableCell(Style style, const std::string& reuseIdentifier, Layout layout)
    : ui::TableViewCell(style, reuseIdentifier), layout_(layout) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

std::shared_ptr<KivoraPlayerTableCell> KivoraPlayerTableCell::made(Style style, const std::string& reuseIdentifier,
                                                                   Layout layout, Row row, Date now) {
    auto cell = ui::make<KivoraPlayerTableCell>(style, reuseIdentifier, layout);
    cell->row_ = std::move(row);
    cell->layOut(now);
    return cell;
}

std::shared_ptr<KivoraPlayerTableCell> KivoraPlayerTableCell::initDressRoomMemberCellWithStyle(
    Style style, const std::string& reuseIdentifier, MatchMember match, std::optional<Date> matchTime,
    std::int64_t isUserSignIn, bool isUserCaptainOrAdmin, bool isPending, Date now) {
    return made(style, reuseIdentifier, Layout::MatchMember,
                {.match = std::move(match), .matchTime = matchTime, .captainOrAdmin = isUserCaptainOrAdmin,
                 .pending = isPending, .signedIn = isUserSignIn},
                now);
}

std::shared_ptr<KivoraPlayerTableCell> KivoraPlayerTableCell::initDressRoomLeaveMemberCellWithStyle(
    Style style, const std::string& reuseIdentifier, MatchMember match, std::optional<Date> signUpEndTime,
    std::optional<Date> matchTime, bool TimeisUserCaptainOrAdmin, Date now) {
    return made(style, reuseIdentifier, Layout::LeaveMember,
                {.match = std::move(match), .matchTime = matchTime, .signUpEndTime = signUpEndTime,
                 .captainOrAdmin = TimeisUserCaptainOrAdmin},
                now);
}

// The rows of one record: which layout shows it, and where the row keeps it.
using Cell = KivoraPlayerTableCell;
const Cell::OneRecordOf<Cell::MatchMember> Cell::initDressRoomCurrentMatchOtherListCellWithStyle =
    &Cell::oneRecord<Layout::OtherMemberCurrent, &Cell::Row::match>;
const Cell::OneRecordOf<Cell::MatchMember> Cell::initDressRoomHistoryMatchOtherListCellWithStyle =
    &Cell::oneRecord<Layout::OtherMemberHistory, &Cell::Row::match>;
const Cell::OneRecordOf<std::shared_ptr<ModelUser>> Cell::initChangeCaptainListTableCellWithStyle =
    &Cell::oneRecord<Layout::MemberCard, &Cell::Row::member>;
const Cell::OneRecordOf<std::shared_ptr<ModelUser>> Cell::initPlayerSearchListTableCellWithStyle =
    &Cell::oneRecord<Layout::SearchMember, &Cell::Row::member>;
const Cell::OneRecordOf<Cell::FeeMember> Cell::initTeamFinanceTabelMemberTableCellWithStyle =
    &Cell::oneRecord<Layout::FinanceMember, &Cell::Row::fee>;
const Cell::OneRecordOf<Cell::FeeMember> Cell::initFinanceAlertListMemberCellWithStyle =
    &Cell::oneRecord<Layout::FinanceAlertMember, &Cell::Row::fee>;
const Cell::OneRecordOf<Cell::FeeMember> Cell::initTeamIncomeDetailMemberTabelCellWithStyle =
    &Cell::oneRecord<Layout::FeeEditMember, &Cell::Row::fee>;

std::shared_ptr<KivoraPlayerTableCell> KivoraPlayerTableCell::initPlayerListTableCellWithStyle(
    Style style, const std::string& reuseIdentifier, std::shared_ptr<ModelTeamPlayer> userModel,
    std::int32_t memberType, std::int64_t teamId) {
    return made(style, reuseIdentifier, Layout::RosterMember,
                {.member = userModel, .rosterMember = userModel, .memberType = memberType, .teamId = teamId},
                base::now());
}
std::shared_ptr<KivoraPlayerTableCell> KivoraPlayerTableCell::initTeamFinanceIncomeDetailCellWithStyle(
    Style style, const std::string& reustIdentifier, FeeMember userModel, std::int64_t teamId) {
    return made(style, reustIdentifier, Layout::PaymentMember, {.fee = std::move(userModel), .teamId = teamId},
                base::now());
}

// --- Rules -------------------------------------------------------------------------------------

KivoraPlayerTableCell::CheckControls KivoraPlayerTableCell::captainDecision(bool captainOrAdmin,
                                                                            const std::optional<Date>& matchTime,
                                                                            Date now) {
    if (!captainOrAdmin || !matchTime) return CheckControls::TimeText;
    if (KivoraMatchManager::isMatchInGame(*matchTime, now) ||
        KivoraMatchManager::isThreeDaysAfterMatchBegin(*matchTime, now))
        return CheckControls::Active;
    if (KivoraMatchManager::isFortyFiveMinutesTillMatch(*matchTime, now)) return CheckControls::Grey;
    return CheckControls::TimeText;
}

long KivoraPlayerTableCell::ageInYears(const std::optional<Date>& birthday, Date now) {
    if (!birthday) return 0;
    using namespace std::chrono;
    const auto parts = [](base::Date date) {
        const auto wall = wallClock(date);
        const auto day = floor<days>(wall);
        const year_month_day ymd{day};
        return std::tuple{static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                          static_cast<unsigned>(ymd.day()), wall - day};
    };
    const auto [by, bm, bd, bt] = parts(*birthday);
    const auto [ny, nm, nd, nt] = parts(now);
    long years = ny - by;
    if (std::tie(nm, nd, nt) < std::tie(bm, bd, bt)) --years;
    return years;
}

std::string KivoraPlayerTableCell::amountFieldText(const std::optional<std::string>& amount) {
    // Read as a leading number, as the server's texts are; anything else is 0.
    const std::string& s = amount ? *amount : std::string();
    std::size_t i = s.find_first_not_of(" \t\n");
    if (i == std::string::npos) i = s.size();
    if (i < s.size() && s[i] == '+') ++i;
    double value = 0;
    const auto [end, error] = std::from_chars(s.data() + i, s.data() + s.size(), value);
    (void)end;
    if (error != std::errc() || !std::isfinite(value)) value = 0;
    char out[64];
    std::snprintf(out, sizeof out, "%.1f", value);
    return out;
}

// --- Shared pieces -----------------------------------------------------------------------------

ModelUser* KivoraPlayerTableCell::person() const {
    if (row_.match) return row_.match->usersMatchMemberUserInstance.get();
    return row_.member.get();
}

std::string KivoraPlayerTableCell::personName() const {
    if (row_.fee) return text(row_.fee->name);
    const ModelUser* user = person();
    return user ? user->userName : std::string();
}

void KivoraPlayerTableCell::layOut(Date now) {
    const Look& look = lookOf(layout_);
    const double w = widget::screenWidth();
    const double height = look.panel(w).maxY();
    setFrame({0, 0, w, height});
    if (look.content == Content::Dark) contentView().setBackgroundColor(kDarkContent);
    if (look.content == Content::Clear) contentView().setBackgroundColor(ui::Color::clear());

    addPanel(look, w);
    if (look.avatar) {
        const ModelUser* user = person();
        addAvatar(look, w, row_.fee ? row_.fee->userImg
                                          : (user ? std::optional<std::string>(user->userImage) : std::nullopt));
    }
    std::string name = personName();
    const ModelMatchMember* m = row_.match.get();
    if (layout_ == Layout::MatchMember && m && m->attendState != 0) name += kLateSuffix;
    addNameLabel(look, w, name);
    for (const auto builder : look.builders)
        if (builder) (this->*builder)(w, now);
    addSeparator(look.separator(w), look.separatorOpacity);
}

void KivoraPlayerTableCell::addPanel(const Look& look, double w) {
    auto backViewOwner = ui::make<ui::View>(look.panel(w));
    backView_ = backViewOwner.get();
    backView_->setBackgroundColor(look.panelColor);
    contentView().addSubview(backViewOwner);
}

void KivoraPlayerTableCell::addAvatar(const Look& look, double w, const std::optional<std::string>& path) {
    auto userimageOwner = ui::make<ui::ImageView>(look.avatar(w));
    userimage_ = userimageOwner.get();
    userimage_->layer().setCornerRadius(look.avatarRadius);
    userimage_->setClipsToBounds(true);
    setImageWithURLString(*userimage_, path, ui::Image::named(kPersonPlaceholder));
    backView_->addSubview(userimageOwner);
}

void KivoraPlayerTableCell::addNameLabel(const Look& look, double w, const std::string& name) {
    auto usernameOwner = label(look.name(w), look.nameSize, name, ui::Color::white());
    username_ = usernameOwner.get();
    backView_->addSubview(usernameOwner);
}

void KivoraPlayerTableCell::addSeparator(const ui::Rect& frame, double opacity) {
    auto rule = widget::ruleLayer(frame, kSeparatorColor);
    rule->setOpacity(opacity);
    backView_->layer().addSublayer(rule);
}

std::shared_ptr<ui::Button> KivoraPlayerTableCell::addImageButton(const ui::Rect& frame, const char* image) {
    auto button = ui::make<ui::Button>(ui::ButtonType::Custom, frame);
    button->setImage(ui::Image::named(image), ui::ControlState::Normal);
    backView_->addSubview(button);
    return button;
}

std::shared_ptr<ui::Button> KivoraPlayerTableCell::addOutlinedButton(const ui::Rect& frame, const char* title,
                                                                     const ui::Color& color, double fontSize) {
    auto button = ui::make<ui::Button>(ui::ButtonType::Custom, frame);
    button->setTitle(std::string(title), ui::ControlState::Normal);
    button->setTitleColor(color, ui::ControlState::Normal);
    button->titleLabel()->setFont(face(fontSize));
    button->layer().setBorderWidth(0.5);
    button->layer().setBorderColor(color);
    button->layer().setCornerRadius(3);
    backView_->addSubview(button);
    return button;
}

std::shared_ptr<ui::View> KivoraPlayerTableCell::addTapArea(const ui::Rect& frame,
                                                            void (KivoraPlayerTableCell::*action)()) {
    auto area = ui::make<ui::View>(frame);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(weakOf(*this), action);
    area->addGestureRecognizer(tap);
    backView_->addSubview(area);
    return area;
}

void KivoraPlayerTableCell::addTimeLabel(double w, const ui::Color& color) {
    const ModelMatchMember* m = row_.match.get();
    const std::string time = m && m->matchStateTime ? getDateAndTimeFormatString(*m->matchStateTime) : std::string();
    auto timeLabelOwner = label({w / 2 + 40, 0, w / 2 - 55, 50}, 13, time, color);
    timeLabel_ = timeLabelOwner.get();
    backView_->addSubview(timeLabelOwner);
}

void KivoraPlayerTableCell::addTickCircle(double w) {
    auto tickCircleOwner = ui::make<ui::Layer>();
    tickCircle_ = tickCircleOwner.get();
    tickCircle_->setFrame({w - 52, 16, 18, 18});
    tickCircle_->setBorderWidth(0.5);
    tickCircle_->setBorderColor(kSeparatorColor);
    tickCircle_->setCornerRadius(9);
    tickCircle_->setMasksToBounds(true);
    backView_->layer().addSublayer(tickCircleOwner);
}

void KivoraPlayerTableCell::addGreyCheck() {
    const ModelMatchMember* m = row_.match.get();
    const bool checkedIn = m && m->matchMemberState != 0;
    const double w = widget::screenWidth();
    qiandaobutten_ = addImageButton({w - 110, 12.5, 70, 25}, checkedIn ? kCheckOutGreyImage : kCheckInGreyImage).get();
}

// The captain's check button of a match-day row: check-out for a member checked in (true), else
// check-in.
bool KivoraPlayerTableCell::addCheckButton(double w, bool checkedIn) {
    qiandaobutten_ = addImageButton({w - 110, 12.5, 70, 25}, checkedIn ? kCheckOutImage : kCheckInImage).get();
    qiandaobutten_->addTarget(weakOf(*this),
                              checkedIn ? &KivoraPlayerTableCell::checkOutTapped : &KivoraPlayerTableCell::checkInTapped,
                              ui::ControlEvents::TouchUpInside);
    return checkedIn;
}

// --- Builders ----------------------------------------------------------------------------------

void KivoraPlayerTableCell::buildMatchMember(double w, Date now) {
    const ModelMatchMember* m = row_.match.get();
    const auto self = weakOf(*this);
    switch (captainDecision(row_.captainOrAdmin, row_.matchTime, now)) {
    case CheckControls::Active:
        if (!addCheckButton(w, m && m->matchMemberState != 0)) {
            auto chidaoButtonOwner = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{w - 180, 12.5, 70, 25});
            chidaoButton_ = chidaoButtonOwner.get();
            chidaoButton_->setTitle(std::string(kLateTitle), ui::ControlState::Normal);
            chidaoButton_->setTitleColor(kLateTitleColor, ui::ControlState::Normal);
            chidaoButton_->titleLabel()->setFont(face(15));
            chidaoButton_->addTarget(self, &KivoraPlayerTableCell::lateTapped, ui::ControlEvents::TouchUpInside);
            backView_->addSubview(chidaoButtonOwner);
            addCheckButton(w, false);
        }
        break;
    case CheckControls::Grey:
        addGreyCheck();
        break;
    case CheckControls::TimeText:
        addTimeLabel(w, kGreyText);
        if (row_.pending) username_->setText(kQueuedPrefix + username_->text());
        break;
    }
}

void KivoraPlayerTableCell::buildLeaveMember(double w, Date now) {
    const ModelMatchMember* m = row_.match.get();
    switch (captainDecision(row_.captainOrAdmin, row_.matchTime, now)) {
    case CheckControls::Active:
        addCheckButton(w, m && m->matchMemberState != 0);
        break;
    case CheckControls::Grey:
        addGreyCheck();
        break;
    case CheckControls::TimeText: {
        const bool overdue = m && m->matchStateTime && row_.signUpEndTime && *m->matchStateTime >= *row_.signUpEndTime;
        if (overdue) {
            auto overdueMarkOwner = ui::make<ui::ImageView>(ui::Rect{w / 2 + 10, 20, 20, 10});
            overdueMark_ = overdueMarkOwner.get();
            overdueMark_->setImage(ui::Image::named(kOverdueImage));
            backView_->addSubview(overdueMarkOwner);
        }
        addTimeLabel(w, overdue ? kOverdueText : kGreyText);
        break;
    }
    }
    addSeparator({15, 49.5, w - 45, 0.5});
    const std::string reason = m ? m->leaveReason : std::string();
    auto reasonLabelOwner = label({15, 50, w - 15, 30}, 13,
                                  m && m->matchState == kWithdrawnState ? kWithdrawnPrefix + reason : reason, kGreyText);
    reasonLabel_ = reasonLabelOwner.get();
    backView_->addSubview(reasonLabelOwner);
}

void KivoraPlayerTableCell::buildOtherCurrent(double w, Date) {
    const auto self = weakOf(*this);
    signUpBtn_ = addOutlinedButton({w - 145, 12.5, 45, 25}, kSignUpTitle, kGreen, 12).get();
    signUpBtn_->addTarget(self, &KivoraPlayerTableCell::signUpTapped, ui::ControlEvents::TouchUpInside);
    leaveBtn_ = addOutlinedButton({w - 80, 12.5, 45, 25}, kLeaveTitle, kOverdueText, 12).get();
    leaveBtn_->addTarget(self, &KivoraPlayerTableCell::leaveTapped, ui::ControlEvents::TouchUpInside);
}

void KivoraPlayerTableCell::buildOtherHistory(double w, Date) {
    checkInBtn_ = addOutlinedButton({w - 125, 12.5, 80, 25}, kCheckInTitle, kBlue, 12).get();
    checkInBtn_->addTarget(weakOf(*this), &KivoraPlayerTableCell::checkInForOtherTapped,
                           ui::ControlEvents::TouchUpInside);
}

void KivoraPlayerTableCell::buildCard(double w, Date now) {
    const ModelUser* user = row_.member.get();
    auto sexOwner = ui::make<ui::ImageView>(ui::Rect{80, 34, 30, 12});
    sex_ = sexOwner.get();
    sex_->setImage(ui::Image::named(user && user->userGender != 0 ? kMaleImage : kFemaleImage));
    backView_->addSubview(sexOwner);
    const std::string age = std::to_string(ageInYears(user ? user->userBirthday : std::nullopt, now));
    auto userageOwner = label({95, 34, 15, 12}, 12, age, ui::Color::white());
    userage_ = userageOwner.get();
    backView_->addSubview(userageOwner);
    auto pitchpositionOwner = ui::make<ui::ImageView>(ui::Rect{115, 34, 30, 12});
    pitchposition_ = pitchpositionOwner.get();
    if (user)
        if (const auto positions = LocationUtil::shareInstance())
            pitchposition_->setImage(positions->getPositionIconById(user->position));
    backView_->addSubview(pitchpositionOwner);
    auto playerssignedOwner = label({80, 55, w / 2, 12}, 12, user ? user->userSignature : std::string(), kGreyText);
    playerssigned_ = playerssignedOwner.get();
    backView_->addSubview(playerssignedOwner);
}

void KivoraPlayerTableCell::buildRosterExtras(double w, Date) {
    const ModelTeamPlayer* member = row_.rosterMember.get();
    if (!member) return;
    if (member->isCaptain || member->isAdmin) {
        auto roleBadgeOwner = label({2 * w / 3, 0, w / 3 - 50, 80}, 15, member->isCaptain ? kCaptainBadge : kAdminBadge,
                           member->isCaptain ? kGreen : kBlue);
        roleBadge_ = roleBadgeOwner.get();
        backView_->addSubview(roleBadgeOwner);
    }
    const auto viewer = ModelUser::shareUser();
    if (!viewer || !viewer->isCaptainOfTeam(row_.teamId) || member->userId() == viewer->userId()) return;
    optionArea_ = addTapArea({w - 55, 0, 50, 80}, &KivoraPlayerTableCell::optionTapped).get();
    auto optionBtnImageViewOwner = ui::make<ui::ImageView>(ui::Rect{15, 30, 20, 20});
    optionBtnImageView_ = optionBtnImageViewOwner.get();
    optionBtnImageView_->setImage(ui::Image::named(kOptionImage));
    optionArea_->addSubview(optionBtnImageViewOwner);
}

void KivoraPlayerTableCell::buildSearchExtras(double w, Date) {
    ModelUser* user = row_.member.get();
    const auto team = user ? user->teamUserBelongToMainTeamInstance() : nullptr;
    std::string area;
    if (team && team->teamAreaId != 0)
        if (const auto areas = LocationUtil::shareInstance())
            if (const auto record = areas->locationWithLocationId(team->teamAreaId)) area = record->area;
    auto locationOwner = label({w / 2 + 60, 10, w / 2 - 70, 20}, 12, area, ui::Color::white(), ui::TextAlignment::Right);
    location_ = locationOwner.get();
    backView_->addSubview(locationOwner);
    if (!team || team->teamImage.empty()) return;
    auto belongtotheteamOwner = ui::make<ui::ImageView>(ui::Rect{w - 50, 35, 30, 30});
    belongtotheteam_ = belongtotheteamOwner.get();
    belongtotheteam_->layer().setCornerRadius(15);
    belongtotheteam_->setClipsToBounds(true);
    setImageWithURLString(*belongtotheteam_, team->teamImage, ui::Image::named(kTeamPlaceholder));
    backView_->addSubview(belongtotheteamOwner);
}

void KivoraPlayerTableCell::buildTick(double w, Date) { addTickCircle(w); }

void KivoraPlayerTableCell::buildAlertAmount(double w, Date) {
    const std::string amount = text(row_.fee ? row_.fee->amount : std::nullopt);
    auto amountLabelOwner = label({(w - 20) / 2, 0, 100, 50}, 15, amount, kRed, ui::TextAlignment::Right);
    amountLabel_ = amountLabelOwner.get();
    backView_->addSubview(amountLabelOwner);
}

void KivoraPlayerTableCell::buildFeeEdit(double w, Date) {
    const auto viewer = ModelUser::shareUser();
    if (!viewer || !viewer->isCaptainOrAdmin()) return;
    auto amountTextFeildOwner = ui::make<ui::TextField>(ui::Rect{w - 150, 10, 70, 30});
    amountTextFeild_ = amountTextFeildOwner.get();
    amountTextFeild_->setBackgroundColor(kFieldBackground);
    amountTextFeild_->layer().setCornerRadius(3);
    amountTextFeild_->setTextAlignment(ui::TextAlignment::Center);
    amountTextFeild_->setTextColor(ui::Color::white());
    amountTextFeild_->setFont(face(18));
    amountTextFeild_->setAttributedPlaceholder(
        ui::AttributedString(kAmountPlaceholder, ui::TextAttributes{.font = face(18), .color = ui::Color::white()}));
    amountTextFeild_->setKeyboardType(ui::KeyboardType::DecimalPad);
    amountTextFeild_->setText(amountFieldText(row_.fee ? row_.fee->amount : std::nullopt));
    backView_->addSubview(amountTextFeildOwner);

    removeArea_ = addTapArea({w - 60, 0, 40, 40}, &KivoraPlayerTableCell::removeTapped).get();
    auto mark = ui::make<ui::ImageView>(ui::Rect{10, 16, 11, 18});
    mark->setImage(ui::Image::named(kRemoveImage));
    removeArea_->addSubview(mark);
}

void KivoraPlayerTableCell::buildPayment(double w, Date) {
    const KivoraFeeListMember* fee = row_.fee.get();
    const double half = (w - 30) / 2;
    const auto day = fee && fee->date ? getDateTillDay(*fee->date) : std::nullopt;
    auto dateLabel = label({15, 27.5, half - 35, 27.5}, 13, day.value_or(std::string()), kDateGrey);
    backView_->addSubview(dateLabel);

    const auto viewer = ModelUser::shareUser();
    if (viewer && viewer->isCaptainOrAdminOfTeam(row_.teamId)) {
        deleteArea_ = addTapArea({half - 35, 0, 50, 55}, &KivoraPlayerTableCell::deleteTapped).get();
        deleteArea_->addSubview(label({0, 0, 50, 55}, 12, kDeleteTitle, kDateGrey));
        if (fee && fee->state == 1) {
            confirmPayButton_ = addOutlinedButton({half + 15, 12.5, 70, 30}, kConfirmPayTitle, kBlue, 12).get();
            confirmPayButton_->addTarget(weakOf(*this), &KivoraPlayerTableCell::confirmPayTapped,
                                         ui::ControlEvents::TouchUpInside);
        }
    }
    const bool unpaid = fee && fee->state != 0;
    const std::string amount = text(fee ? fee->amount : std::nullopt);
    auto amountLabelOwner = label({w - 90, 0, 50, 55}, 18, unpaid ? amount : "+" + amount, unpaid ? kRed : kGreen,
                                  ui::TextAlignment::Right);
    amountLabel_ = amountLabelOwner.get();
    getAdaptedLabelFont(*amountLabel_);
    backView_->addSubview(amountLabelOwner);
}

// --- Taps --------------------------------------------------------------------------------------

template <class Record>
void KivoraPlayerTableCell::tell(void (KivoraPlayerListCellDelegate::*callback)(const std::shared_ptr<Record>&),
                                 const std::shared_ptr<Record>& record, const char* event) {
    const auto owner = delegate_.lock();
    if (!owner) return;
    if (event) kit::Services::analytics().event(event);
    ((*owner).*callback)(record);
}

void KivoraPlayerTableCell::lateTapped() {
    tell(&KivoraPlayerListCellDelegate::chiDaoClickWithMatchMember, row_.match, kLateEvent);
}
void KivoraPlayerTableCell::checkInTapped() {
    tell(&KivoraPlayerListCellDelegate::qianDaoClickWithMatchMember, row_.match, kCheckInEvent);
}
void KivoraPlayerTableCell::checkOutTapped() {
    tell(&KivoraPlayerListCellDelegate::qianChuClickWithMatchMember, row_.match);
}
void KivoraPlayerTableCell::signUpTapped() {
    tell(&KivoraPlayerListCellDelegate::signUpForOtherMember, row_.match);
}
void KivoraPlayerTableCell::leaveTapped() { tell(&KivoraPlayerListCellDelegate::leaveForOtherMember, row_.match); }
void KivoraPlayerTableCell::checkInForOtherTapped() {
    tell(&KivoraPlayerListCellDelegate::checkInForOtherMember, row_.match);
}
void KivoraPlayerTableCell::optionTapped() { tell(&KivoraPlayerListCellDelegate::optionClicked, row_.rosterMember); }
void KivoraPlayerTableCell::removeTapped() {
    tell(&KivoraPlayerListCellDelegate::deleteMemberFromFinanceDetailTable, row_.fee);
}
void KivoraPlayerTableCell::deleteTapped() {
    tell(&KivoraPlayerListCellDelegate::deleteMemberFromPaymentTable, row_.fee);
}
void KivoraPlayerTableCell::confirmPayTapped() {
    tell(&KivoraPlayerListCellDelegate::confirmMemberPaymentWithMember, row_.fee);
}

bool KivoraPlayerTableCell::toggleTick(const std::string& image) {
    const bool tick = !isSelected_;
    isSelected_ = tick;
    if (tick && !selectedImageView_) {
        auto mark = ui::make<ui::ImageView>(ui::Rect{ui::Screen::main().bounds().size.width - 52, 16, 18, 18});
        mark->setImage(ui::Image::named(image));
        contentView().addSubview(mark);
        selectedImageView_ = mark;
    }
    if (selectedImageView_) selectedImageView_->setHidden(!tick);
    return tick;
}
