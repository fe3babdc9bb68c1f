#pragma once
// The home page's schedule: a title bar over a paged row of match cards with one dot per card,
// or a single empty card that invites to create a schedule (or says the schedule did not load). Cards of started or scored matches
// come first; the slider opens on the first coming match.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kivora/match/MyGameCellDelegate.h"
#include "ui/Geometry.h"
#include "ui/ScrollView.h"
#include "ui/View.h"

class ModelMatch;
namespace ui {
class PageControl;
}

// The owner of the slider: the cards' callbacks plus the title bar and the empty card's "+".
class KivoraSideScrollViewDelegate : public MyGameCellDelegate {
public:
    virtual void scheduleBtnClicked() {}
    virtual void addGameOrActivityBtnClicked() {}
};

class KivoraSideScrollView : public ui::View, public ui::ScrollViewDelegate {
public:
    static constexpr const char* kTitle = "球队日程";
    static constexpr const char* kEmptyText = "没有日程，快去创建吧";
    static constexpr const char* kReuseIdentifier = "mainPageSchedule";
    static constexpr double kTitleBarHeight = 42;

    static std::shared_ptr<KivoraSideScrollView> initMainPageTeamScheduleSlidesWithFrame(
        const ui::Rect& frame, const std::vector<std::shared_ptr<ModelMatch>>& matchList,
        std::weak_ptr<KivoraSideScrollViewDelegate> delegateVC);
    // The single card without matches. With a `failure` text (a load that failed) it says that in
    // place of the invitation, and has no "+": nothing is known to create a schedule for.
    static std::shared_ptr<KivoraSideScrollView> initMainPageNoMatchViewWithFrame(
        const ui::Rect& frame, std::weak_ptr<KivoraSideScrollViewDelegate> delegateVC, const std::string& failure = {});

    // Started or scored: shown as a past match.
    static bool isStartedOrScored(const ModelMatch& match);

    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void allScheduleClicked();
    void addGameClicked();

    float viewWidth = 0;
    float viewHeight = 0;
    std::int32_t pageNum = 0;
    std::shared_ptr<ui::ScrollView> mainScrollView;
    std::shared_ptr<ui::PageControl> pageControl;
    std::vector<std::shared_ptr<ModelMatch>> matchList;
    std::int32_t unrecoredMatchPosition = 0;
    std::int32_t unStartedMatchPosition = 0;
    std::vector<std::shared_ptr<ui::View>> matchCells;
    std::weak_ptr<KivoraSideScrollViewDelegate> delegateVC;
    // The underlines of the dots (absent for a single page).
    std::shared_ptr<ui::View> startedLine;
    std::shared_ptr<ui::View> comingLine;

    explicit KivoraSideScrollView(const ui::Rect& frame);

private:
    void buildCommon();
    void addTopStrip();
    void colourCurrentDot(int page);
};
