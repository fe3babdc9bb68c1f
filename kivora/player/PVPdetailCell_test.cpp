#include <gtest/gtest.h>

#include <memory>

#include "base/Calendar.h"
#include "base/WallClock.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/player/ChampionshipSchedule.h"
#include "kivora/player/PVPdetailCell.h"
#include "testing/core/Fixture.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/TableView.h"

namespace {

class ScheduleRowTest : public uitest::Fixture {
protected:
    static std::shared_ptr<ModelMatch> matchAt(base::Date time) {
        auto m = std::make_shared<ModelMatch>();
        m->matchTime = time;
        m->teamAScore = 3;
        m->teamBScore = 1;
        return m;
    }
    static base::Date at(int year, int month, int day, int hour, int minute = 0) {
        return base::Calendar().date(year, month, day, hour, minute).value();
    }
    // As the schedule fills a row.
    static void show(PVPdetailCell& cell, const ModelMatch& match) {
        cell.initUI(match);
        cell.updateCurrentGameUI(match);
    }
    static bool vsShows(const PVPdetailCell& cell) { return cell.vsImage() && !cell.vsImage()->isHidden(); }

    ui::TableView table;
};

TEST_F(ScheduleRowTest, StageTitles) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "决赛"},     {1, "半决赛"},   {2, "1/4决赛"},  {3, "1/8决赛"}, {8, "1/256决赛"}, {9, "A组赛"},
        {10, "B组赛"},   {31, "W组赛"},   {32, "第1轮"},   {33, "第2轮"}, {-1, "1/2决赛"},
        {INT64_MIN, "1/2决赛"}, {INT64_MAX, "第9223372036854775776轮"},
    };
    for (const auto& [stage, title] : cases) EXPECT_EQ(ChampionshipSchedule::stringformType(stage), title) << stage;
}

TEST_F(ScheduleRowTest, TimeText) {
    EXPECT_EQ(PVPdetailCell::getTime(at(2015, 7, 5, 15, 30)), "07/05  15:30");
    EXPECT_EQ(PVPdetailCell::getTime(at(1970, 1, 1, 8)), "时间待定");
    EXPECT_EQ(PVPdetailCell::getTime(at(1970, 1, 2, 8)), "01/02  08:00");
}

TEST_F(ScheduleRowTest, ScoreOnceThePastMatchTimeElseTheVsMarkBothWaysInOneRow) {
    auto cell = PVPdetailCell::cellWithTableView(table);
    EXPECT_TRUE(cell->ltime().isHidden()) << "hidden until a match fills the row";
    const auto coming = matchAt(base::now() + std::chrono::hours(1));
    const auto past = matchAt(base::now() - std::chrono::minutes(1));
    show(*cell, *coming);
    EXPECT_TRUE(vsShows(*cell));
    EXPECT_TRUE(cell->bifeng().isHidden());
    auto* vs = cell->vsImage();
    EXPECT_EQ(vs->image(), ui::Image::named(PVPdetailCell::kVsImage));
    show(*cell, *past);
    EXPECT_FALSE(vsShows(*cell));
    EXPECT_FALSE(cell->bifeng().isHidden());
    EXPECT_EQ(cell->bifeng().text(), "3 - 1");
    EXPECT_EQ(cell->bifeng().textColor(), PVPdetailCell::kScoreColor);
    show(*cell, *coming);
    EXPECT_TRUE(vsShows(*cell));
    EXPECT_TRUE(cell->bifeng().isHidden());
    EXPECT_EQ(cell->vsImage(), vs) << "one mark per row, reused";
}

TEST_F(ScheduleRowTest, TeamsPitchAndMissingParts) {
    auto cell = PVPdetailCell::cellWithTableView(table);
    auto match = matchAt(at(2015, 7, 5, 15, 30));
    match->teamTeamAInstance = std::make_shared<ModelTeam>();
    match->teamTeamAInstance->teamName = "星河FC";
    show(*cell, *match);
    EXPECT_EQ(cell->lName().text(), "星河FC");
    EXPECT_EQ(cell->rName().text(), "");
    EXPECT_EQ(cell->lPlace().text(), "");
    const auto placeholder = ui::Image::named(PVPdetailCell::kPlaceholderImage);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(cell->leftIcon().image(), placeholder) << "a team without badge";
    EXPECT_EQ(cell->rightIcon().image(), placeholder) << "no team at all";
    // Without a time: the undecided day, long past, so the score.
    ModelMatch undecided;
    show(*cell, undecided);
    EXPECT_EQ(cell->ltime().text(), "时间待定");
    EXPECT_EQ(cell->bifeng().text(), "0 - 0");
}

}  // namespace
