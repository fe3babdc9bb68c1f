/*
 * Drives the score input page with simulated taps and typing, then checks what a visit leaves
 * behind: the per-player entries in the shared PlayerBoxScoreManager, the navigation stack and the
 * texts posted as kChangeScore. The fixture starts from a match of three players, and a section
 * number on the page is also the player number in the store. Entries that stand for earlier work
 * are added before the page opens, so a test can tell them from what the visit itself added. A
 * submit or a way back ends the visit, and the checks follow once the interface has settled.
 */
#include "kivora/match/KivoraMatchInputScoreViewController.h"

#include <gtest/gtest.h>

#include <any>

#include "base/NotificationCenter.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/match/InputTimeTableViewCell.h"
#include "kivora/match/InputViewSectionTableViewCell.h"
#include "kivora/match/ScoreEntryTesting.h"
#include "testing/InputDriver.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"

namespace {

using Page = KivoraMatchInputScoreViewController;

class InputPageTest : public ScoreEntryTest {
protected:
    void SetUp() override {
        ScoreEntryTest::SetUp();
        match = matchWith({{"张伟", 11}, {"李强", 12}, {"王磊", 13}});
        fill(match);
        observation = base::NotificationCenter::defaultCenter().addObserver(
            kivora::notification::kChangeScore, [this](const base::Notification& n) {
                // The pointer form of any_cast gives null on a type mismatch instead of throwing,
                // so a wrong payload lands in posted as "(not text)" and fails the comparison
                // there.
                const auto* text = std::any_cast<std::string>(&n.object);
                posted.push_back(text ? *text : "(not text)");
            });
    }
    void TearDown() override {
        // The observer captures this and writes to posted, so its token goes before the base
        // fixture is taken down.
        observation.reset();
        ScoreEntryTest::TearDown();
    }
    // kind becomes the page's index and is also the number the store files entries under. The
    // scores are passed as text, just as typed, and every field is set before open() shows the
    // page.
    std::shared_ptr<Page> openPage(int kind, const std::string& own = "", const std::string& opponent = "") {
        auto page = std::make_shared<Page>();
        page->index = kind;
        page->matchModel = match;
        page->mainTeamScore = own;
        page->secondTeamScore = opponent;
        open(page);
        return page;
    }
    // Null when the header is of another type. The pointer is borrowed, so it holds only as long
    // as the table keeps that header.
    static InputViewSectionTableViewCell* header(Page& page, int section) {
        return dynamic_cast<InputViewSectionTableViewCell*>(page.tableView()->headerViewForSection(section).get());
    }
    bool isOpen(Page& page) const { return nav->topViewController() == &page; }
    // A failed ASSERT leaves only this helper, not the calling test.
    void submit(Page& page) {
        ASSERT_TRUE(uitest::tap(*page.commitButton()));
        uitest::settle(1);
    }

    std::shared_ptr<ModelMatch> match;
    base::NotificationCenter::Token observation;
    std::vector<std::string> posted;
};

TEST_F(InputPageTest, AnExpandedSectionHasHalfItsEntriesRoundedUpAsRows) {
    // The arguments are player, kind and minutes: three goals for player 0.
    addEntries(0, 0, {"10", "20", "30"});
    auto page = openPage(0);
    EXPECT_EQ(page->title(), "本队进球");
    auto& table = *page->tableView();
    ASSERT_EQ(table.numberOfSections(), 3);
    EXPECT_EQ(table.numberOfRowsInSection(0), 0);
    // Section 1 has no entries. It still opens, so its flag turns to "1" while its row count stays
    // 0.
    for (int section : {0, 1}) {
        auto* h = header(*page, section);
        ASSERT_NE(h, nullptr);
        ASSERT_TRUE(uitest::tap(h->expandButton()));
    }
    EXPECT_EQ(page->isExpandArr(), (std::vector<std::string>{"1", "1", "0"}));
    // A row shows two entries side by side, so 3 entries need (3 + 1) / 2 = 2 rows.
    EXPECT_EQ(table.numberOfRowsInSection(0), 2);
    EXPECT_EQ(table.numberOfRowsInSection(1), 0);
    auto second = std::dynamic_pointer_cast<InputTimeTableViewCell>(table.cellForRowAtIndexPath({0, 1}));
    ASSERT_NE(second, nullptr);
    // Row 0 holds entries 1 and 2, which makes the left one in row 1 number 3.
    EXPECT_EQ(second->leftNumLabel().currentTitle(), "3");
    EXPECT_EQ(header(*page, 0)->numLabel().text(), "3");
    EXPECT_TRUE(header(*page, 0)->expandButton().isSelected());
    EXPECT_TRUE(widget::writeShot(page->view(), "score-input-expanded"));
}

TEST_F(InputPageTest, PlusAndMinusChangeThePlayersCountAndTheButtonTitle) {
    auto page = openPage(1);
    EXPECT_EQ(page->commitButton()->currentTitle(), "提交");
    ASSERT_TRUE(uitest::tap(header(*page, 1)->addButton()));
    ASSERT_TRUE(uitest::tap(header(*page, 1)->addButton()));
    EXPECT_EQ(page->commitButton()->currentTitle(), "提交(2)");
    EXPECT_EQ(header(*page, 1)->numLabel().text(), "2");
    ASSERT_TRUE(uitest::tap(header(*page, 1)->expandButton()));
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(1), 1);
    ASSERT_TRUE(uitest::tap(header(*page, 1)->subButton()));
    EXPECT_EQ(page->commitButton()->currentTitle(), "提交(1)");
    // The minus took one of the two entries. The one left was never edited and still has the
    // minute "0" that a new entry starts with.
    EXPECT_EQ(minutes(1, 1), std::vector<std::string>{"0"});
}

// Goals (0) and assists (1) are measured against the own score, own goals (5) against the
// opponent's, and kinds 2 to 4 against nothing. Refused goals stay in the store, while refused
// assists and own goals are wiped, hence left is 3 in one row and 0 in the other. Only goals post
// their count, and only when the score is missing, zero or not a number.
TEST_F(InputPageTest, ASubmitIsCheckedAgainstTheScoreOfItsKind) {
    // Refused keeps the page open, Returned leaves it without a post, and Posted leaves it and
    // posts the count.
    enum Outcome { Refused, Returned, Posted };
    const struct {
        const char* name;
        int kind;
        const char* own;
        const char* opponent;
        int entries;
        Outcome outcome;
        int left;  // entries of the kind afterwards
        const char* toast;
        const char* post;
    } cases[] = {
        {"goals above the score", 0, "2", "", 3, Refused, 3, Page::kGoalsRefused, nullptr},
        {"goals at the score", 0, "3", "", 3, Returned, 3, nullptr, nullptr},
        {"goals without a score", 0, "", "", 4, Posted, 4, nullptr, "4"},
        {"goals with a 0 score", 0, "0", "9", 2, Posted, 2, nullptr, "2"},
        {"goals with a score that is no number", 0, "abc", "", 1, Posted, 1, nullptr, "1"},
        {"goals with a negative score", 0, "-2", "", 1, Refused, 1, Page::kGoalsRefused, nullptr},
        {"goals with a huge score", 0, "99999999999999999999", "", 5, Returned, 5, nullptr, nullptr},
        {"assists above the score", 1, "2", "", 3, Refused, 0, Page::kAssistsRefused, nullptr},
        {"assists without a score", 1, "", "", 3, Returned, 3, nullptr, nullptr},
        {"own goals against the opponent", 5, "9", "1", 2, Refused, 0, Page::kOwnGoalsRefused, nullptr},
        {"own goals ignore the own score", 5, "1", "2", 2, Returned, 2, nullptr, nullptr},
        {"saves", 2, "1", "1", 5, Returned, 5, nullptr, nullptr},
        {"yellow cards", 3, "1", "1", 4, Returned, 4, nullptr, nullptr},
        {"red cards", 4, "1", "1", 2, Returned, 2, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The store is shared and outlives a page, so entries of an earlier case with the same
        // kind would add to this count.
        for (std::size_t p = 0; p < 3; ++p) PlayerBoxScoreManager::entries(player(p), c.kind).clear();
        // Spread over two players, added on the page as a finger would.
        auto page = openPage(c.kind, c.own, c.opponent);
        posted.clear();
        for (int i = 0; i < c.entries; ++i) {
            auto& add = header(*page, i % 2)->addButton();
            // tap() returns the widget that was hit, so this also proves that nothing covers the
            // button.
            ASSERT_EQ(uitest::tap(add), &add);
        }
        submit(*page);
        EXPECT_EQ(PlayerBoxScoreManager::ShareTaskManager().count(c.kind), c.left);
        EXPECT_EQ(isOpen(*page), c.outcome == Refused);
        if (c.toast) { EXPECT_TRUE(shows(*page, c.toast)); }
        EXPECT_EQ(posted, c.post ? std::vector<std::string>{c.post} : std::vector<std::string>{});
        if (c.outcome == Refused && c.left == 0) { EXPECT_EQ(page->commitButton()->currentTitle(), "提交(0)"); }
        // A refused page is still on the stack and would lie under the page of the next case.
        if (isOpen(*page)) uitest::pop(*nav);
        drain();
    }
}

TEST_F(InputPageTest, AnEmptyStoreGivesAnEmptyListAndKeepsTheTitle) {
    PlayerBoxScoreManager::ShareTaskManager().clear();
    auto page = openPage(0);
    EXPECT_EQ(page->tableView()->numberOfSections(), 0);
    // With no players in the store the update leaves the title alone, so it never becomes "提交(0)".
    page->upCommitButtonTitle();
    EXPECT_EQ(page->commitButton()->currentTitle(), "");
    submit(*page);
    EXPECT_EQ(posted, std::vector<std::string>{"0"});
}

TEST_F(InputPageTest, GoingBackUndoesTheVisitButKeepsWhatAnEarlierSubmitKept) {
    addEntries(0, 0, {"12", "34"});
    auto page = openPage(0, "5");
    ASSERT_TRUE(uitest::tap(header(*page, 0)->expandButton()));
    ASSERT_TRUE(uitest::tap(header(*page, 1)->addButton()));
    auto row = std::dynamic_pointer_cast<InputTimeTableViewCell>(page->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(uitest::focus(row->leftTime()));
    uitest::deleteBackward(row->leftTime(), 2);
    ASSERT_TRUE(uitest::type(row->leftTime(), "77"));
    ASSERT_TRUE(uitest::endEditing(row->leftTime()));
    // The edit reaches the store as soon as editing ends, before any submit, so going back has to
    // restore the old minutes.
    EXPECT_EQ(minutes(0, 0), (std::vector<std::string>{"77", "34"}));
    ASSERT_TRUE(uitest::tapBarButton(*nav, *page->navigationItem().leftBarButtonItem()));
    uitest::settle(1);
    EXPECT_EQ(minutes(0, 0), (std::vector<std::string>{"12", "34"}));
    EXPECT_TRUE(minutes(1, 0).empty());

    // The edge swipe leaves the same way.
    auto again = openPage(0, "5");
    ASSERT_TRUE(uitest::tap(header(*again, 2)->addButton()));
    uitest::swipeBack(*nav);
    uitest::settle(1);
    EXPECT_TRUE(minutes(2, 0).empty());
    EXPECT_EQ(minutes(0, 0), (std::vector<std::string>{"12", "34"}));
}

TEST_F(InputPageTest, ASubmitRightAfterOpeningCountsTheEntriesAlreadyKept) {
    addEntries(0, 0, {"1", "2"});
    addEntries(2, 0, {"3"});
    auto page = openPage(0);
    // Nothing is tapped before the submit, so the total has to come from the store: 2 + 1 = 3.
    EXPECT_EQ(page->totalnum(), 3);
    submit(*page);
    EXPECT_EQ(posted, std::vector<std::string>{"3"});
    EXPECT_FALSE(isOpen(*page));
    // Checked too: 3 kept goals against a typed 2.
    auto checked = openPage(0, "2");
    submit(*checked);
    EXPECT_TRUE(isOpen(*checked));
    EXPECT_EQ(PlayerBoxScoreManager::ShareTaskManager().count(0), 3);
}

}  // namespace
