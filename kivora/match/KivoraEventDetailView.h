#pragma once
// The match blocks drawn from one record; it fetches nothing and is never rebuilt, only the
// statistics row changes. The hub's three: its header (teams with the score or a score action and
// the three-tab strip; an activity's title and team), the info block (time and deadline, pitch
// with the map jump, kit, the statistics row) and the notes. The two cards of the page shown after
// a creation: the game card and the activity card. The form builds the cards' times as wall-clock
// times in "GMT+0:00", so the cards read them in that zone; the hub's records come from the server
// and show in the device's zone. Taps go to the owner; the block does not own it.
#include <cstdint>
#include <memory>
#include <string>

#include "base/Value.h"
#include "kivora/common/KRIndicatorProtocol.h"
#include "kivora/match/KivoraEventDetailViewProtocol.h"
#include "kivora/match/KivoraMatchManager.h"
#include "ui/View.h"

class KivoraIndicator;
class ModelMatch;
class ModelTeam;
namespace ui {
class ImageView;
class Label;
}  // namespace ui

class KivoraEventDetailView : public ui::View, public KRIndicatorProtocol {
public:
    static constexpr std::int64_t kActivityType = 128;
    static constexpr const char* kVsMessageImage = "icon_vs_sendMessage";
    static constexpr const char* kMapArrowImage = "Shape";
    static constexpr const char* kMapJumpText = "导航";
    static constexpr const char* kRecordScore = "录入比分";
    static constexpr const char* kNoScore = "暂无比分";
    static constexpr const char* kEditData = "编辑数据";
    static constexpr const char* kNoAttendance = "出勤率0%";
    static constexpr const char* kCurrentTabs[3] = {"基本信息", "首发阵型", "讨论区"};
    static constexpr const char* kHistoryTabs[3] = {"出勤", "战报", "球评"};
    static constexpr const char* kSignUpTabEvent = "28";
    static constexpr const char* kFormationTabEvent = "29";
    static constexpr const char* kScoreTabEvent = "30";
    static constexpr double kHeaderHeight = 120;
    static constexpr double kActivityHeaderHeight = 75;
    static constexpr double kInfoHeight = 200;
    static constexpr double kActivityInfoHeight = 165;
    static constexpr const char* kTeamPlaceholder = "icon_team_nil.png";
    static constexpr const char* kVsImage = "icon_vs";
    static constexpr const char* kTimeIcon = "icon_info_time";
    static constexpr const char* kPlaceIcon = "icon_info_location";
    static constexpr const char* kKitIcon = "icon_jersey";
    static constexpr const char* kLimitIcon = "icon_signupNumber";
    static constexpr const char* kNoKit = "无要求";
    static constexpr const char* kNoLimit = "无人数限额";
    static constexpr double kGameCardHeight = 255;
    static constexpr double kActivityCardHeight = 175;

    // The game card after a creation; callers pass (0, 0, W, 255).
    static std::shared_ptr<KivoraEventDetailView> initGameCreatedConfirmViewWithFrame(const ui::Rect& frame,
                                                                                      std::shared_ptr<ModelMatch> match);
    // The activity card after a creation; callers pass (0, 0, W, 175).
    static std::shared_ptr<KivoraEventDetailView> initActivityCreatedConfirmViewWithFrame(
        const ui::Rect& frame, std::shared_ptr<ModelMatch> match);

    // The hub's header: the history header from more than 120 minutes after the start (`now`), else
    // the current one; an activity gets its own top either way. `index` is the tab shown selected.
    static std::shared_ptr<KivoraEventDetailView> initDressRoomHeaderViewWithFrame(
        const ui::Rect& frame, std::shared_ptr<ModelMatch> match, std::int32_t index,
        base::Date now = KivoraMatchManager::now());
    static std::shared_ptr<KivoraEventDetailView> initCurrentEventHeaderViewWithFrame(const ui::Rect& frame,
                                                                                      std::shared_ptr<ModelMatch> match);
    static std::shared_ptr<KivoraEventDetailView> initHistoryEventHeaderViewWithFrame(const ui::Rect& frame,
                                                                                      std::shared_ptr<ModelMatch> match);
    // The info block; callers pass (0, 0, W, 165) for an activity, (0, 0, W, 200) otherwise.
    static std::shared_ptr<KivoraEventDetailView> initDressRoomInfoViewWithFrame(const ui::Rect& frame,
                                                                                 std::shared_ptr<ModelMatch> match);
    // The notes; sizes itself (height 0 without notes).
    static std::shared_ptr<KivoraEventDetailView> initDressRoomEventDescripTionViewWithFrame(
        const ui::Rect& frame, std::shared_ptr<ModelMatch> match);
    // The notes block's height for `text`: 0 when empty, else the measured text + 20, in single precision.
    static float descriptionHeight(const std::string& text);

    // Fills the statistics row. Before 45 minutes ahead of the start: signed up, on leave,
    // undecided, withdrew; from then on `signUp` counts those not arrived and `pending` those present.
    void updateSignUpInfoWithSignUpNumber(std::int64_t signUp, std::int64_t leave, std::int64_t pending,
                                          std::int64_t canceled, base::Date now = KivoraMatchManager::now());
    // "出勤率%.0f%%" of p / (s + p) (double, narrowed to float, times 100 in float); kNoAttendance for 0 + 0.
    static std::string attendanceRateText(std::int64_t notArrived, std::int64_t present);
    // The viewer may edit: captain or administrator of team A (by the session or the record), and a game (7).
    static bool viewerMayEdit(const ModelMatch& match);

    void indicatorButtonClicked(ui::Button& sender) override;

    std::shared_ptr<KivoraEventDetailViewProtocol> eventDetailViewDelegate() const { return delegate_.lock(); }
    void setEventDetailViewDelegate(std::weak_ptr<KivoraEventDetailViewProtocol> delegate) {
        delegate_ = std::move(delegate);
    }
    const std::shared_ptr<KivoraIndicator>& dressRoomIndicator() const { return dressRoomIndicator_; }
    std::int32_t DressRoomIndicatorIndex() const { return indicatorIndex_; }
    void setDressRoomIndicatorIndex(std::int32_t index) { indicatorIndex_ = index; }

    const std::shared_ptr<ModelMatch>& modelMatch() const { return modelMatch_; }
    // 0 the current header, 1 the history header, 2 the activity card; the other blocks leave 0.
    std::int64_t currentDressRoomType() const { return currentDressRoomType_; }
    // The statistics row (none outside the info block; the activity has no limit cell).
    ui::Label* signUpNumberLabel() const { return signUpNumberLabel_.get(); }
    ui::Label* leaveNumberLabel() const { return leaveNumberLabel_.get(); }
    ui::Label* pendingNumberLabel() const { return pendingNumberLabel_.get(); }
    ui::Label* canceledNumberLabel() const { return canceledNumberLabel_.get(); }
    ui::Label* upperLimitLabel() const { return upperLimitLabel_.get(); }
    ui::Label* recordScoreLabel() const { return recordScoreLabel_.get(); }
    ui::View* infoBackView() const { return infoBackView_.get(); }
    // The only child; every element of the block is in it.
    ui::View& backView() const { return *backView_; }

    // "MM-dd ccc HH:mm" and "MM-dd HH:mm" in "GMT+0:00", device locale.
    static std::string getTime(base::Date date);
    static std::string getsubTime(base::Date date);
    // "MM-dd ccc HH:mm" and "MM-dd  HH:mm" in the device's zone.
    static std::string getNormalTime(base::Date date);
    static std::string getSubNormalTime(base::Date date);
    static std::string deadlineText(base::Date deadline);
    static std::string limitText(std::int64_t upperLimitOfMember);
    static std::string kitText(const std::string& teamAColor);

    KivoraEventDetailView(const ui::Rect& frame, std::shared_ptr<ModelMatch> match);

private:
    static bool isActivity(const ModelMatch& match);
    static std::shared_ptr<ui::ImageView> teamLogo(const ui::Rect& frame, const std::shared_ptr<ModelTeam>& team);
    static std::shared_ptr<KivoraEventDetailView> makeHeader(const ui::Rect& frame, std::shared_ptr<ModelMatch> match,
                                                             std::int64_t type, std::int32_t index);
    std::shared_ptr<KivoraEventDetailView> self();
    void buildHeaderFrame();
    void addTabBar(const char* const (&titles)[3]);
    void setUpCurrentMatchDressRoomTopView();
    void setUpHistoryMatchDressRoomTopView();
    void setUpMatchEventInfoView();
    void setUpActivtiEventInfoView();
    void setUpMatchSignUpInfoView();
    void setUpActivitySignUpView();
    void addSignUpRow(const ui::Rect& frame, const ui::Color& background, bool withLimit);
    void setUpDescriptionView();
    void addBottomRule(double height);
    // Taps.
    void sendMessageButtonClick();
    void editLabelCiick();
    void dressRoomRecordScoreClicked();
    void jumpToMapVC();
    template <class F>
    void tellOwner(F call) {
        if (auto d = delegate_.lock()) call(*d);
    }

    void setUpGameCreateConfirmHeaderView();
    void setGameCreatedConfirmInfoview();
    void setUpActivityEventDressRoomTopView();
    void setUpActivityConfirmView();

    std::shared_ptr<ModelMatch> modelMatch_;
    std::shared_ptr<ui::View> backView_;
    std::shared_ptr<ui::View> infoBackView_;
    std::shared_ptr<ui::Label> signUpNumberLabel_, leaveNumberLabel_, pendingNumberLabel_, canceledNumberLabel_,
        upperLimitLabel_;
    std::shared_ptr<ui::Label> recordScoreLabel_;
    std::shared_ptr<KivoraIndicator> dressRoomIndicator_;
    std::weak_ptr<KivoraEventDetailViewProtocol> delegate_;
    std::int64_t currentDressRoomType_ = 0;
    std::int32_t indicatorIndex_ = 0;
};
