/*
 * Checks the order and indexes of a sheet's buttons, and how it is shown, queued behind an alert
 * and dismissed. The fixture sets up a screen with a content area and a tab bar, and a log that
 * records clicked indexes. Tests press buttons through the input driver and then advance the
 * manual clock by one animation length, so that a dismissal can finish.
 */
#include "ui/ActionSheet.h"

#include <gtest/gtest.h>

#include "testing/InputDriver.h"
#include "testing/core/Fixture.h"
#include "ui/AlertPresenter.h"
#include "ui/AlertView.h"
#include "ui/Make.h"

namespace ui {
namespace {

struct SheetLog : ActionSheetDelegate {
    std::vector<int> clicked;
    void clickedButtonAtIndex(ActionSheet&, int i) override { clicked.push_back(i); }
};

class ActionSheetTest : public uitest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        AlertPresenter::shared().reset();
        screen->addSubview(content);
        screen->addSubview(tabBar);
    }
    void TearDown() override {
        // The presenter is shared by the process, so an alert left up would block or appear in the
        // next test.
        AlertPresenter::shared().reset();
        Fixture::TearDown();
    }
    std::shared_ptr<View> screen = make<View>(Rect{0, 0, 375, 667});
    // Content and tab bar fill the screen below the top 64 points: 64 + 554 = 618, and 618 + 49 =
    // 667.
    std::shared_ptr<View> content = make<View>(Rect{0, 64, 375, 554});
    std::shared_ptr<View> tabBar = make<View>(Rect{0, 618, 375, 49});
    std::shared_ptr<SheetLog> log = std::make_shared<SheetLog>();
};

TEST_F(ActionSheetTest, DestructiveFirstOthersThenCancelLast) {
    struct Case {
        std::optional<std::string> cancel, destructive;
        std::vector<std::string> others;
        std::vector<std::string> titles;
        // -1 stands for a button that is absent. In the third case the only button is the
        // destructive one, and in the fourth the only one is cancel, so neither has a first other
        // button.
        int cancelIndex, destructiveIndex, firstOther;
    };
    const Case cases[] = {
        {"cancel", std::nullopt, {"A", "B", "C"}, {"A", "B", "C", "cancel"}, 3, -1, 0},
        {"cancel", "delete", {"A"}, {"delete", "A", "cancel"}, 2, 0, 1},
        {std::nullopt, "delete", {}, {"delete"}, -1, 0, -1},
        {"cancel", std::nullopt, {}, {"cancel"}, 0, -1, -1},
    };
    for (const auto& c : cases) {
        auto sheet = make<ActionSheet>("pick", log, c.cancel, c.destructive, c.others);
        EXPECT_EQ(sheet->buttonTitles(), c.titles);
        EXPECT_EQ(sheet->cancelButtonIndex(), c.cancelIndex);
        EXPECT_EQ(sheet->destructiveButtonIndex(), c.destructiveIndex);
        EXPECT_EQ(sheet->firstOtherButtonIndex(), c.firstOther);
    }
}

TEST_F(ActionSheetTest, AddedButtonsGoBeforeTheCancelButton) {
    auto sheet = make<ActionSheet>("", log, "cancel", std::nullopt, std::vector<std::string>{"camera"});
    // The new button takes index 1, where cancel was, and cancel moves to 2.
    EXPECT_EQ(sheet->addButtonWithTitle("album"), 1);
    EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"camera", "album", "cancel"}));
    EXPECT_EQ(sheet->cancelButtonIndex(), 2);
}

TEST_F(ActionSheetTest, ShownFromTheTabBarCoversTheScreenAndReportsCancelLast) {
    auto sheet = make<ActionSheet>("\xE9\x80\x89\xE6\x8B\xA9", log, "\xE5\x8F\x96\xE6\xB6\x88", std::nullopt,
                                   std::vector<std::string>{"\xE7\x9B\xB8\xE6\x9C\xBA", "album"});
    sheet->showFromTabBar(*tabBar);
    EXPECT_TRUE(sheet->wasShownFromTabBar());
    EXPECT_EQ(sheet->shownInView(), tabBar.get());
    // The sheet is attached to the root, not to the tab bar it was shown from.
    EXPECT_EQ(sheet->superview(), screen.get());
    EXPECT_EQ(uitest::visibleAlertButtons(),
              (std::vector<std::string>{"\xE7\x9B\xB8\xE6\x9C\xBA", "album", "\xE5\x8F\x96\xE6\xB6\x88"}));
    EXPECT_TRUE(uitest::pressAlertButton("\xE5\x8F\x96\xE6\xB6\x88"));
    EXPECT_EQ(log->clicked, (std::vector<int>{2}));
    // The sheet leaves its superview at the press, before the clock moves.
    EXPECT_EQ(sheet->superview(), nullptr);
    advance(ModalAlert::kAnimationDuration);
}

TEST_F(ActionSheetTest, WaitsForAnAlertOnScreen) {
    auto alert = make<AlertView>("first", "", std::weak_ptr<AlertViewDelegate>{}, "ok");
    alert->show();
    auto sheet = make<ActionSheet>("then", log, "cancel", std::nullopt, std::vector<std::string>{"A"});
    sheet->showInView(*content);
    // Showing the sheet while the alert is up only queues it.
    EXPECT_EQ(uitest::visibleAlertTitle(), "first");
    uitest::pressAlertButton("ok");
    advance(ModalAlert::kAnimationDuration);
    EXPECT_EQ(uitest::visibleAlertTitle(), "then");
    EXPECT_EQ(sheet->superview(), screen.get());
    // Index 0 is now the sheet's "A"; the earlier press on the alert left nothing in the log.
    uitest::pressAlertButton(0);
    EXPECT_EQ(log->clicked, (std::vector<int>{0}));
    advance(ModalAlert::kAnimationDuration);
}

}  // namespace
}  // namespace ui
