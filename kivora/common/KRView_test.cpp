/*
 * Checks the schedule headers and information rows by building them from fixed dates and reading
 * back text, colours and frames. The headers take the present moment as an argument, so a test
 * picks a start and an offset and does not depend on the clock. The helpers reach the badge as the
 * header's first subview and the text through the label found inside the header, so a change in
 * that nesting breaks them. Some tests also write a picture and check that this succeeded.
 */
#include "kivora/common/KRView.h"

#include <gtest/gtest.h>

#include "base/Calendar.h"
#include "kivora/common/WidgetShots.h"
#include "testing/UIDriver.h"
#include "testing/core/Fixture.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"

namespace {

using namespace std::chrono_literals;

constexpr double W = 375;
constexpr ui::Color kBlue = ui::Color::rgb(0, 61, 78);
constexpr ui::Color kRed = ui::Color::rgb(225, 70, 89);

class KRViewTest : public uitest::Fixture {};

// The result of date() is dereferenced unchecked, so the numbers must name a real day.
base::Date at(int y, int m, int d, int h = 0, int min = 0) { return *base::Calendar().date(y, m, d, h, min); }

ui::View& badgeOf(ui::View& header) { return *header.subviews().at(0); }
std::string textOf(ui::View& header) { return uitest::findOfType<ui::Label>(header)->text(); }

TEST_F(KRViewTest, CurrentBadgeFollowsTheMatchAroundItsStart) {
    const base::Date start = at(2016, 3, 5, 15, 0);
    struct Case {
        // Added to the start to give the moment of viewing, so a negative value lies before the
        // match: −18 h from 15:00 on 5 March is 21:00 on 4 March, hence tomorrow.
        std::chrono::seconds sinceStart;
        const char* text;
        ui::Color colour;
    };
    const Case cases[] = {
        {-60min, "3月5日 今天", kRed},           // an hour before the start
        {0s, "比赛进行中!", kRed},              // at the start
        {90min, "比赛进行中!", kRed},
        {120min, "比赛进行中!", kRed},          // 120 minutes inclusive
        {121min, "3月5日 今天", kRed},
        {-18h, "3月5日 明天", kBlue},            // seen from the evening before
        {-24h * 30, "3月5日 周六", kBlue},        // a month ahead
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto header = getCurrentScheduleHeaderViewWith(start, 25, start + c.sinceStart);
        EXPECT_EQ(textOf(*header), c.text);
        EXPECT_EQ(badgeOf(*header).backgroundColor(), c.colour);
    }
}

TEST_F(KRViewTest, HistoryBadgeNeverSaysUnderWay) {
    const base::Date start = at(2016, 3, 5, 15, 0);
    // Thirty minutes in, the current schedule would show the under-way text in red; the history
    // header keeps the day text and the blue.
    auto header = getHistoryScheduleHeaderViewWith(start, 25, start + 30min);
    EXPECT_EQ(textOf(*header), "3月5日 今天");
    EXPECT_EQ(badgeOf(*header).backgroundColor(), kBlue);
}

TEST_F(KRViewTest, WeekdayFormOutsideTodayAndTomorrowOfTheSameMonth) {
    // Same day number a month later; the first of next month seen on the last day of this one.
    EXPECT_EQ(textOf(*getCurrentScheduleHeaderViewWith(at(2016, 4, 5, 10), 25, at(2016, 3, 5, 9))), "4月5日 周二");
    // 1 April directly follows 31 March, yet the weekday is expected: the tomorrow form does not
    // reach across a month's end.
    EXPECT_EQ(textOf(*getCurrentScheduleHeaderViewWith(at(2016, 4, 1, 10), 25, at(2016, 3, 31, 9))), "4月1日 周五");
}

TEST_F(KRViewTest, BadgeGeometryFollowsTheHeight) {
    for (float height : {25.0f, 40.0f}) {
        auto header = getCurrentScheduleHeaderViewWith(at(2016, 3, 5), height, at(2016, 1, 1));
        EXPECT_EQ(header->frame(), (ui::Rect{0, 0, W, height}));
        EXPECT_EQ(header->backgroundColor(), ui::Color::clear());
        // Centred on the screen: 375 / 2 − 70 = 117.5. The radius of half the height gives round
        // ends, 12.5 for 25 and 20 for 40.
        EXPECT_EQ(badgeOf(*header).frame(), (ui::Rect{W / 2 - 70, 0, 140, height}));
        EXPECT_EQ(badgeOf(*header).layer().cornerRadius(), height / 2);
        EXPECT_EQ(uitest::findOfType<ui::Label>(*header)->frame(), (ui::Rect{0, 0, 140, height}));
    }
    const base::Date start = at(2016, 3, 5, 15, 0);
    EXPECT_TRUE(widget::writeShot(getCurrentScheduleHeaderViewWith(start, 25, start + 10min), "header_under_way"));
    EXPECT_TRUE(widget::writeShot(getHistoryScheduleHeaderViewWith(start, 25, start + 48h), "header_history"));
}

TEST_F(KRViewTest, InformationRows) {
    auto row = getDressRoomInfoViewFrameWithImageSize({14, 14}, "placeholder-square.png", "总收入");
    EXPECT_EQ(row->frame(), (ui::Rect{0, 0, W - 30, 40}));
    EXPECT_EQ(uitest::findOfType<ui::ImageView>(*row)->frame(), (ui::Rect{12, 13, 14, 14}));
    auto* caption = uitest::findOfType<ui::Label>(*row);
    EXPECT_EQ(caption->frame(), (ui::Rect{39, 0, W - 74, 40}));
    EXPECT_EQ(caption->text(), "总收入");
    EXPECT_EQ(caption->textColor(), ui::Color::white());
    // The rule is the last sublayer and runs from 27 to the row's right edge, 27 + 318 = 345, with
    // its lower side at 40.
    EXPECT_EQ(row->layer().sublayers().back()->frame(), (ui::Rect{27, 39.5, W - 57, 0.5}));
    const std::size_t withRule = row->layer().sublayers().size();
    auto bare = getDressRoomInfoNoBottomLineViewWithImageSize({14, 14}, "placeholder-square.png", "总收入");
    EXPECT_EQ(bare->layer().sublayers().size(), withRule - 1);
    EXPECT_TRUE(widget::writeShot(row, "info_row"));

    auto filler = getViewWithBottomLineHeight(12, kBlue);
    EXPECT_EQ(filler->frame(), (ui::Rect{0, 0, W, 12}));
    EXPECT_EQ(filler->backgroundColor(), kBlue);
}

}  // namespace
