/*
 * Fills a match list with single matches and day groups, then checks that the flat reading and the
 * grouped reading agree on order and content, and that indexes outside the groups and a cleared
 * list give empty results.
 */
#include "kivora/match/MatchScheduleList.h"

#include <gtest/gtest.h>

#include "kivora/model/ModelMatch.h"

namespace {

MatchScheduleList::Match match(std::int64_t id) {
    auto m = std::make_shared<ModelMatch>();
    m->matchId = id;
    return m;
}

std::vector<std::int64_t> ids(const std::vector<MatchScheduleList::Match>& matches) {
    std::vector<std::int64_t> out;
    for (const auto& m : matches) out.push_back(m->matchId);
    return out;
}

}  // namespace

TEST(MatchScheduleListTest, PlainMatchesAndDayGroupsReadBackEitherWay) {
    MatchScheduleList list;
    EXPECT_EQ(list.count(), 0);
    EXPECT_FALSE(list.groupAt(0));
    // Three appends make three groups although they hold four matches, so the counts of 3 below
    // are of groups: {1, 2}, {3} and {4}.
    list.append(MatchScheduleList::DayGroup{match(1), match(2)});
    list.append(match(3));
    list.append(MatchScheduleList::DayGroup{match(4)});
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(ids(list.matches()), (std::vector<std::int64_t>{1, 2, 3, 4}));
    ASSERT_TRUE(list.groupAt(1));
    EXPECT_EQ(ids(*list.groupAt(1)), (std::vector<std::int64_t>{3}));
    EXPECT_EQ(ids(*list.groupAt(0)), (std::vector<std::int64_t>{1, 2}));
    EXPECT_FALSE(list.groupAt(3));
    EXPECT_FALSE(list.groupAt(-1));
    ASSERT_EQ(list.groups().size(), 3u);
    EXPECT_EQ(ids(list.groups()[2]), (std::vector<std::int64_t>{4}));
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(list.matches().empty());
}
