/*
 * Drives the player header and the minute row through simulated taps and typing, then checks the
 * shared store, the visible text, the delegate calls and the analytics events. The fixture fills
 * the store from a match with two players, and its helpers build views inside a host view on the
 * window. Tests work on section 1, so that a mix-up with section 0 shows. Lists are filled before
 * a view is built, because the views read the store when they are filled.
 */
#include "kivora/match/InputViewSectionTableViewCell.h"

#include <gtest/gtest.h>

#include "kivora/match/InputTimeTableViewCell.h"
#include "kivora/match/ScoreEntryTesting.h"
#include "testing/InputDriver.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

// Records the calls as text in order, so one comparison checks the kind of call, the section and
// the sequence.
struct Listener : InputViewSectionCellButtonDelegate {
    std::vector<std::string> calls;
    void expandSection(std::int32_t s) override { calls.push_back("expand " + std::to_string(s)); }
    void reloadTableView(std::int32_t s) override { calls.push_back("reload " + std::to_string(s)); }
};

class InputRowsTest : public ScoreEntryTest {
protected:
    void SetUp() override {
        // The base set-up comes first, and the host is added to the window afterwards; tearDown
        // undoes this in reverse.
        ScoreEntryTest::SetUp();
        match = matchWith({{"张伟", 11}, {"李强", 12}});
        fill(match);
        host = ui::make<ui::View>(ui::Rect{0, 0, 375, 200});
        window->addSubview(host);
    }
    void TearDown() override {
        host->removeFromSuperview();
        ScoreEntryTest::TearDown();
    }
    std::shared_ptr<InputViewSectionTableViewCell> header(int category, int section = 1) {
        auto h = InputViewSectionTableViewCell::loadFromInterfaceFile();
        h->setCategory(category);
        h->setIsExpand("0");
        h->setSectionNum(section);
        // The player is set after category, expand state and section because this call fills the
        // header from them. The delegate can follow, as filling does not call it.
        h->setPlayerModel(match->playerMarr()[section]);
        h->setSectionCellDelegate(listener);
        h->setFrame({0, 0, 375, 55});
        host->addSubview(h);
        return h;
    }
    std::shared_ptr<InputTimeTableViewCell> row(int category, int rowNum, int section = 1) {
        auto r = ui::make<InputTimeTableViewCell>();
        // The row sits at y 60, below the header's 0 to 55, so the two do not overlap in the host.
        r->setFrame({0, 60, 375, 55});
        host->addSubview(r);
        r->setCategory(category);
        r->setSectionNum(section);
        // This call fills the row, so category and section have to be in place by now.
        r->setRowNum(rowNum);
        return r;
    }

    std::shared_ptr<ModelMatch> match;
    std::shared_ptr<ui::View> host;
    // The header keeps only a weak reference, so the fixture has to own the listener for the whole
    // test.
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

TEST_F(InputRowsTest, AddWrapsToEmptyAtTheKindsLimitAndLogsItsEvent) {
    const struct {
        int category;
        std::size_t before;
        std::size_t after;
        // Limited kinds are tried just below and at the limit: for kind 0, 29 becomes 30 and 30
        // becomes 0. Kinds without a limit go on growing, and 7 checks the fallback for an unknown
        // category.
        const char* event;
    } cases[] = {
        {0, 29, 30, "16"}, {0, 30, 0, "16"}, {1, 40, 41, "18"}, {2, 50, 51, nullptr},
        {3, 1, 2, "20"},   {3, 2, 0, "20"},  {4, 0, 1, "22"},   {4, 1, 0, "22"},
        {5, 9, 10, nullptr}, {7, 3, 4, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.category) + " at " + std::to_string(c.before));
        PlayerBoxScoreManager::entries(player(1), c.category).clear();
        addEntries(1, c.category, std::vector<std::string>(c.before, "7"));
        // Events and calls are cleared in each round, so the checks below see only what this one
        // tap caused.
        kit::Services::standInAnalytics().reset();
        listener->calls.clear();
        auto h = header(c.category);
        ASSERT_EQ(uitest::tap(h->addButton()), &h->addButton());
        EXPECT_EQ(PlayerBoxScoreManager::entries(player(1), c.category).size(), c.after);
        EXPECT_EQ(h->numLabel().text(), std::to_string(c.after));
        EXPECT_EQ(listener->calls, std::vector<std::string>{"reload 1"});
        EXPECT_EQ(analyticsIds(), c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
        // The other player's list must stay empty, which shows that the edit went to the header's
        // own section.
        EXPECT_TRUE(PlayerBoxScoreManager::entries(player(0), c.category).empty());
        // Each round adds its header at the same place, so the old one is removed before the next
        // is tapped.
        h->removeFromSuperview();
    }
}

TEST_F(InputRowsTest, TheCountIsGreyOnlyAsFilledAtZeroAndRemoveAtZeroDoesNothing) {
    auto h = header(0);
    EXPECT_EQ(h->numLabel().text(), "0");
    EXPECT_EQ(h->numLabel().textColor(), InputViewSectionTableViewCell::kZeroColor);
    // The tap does reach the button; the handler returns early at count zero, so no reload is
    // recorded.
    ASSERT_TRUE(uitest::tap(h->subButton()));
    EXPECT_TRUE(listener->calls.empty());
    uitest::tap(h->addButton());
    EXPECT_EQ(minutes(1, 0), std::vector<std::string>{"0"});
    EXPECT_EQ(h->numLabel().textColor(), ui::Color::white());
    uitest::tap(h->subButton());
    EXPECT_TRUE(minutes(1, 0).empty());
    EXPECT_EQ(h->numLabel().text(), "0");
    // The same zero was grey after the fill; after a tap it is drawn in white.
    EXPECT_EQ(h->numLabel().textColor(), ui::Color::white());
    uitest::tap(h->expandButton());
    EXPECT_TRUE(h->expandButton().isSelected());
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"reload 1", "reload 1", "expand 1"}));
}

TEST_F(InputRowsTest, RowsHoldTwoEntriesAndTheLastOfAnOddListHidesItsRightHalf) {
    // Three entries need two rows: row 0 shows "5" and "17", and row 1 shows only "88" under badge
    // 3.
    addEntries(1, 0, {"5", "17", "88"});
    auto first = row(0, 0);
    EXPECT_EQ(first->leftNumLabel().currentTitle(), "1");
    EXPECT_EQ(first->rightNumLabel().currentTitle(), "2");
    EXPECT_EQ(first->leftTime().text(), "5");
    EXPECT_EQ(first->rightTime().text(), "17");
    EXPECT_FALSE(first->rightTime().isHidden());
    auto second = row(0, 1);
    EXPECT_EQ(second->leftNumLabel().currentTitle(), "3");
    EXPECT_EQ(second->leftTime().text(), "88");
    EXPECT_TRUE(second->rightTime().isHidden());
    EXPECT_TRUE(second->rightNumLabel().isHidden());
    EXPECT_TRUE(second->minuteTimeLabel().isHidden());
    // A reused row shows its right half again.
    second->setRowNum(0);
    EXPECT_FALSE(second->rightTime().isHidden());
}

TEST_F(InputRowsTest, AMinuteIsTheTypedNumberAndAbove120BecomesZero) {
    const struct {
        const char* typed;
        const char* stored;
        // Stored and shown differ only for an empty text, which is kept as "0" while the field
        // stays blank.
        const char* shown;
    } cases[] = {{"121", "0", "0"}, {"120", "120", "120"}, {"", "0", ""}, {"45", "45", "45"}, {"99999999999999999999", "0", "0"},
                   {"023", "23", "23"}};
    const struct {
        int category;
        // Kinds 3 and 5 expect the same event, because kinds from 3 on share the last one.
        const char* event;
    } kinds[] = {{0, "17"}, {1, "19"}, {2, "21"}, {3, "23"}, {5, "23"}};
    for (const auto& k : kinds)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(k.category) + " " + c.typed);
            PlayerBoxScoreManager::entries(player(1), k.category).clear();
            addEntries(1, k.category, {"0", "0"});
            auto r = row(k.category, 0);
            // The reset comes after the row is built, so just the event of the edit is counted.
            kit::Services::standInAnalytics().reset();
            ASSERT_TRUE(uitest::focus(r->rightTime()));
            // The new entry's "0" is already in the field and is deleted first, so that the typed
            // text stands alone.
            uitest::deleteBackward(r->rightTime(), 1);
            if (*c.typed) { ASSERT_TRUE(uitest::type(r->rightTime(), c.typed)); }
            ASSERT_TRUE(uitest::endEditing(r->rightTime()));
            // The first entry must still be "0": editing the right field may write only the second
            // one.
            EXPECT_EQ(minutes(1, k.category), (std::vector<std::string>{"0", c.stored}));
            EXPECT_EQ(r->rightTime().text(), c.shown);
            EXPECT_EQ(analyticsIds(), std::vector<std::string>{k.event});
            r->removeFromSuperview();
        }
}

}  // namespace
