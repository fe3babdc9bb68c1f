#pragma once
// The row that shows one team, in three variants: a search result (badge, name, signature, home
// pitch and member count), a membership row of a user's team list with the main-team switch and
// the captain and supporter marks, and the compact drawer row built in code (badge, name, and a
// mark on the main team). The first two come from the interface file and are reused: each
// configuration sets every view it shows again. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "kivora/base/BaseTableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
class TableView;
class View;
}  // namespace ui
class ModelSearchTeamInfo;
class ModelTeamMembers;

// The owner of a membership row, told about a tap on the switch.
class TweetFind2ViewCelldelegete {
public:
    virtual ~TweetFind2ViewCelldelegete() = default;
    virtual void gaibianzhuqiudui(const std::shared_ptr<ModelTeamMembers>& membership) = 0;
};

class TweetFind2ViewCell : public BaseTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "TweetFind2ViewCell";
    static constexpr const char* kInterfaceFile = "TweetFind2ViewCell";
    static constexpr double kRowHeight = 80;
    static constexpr double kDrawerRowHeight = 60;
    static constexpr const char* kBadgePlaceholder = "icon_team_nil.png";
    static constexpr const char* kSwitchOff = "feizhudui.png";
    static constexpr const char* kSwitchOn = "zhudui.png";
    static constexpr const char* kMemberIcon = "icon_main_players";
    static constexpr const char* kDrawerMark = "icon_switch_captain";
    static constexpr const char* kDrawerBadgePlaceholder = "icon_team_nil.png";
    static constexpr const char* kCaptainMark = "队长";
    static constexpr const char* kSupporterMark = "球宝";
    static constexpr const char* kPeopleCaption = "人";
    // The drawer row's mark, found by its owner's tests.
    static constexpr int kDrawerMarkTag = 1;
    // The switch: the main team's larger disc and the others' smaller one.
    static constexpr double kMainDisc = 34, kMainDiscTop = 23;
    static constexpr double kOtherDisc = 26, kOtherDiscTop = 27, kOtherDiscInset = 4;

    TweetFind2ViewCell();
    ~TweetFind2ViewCell() override;

    // A row of the interface file (registered on first use), after its awakeFromNib.
    static std::shared_ptr<TweetFind2ViewCell> loadFromInterfaceFile();
    // Registers the interface file's rows on `table` under kReuseIdentifier.
    static void registerOn(ui::TableView& table);
    // The drawer's row for one membership; not reused.
    static std::shared_ptr<TweetFind2ViewCell> initChooseMainTeamViewTabelCellWithModelTeam(
        std::shared_ptr<ModelTeamMembers> membership, std::int64_t currentMainTeamId);

    // A team search result.
    void GetModelFindTeam(const ModelSearchTeamInfo& team);
    // A membership of the listed user, with the current user's main-team id.
    void getmodelfromallteam(std::shared_ptr<ModelTeamMembers> membership, std::int64_t mainTeamId);

    // The listed user's id, as decimal text; set by the owner before getmodelfromallteam.
    std::string userid;
    std::shared_ptr<TweetFind2ViewCelldelegete> delegte() const { return delegate_.lock(); }
    void setDelegte(std::weak_ptr<TweetFind2ViewCelldelegete> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ModelTeamMembers>& teammodel() const { return teammodel_; }
    std::int64_t teamid() const { return teamid_; }

    // The switch's action.
    void qiehuanqiuduidedongxi();
    void layoutSubviews() override;

    // Views (absent in a drawer row, which has only the badge, the name and the mark).
    ui::Button* butten() const { return butten_.get(); }
    ui::ImageView* iconimage() const { return iconimage_.get(); }
    ui::Label* name() const { return name_.get(); }
    ui::Label* Thesignature() const { return Thesignature_.get(); }
    ui::Label* teamhomefield() const { return teamhomefield_.get(); }
    ui::Label* people() const { return people_.get(); }
    ui::ImageView* firstrenqun() const { return firstrenqun_.get(); }
    ui::Label* firstpreson() const { return firstpreson_.get(); }
    ui::Label* thecaptain() const { return thecaptain_.get(); }
    ui::Label* Footballbaby() const { return Footballbaby_.get(); }
    ui::View* linewhite() const { return linewhite_.get(); }
    ui::Label* integral() const { return integral_.get(); }
    ui::ImageView* firstimage() const { return firstimage_.get(); }
    ui::ImageView* seconmimage() const { return seconmimage_.get(); }
    ui::Label* secondelabel() const { return secondelabel_.get(); }
    ui::ImageView* drawerMark() const { return drawerMark_.get(); }

private:
    enum class Variant { None, SearchResult, Membership, Drawer };
    void buildInterfaceFileViews();
    void awakeFromNib();
    void setUpTeamChooseTableCell();
    void showBadge(const std::string& path);

    Variant variant_ = Variant::None;
    std::weak_ptr<TweetFind2ViewCelldelegete> delegate_;
    std::shared_ptr<ModelTeamMembers> teammodel_;
    std::int64_t teamid_ = 0;

    std::shared_ptr<ui::Button> butten_;
    std::shared_ptr<ui::ImageView> iconimage_;
    std::shared_ptr<ui::Label> name_, Thesignature_, teamhomefield_, people_, firstpreson_;
    std::shared_ptr<ui::ImageView> firstrenqun_;
    std::shared_ptr<ui::Label> thecaptain_, Footballbaby_;
    std::shared_ptr<ui::View> linewhite_;
    std::shared_ptr<ui::Label> integral_, secondelabel_;
    std::shared_ptr<ui::ImageView> firstimage_, seconmimage_;
    std::shared_ptr<ui::ImageView> drawerMark_;
};
