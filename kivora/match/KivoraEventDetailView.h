#pragma once
// The match blocks drawn from one record; it fetches nothing and is never rebuilt. Only the two
// cards of the page shown after a creation are here so far: the game card (both teams, then the
// time with the sign-up deadline, pitch, kit and member limit) and the activity card (its notes
// and team, then time and place). The form builds their times as wall-clock times in "GMT+0:00",
// so the cards read them in that zone.
#include <cstdint>
#include <memory>
#include <string>

#include "base/Value.h"
#include "ui/View.h"

class ModelMatch;
namespace ui {
class ImageView;
class Label;
}  // namespace ui

class KivoraEventDetailView : public ui::View {
public:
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

    const std::shared_ptr<ModelMatch>& modelMatch() const { return modelMatch_; }
    // 2 for the activity card; the other blocks leave 0.
    std::int64_t currentDressRoomType() const { return currentDressRoomType_; }
    // The only child; every element of the block is in it.
    ui::View& backView() const { return *backView_; }

    // "MM-dd ccc HH:mm" and "MM-dd HH:mm" in "GMT+0:00", device locale.
    static std::string getTime(base::Date date);
    static std::string getsubTime(base::Date date);
    static std::string deadlineText(base::Date deadline);
    static std::string limitText(std::int64_t upperLimitOfMember);
    static std::string kitText(const std::string& teamAColor);

    KivoraEventDetailView(const ui::Rect& frame, std::shared_ptr<ModelMatch> match);

private:
    void setUpGameCreateConfirmHeaderView();
    void setGameCreatedConfirmInfoview();
    void setUpActivityEventDressRoomTopView();
    void setUpActivityConfirmView();

    std::shared_ptr<ModelMatch> modelMatch_;
    std::shared_ptr<ui::View> backView_;
    std::int64_t currentDressRoomType_ = 0;
};
