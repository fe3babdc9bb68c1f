#include "kivora/pitch/FootballHookUpGrid.h"

#include <gtest/gtest.h>

#include "kivora/model/PickUpRecords.h"
#include "kivora/pitch/FootballHookUpModel.h"
#include "kivora/pitch/PickUpTesting.h"

namespace {

using pickuptest::clockAt;
using Grid = FootballHookUpGrid;

class PickUpGridTest : public uitest::Fixture {
protected:
    Grid build(const pickuptest::Reply& reply, base::Date now) {
        auto decoded = WrapperAdvanceFootballHookUp::objectFromJSON(reply.dump());
        EXPECT_NE(decoded, nullptr);
        Grid grid;
        if (decoded) grid.build(*decoded, now);
        return grid;
    }
    static std::vector<std::string> counted(const Grid& grid) {
        std::vector<std::string> keys;
        for (const auto& [key, slot] : grid.dataMap)
            if (!slot->count.empty()) keys.push_back(key);
        std::sort(keys.begin(), keys.end());
        return keys;
    }
};

TEST_F(PickUpGridTest, TodayKeepsTheCurrentHourAndTomorrowAllFour) {
    struct Case {
        int hour, minute;
        std::vector<int> today;
    };
    const Case cases[] = {
        {14, 0, {15, 16, 17, 18}}, {15, 59, {15, 16, 17, 18}}, {16, 0, {16, 17, 18}}, {18, 30, {18}}, {19, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        const Grid grid = build({{{12, "工体"}}}, clockAt(c.hour, c.minute));
        std::vector<int> today;
        for (int h = 15; h <= 18; ++h) {
            if (grid.slot("120" + std::to_string(h))) today.push_back(h);
            EXPECT_NE(grid.slot("121" + std::to_string(h)), nullptr);
        }
        EXPECT_EQ(today, c.today);
        EXPECT_EQ(Grid::hoursOf(0, Grid::currentHour(clockAt(c.hour, c.minute))), c.today);
        EXPECT_EQ(grid.dataMap.size(), 4 + c.today.size());
    }
    const auto slot = build({{{12, "工体"}}}, clockAt(14)).slot("12117");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->pitchesID, "12");
    EXPECT_EQ(slot->pitcheName, "工体");
    EXPECT_EQ(slot->day, "1");
    EXPECT_EQ(slot->time, "17");
    EXPECT_TRUE(slot->count.empty());
    EXPECT_FALSE(slot->isLike);
}

TEST_F(PickUpGridTest, EntriesLandOnTheirSlotByNumbersOnly) {
    struct Case {
        const char* what;
        int hour;  // the clock
        pickuptest::Entry entry;
        const char* slot;  // the slot counted, or "" for none
    };
    const Case cases[] = {
        {"today 17:00", 14, {12, 0, 17, 5}, "12017"},
        {"tomorrow 15:00", 14, {12, 1, 15, 5}, "12115"},
        {"yesterday", 14, {12, -1, 17, 5}, ""},
        {"a past hour of today", 16, {12, 0, 15, 5}, ""},
        {"the day after tomorrow", 14, {12, 2, 17, 5}, ""},
        {"pitch 10 tomorrow 5:00 beside pitch 1", 14, {10, 1, 5, 5}, ""},
        {"a pitch the grid does not hold", 14, {99, 0, 17, 5}, ""},
        {"tomorrow 19:00", 14, {12, 1, 19, 5}, ""},
        {"a six-digit pitch", 14, {123456, 1, 18, 5}, "123456118"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pickuptest::Reply reply{{{12, "A"}, {10, "B"}, {1, "C"}, {123456, "D"}}};
        reply.counts = {c.entry};
        const Grid grid = build(reply, clockAt(c.hour));
        const std::vector<std::string> expected = *c.slot ? std::vector<std::string>{c.slot} : std::vector<std::string>{};
        EXPECT_EQ(counted(grid), expected);
        if (*c.slot) {
            EXPECT_EQ(grid.slot(c.slot)->count, "5");
        }
    }
}

TEST_F(PickUpGridTest, OwnSignUpsMarkTheirSlotAndFriendsJoinIt) {
    pickuptest::Reply reply{{{12, "A"}, {123456, "D"}}};
    reply.counts = {{12, 1, 17, 3}};
    reply.mines = {{12, 1, 17, 901}, {123456, 0, 16, 902}, {12, 2, 16, 903}};
    reply.friends = {{12, 1, 17, 1, 21}, {12, 1, 17, 2, 22}, {12, 0, 15, 3, 23}};
    const Grid grid = build(reply, clockAt(15, 30));

    const auto mine = grid.slot("12117");
    EXPECT_EQ(mine->count, "3");
    EXPECT_TRUE(mine->isLike);
    EXPECT_EQ(mine->footballHookUpId, "901");
    ASSERT_EQ(mine->friends.size(), 2u);
    EXPECT_EQ(mine->friends[1]->footballHookUpId, 2);
    EXPECT_EQ(grid.slot("12015")->friends.size(), 1u);
    EXPECT_TRUE(grid.slot("123456016")->isLike);
    EXPECT_EQ(grid.isLikePiches, (std::unordered_map<std::string, std::string>{{"117", "12117"}, {"016", "123456016"}}));
    EXPECT_EQ(grid.dataArr.size(), 2u);
}

TEST_F(PickUpGridTest, ACountThatIsNoNumberChangesNothing) {
    pickuptest::Reply reply{{{12, "A"}}};
    reply.counts = {{12, 1, 17, 3}, {12, 1, 16, 3}};
    nlohmann::json json = nlohmann::json::parse(reply.dump());
    json["counts"][0]["count"] = "many";
    json["counts"][1]["count"] = "4";
    auto decoded = Grid::decode(json.dump());
    ASSERT_NE(decoded, nullptr);
    Grid grid;
    grid.build(*decoded, clockAt(14));
    EXPECT_EQ(counted(grid), std::vector<std::string>{"12116"});
    EXPECT_EQ(grid.slot("12116")->count, "4");
    for (const char* bad : {"", "not json", "[]", R"({"pitches": 5})"})
        EXPECT_EQ(Grid::decode(bad), nullptr) << bad;
}

TEST_F(PickUpGridTest, SignUpTimeIsMillisecondsFromLocalMidnight) {
    const base::Date midnight = Grid::todayMidnight(clockAt(14, 25));
    EXPECT_EQ(midnight, clockAt(0));
    // 2026-12-16 00:00 in Shanghai is 2026-12-15 16:00 UTC.
    EXPECT_EQ(Grid::timeSpan(midnight, 0, 0), "1797350400000");
    EXPECT_EQ(std::stoll(Grid::timeSpan(midnight, 1, 18)) - std::stoll(Grid::timeSpan(midnight, 1, 0)), 64800000);
}

}  // namespace
