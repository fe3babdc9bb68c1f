#pragma once
// The team roster's row, laid out once from a 375-point design scaled by W / 375: avatar, name,
// sex, age and position, then by member type the role mark, jersey number and option mark (1),
// attendance with its rate (2), goals and assists (3), cards (4) or activity with its rate (5).
// The viewer's role and the current user are read when the row is built. Rows never show another
// record: owners make one per index path. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/Value.h"
#include "kivora/team/PlayerListCellDelegate.h"
#include "ui/Color.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"

class ModelTeamPlayer;
class PlayerListModel;
namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class PlayerListCell : public ui::TableViewCell, public ui::TextFieldDelegate {
public:
    static constexpr double kDesignWidth = 375;
    static constexpr double kRowHeight = 70;  // design points
    static constexpr int kNumberLength = 2;
    static constexpr const char* kReuseIdentifier = "PlayerListCell";  // the roster's; never dequeued

    static constexpr const char* kPlaceholder = "icon_empty_team";
    static constexpr const char* kShirtImage = "editClothes";
    static constexpr const char* kOptionImage = "icon_manager";
    static constexpr const char* kMaleImage = "bg_sex_nan.png";
    static constexpr const char* kFemaleImage = "bg_sex_nv.png";
    static constexpr const char* kCaptainMark = "队长";
    static constexpr const char* kAdminMark = "管理员";

    static constexpr ui::Color kRowColor = ui::Color::rgb(51, 50, 52);
    static constexpr ui::Color kOwnRowColor = ui::Color::rgb(45, 45, 45);
    static constexpr ui::Color kHighRate = ui::Color::rgb(184, 233, 134);
    static constexpr ui::Color kMiddleRate = ui::Color::rgb(230, 173, 108);
    static constexpr ui::Color kLowRate = ui::Color::rgb(230, 108, 108);
    static constexpr ui::Color kCountColor = ui::Color::rgb(139, 208, 227);
    static constexpr ui::Color kGoalColor = ui::Color::rgb(152, 213, 212);
    static constexpr ui::Color kAssistColor = ui::Color::rgb(185, 226, 120);
    static constexpr ui::Color kYellowCard = ui::Color::yellow();
    static constexpr ui::Color kRedCard = ui::Color::red();
    static constexpr ui::Color kCaptainColor = ui::Color::rgb(175, 230, 108);
    static constexpr ui::Color kAdminColor = ui::Color::rgb(108, 204, 230);
    static constexpr double kValueFontSize = 15;  // not scaled
    // The value columns' tags are the type × 100 plus the column.
    static constexpr int kValueTagBase = 100;

    using Style = ui::TableViewCellStyle;

    // Type 1, the roster page.
    static std::shared_ptr<PlayerListCell> initPlayerListTableCellWithStyle1(
        Style style, const std::string& reuseIdentifier, std::shared_ptr<ModelTeamPlayer> userModel,
        std::int32_t memberType, std::int64_t teamId);
    // Types 2, 3 and 4.
    static std::shared_ptr<PlayerListCell> initPlayerListTableCellWithStyle(
        Style style, const std::string& reuseIdentifier, std::shared_ptr<PlayerListModel> userModel,
        std::int32_t memberType, std::int64_t teamId);
    // Type 5, with the team's match count the rate is taken over.
    static std::shared_ptr<PlayerListCell> initPlayerListTableCellWithStyle2(
        Style style, const std::string& reuseIdentifier, std::shared_ptr<PlayerListModel> userModel,
        std::int32_t memberType, std::int64_t teamId, std::int32_t matchCount);

    PlayerListCell(Style style, const std::string& reuseIdentifier);

    // "%.0f%%" of numerator / denominator × 100 capped at 100; "0%" for a zero denominator.
    static std::string rateText(std::int64_t numerator, std::int64_t denominator);
    // The rate's colour: above 75 per cent, below 60, or between.
    static ui::Color rateColor(std::int64_t numerator, std::int64_t denominator);
    // The leading decimal digits of a text as a number, 0 without any.
    static std::int64_t integerValue(const std::string& text);
    // Whole years since the birthday as "%ld"; "0" without one.
    static std::string ageWithDateOfBirth(const std::optional<base::Date>& birthday, base::Date now);

    std::shared_ptr<PlayerListCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PlayerListCellDelegate> delegate) { delegate_ = std::move(delegate); }

    std::int32_t memberType() const { return memberType_; }
    std::int64_t teamId() const { return teamId_; }
    const std::shared_ptr<ModelTeamPlayer>& member() const { return member_; }
    bool isOwnRow() const { return ownRow_; }

    ui::View* backView() const { return backView_.get(); }
    ui::ImageView* avatar() const { return avatar_.get(); }
    ui::Label* nameLabel() const { return nameLabel_.get(); }
    ui::ImageView* sexImage() const { return sexImage_.get(); }
    ui::Label* ageLabel() const { return ageLabel_.get(); }
    ui::ImageView* positionImage() const { return positionImage_.get(); }
    ui::Label* roleLabel() const { return roleLabel_.get(); }
    ui::TextField* numberField() const { return numberField_.get(); }
    // The option button's tap area (btnBackView) and its picture.
    ui::Button* optionButton() const { return optionButton_.get(); }
    ui::ImageView* optionImage() const { return optionImage_.get(); }
    ui::ImageView* shirtImage() const { return shirtImage_.get(); }
    // The value columns left to right; null past the type's last.
    ui::Label* valueLabel(int column) const { return column >= 0 && column < 3 ? values_[column].get() : nullptr; }

    // The number field.
    bool shouldChangeCharactersInRange(ui::TextField& field, base::Utf16Range range,
                                       const std::string& replacement) override;
    bool shouldReturn(ui::TextField& field) override;
    bool shouldEndEditing(ui::TextField& field) override;

private:
    static std::shared_ptr<PlayerListCell> make(Style style, const std::string& reuseIdentifier,
                                                std::shared_ptr<ModelTeamPlayer> member, std::int32_t memberType,
                                                std::int64_t teamId);
    void layOut(const PlayerListModel* figures, std::int32_t matchCount);
    void buildPerson(double s);
    void buildRosterExtras(double s);
    void keepRoleMarkClearOfOption();
    void addValue(int column, double x, double s, const std::string& text, const ui::Color& color);
    void optionTapped();

    std::weak_ptr<PlayerListCellDelegate> delegate_;
    std::shared_ptr<ModelTeamPlayer> member_;
    std::int32_t memberType_ = 0;
    std::int64_t teamId_ = 0;
    bool ownRow_ = false;

    std::shared_ptr<ui::View> backView_;
    std::shared_ptr<ui::ImageView> avatar_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::ImageView> sexImage_;
    std::shared_ptr<ui::Label> ageLabel_;
    std::shared_ptr<ui::ImageView> positionImage_;
    std::shared_ptr<ui::Label> roleLabel_;
    std::shared_ptr<ui::ImageView> shirtImage_;
    std::shared_ptr<ui::TextField> numberField_;
    std::shared_ptr<ui::Button> optionButton_;
    std::shared_ptr<ui::ImageView> optionImage_;
    std::shared_ptr<ui::Label> values_[3];
};
