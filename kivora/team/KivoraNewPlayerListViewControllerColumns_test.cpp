/*
 * Checks the column sorts first on hand-built lists and then on an opened roster screen. The list
 * tests call the static rising and falling functions and compare the order as a string of names.
 * The screen tests set the server's replies before the load that reads them, then tap or call a
 * column and check the data, the arrow and the cells. Later checks build on earlier taps, because
 * a column's direction and the order of ties carry over.
 */
#include <string>

#include "kivora/team/RosterTesting.h"
#include "testing/UIDriver.h"
#include "ui/AttributedString.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace rostertest {
namespace {

using C = KivoraNewPlayerListViewController;
using Page = C::Page;

// Builds entries from name, goals and assists, with ids counting from 1 in row order. The activity
// count is not set here, which the unknown-key case relies on.
C::Entries goals(std::initializer_list<std::tuple<const char*, int, int>> rows) {
    C::Entries out;
    std::int64_t id = 1;
    for (const auto& [name, goalCount, assists] : rows) {
        auto e = entry(id++, name);
        e->goalCount = goalCount;
        e->assists = assists;
        out.push_back(e);
    }
    return out;
}

// Joins the names into one string so that an order compares in one step; a null entry shows as a
// dash.
std::string names(const C::Entries& list) {
    std::string out;
    for (const auto& e : list) out += e ? e->userName : "-";
    return out;
}

// Ties are the point of most rows. Assists 1, 2, 1, 0 for A, C, B, D rise to D, A, B, C, with A
// still ahead of B. The unknown-key row gives goals 9 and 1, so a sort by goals would answer BA
// instead of AB.
TEST(RosterSortTest, StableByTheColumnsKey) {
    struct Case {
        const char* name;
        C::Entries list;
        bool ascending;
        bool rate;
        const char* key;
        const char* expected;
    } cases[] = {
        {"goals up keeps A before C", goals({{"A", 3, 0}, {"B", 1, 0}, {"C", 3, 0}}), true, false, "goalCount", "BAC"},
        {"goals down", goals({{"A", 3, 0}, {"B", 1, 0}, {"C", 3, 0}}), false, false, "goalCount", "ACB"},
        {"assists keep the goal order on ties", goals({{"A", 5, 1}, {"C", 4, 2}, {"B", 2, 1}, {"D", 1, 0}}), true, false,
         "assists", "DABC"},
        {"an unknown key is activity", goals({{"A", 9, 0}, {"B", 1, 0}}), true, false, "Activity", "AB"},
        {"empty", {}, true, false, "goalCount", ""},
        {"one entry", goals({{"A", 1, 1}}), false, false, "assists", "A"},
        {"a missing entry sorts as zero", [] { auto l = goals({{"A", 2, 0}, {"B", 1, 0}}); l.insert(l.begin() + 1, nullptr); return l; }(),
         true, false, "goalCount", "-BA"},
    };
    // Taken by reference because the sort changes the case's own list, which is then compared.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.ascending ? C::rising(c.list, c.rate, c.key) : C::falling(c.list, c.rate, c.key);
        EXPECT_EQ(names(c.list), c.expected);
    }
}

// The rates are F 1.25, Z 0 from no sign-ups, Q 0.25 and W 1, so rising gives Z, Q, W, F. A rate
// capped at 1 would tie F with W and leave F first.
TEST(RosterSortTest, RatesInSinglePrecisionAboveOneSortAboveOne) {
    auto rated = [](const char* name, int attend, int signUp) {
        auto e = entry(0, name);
        e->attend = attend;
        e->signUp = signUp;
        return e;
    };
    C::Entries list{rated("F", 5, 4), rated("Z", 3, 0), rated("Q", 1, 4), rated("W", 4, 4)};
    C::rising(list, true, "");
    EXPECT_EQ(names(list), "ZQWF");
    // Starts from the risen list, and the key has no effect while the rate flag is set.
    C::falling(list, true, "ignored");
    EXPECT_EQ(names(list), "FWQZ");
    // The roster sorts by jersey number whatever the key.
    C::Members members{member(1, "A", false, false, 9), member(2, "B", false, false, 3), member(3, "C", false, false, 9)};
    // Numbers 9, 3, 9 put B first and keep A before C.
    C::rising(members, false, "goalCount");
    EXPECT_EQ(members[0]->userName + members[1]->userName + members[2]->userName, "BAC");
}

class RosterColumnsTest : public RosterTest {};

TEST_F(RosterColumnsTest, EachColumnHasItsOwnToggleAndArrow) {
    server().route("GET", api(kGainsPath),
                   uitest::Reply::json(statsReply({R"("usersId":1,"userName":"A","goalCount":3)",
                                                   R"("usersId":2,"userName":"B","goalCount":1)",
                                                   R"("usersId":3,"userName":"C","goalCount":3)"})));
    server().route("GET", api(kLivenessPath),
                   uitest::Reply::json(statsReply({R"("usersId":1,"userName":"A","activityCount":2)",
                                                   R"("usersId":2,"userName":"B","activityCount":1)"}, 7)));
    // The routes must be in place by now, because opening the screen sends the loads.
    open();
    // All ten arrows exist before any other tab is chosen, so opening builds the header of every
    // page.
    for (int toggle = 1; toggle <= 10; ++toggle) {
        EXPECT_EQ(roster->click(toggle), 0);
        EXPECT_EQ(roster->upAndDownImageView(toggle)->image(), ui::Image::named("down"));
    }
    roster->selectButton(Page::Record);
    roster->view()->layoutIfNeeded();
    ASSERT_EQ(uitest::textOf(*roster->columnButton(5)), "进球");
    ASSERT_TRUE(uitest::tap(*roster->columnButton(5)));
    // Goals 3, 1, 3 rise to B, A, C with the tie kept.
    EXPECT_EQ(names(roster->dataArray(Page::Record)), "BAC");
    EXPECT_EQ(roster->upAndDownImageView(5)->image(), ui::Image::named("up"));
    // The neighbouring column's arrow must not move with this one.
    EXPECT_EQ(roster->upAndDownImageView(6)->image(), ui::Image::named("down"));
    ASSERT_TRUE(uitest::tap(*roster->columnButton(5)));
    // The second tap falls from the order B, A, C, so A and C lead in the order they already had.
    EXPECT_EQ(names(roster->dataArray(Page::Record)), "ACB");
    EXPECT_EQ(roster->upAndDownImageView(5)->image(), ui::Image::named("down"));
    // The table shows the new order.
    auto first = std::dynamic_pointer_cast<PlayerListCell>(
        roster->cellForRow(*roster->tableView(Page::Record), {0, 2}));
    EXPECT_EQ(first->nameLabel()->text(), "B");
    EXPECT_EQ(first->reuseIdentifier(), "PlayerListCell");

    // Both activity columns sort ascending on their first tap.
    roster->sortColumn(9);
    EXPECT_EQ(names(roster->dataArray(Page::Activity)), "BA");
    // Column 10 has its own click state, so it also starts ascending although column 9 has just
    // sorted the same list. A shared state would have turned this into AB.
    roster->sortColumn(10);
    EXPECT_EQ(roster->click(10), 1);
    EXPECT_EQ(names(roster->dataArray(Page::Activity)), "BA");

    // The jersey column sorts the roster itself.
    roster->sortColumn(1);
    // User 32 has the lowest jersey number of the default team, or is the first of those sharing
    // it.
    EXPECT_EQ(roster->playerList.front()->usersId, 32);
}

TEST_F(RosterColumnsTest, TheMatchCountLabelIsRebuiltAfterEveryLoad) {
    open();
    EXPECT_EQ(roster->performanceLabel()->text(), "总场次：0");
    server().route("GET", api(kLivenessPath), uitest::Reply::json(statsReply({}, 7)));
    roster->allOrLocalClick(0);
    // Fetched again after the reload, since a pointer taken earlier would refer to the label that
    // was replaced.
    ui::Label* label = roster->performanceLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "总场次：7");
    const ui::AttributedString text = label->attributedText();
    const auto& runs = text.runs();
    ASSERT_EQ(runs.size(), 2u);
    // The prefix has four characters, so the run length is not counted in UTF-8 bytes, which would
    // give twelve.
    EXPECT_EQ(runs[0].range.length, 4u);
    EXPECT_EQ(runs[0].attributes.color, ui::Color::white());
    EXPECT_EQ(runs[1].attributes.color, C::kMatchCountColor);
    EXPECT_EQ(label->textAlignment(), ui::TextAlignment::Center);
}

}  // namespace
}  // namespace rostertest
