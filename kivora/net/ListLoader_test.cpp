#include "kivora/net/ListLoader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "kit/KitTestFixture.h"
#include "kit/RefreshControl.h"
#include "ui/Make.h"
#include "ui/ScrollView.h"

namespace {

using Outcome = ListLoader::Outcome;

// A list of pages of three numbered rows: page p holds 3p, 3p + 1, 3p + 2, so a list that
// repeats or skips a page is not 0, 1, 2, ... Steps, played in order:
//   R        a first page (pull-down) of the list     M     a pull-up
//   Q        a first page of another list (a new tab)
//   S        a first page of a search over the list shown
//   okN      the reply to ask N, its page's rows      nilN  ask N answered with an empty list
//   endN     ask N, a next page, came back empty: the end of the list
//   badN     ask N failed (no reply, not a list, refused)
// Asks are numbered in the order made; a refused pull-up takes a number too.
struct Played {
    std::vector<int> rows;
    std::vector<std::int64_t> asked;  // the page of each ask, -1 for a refused pull-up
    ListLoader loader;
};

void play(Played& p, const std::string& steps) {
    std::vector<std::optional<ListLoader::Ticket>> tickets;
    std::istringstream in(steps);
    for (std::string step; in >> step;) {
        if (step == "R" || step == "Q" || step == "S" || step == "M") {
            auto t = step == "M"   ? p.loader.more()
                     : step == "S" ? std::optional(p.loader.search("found"))
                                   : std::optional(p.loader.reload(step == "Q" ? "other" : ""));
            tickets.push_back(t);
            p.asked.push_back(t ? t->page : -1);
            continue;
        }
        const auto digits = step.find_first_of("0123456789");
        const auto& t = tickets.at(std::stoul(step.substr(digits)));
        ASSERT_TRUE(t) << step << ": that pull-up was refused";
        const std::string kind = step.substr(0, digits);
        std::optional<std::vector<int>> arrived;
        if (kind == "ok") arrived = std::vector<int>{int(3 * t->page), int(3 * t->page + 1), int(3 * t->page + 2)};
        if (kind == "nil") arrived = std::vector<int>{};
        if (kind == "end") {
            p.loader.ended(*t);
            continue;
        }
        p.loader.apply(*t, p.rows, arrived);
    }
}

std::optional<std::vector<int>> rowsOf(std::initializer_list<int> rows) { return std::vector<int>(rows); }

std::vector<int> upTo(int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(i);
    return out;
}

struct Sequence {
    const char* name;
    const char* steps;
    int rows;  // rows 0 .. rows-1 shown
    std::int64_t page;
    Outcome outcome;
    std::vector<std::int64_t> asked;
};

const Sequence kSequences[] = {
    {"first page then pull-ups", "R ok0 M ok1 M ok2", 9, 3, Outcome::Loaded, {0, 1, 2}},
    {"pull-up while the first page is slow", "R M ok0 M ok2", 6, 2, Outcome::Loaded, {0, -1, 1}},
    {"pull-up after a failed first page asks it again", "R bad0 M ok1", 3, 1, Outcome::Loaded, {0, 0}},
    {"failed pull-up then pull-up", "R ok0 M bad1 M ok2", 6, 2, Outcome::Loaded, {0, 1, 1}},
    {"two failed pull-ups", "R ok0 M bad1 M bad2 M ok3", 6, 2, Outcome::Loaded, {0, 1, 1, 1}},
    {"search during a refresh", "R ok0 M ok1 R R ok3 ok2", 3, 1, Outcome::Loaded, {0, 1, 0, 0}},
    {"search during a refresh, replies in order", "R ok0 R R ok1 ok2", 3, 1, Outcome::Loaded, {0, 0, 0}},
    {"refresh over a slow pull-up", "R ok0 M R ok2 ok1", 3, 1, Outcome::Loaded, {0, 1, 0}},
    {"refresh over a slow pull-up that fails late", "R ok0 M R ok2 bad1 M ok3", 6, 2, Outcome::Loaded, {0, 1, 0, 1}},
    {"an empty first page", "R nil0", 0, 1, Outcome::Empty, {0}},
    {"a failed first page", "R bad0", 0, 0, Outcome::Failed, {0}},
    {"a failed refresh keeps the rows and their page", "R ok0 M ok1 R bad2", 6, 2, Outcome::Failed, {0, 1, 0}},
    {"a pull-up after a failed refresh goes on", "R ok0 M ok1 R bad2 M ok3", 9, 3, Outcome::Loaded, {0, 1, 0, 2}},
    {"a pull-up after a failed new tab asks its first page", "R ok0 M ok1 Q bad2 M ok3", 3, 1, Outcome::Loaded,
     {0, 1, 0, 0}},
    {"a pull-up after a failed search goes on with the list shown", "R ok0 M ok1 S bad2 M ok3", 9, 3,
     Outcome::Loaded, {0, 1, 0, 2}},
    {"a failed search keeps the page shown", "R ok0 M ok1 S bad2", 6, 2, Outcome::Failed, {0, 1, 0}},
    {"a new search during a refresh", "R ok0 M ok1 R Q ok3 ok2", 3, 1, Outcome::Loaded, {0, 1, 0, 0}},
    {"a failed refresh over a slow pull-up", "R ok0 M R bad2 ok1 M ok3", 6, 2, Outcome::Loaded, {0, 1, 0, 1}},
    {"an empty next page", "R ok0 M nil1", 3, 2, Outcome::Loaded, {0, 1}},
    {"a superseded failure changes nothing", "R R bad0 ok1", 3, 1, Outcome::Loaded, {0, 0}},
    {"a reply that comes twice lands once", "R ok0 ok0 M ok1 ok1", 6, 2, Outcome::Loaded, {0, 1}},
    {"an empty refresh over rows", "R ok0 R nil1", 0, 1, Outcome::Empty, {0, 0}},
    {"the end of the list is asked again", "R ok0 M end1 M ok2", 6, 2, Outcome::Loaded, {0, 1, 1}},
    {"the end after a failed pull-up clears the failure", "R ok0 M bad1 M end2", 3, 1, Outcome::Loaded, {0, 1, 1}},
    {"an ended first page is the empty face", "R end0", 0, 1, Outcome::Empty, {0}},
    {"a superseded end changes nothing", "R ok0 M R end1 ok2", 3, 1, Outcome::Loaded, {0, 1, 0}},
};

class ListLoaderSequences : public testing::TestWithParam<Sequence> {};

TEST_P(ListLoaderSequences, NoRowTwiceNoneSkippedAndTheRightFace) {
    const Sequence& s = GetParam();
    Played p;
    play(p, s.steps);
    EXPECT_EQ(p.rows, upTo(s.rows));
    EXPECT_EQ(p.loader.page(), s.page);
    EXPECT_EQ(p.loader.outcome(), s.outcome);
    EXPECT_EQ(p.asked, s.asked);
    EXPECT_EQ(p.loader.showsEmptyFace(), s.outcome == Outcome::Empty);
    EXPECT_EQ(p.loader.showsFailureFace(), s.outcome == Outcome::Failed && s.rows == 0);
}

INSTANTIATE_TEST_SUITE_P(Hostile, ListLoaderSequences, testing::ValuesIn(kSequences),
                         [](const testing::TestParamInfo<Sequence>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

TEST(ListLoaderTest, StartOffsetsMoveByThePageSizeAndOnlyWithAnAppliedPage) {
    ListLoader loader(0, 5);
    std::vector<int> rows;
    auto first = loader.reload();
    EXPECT_EQ(first.page, 0);
    EXPECT_EQ(loader.page(), 0);
    EXPECT_TRUE(loader.apply(first, rows, rowsOf({1, 2, 3, 4, 5})));
    EXPECT_EQ(loader.page(), 5);
    auto next = loader.more();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->page, 5);
    EXPECT_FALSE(next->replaces);
    EXPECT_FALSE(loader.apply(*next, rows, std::optional<std::vector<int>>()));
    EXPECT_EQ(loader.page(), 5);
    EXPECT_EQ(rows.size(), 5u);
    EXPECT_EQ(loader.replies(), 2);
}

TEST(ListLoaderTest, APullUpAfterAFailedSearchIsOfTheListShown) {
    ListLoader loader(0, 5);
    std::vector<int> rows;
    ASSERT_TRUE(loader.apply(loader.reload("filter 0"), rows, rowsOf({1, 2, 3, 4, 5})));
    EXPECT_FALSE(loader.apply(loader.search("search 杯"), rows, std::optional<std::vector<int>>()));
    auto next = loader.more();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->query, "filter 0");
    EXPECT_EQ(next->page, 5);
    EXPECT_FALSE(next->replaces);
}

TEST(ListLoaderTest, AScreenThatLoadsOneRecordUsesTheSameTickets) {
    ListLoader loader;
    auto a = loader.reload();
    auto b = loader.reload();
    EXPECT_FALSE(loader.succeed(a, 1)) << "superseded";
    EXPECT_EQ(loader.outcome(), Outcome::Waiting);
    EXPECT_TRUE(loader.loading());
    EXPECT_TRUE(loader.fail(b));
    EXPECT_TRUE(loader.showsFailureFace());
    EXPECT_FALSE(loader.showsEmptyFace());
    EXPECT_FALSE(loader.loading());
    loader.supersede();
    EXPECT_FALSE(loader.isCurrent(b));
}

class ListLoaderControls : public kit::KitTestFixture {
protected:
    void SetUp() override {
        KitTestFixture::SetUp();
        list->setContentSize({375, 2000});
        header = kit::RefreshHeader::attach(*list, [] {});
        footer = kit::LoadMoreFooter::attach(*list, [] {});
        loader.attach(header, footer);
    }
    void TearDown() override {
        // The controls' own animations end before the fixture checks for pending work.
        advance(2);
        KitTestFixture::TearDown();
    }
    void pull(kit::RefreshControl& control) {
        control.beginRefreshing();
        drain();
        ASSERT_TRUE(control.isRefreshing());
    }
    std::shared_ptr<ui::ScrollView> list = ui::make<ui::ScrollView>(ui::Rect{0, 0, 375, 600});
    std::shared_ptr<kit::RefreshHeader> header;
    std::shared_ptr<kit::LoadMoreFooter> footer;
    ListLoader loader;
    std::vector<int> rows;
};

TEST_F(ListLoaderControls, EachSpinnerEndsWithItsOwnLoad) {
    pull(*header);
    auto first = loader.reload();
    ASSERT_TRUE(loader.apply(first, rows, rowsOf({1})));
    EXPECT_FALSE(header->isRefreshing());

    // A pull-down over a slow pull-up: the pull-up is over at once, the header waits for its own
    // reply, and the late pull-up reply neither lands nor stops the header.
    pull(*footer);
    auto next = loader.more();
    ASSERT_TRUE(next);
    pull(*header);
    auto again = loader.reload();
    EXPECT_FALSE(footer->isRefreshing());
    EXPECT_FALSE(loader.apply(*next, rows, rowsOf({2})));
    EXPECT_TRUE(header->isRefreshing());
    EXPECT_EQ(rows, std::vector<int>({1}));

    // A pull-up during that first page is refused and its footer ends.
    pull(*footer);
    EXPECT_FALSE(loader.more());
    EXPECT_FALSE(footer->isRefreshing());
    EXPECT_TRUE(header->isRefreshing());
    loader.apply(again, rows, std::optional<std::vector<int>>());
    EXPECT_FALSE(header->isRefreshing());
    EXPECT_EQ(rows, std::vector<int>({1}));
}

}  // namespace
