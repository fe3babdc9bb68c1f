/*
 * Checks the schedule slider: the page it opens on, the dots and the lines under them, the layout
 * of its cards, and the calls that reach its owner. The tests build a slider through one of its
 * two static factories, from generated matches or from none, then read its public fields or tap
 * views found by text. The fixture supplies the owner and the frame whose width the expected
 * positions build on.
 */
#include "kivora/app/KivoraSideScrollView.h"

#include <gtest/gtest.h>

#include "kivora/match/MyGameCell.h"
#include "kivora/model/ModelMatch.h"
#include "testing/UIDriver.h"
#include "testing/UIFixture.h"
#include "ui/Color.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/PageControl.h"
#include "ui/Screen.h"

namespace {

struct Owner : KivoraSideScrollViewDelegate {
    int schedules = 0;
    int adds = 0;
    void scheduleBtnClicked() override { ++schedules; }
    void addGameOrActivityBtnClicked() override { ++adds; }
};

// Started and coming matches differ only in matchRunState here, so the slider has to tell them
// apart by state; matchType and userState are equal for both.
std::shared_ptr<ModelMatch> match(bool started, std::int64_t id) {
    auto m = std::make_shared<ModelMatch>();
    m->matchId = id;
    m->matchType = 7;
    if (started) m->matchRunState = 1;
    m->userState = 404;
    return m;
}

// `started` past or running matches first, then `coming` ones, as the server orders them.
std::vector<std::shared_ptr<ModelMatch>> matches(int started, int coming) {
    // Started ids count from 100 and coming ones from 200, so they stay distinct for up to 100
    // started matches; the largest case, 14 and 9, uses 100 to 113 and 200 to 208.
    std::vector<std::shared_ptr<ModelMatch>> list;
    for (int i = 0; i < started; ++i) list.push_back(match(true, 100 + i));
    for (int i = 0; i < coming; ++i) list.push_back(match(false, 200 + i));
    return list;
}

const ui::Color kYellow = ui::Color::rgb(253, 188, 7);

}  // namespace

class KivoraSideScrollViewTest : public uitest::UIFixture {
protected:
    // The slider takes its delegate as a weak_ptr, so this shared_ptr is what keeps the owner
    // alive during a test.
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    // Declared before frame, whose initializer reads it. A page is this wide, 10 points less than
    // the screen.
    double w = ui::Screen::main().bounds().size.width - 10;
    ui::Rect frame{5, 0, w, 260};
};

TEST_F(KivoraSideScrollViewTest, OpensOnTheFirstComingMatchWithTheDotsUnderlinedByKind) {
    // With a coming match, firstPage equals the number of started ones: 2+3 opens on page 2.
    // Without one it is the last page, so 3+0 also gives 2, but with a white dot. Lines need at
    // least two pages.
    struct Case {
        int started, coming;
        int firstPage;
        bool yellowDot;
        bool lines;
    } cases[] = {
        {2, 3, 2, true, true}, {3, 0, 2, false, true}, {0, 4, 0, true, true},
        {1, 0, 0, false, false}, {0, 1, 0, true, false},
        {14, 9, 14, true, true},  // more dots than the slider is wide: the slots shrink to fit
    };
    const double screenW = ui::Screen::main().bounds().size.width;
    for (const auto& c : cases) {
        auto slider =
            KivoraSideScrollView::initMainPageTeamScheduleSlidesWithFrame(frame, matches(c.started, c.coming), owner);
        const std::string which = std::to_string(c.started) + "+" + std::to_string(c.coming);
        EXPECT_EQ(slider->pageNum, c.started + c.coming) << which;
        EXPECT_EQ(slider->unrecoredMatchPosition, c.started) << which;
        EXPECT_EQ(slider->unStartedMatchPosition, c.coming) << which;
        EXPECT_EQ(slider->pageControl->numberOfPages(), c.started + c.coming) << which;
        EXPECT_EQ(slider->pageControl->currentPage(), c.firstPage) << which;
        EXPECT_DOUBLE_EQ(slider->mainScrollView->contentOffset().x, c.firstPage * w) << which;
        EXPECT_DOUBLE_EQ(slider->mainScrollView->contentSize().width, w * (c.started + c.coming)) << which;
        EXPECT_EQ(slider->pageControl->currentPageIndicatorTintColor(), c.yellowDot ? kYellow : ui::Color::white())
            << which;
        ASSERT_EQ(bool(slider->startedLine), c.lines) << which;
        if (c.lines) {
            const int pages = c.started + c.coming;
            const double slot = slider->pageControl->dotPitch();
            // The pitch stays at 16 points while the row fits in half the screen. At a width of
            // 375 that is 187.5 points: 11 pages take 176 and fit, 12 take 192 and do not.
            if (pages * 16.0 <= screenW * 0.5) {
                EXPECT_EQ(slot, 16) << which;
            }
            // The row is centred in the dots' frame. For 2+3 on a 375-point screen x is 93.75 - 40
            // = 53.75, the started line is 32 wide and the coming one runs 48 from 85.75. A kind
            // without matches keeps a line of zero width.
            const double x = screenW * 0.25 - slot / 2 * pages;
            EXPECT_EQ(slider->startedLine->frame(), (ui::Rect{x, 19, slot * c.started, 0.5})) << which;
            const ui::Rect coming = slider->comingLine->frame();
            EXPECT_NEAR(coming.x(), x + slot * c.started, 1e-9) << which;
            EXPECT_NEAR(coming.width(), slot * c.coming, 1e-9) << which;
            EXPECT_EQ(coming.y(), 19) << which;
            EXPECT_EQ(coming.height(), 0.5) << which;
            // Each line runs under all of its dots, not a dash at one end of them.
            for (const auto* line : {slider->startedLine.get(), slider->comingLine.get()}) {
                const auto* view = dynamic_cast<const ui::ImageView*>(line);
                ASSERT_NE(view, nullptr) << which;
                const auto* picture = view->image().get();
                ASSERT_NE(picture, nullptr) << which;
                EXPECT_GE(picture->size().width, line->frame().width() - 1e-9) << which;
            }
            // Every slot lies inside the dots' own frame, the slider's middle half, under its dot.
            EXPECT_GE(x, -1e-9) << which;
            EXPECT_LE(x + slot * pages, slider->pageControl->frame().width() + 1e-9) << which;
        }
    }
}

TEST_F(KivoraSideScrollViewTest, CardsTakeTheirLayoutByKindInReplyOrderAndReportToTheOwner) {
    auto list = matches(1, 2);
    list[0]->matchRunState = 0;
    list[0]->teamAStatus = 1;  // scored, not running: still a past card
    auto slider = KivoraSideScrollView::initMainPageTeamScheduleSlidesWithFrame(frame, list, owner);
    auto cards = uitest::findAllOfType<MyGameCell>(*slider->mainScrollView);
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0]->layout(), MyGameCell::Layout::MainPageHistory);
    EXPECT_EQ(cards[1]->layout(), MyGameCell::Layout::MainPageSchedule);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        // Compares pointers: a card must hold the very match object from the list, at the same
        // index.
        EXPECT_EQ(cards[i]->model(), list[i]);
        EXPECT_EQ(cards[i]->frame(), (ui::Rect{i * w, 0, w, 230}));
        EXPECT_EQ(cards[i]->delegate(), owner);
    }
}

TEST_F(KivoraSideScrollViewTest, ASwipeColoursTheDotByTheCardsKind) {
    auto slider = KivoraSideScrollView::initMainPageTeamScheduleSlidesWithFrame(frame, matches(2, 2), owner);
    for (int page : {0, 1, 2, 3}) {
        // Three points past the page's start, so the page must be found from an inexact offset,
        // not only from a multiple of w.
        slider->mainScrollView->setContentOffset({page * w + 3, 0});
        slider->scrollViewDidEndDecelerating(*slider->mainScrollView);
        EXPECT_EQ(slider->pageControl->currentPage(), page);
        EXPECT_EQ(slider->pageControl->currentPageIndicatorTintColor(), page < 2 ? ui::Color::white() : kYellow);
    }
}

TEST_F(KivoraSideScrollViewTest, TheEmptyCardInvitesToCreateAndTheTitleBarOpensTheSchedule) {
    auto slider = KivoraSideScrollView::initMainPageNoMatchViewWithFrame(frame, owner);
    // The empty card counts as one page although both match counters stay zero.
    EXPECT_EQ(slider->pageNum, 1);
    EXPECT_EQ(slider->unrecoredMatchPosition + slider->unStartedMatchPosition, 0);
    EXPECT_EQ(slider->pageControl->frame(), (ui::Rect{w / 2 - 20, 240, 40, 20}));
    EXPECT_EQ(slider->pageControl->currentPageIndicatorTintColor(), ui::Color::rgb(225, 70, 89));
    ASSERT_TRUE(uitest::find(*slider, KivoraSideScrollView::kEmptyText));
    auto* plus = uitest::find(*slider, "+");
    ASSERT_TRUE(plus);
    uitest::tap(*plus);
    EXPECT_EQ(owner->adds, 1);
    uitest::tap(*uitest::find(*slider, KivoraSideScrollView::kTitle));
    EXPECT_EQ(owner->schedules, 1);
    // An owner that has gone hears nothing and nothing breaks.
    owner.reset();
    // With the fixture's reference dropped the Owner is destroyed, so this tap runs the handler
    // with an expired weak_ptr.
    uitest::tap(*plus);
}

TEST_F(KivoraSideScrollViewTest, AFailedCardSaysSoWithNoInvitationToCreate) {
    auto slider = KivoraSideScrollView::initMainPageNoMatchViewWithFrame(frame, owner, "加载失败");
    ASSERT_TRUE(uitest::find(*slider, "加载失败"));
    EXPECT_FALSE(uitest::find(*slider, KivoraSideScrollView::kEmptyText));
    EXPECT_FALSE(uitest::find(*slider, "+"));
    // The title bar still reports to the owner on a failed card; only the "+" is left out.
    uitest::tap(*uitest::find(*slider, KivoraSideScrollView::kTitle));
    EXPECT_EQ(owner->schedules, 1);
}
