/*
 * Exercises the shared score store together with the summary row that draws it. The tests put
 * players and entries into the store first and then build a row for one kind, comparing its texts,
 * colour and picture with values written out here. The fixture empties the store around each test,
 * so player indexes start at 0 every time.
 */
#include "kivora/match/PlayerBoxScoreManager.h"

#include <gtest/gtest.h>

#include <thread>

#include "kivora/common/ColorFun.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/match/MatchDetailTableViewCell.h"
#include "kivora/match/ScoreEntryTesting.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

using Store = PlayerBoxScoreManager;
using Row = MatchDetailTableViewCell;

class PlayerBoxScoreManagerTest : public ScoreEntryTest {
protected:
    // Makes a new row for each check, so it must be called after the entries it should show have
    // been added.
    static std::shared_ptr<Row> row(int kind) {
        auto r = ui::make<Row>();
        r->setIndex(kind);
        return r;
    }
};

TEST_F(PlayerBoxScoreManagerTest, OneStoreForEveryCallerEvenWhenTwoThreadsAskFirst) {
    // Each thread writes its own element and both are joined before the reads, so the array needs
    // no lock.
    Store* seen[2] = {};
    std::thread a([&] { seen[0] = &Store::ShareTaskManager(); });
    std::thread b([&] { seen[1] = &Store::ShareTaskManager(); });
    a.join();
    b.join();
    EXPECT_EQ(seen[0], seen[1]);
    fill(matchWith({{"甲", 1}}));
    addEntries(0, 0, {"12"});
    // Asking again keeps what is there.
    EXPECT_EQ(&Store::ShareTaskManager(), seen[0]);
    // An assertion rather than an expectation, because player(0) below would throw on an empty
    // store.
    ASSERT_EQ(Store::ShareTaskManager().playerMarr().size(), 1u);
    EXPECT_EQ(Store::ShareTaskManager().count(0), 1);
    EXPECT_EQ(player(0).playName, "甲");
    EXPECT_EQ(player(0).playerId, "1");
}

TEST_F(PlayerBoxScoreManagerTest, KindsOutsideTheSixReadAsOwnGoals) {
    fill(matchWith({{"甲", 1}}));
    addEntries(0, 5, {"1", "2"});
    // 5 is the real index, 6 is just past the end, -1 is below the start and 99 is far out. All
    // four must reach the two entries added under 5.
    for (int kind : {5, 6, -1, 99}) {
        EXPECT_STREQ(Store::kind(kind).title, "乌龙球");
        EXPECT_EQ(Store::entries(player(0), kind).size(), 2u);
    }
}

TEST_F(PlayerBoxScoreManagerTest, SummaryRowsNamePlayersWithTheirCountsOrSayThereIsNoData) {
    // Empty store.
    for (int kind = 0; kind < Store::kKindCount; ++kind) {
        auto r = row(kind);
        EXPECT_EQ(r->detailsLabel().text(), "暂无数据");
        EXPECT_EQ(r->playerCountLabel().text(), "0");
    }
    // Players, none with entries.
    fill(matchWith({{"张伟", 11}, {"李强", 12}}));
    // Players without entries are left out of the text, so the row reads the same as with an empty
    // store.
    EXPECT_EQ(row(0)->detailsLabel().text(), "暂无数据");
    EXPECT_EQ(row(0)->playerCount(), 0);
    // 2 and 1 goals.
    addEntries(0, 0, {"10", "20"});
    addEntries(1, 0, {"30"});
    auto goals = row(0);
    // Names come in store order, each with its own count in brackets, while the count label holds
    // the sum, 2 + 1 = 3.
    EXPECT_EQ(goals->detailsLabel().text(), "张伟(2),李强(1)");
    EXPECT_EQ(goals->playerCountLabel().text(), "3");
    EXPECT_EQ(row(1)->detailsLabel().text(), "暂无数据");
    // Only the second player has assists.
    addEntries(1, 1, {"5"});
    EXPECT_EQ(row(1)->detailsLabel().text(), "李强(1)");
}

TEST_F(PlayerBoxScoreManagerTest, EachKindHasItsTitleIconAndColour) {
    // The expected values are spelled out rather than taken from Store::kind, so a changed table
    // row makes the test fail.
    const struct {
        const char* title;
        const char* icon;
        ui::Color colour;
    } kinds[] = {
        {"本队进球", "icon_goal_players", ui::Color::rgb(108, 204, 230)},
        {"助攻", "icon_assist_players", ui::Color::rgb(175, 230, 108)},
        {"扑救", "saveBall", ui::Color::rgb(202, 69, 225)},
        {"黄牌", "icon_yellowcard_players", ui::Color::rgb(255, 204, 0)},
        {"红牌", "icon_redcard_players", ui::Color::rgb(208, 2, 27)},
        {"乌龙球", "ownBall", ui::Color::white()},
    };
    for (int kind = 0; kind < Store::kKindCount; ++kind) {
        // Adds the kind number to a failure message, since the same checks run six times.
        SCOPED_TRACE(kind);
        auto r = row(kind);
        EXPECT_EQ(r->cellName().text(), kinds[kind].title);
        EXPECT_EQ(r->cellName().textColor(), kinds[kind].colour);
        // If the row and the lookup by name both gave null, the comparison below would pass, so an
        // image is required first.
        ASSERT_NE(r->iconImageView().image(), nullptr);
        EXPECT_EQ(r->iconImageView().image(), ui::Image::named(kinds[kind].icon));
    }
}

TEST_F(PlayerBoxScoreManagerTest, HundredsOfEntriesStillCountAndDraw) {
    std::vector<Player> players;
    for (int i = 0; i < 40; ++i) players.push_back({"球员" + std::to_string(i), 100 + i});
    fill(matchWith(players));
    // 40 players with 10 saves each make the 400 expected below.
    for (std::size_t i = 0; i < players.size(); ++i) addEntries(i, 2, std::vector<std::string>(10, "0"));
    auto r = row(2);
    EXPECT_EQ(r->playerCountLabel().text(), "400");
    // rfind with position 0 can match only at the very start, so this checks the first two names
    // and leaves the rest of the long text open.
    EXPECT_EQ(r->detailsLabel().text().rfind("球员0(10),球员1(10),", 0), 0u);
}

TEST_F(PlayerBoxScoreManagerTest, SixSummaryRowsPicture) {
    // Goals and yellow cards get entries and the other four kinds stay empty, so the picture shows
    // both forms of the row.
    fill(matchWith({{"张伟", 11}, {"李强", 12}}));
    addEntries(0, 0, {"10", "20"});
    addEntries(1, 0, {"30"});
    addEntries(1, 3, {"44"});
    auto board = ui::make<ui::View>(ui::Rect{0, 0, 375, 6 * Row::kHeight});
    board->setBackgroundColor(ui::Color::rgb(31, 30, 32));
    std::vector<std::shared_ptr<Row>> rows;
    for (int kind = 0; kind < Store::kKindCount; ++kind) {
        auto r = row(kind);
        // Row k starts at k times the row height, so six rows fill the board without gaps.
        r->setFrame({0, kind * Row::kHeight, 375, Row::kHeight});
        board->addSubview(r);
        rows.push_back(r);
    }
    EXPECT_TRUE(widget::writeShot(board, "score-summary-rows"));
}

}  // namespace
