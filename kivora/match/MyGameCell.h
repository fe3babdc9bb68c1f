#pragma once
// A schedule card. On the home page it shows a coming game or activity with its undecided, sign-up
// and leave columns and an invite band, or a started, scored or past one with its score or
// attendance; as a row of the schedule list it shows the same on a timeline, with the match's type
// mark. Each variant (owner, current or past, game or activity) is one row of a table of builders;
// the card is built once and afterwards only its sign-up area is redrawn. The card is built for the
// screen width - 10.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "kivora/base/BaseTableViewCell.h"
#include "kivora/match/MyGameCellDelegate.h"
#include "ui/Color.h"
#include "ui/TextStyle.h"

namespace ui {
class ImageView;
class Label;
class View;
}  // namespace ui
class ModelMatch;

class MyGameCell : public BaseTableViewCell {
public:
    enum class Layout { MainPageSchedule, MainPageHistory, Schedule, History };

    static constexpr const char* kMainPageReuseIdentifier = "mainPageSchedule";
    static constexpr const char* kListReuseIdentifier = "MyGameCellDDD";
    // Shown for a missing team or pitch name on home cards.
    static constexpr const char* kUndecided = "待定";
    // Space kept between a list row's activity title and its type mark.
    static constexpr double kMarkGap = 4;

    // Home page: a coming match, or a started, scored or past one.
    static std::shared_ptr<MyGameCell> initMainPageScheduleCellWithStyle(ui::TableViewCellStyle style,
                                                                         const std::string& reuseIdentifier,
                                                                         std::shared_ptr<ModelMatch> match);
    static std::shared_ptr<MyGameCell> initMainPageHistoryCellWithStyle(ui::TableViewCellStyle style,
                                                                        const std::string& reuseIdentifier,
                                                                        std::shared_ptr<ModelMatch> match);
    // Schedule list rows; they read the match's nested team and pitch records.
    static std::shared_ptr<MyGameCell> initScheduleCellWithStyle(ui::TableViewCellStyle style,
                                                                 const std::string& reuseIdentifier,
                                                                 std::shared_ptr<ModelMatch> match);
    static std::shared_ptr<MyGameCell> initHistoryCellWithStyle(ui::TableViewCellStyle style,
                                                                const std::string& reuseIdentifier,
                                                                std::shared_ptr<ModelMatch> match);

    // The picture marking a match type, or nullptr for a type without one.
    static const char* getMatchTypeImage(std::int64_t matchType);

    std::shared_ptr<MyGameCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MyGameCellDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ModelMatch>& model() const { return model_; }
    Layout layout() const { return layout_; }
    bool isActivity() const;

    // Redraws the undecided, sign-up and leave captions and counts from the match, after the owner
    // has changed its answer and counts.
    void updateMainPageSignButton();

    // The tappable areas; those a variant lacks are nullptr.
    ui::View* topArea() const { return top_; }
    ui::View* pendingView() const { return pendingView_; }
    ui::View* baomingView() const { return baomingView_; }
    ui::View* leaveView() const { return leaveView_; }
    ui::View* shareButtonView() const { return shareView_; }
    ui::View* recordeScoreImageView() const { return recordScore_; }
    ui::View* postTweetView() const { return postTweetView_; }
    ui::View* writeCommentView() const { return commentView_; }
    // Counts and captions of the columns; signedLabel and leftDayLabel also hold a past match's
    // sign-ups and attendance rate.
    ui::Label* pendingLabel() const { return pendingCount_; }
    ui::Label* signedLabel() const { return signedCount_; }
    ui::Label* leavedLabel() const { return leavedCount_; }
    ui::Label* leftDayLabel() const { return leftDay_; }
    ui::Label* pendLabel() const { return pendCaption_; }
    ui::Label* signUpLabel() const { return signUpCaption_; }
    ui::Label* leaveLabel() const { return leaveCaption_; }
    ui::Label* shareLabel() const { return shareCaption_; }
    ui::View* signNumBackView() const { return signHolder_; }
    ui::View* leaveNumBackView() const { return leaveHolder_; }
    // The top area's parts.
    ui::ImageView* t_1_icon() const { return teamAIcon_; }
    ui::ImageView* t_2_icon() const { return teamBIcon_; }
    ui::Label* t_1_name() const { return teamAName_; }
    ui::Label* t_2_name() const { return teamBName_; }
    ui::Label* time() const { return time_; }
    ui::Label* palce() const { return palce_; }
    ui::Label* activityTitle() const { return title_; }
    ui::ImageView* quickSignInView() const { return quickSignIn_; }
    ui::ImageView* typeMarkView() const { return typeMark_; }
    ui::View* backView() const { return card_; }

    MyGameCell(ui::TableViewCellStyle style, std::string reuseIdentifier, std::shared_ptr<ModelMatch> match,
               Layout layout);

private:
    struct Variant;
    struct Decor;
    // What the top area shows of the teams and the pitch.
    struct Sides {
        std::string aName, bName, aImage, bImage, pitch;
        std::int64_t aId = 0;
    };
    using Step = void (MyGameCell::*)();
    enum class Area { None, MainPageGame, Activity, ListGame };

    static std::shared_ptr<MyGameCell> make(ui::TableViewCellStyle style, const std::string& reuseIdentifier,
                                            std::shared_ptr<ModelMatch> match, Layout layout);
    static const Variant& variantFor(Layout layout, bool activity);
    void build();
    bool onList() const { return layout_ == Layout::Schedule || layout_ == Layout::History; }
    Sides readSides() const;

    // Top areas.
    void setUpMainPageScheduleTopView();
    void setMainPageHistToryGameInfoViews();
    void setUpScheduleTopView();
    void setHistToryGameInfoViews();
    void setUpMainPageActivityCellViews();
    void setUpActivityCellViews();
    // Middles.
    void setUpMainPageMiddleView();
    void setUpActivityCellMiddleViews();
    void setUpMiddleButtonViews();
    void setUpMainPageHistoryGameInfoViews();
    void setUpHistoryGameSignUpInfoViews();
    void setUpHistoryActivityCellMiddleViews();
    // Timeline bars of list rows.
    void setTopPortraitLine();
    void setBottomPortratLine();
    // Tap wiring.
    void setMainPageCurrentGameCellSubViewGestureRecognizer();
    void setCurrentGameCellSubViewGestureRecognizer();
    void setUpHistoryGameCellSubViewGestureReconizer();

    // Shared parts of the builders.
    void makeTop(double height);
    void buildTeams(double nameHeight, double nameSize);
    bool buildQuickSignIn(const ui::Rect& frame);
    void buildScore(const ui::Color& colour);
    void buildRecordScoreOrNone(double y);
    void buildTypeMark();
    void buildActivityTop();
    void buildSignColumns(double bandY);
    void buildInviteBand(double y);
    void buildPastFigures(double top);
    void applySignArea(bool redraw);
    ui::View* makeColumn(double x, double y, double width, double height);
    // A hairline, or a fixed picture, on a part: painted by the card or its top, a layer or a
    // view of its own elsewhere.
    void rule(ui::View& parent, const ui::Rect& frame);
    void picture(ui::View& parent, const char* image, const ui::Rect& frame, bool turned = false);
    Decor* decorOf(const ui::View& parent) const;
    // How a label shows its text: white, centred, in HelveticaNeue unless told otherwise.
    struct Look {
        ui::Color colour = ui::Color::white();
        ui::TextAlignment alignment = ui::TextAlignment::Center;
        const char* font = "HelveticaNeue";
    };
    ui::Label* addLabel(ui::View& parent, const ui::Rect& frame, double size, const std::string& text,
                        const Look& look);
    ui::Label* addLabel(ui::View& parent, const ui::Rect& frame, double size, const std::string& text);
    // What a sign-up column shows: its count, its caption, and whether it holds the user's answer.
    struct SignFace {
        std::string count, caption;
        bool on = false;
        ui::Color colour() const;
    };
    std::array<SignFace, 3> signFaces(bool redraw) const;  // undecided, sign-up, leave
    template <void (MyGameCell::*Method)()>
    void onTap(ui::View* view);

    // Tap handlers.
    void curretnGengYiClick();
    void historyGengYiClick();
    void baoMingClick();
    void shareClicked();
    void leaveClicked();
    void pendingClicked();
    void recordScoreClick();
    void dynamicCliecked();
    void writeCommentClicked();
    std::shared_ptr<MyGameCell> self();

    Layout layout_;
    Area area_ = Area::None;
    const Sides* sides_ = nullptr;  // while the card is built
    Decor *cardDecor_ = nullptr, *topDecor_ = nullptr;
    std::shared_ptr<ModelMatch> model_;
    std::weak_ptr<MyGameCellDelegate> delegate_;
    double w_ = 0;
    // The card's parts, owned by its view tree under the content view; null where a variant lacks one.
    ui::View *card_ = nullptr, *top_ = nullptr;
    ui::ImageView *teamAIcon_ = nullptr, *teamBIcon_ = nullptr, *quickSignIn_ = nullptr, *typeMark_ = nullptr;
    ui::Label *teamAName_ = nullptr, *teamBName_ = nullptr, *time_ = nullptr, *palce_ = nullptr, *title_ = nullptr;
    ui::View *pendingView_ = nullptr, *baomingView_ = nullptr, *leaveView_ = nullptr, *shareView_ = nullptr;
    ui::View *recordScore_ = nullptr, *postTweetView_ = nullptr, *commentView_ = nullptr;
    ui::View *signHolder_ = nullptr, *leaveHolder_ = nullptr;
    ui::Label *pendingCount_ = nullptr, *signedCount_ = nullptr, *leavedCount_ = nullptr, *leftDay_ = nullptr;
    ui::Label *pendCaption_ = nullptr, *signUpCaption_ = nullptr, *leaveCaption_ = nullptr, *shareCaption_ = nullptr;
};
