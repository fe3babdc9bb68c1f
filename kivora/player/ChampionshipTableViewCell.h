#pragma once
// The championship card: poster, name, area, a status box with the dates and the phase, and a bar
// of three buttons (news, ranking, follow). Built in code in screen points, one new card per row.
// The card calls no server: every tap goes to its owner, which after a confirmed follow change
// calls updateCollectionButton. The followed-list variant always reads "已关注", as its lists hold
// followed championships. The phase is taken once, when the card is filled.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Value.h"
#include "kivora/base/BaseTableViewCell.h"
#include "ui/Color.h"

class KivoraChanpionShipCellDelegate;
class ModelChampionship;
namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class ChampionshipTableViewCell : public BaseTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "championShipTableCell";
    static constexpr const char* kPlaceholderImage = "img_leaguepost.jpg";
    static constexpr const char* kNewsImage = "icon_league_negative";
    static constexpr const char* kRankingImage = "icon_ranking_negative";
    static constexpr const char* kFollowImage = "icon_addfavorite_league";
    static constexpr const char* kFollowedImage = "icon_isattention_league";
    static constexpr const char* kNewsTitle = "资讯";
    static constexpr const char* kRankingTitle = "排行榜";
    static constexpr const char* kFollowTitle = "关注";
    static constexpr const char* kFollowedTitle = "已关注";
    static constexpr ui::Color kSoft = ui::Color::rgb(199, 199, 199);
    static constexpr ui::Color kFollowColor = ui::Color::rgb(245, 166, 35);
    static constexpr ui::Color kPanelColor = ui::Color::rgb(51, 50, 52);
    static constexpr ui::Color kRowColor = ui::Color::rgb(31, 30, 32);
    static constexpr double kPanelHeight = 233;
    // The status box: at least this wide, two rows, the dates kept this far from its border.
    static constexpr double kStatusBoxWidth = 75, kStatusRowHeight = 20, kStatusTextInset = 4;
    static constexpr int kNewsTag = 0, kRankingTag = 1, kFollowTag = 2;

    // The general variant.
    static std::shared_ptr<ChampionshipTableViewCell> initChampionShipListCelllWithStyle(
        ui::TableViewCellStyle style, const std::string& reuseIdentifier, std::shared_ptr<ModelChampionship> match);
    // The followed-list variant.
    static std::shared_ptr<ChampionshipTableViewCell> initMainChampionShipListCelllWithStyle(
        ui::TableViewCellStyle style, const std::string& reuseIdentifier, std::shared_ptr<ModelChampionship> match);

    ChampionshipTableViewCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);

    // Tag 0 news, 1 ranking, any other follow; each to the owner.
    void buttonClick(ui::Button& sender);
    void championInfoLabelClicked();
    void rankChartLabelClicked();
    void attentionChampion(ChampionshipTableViewCell& cell, const std::shared_ptr<ModelChampionship>& model, int index);

    // Flips the follow button and the shared record's isFollow together.
    void updateCollectionButton();

    static std::string getTimeWith(const std::optional<base::Date>& start, const std::optional<base::Date>& end);
    void updateStatusWithStartTime(const std::optional<base::Date>& start, const std::optional<base::Date>& end);
    // Now is earlier than or equal to `date` (a missing date is not yet reached).
    static bool isNowBeforDate(const std::optional<base::Date>& date);

    // Shows `championship` in this card, with the placeholder poster.
    void updateUI(std::shared_ptr<ModelChampionship> championship);
    // The connector lines above and below the panel, lineHeight long.
    void setUpLines();

    std::shared_ptr<KivoraChanpionShipCellDelegate> championShipCellDelegate() const { return delegate_.lock(); }
    void setChampionShipCellDelegate(std::weak_ptr<KivoraChanpionShipCellDelegate> d) { delegate_ = std::move(d); }
    const std::shared_ptr<ModelChampionship>& model() const { return model_; }
    bool isAttention() const { return isAttention_; }
    float lineHeight() const { return lineHeight_; }

    ui::View& backView() const { return *backView_; }
    ui::Label& title() const { return *title_; }
    ui::ImageView& bgImage() const { return *bgImage_; }
    ui::Label& dizhi() const { return *dizhi_; }
    ui::View& championShipStateView() const { return *championShipStateView_; }
    ui::Label& time() const { return *time_; }
    ui::Label& championShipStateLabel() const { return *championShipStateLabel_; }
    ui::Button& attentionBtn() const { return *attentionBtn_; }
    // Tags 0 to 2.
    ui::Button& button(int tag) const { return *buttons_.at(static_cast<std::size_t>(tag)); }

private:
    static std::shared_ptr<ChampionshipTableViewCell> make(ui::TableViewCellStyle style, const std::string& reuseIdentifier,
                                                           std::shared_ptr<ModelChampionship> match, bool followedList);
    void setUpSubViews();
    void setUpButtons();
    void showTexts();
    void applyBorder();
    void fitStatusBox();
    void showFollow(bool followed, const ui::Color& titleColor);

    float lineHeight_ = 0;
    bool isAttention_ = false;
    std::weak_ptr<KivoraChanpionShipCellDelegate> delegate_;
    std::shared_ptr<ModelChampionship> model_;
    std::shared_ptr<ui::View> backView_, championShipStateView_;
    std::shared_ptr<ui::Label> title_, dizhi_, time_, championShipStateLabel_;
    std::shared_ptr<ui::ImageView> bgImage_;
    std::shared_ptr<ui::Button> attentionBtn_;
    std::vector<std::shared_ptr<ui::Button>> buttons_;
};
