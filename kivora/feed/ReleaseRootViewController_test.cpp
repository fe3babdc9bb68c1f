/*
 * Drives the visibility chooser by taps and checks what its delegate receives, which flags are set
 * and where the navigation stack ends. The fixture's helpers open a chooser on the stack, look up
 * its cells and tap them, while a recording delegate collects the answers. The tests cover a row
 * tap, select buttons followed by back, and a chooser opened from a form that already has a
 * choice.
 */
#include "kivora/feed/ReleaseRootViewController.h"

#include <gtest/gtest.h>

#include "kivora/common/WidgetShots.h"
#include "kivora/feed/PostingTesting.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {

using postingtest::PostingFixture;
using R = ReleaseRootViewController;

// Keeps the answers in a list, so a test can tell an answer of 0 from no answer.
class Answers : public ReleaseRootViewControllerDelegate {
public:
    void selectedRoot(int visibleRange) override { got.push_back(visibleRange); }
    std::vector<int> got;
};

class VisibilityChooserTest : public PostingFixture {
protected:
    std::shared_ptr<R> open() {
        auto chooser = ui::make<R>();
        // The chooser holds its delegate weakly; the fixture's member is what keeps the recorder
        // alive.
        chooser->setDelegate(answers);
        push(chooser);
        chooser->view()->layoutIfNeeded();
        return chooser;
    }
    // The returned pointer owns nothing, so the tests look the cell up again after a tap instead
    // of keeping it.
    ReleaseRootTableViewCell* row(R& chooser, int r) {
        chooser.view()->layoutIfNeeded();
        return dynamic_cast<ReleaseRootTableViewCell*>(
            chooser.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(r, 0)).get());
    }
    void tapSelect(R& chooser, int r) {
        auto* cell = row(chooser, r);
        // A failed assertion here leaves this helper, not the test that called it.
        ASSERT_TRUE(cell);
        uitest::tap(cell->selectButton());
    }
    void back(R& chooser) {
        ASSERT_TRUE(uitest::tapBarButton(*nav, *chooser.navigationItem().leftBarButtonItem()));
        uitest::settle(1);
    }
    std::shared_ptr<Answers> answers = std::make_shared<Answers>();
};

TEST_F(VisibilityChooserTest, ARowTapAnswersAtOnceAndPops) {
    // Row 1 goes first, so an answer stuck at 0 would fail in the first pass.
    for (int r : {1, 0}) {
        auto chooser = open();
        EXPECT_EQ(chooser->title(), R::kTitle);
        ASSERT_TRUE(row(*chooser, r));
        EXPECT_EQ(row(*chooser, 0)->nameLabel().text(), "公开");
        EXPECT_EQ(row(*chooser, 1)->detailLabel().text(), "仅球队队员可见");
        uitest::tap(row(*chooser, r)->detailLabel());
        uitest::settle(1);
        EXPECT_EQ(answers->got.back(), r);
        EXPECT_EQ(nav->viewControllers().size(), 1u);
    }
    // The answers add up over both passes: one from each, with none added by the pop.
    EXPECT_EQ(answers->got.size(), 2u);
}

TEST_F(VisibilityChooserTest, TheSelectButtonOnlyTicksAndBackAnswersTheTick) {
    struct Case {
        const char* name;
        std::vector<int> taps;
        std::vector<int> answered;
        std::vector<std::string> flags;
    };
    // The flags are compared before back and the answers after it. For {1, 1} the first tap gives
    // {"0", "1"} and the second clears it, so back answers nothing.
    const std::vector<Case> cases = {
        {"one tick", {1}, {1}, {"0", "1"}},
        {"ticked twice", {1, 1}, {}, {"0", "0"}},
        {"one row then the other", {0, 1}, {1}, {"0", "1"}},
        {"the other then one", {1, 0}, {0}, {"1", "0"}},
        {"no tick", {}, {}, {"0", "0"}},
    };
    for (const auto& c : cases) {
        // The recorder is shared by the cases, so the answers of the one before must go.
        answers->got.clear();
        auto chooser = open();
        for (int r : c.taps) tapSelect(*chooser, r);
        EXPECT_TRUE(answers->got.empty()) << c.name << ": a tick answers nothing yet";
        EXPECT_EQ(nav->topViewController(), chooser.get());
        EXPECT_EQ(chooser->flagMarr(), c.flags) << c.name;
        EXPECT_EQ(row(*chooser, 1)->ticked(), c.flags[1] == "1") << c.name;
        if (std::string(c.name) == "one tick") widget::writeShot(window->rootViewController()->view(), "ReleaseRootViewController");
        back(*chooser);
        EXPECT_EQ(answers->got, c.answered) << c.name;
        EXPECT_EQ(nav->viewControllers().size(), 1u);
    }
}

TEST_F(VisibilityChooserTest, ItNeverKnowsTheFormsChoiceAndTheFormKeepsItsOwn) {
    auto form = openForm();
    // With the form at 1, a chooser that copied its choice would open with row 1 ticked and fail
    // the checks below.
    form->selectedRoot(1);
    uitest::tap(*form->visibilityRow());
    uitest::settle(1);
    auto* chooser = dynamic_cast<R*>(nav->topViewController());
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->selectedRowNum(), -1);
    EXPECT_EQ(chooser->flagMarr(), (std::vector<std::string>{"0", "0"}));
    tapSelect(*chooser, 0);
    // The second tap removes the tick from row 0, so back sends nothing and the form must still
    // hold 1.
    tapSelect(*chooser, 0);
    back(*chooser);
    EXPECT_EQ(nav->topViewController(), form.get());
    EXPECT_EQ(form->visibleRange(), 1);
    EXPECT_EQ(form->visibilityLabel()->text(), "队内");
}

}  // namespace
