#pragma once
// The member row every member list shows: a match's people on the match-day hub (with the check
// controls a captain gets around the match), a match's other members, the member card, the roster
// row with its role badge and option mark, the player search row, and the four rows of the fee
// lists. Each use has its own initialiser, which keeps the record and lays the row out once; the
// row never shows another record, so owners make a new row per index path. Taps go to the weak
// delegate. Main thread only.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "base/Value.h"
#include "base/WallClock.h"
#include "kivora/player/KivoraPlayerListCellDelegate.h"
#include "ui/Color.h"
#include "ui/TableViewCell.h"

class ModelUser;
namespace ui {
class Button;
class ImageView;
class Label;
class Layer;
class TextField;
class View;
}  // namespace ui

class KivoraPlayerTableCell : public ui::TableViewCell {
public:
    // The eleven layouts, one per initialiser.
    enum class Layout {
        MatchMember,         // A
        LeaveMember,         // B
        OtherMemberCurrent,  // C before the match
        OtherMemberHistory,  // C from the 45-minute mark
        MemberCard,          // D
        RosterMember,        // D + E
        SearchMember,        // D + F
        FinanceMember,       // H
        FinanceAlertMember,  // I
        FeeEditMember,       // J
        PaymentMember,       // K
    };
    // What a captain's match-day row shows on its right.
    enum class CheckControls { TimeText, Active, Grey };

    static constexpr const char* kPersonPlaceholder = "icon－football－moren.png";
    static constexpr const char* kTeamPlaceholder = "icon_team_nil";
    static constexpr const char* kCheckInImage = "btn_signin";
    static constexpr const char* kCheckOutImage = "btn_signout";
    static constexpr const char* kCheckInGreyImage = "btn_signin_gray";
    static constexpr const char* kCheckOutGreyImage = "btn_signout_gray";
    static constexpr const char* kOverdueImage = "icon_overdue";
    static constexpr const char* kOptionImage = "icon_manager";
    static constexpr const char* kMaleImage = "bg_sex_nan.png";
    static constexpr const char* kFemaleImage = "bg_sex_nv.png";
    static constexpr const char* kRemoveImage = "icon_remove_player";
    static constexpr const char* kTickImage = "icon_select";

    static constexpr const char* kLateTitle = "迟到";
    static constexpr const char* kLateSuffix = "（迟到）";
    static constexpr const char* kQueuedPrefix = "（排队）";
    static constexpr const char* kWithdrawnPrefix = "(取消报名) ";
    static constexpr const char* kSignUpTitle = "报名";
    static constexpr const char* kLeaveTitle = "请假";
    static constexpr const char* kCheckInTitle = "签到";
    static constexpr const char* kCaptainBadge = "队长";
    static constexpr const char* kAdminBadge = "管理员";
    static constexpr const char* kDeleteTitle = "删除";
    static constexpr const char* kConfirmPayTitle = "确认支付";
    static constexpr const char* kAmountPlaceholder = "0";
    static constexpr const char* kLateEvent = "1103";
    static constexpr const char* kCheckInEvent = "24";
    static constexpr std::int64_t kWithdrawnState = 3;

    static constexpr ui::Color kGreyText = ui::Color::rgb(199, 199, 199);
    static constexpr ui::Color kOverdueText = ui::Color::rgb(245, 166, 23);
    static constexpr ui::Color kGreen = ui::Color::rgb(175, 230, 108);
    static constexpr ui::Color kBlue = ui::Color::rgb(108, 204, 230);
    static constexpr ui::Color kRed = ui::Color::rgb(225, 70, 89);

    static constexpr double kMatchRowHeight = 50;
    static constexpr double kLeaveRowHeight = 80;
    static constexpr double kCardHeight = 80;
    static constexpr double kFinanceRowHeight = 50;
    static constexpr double kPaymentRowHeight = 55;
    // The payment amount shrinks to fit, never below this.
    static constexpr double kSmallestAmountFont = 11;

    using Style = ui::TableViewCellStyle;
    using Date = base::Date;
    using MatchMember = std::shared_ptr<ModelMatchMember>;
    using FeeMember = std::shared_ptr<KivoraFeeListMember>;

    // The rows that show one record and nothing else, laid out by the wall clock.
    template <typename Record>
    using OneRecordOf =
        std::shared_ptr<KivoraPlayerTableCell> (*)(Style style, const std::string& reuseIdentifier, Record record);

    // Match-day lists. `now` picks the captain's controls from the match's time windows.
    static std::shared_ptr<KivoraPlayerTableCell> initDressRoomMemberCellWithStyle(
        Style style, const std::string& reuseIdentifier, MatchMember match, std::optional<Date> matchTime,
        std::int64_t isUserSignIn, bool isUserCaptainOrAdmin, bool isPending,
        Date now = base::now());
    static std::shared_ptr<KivoraPlayerTableCell> initDressRoomLeaveMemberCellWithStyle(
        Style style, const std::string& reuseIdentifier, MatchMember match, std::optional<Date> signUpEndTime,
        std::optional<Date> matchTime, bool TimeisUserCaptainOrAdmin, Date now = base::now());
    static const OneRecordOf<MatchMember> initDressRoomCurrentMatchOtherListCellWithStyle;
    static const OneRecordOf<MatchMember> initDressRoomHistoryMatchOtherListCellWithStyle;
    // People. The card and the search row read only user fields; the roster row needs the roster flags.
    static const OneRecordOf<std::shared_ptr<ModelUser>> initChangeCaptainListTableCellWithStyle;
    static std::shared_ptr<KivoraPlayerTableCell> initPlayerListTableCellWithStyle(
        Style style, const std::string& reuseIdentifier, std::shared_ptr<ModelTeamPlayer> userModel,
        std::int32_t memberType, std::int64_t teamId);
    static const OneRecordOf<std::shared_ptr<ModelUser>> initPlayerSearchListTableCellWithStyle;
    // Fee lists.
    static const OneRecordOf<FeeMember> initTeamFinanceTabelMemberTableCellWithStyle;
    static const OneRecordOf<FeeMember> initFinanceAlertListMemberCellWithStyle;
    static const OneRecordOf<FeeMember> initTeamIncomeDetailMemberTabelCellWithStyle;
    static std::shared_ptr<KivoraPlayerTableCell> initTeamFinanceIncomeDetailCellWithStyle(
        Style style, const std::string& reustIdentifier, FeeMember userModel, std::int64_t teamId);

    // Used by the factories; owners call those.
    KivoraPlayerTableCell(Style style, const std::string& reuseIdentifier, Layout layout);

    // The captain's controls: none for other viewers, active from 45 minutes before the start to
    // 74 hours after it, grey later, the time text earlier (and without a start).
    static CheckControls captainDecision(bool captainOrAdmin, const std::optional<Date>& matchTime, Date now);
    // Whole years between the two dates as wall-clock times of the device zone; 0 without a birthday.
    static long ageInYears(const std::optional<Date>& birthday, Date now);
    // The editable fee field's text: the amount as a number with one decimal, 0.0 for no number.
    static std::string amountFieldText(const std::optional<std::string>& amount);

    Layout layout() const { return layout_; }

    std::shared_ptr<KivoraPlayerListCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<KivoraPlayerListCellDelegate> delegate) { delegate_ = std::move(delegate); }

    // Stored inputs.
    const MatchMember& matchMemberData() const { return row_.match; }
    const std::shared_ptr<ModelUser>& memberModel() const { return row_.member; }
    const FeeMember& feeListMember() const { return row_.fee; }
    const std::optional<Date>& matchTime() const { return row_.matchTime; }
    const std::optional<Date>& signUpEndTime() const { return row_.signUpEndTime; }
    bool isUserCaptainOrAdmin() const { return row_.captainOrAdmin; }
    bool isPending() const { return row_.pending; }
    std::int64_t isUserSignIn() const { return row_.signedIn; }
    std::int64_t memberType() const { return row_.memberType; }
    std::int64_t teamID() const { return row_.teamId; }

    // Tick lists: the owner keeps the flag and makes the mark on the first tick. The getter has
    // its own name so that it does not hide the platform cell's selection state.
    bool isTickSelected() const { return isSelected_; }
    void setIsSelected(bool selected) { isSelected_ = selected; }
    const std::shared_ptr<ui::ImageView>& selectedImageView() const { return selectedImageView_; }
    void setSelectedImageView(std::shared_ptr<ui::ImageView> view) { selectedImageView_ = std::move(view); }
    // Flips the tick and shows or hides its mark (`image`, 18 points square, 52 from the screen's
    // right edge), made on the first tick; the new state.
    bool toggleTick(const std::string& image);

    // Views; null where the layout has none.
    ui::View* backView() const { return backView_; }
    ui::ImageView* userimage() const { return userimage_; }
    ui::Label* username() const { return username_; }
    ui::Button* qiandaobutten() const { return qiandaobutten_; }
    ui::Button* chidaoButton() const { return chidaoButton_; }
    ui::Button* signUpBtn() const { return signUpBtn_; }
    ui::Button* leaveBtn() const { return leaveBtn_; }
    ui::Button* checkInBtn() const { return checkInBtn_; }
    ui::Label* timeLabel() const { return timeLabel_; }
    ui::ImageView* overdueMark() const { return overdueMark_; }
    ui::Label* reasonLabel() const { return reasonLabel_; }
    ui::ImageView* sex() const { return sex_; }
    ui::Label* userage() const { return userage_; }
    ui::ImageView* pitchposition() const { return pitchposition_; }
    ui::Label* playerssigned() const { return playerssigned_; }
    ui::Label* roleBadge() const { return roleBadge_; }
    ui::View* optionArea() const { return optionArea_; }
    ui::ImageView* optionBtnImageView() const { return optionBtnImageView_; }
    ui::Label* location() const { return location_; }
    ui::ImageView* belongtotheteam() const { return belongtotheteam_; }
    ui::Layer* tickCircle() const { return tickCircle_; }
    ui::Label* amountLabel() const { return amountLabel_; }
    ui::TextField* amountTextFeild() const { return amountTextFeild_; }
    ui::View* removeArea() const { return removeArea_; }
    ui::View* deleteArea() const { return deleteArea_; }
    ui::Button* confirmPayButton() const { return confirmPayButton_; }

private:
    struct Look;
    static const Look& lookOf(Layout layout);
    void layOut(Date now);

    // Shared pieces.
    void addPanel(const Look& look, double w);
    void addAvatar(const Look& look, double w, const std::optional<std::string>& path);
    void addNameLabel(const Look& look, double w, const std::string& text);
    void addSeparator(const ui::Rect& frame, double opacity = 1);
    std::shared_ptr<ui::Button> addImageButton(const ui::Rect& frame, const char* image);
    std::shared_ptr<ui::Button> addOutlinedButton(const ui::Rect& frame, const char* title, const ui::Color& color,
                                                  double fontSize);
    std::shared_ptr<ui::View> addTapArea(const ui::Rect& frame, void (KivoraPlayerTableCell::*action)());
    void addTimeLabel(double w, const ui::Color& color);
    void addTickCircle(double w);

    // Builders, one per piece of layout the table names.
    void buildMatchMember(double w, Date now);
    void buildLeaveMember(double w, Date now);
    void buildOtherCurrent(double w, Date now);
    void buildOtherHistory(double w, Date now);
    void buildCard(double w, Date now);
    void buildRosterExtras(double w, Date now);
    void buildSearchExtras(double w, Date now);
    void buildTick(double w, Date now);
    void buildAlertAmount(double w, Date now);
    void buildFeeEdit(double w, Date now);
    void buildPayment(double w, Date now);
    void addGreyCheck();
    bool addCheckButton(double w, bool checkedIn);

    // Taps.
    void lateTapped();
    void checkInTapped();
    void checkOutTapped();
    void signUpTapped();
    void leaveTapped();
    void checkInForOtherTapped();
    void optionTapped();
    void removeTapped();
    void deleteTapped();
    void confirmPayTapped();
    // The owner's callback with `record`, when there is an owner.
    template <class Record>
    void tell(void (KivoraPlayerListCellDelegate::*callback)(const std::shared_ptr<Record>&),
              const std::shared_ptr<Record>& record, const char* event = nullptr);

    ModelUser* person() const;
    std::string personName() const;

    Layout layout_;
    std::weak_ptr<KivoraPlayerListCellDelegate> delegate_;
    // What the row shows, as its initialiser was given it.
    struct Row {
        MatchMember match{};
        std::shared_ptr<ModelUser> member{};
        std::shared_ptr<ModelTeamPlayer> rosterMember{};
        FeeMember fee{};
        std::optional<Date> matchTime{}, signUpEndTime{};
        bool captainOrAdmin = false, pending = false;
        std::int64_t signedIn = 0, memberType = 0, teamId = 0;
    };
    // A row of `layout` showing `row`, laid out at `now`.
    static std::shared_ptr<KivoraPlayerTableCell> made(Style style, const std::string& reuseIdentifier, Layout layout,
                                                       Row row, Date now);
    Row row_;
    template <Layout layout, auto field>
    static std::shared_ptr<KivoraPlayerTableCell> oneRecord(Style style, const std::string& reuseIdentifier,
                                                            std::remove_cvref_t<decltype(std::declval<Row&>().*field)> record) {
        Row row;
        row.*field = std::move(record);
        return made(style, reuseIdentifier, layout, std::move(row), base::now());
    }
    bool isSelected_ = false;

    // The parts, owned by the row's view and layer tree: plain pointers keep the row small enough
    // for the views' block pool, where every row of a long list comes from and goes back to.
    ui::View* backView_ = nullptr;
    ui::ImageView* userimage_ = nullptr;
    ui::Label* username_ = nullptr;
    ui::Button* qiandaobutten_ = nullptr;
    ui::Button* chidaoButton_ = nullptr;
    ui::Button* signUpBtn_ = nullptr;
    ui::Button* leaveBtn_ = nullptr;
    ui::Button* checkInBtn_ = nullptr;
    ui::Label* timeLabel_ = nullptr;
    ui::ImageView* overdueMark_ = nullptr;
    ui::Label* reasonLabel_ = nullptr;
    ui::ImageView* sex_ = nullptr;
    ui::Label* userage_ = nullptr;
    ui::ImageView* pitchposition_ = nullptr;
    ui::Label* playerssigned_ = nullptr;
    ui::Label* roleBadge_ = nullptr;
    ui::View* optionArea_ = nullptr;
    ui::ImageView* optionBtnImageView_ = nullptr;
    ui::Label* location_ = nullptr;
    ui::ImageView* belongtotheteam_ = nullptr;
    ui::Layer* tickCircle_ = nullptr;
    ui::Label* amountLabel_ = nullptr;
    ui::TextField* amountTextFeild_ = nullptr;
    ui::View* removeArea_ = nullptr;
    ui::View* deleteArea_ = nullptr;
    ui::Button* confirmPayButton_ = nullptr;
    std::shared_ptr<ui::ImageView> selectedImageView_;
};
