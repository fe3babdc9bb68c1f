/*
 * Checks the look, timing and stacking of toasts, and the order of work, hide and completion for a
 * screen's own overlay. The toast functions return nothing, so the cases find toasts among the
 * subviews of a shared screen view. Toast delays and fades are passed with advance(), while the
 * background case first waits with runUntil because its work runs on another thread.
 */
#include "kivora/common/KivoraProgressHud.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "base/RunLoop.h"
#include "kit/Services.h"
#include "testing/core/Fixture.h"
#include "ui/Color.h"
#include "ui/Make.h"

namespace {

class KivoraProgressHudTest : public uitest::Fixture {
protected:
    std::shared_ptr<ui::View> screen = ui::make<ui::View>(ui::Rect{0, 0, 375, 667});

    // Lists overlays in subview order, back to front; the cast also matches a KivoraProgressHud.
    // The pointers do not own anything, so one must not be read after the fade, when the screen
    // has dropped its toast.
    std::vector<kit::ProgressOverlay*> toasts() const {
        std::vector<kit::ProgressOverlay*> found;
        for (const auto& view : screen->subviews())
            if (auto* overlay = dynamic_cast<kit::ProgressOverlay*>(view.get())) found.push_back(overlay);
        return found;
    }
};

TEST_F(KivoraProgressHudTest, AScreensOverlayIsOpaqueNearBlackSpinnerKeptOnHide) {
    auto hud = ui::make<KivoraProgressHud>();
    EXPECT_EQ(hud->color(), ui::Color::rgb(20, 20, 20));
    EXPECT_EQ(hud->mode(), kit::ProgressOverlayMode::Spinner);
    EXPECT_FALSE(hud->removeFromSuperViewOnHide());
    EXPECT_EQ(hud->labelText(), "");
}

TEST_F(KivoraProgressHudTest, ShortTextIsTheTitleForOneAndAHalfSecondsLongTextTheDetailForTwoAndAHalf) {
    struct Case {
        std::string text;
        bool detail;
        double shown;
    };
    // The cases sit on both sides of the 18-unit limit: 16 + 2 = 18 goes to the detail line, 15 +
    // 2 = 17 stays a title. Empty text still makes a toast, with the title's delay.
    const std::vector<Case> cases = {
        {"", false, 1.5},
        {std::string(17, 'a'), false, 1.5},
        {std::string(18, 'a'), true, 2.5},
        // Seventeen Chinese characters are seventeen units.
        {"一二三四五六七八九十一二三四五六七", false, 1.5},
        // Sixteen units plus one emoji, which counts as two.
        {std::string(16, 'a').append("\xF0\x9F\x98\x80"), true, 2.5},
        {std::string(15, 'a').append("\xF0\x9F\x98\x80"), false, 1.5},
    };
    // All rounds share one screen, so each must end with its toast gone or the next count of one
    // fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        KivoraProgressHud::showProgressPaneWithString(c.text, *screen);
        ASSERT_EQ(toasts().size(), 1u);
        auto* toast = toasts()[0];
        EXPECT_EQ(dynamic_cast<KivoraProgressHud*>(toast), nullptr) << "a toast is a plain overlay";
        EXPECT_EQ(toast->color(), std::nullopt);
        EXPECT_EQ(toast->mode(), kit::ProgressOverlayMode::Text);
        EXPECT_EQ(toast->margin(), 10);
        EXPECT_EQ(toast->cornerRadius(), 3);
        EXPECT_EQ(toast->labelText(), c.detail ? "" : c.text);
        EXPECT_EQ(toast->detailsLabelText(), c.detail ? c.text : "");
        EXPECT_EQ(toast->frame(), screen->bounds());

        // Looks 0.01 s before and 0.01 s after the delay, at 1.49 and 1.51 s for a title.
        // isShowing() turns false when the hide begins, but the toast leaves the screen only after
        // the fade.
        advance(c.shown - 0.01);
        EXPECT_TRUE(toast->isShowing());
        advance(0.02);
        EXPECT_FALSE(toast->isShowing());
        advance(kit::ProgressOverlay::kFadeDuration);
        EXPECT_TRUE(toasts().empty()) << "a hidden toast leaves its view";
    }
}

// The plain view added in between lies above the first toast, so the second has to end up above
// both.
TEST_F(KivoraProgressHudTest, TheToastComesToTheFrontOfItsView) {
    KivoraProgressHud::showProgressPaneWithString("hello", *screen);
    screen->addSubview(ui::make<ui::View>());
    KivoraProgressHud::showProgressPaneWithString("again", *screen);
    ASSERT_EQ(toasts().size(), 2u);
    EXPECT_EQ(screen->subviews().back().get(), toasts()[1]);
}

TEST_F(KivoraProgressHudTest, TimedToastHidesAfterItsDelayWhateverTheLength) {
    // By its length this text would stay for 2.5 s; the given 0.5 s has to win.
    KivoraProgressHud::showProgressPaneWithString(std::string(40, 'x'), *screen, 0.5f);
    ASSERT_EQ(toasts().size(), 1u);
    auto* toast = toasts()[0];
    EXPECT_EQ(toast->detailsLabelText(), std::string(40, 'x'));
    advance(0.49);
    EXPECT_TRUE(toast->isShowing());
    // 0.49 + 0.02 puts the clock just past the delay, and the fade must also run out before the
    // toast is removed.
    advance(0.02 + kit::ProgressOverlay::kFadeDuration);
    EXPECT_TRUE(toasts().empty());
}

// The point's x and y become the overlay's offsets unchanged. A view added after the call stays
// above the toast.
TEST_F(KivoraProgressHudTest, OffsetToastMovesItsBoxAndKeepsItsPlace) {
    KivoraProgressHud::showProgressPaneWithString("moved", *screen, ui::Point{0, 100});
    auto top = ui::make<ui::View>();
    screen->addSubview(top);
    ASSERT_EQ(toasts().size(), 1u);
    EXPECT_EQ(toasts()[0]->xOffset(), 0);
    EXPECT_EQ(toasts()[0]->yOffset(), 100);
    EXPECT_EQ(screen->subviews().back(), top);
    advance(1.5 + kit::ProgressOverlay::kFadeDuration + 0.01);
    EXPECT_TRUE(toasts().empty());
}

// The first toast is due at 2.5 s and the second at 1.0 + 1.5 = 2.5 s, so both hide together
// although they start a second apart. A new toast neither cancels nor prolongs the one before it.
TEST_F(KivoraProgressHudTest, TwoToastsInARowHideEachOnItsOwnDelay) {
    KivoraProgressHud::showProgressPaneWithString(std::string(20, 'l'), *screen);
    advance(1.0);
    KivoraProgressHud::showProgressPaneWithString("short", *screen);
    ASSERT_EQ(toasts().size(), 2u);
    auto* longToast = toasts()[0];
    auto* shortToast = toasts()[1];
    advance(1.51);  // 2.51 s after the first, 1.51 s after the second
    EXPECT_FALSE(longToast->isShowing());
    EXPECT_FALSE(shortToast->isShowing());
    advance(kit::ProgressOverlay::kFadeDuration);
    EXPECT_TRUE(toasts().empty());
}

TEST_F(KivoraProgressHudTest, WorkRunsOffTheMainThreadAndTheCompletionAfterTheHide) {
    // The overlay has to run its work and completion even when it was never added to a view.
    for (bool inView : {true, false}) {
        SCOPED_TRACE(inView ? "in a view" : "in no view");
        auto hud = ui::make<KivoraProgressHud>();
        if (inView) screen->addSubview(hud);
        // Starts as true so that the check below also fails if the work never runs. The two
        // atomics are written on the queue's thread and read on the main one; the other flags are
        // touched on the main thread only.
        std::atomic<bool> workOnMain{true};
        std::atomic<bool> workDone{false};
        int completions = 0;
        bool hiddenAtCompletion = false, workDoneAtCompletion = false, completionOnMain = false;
        // Both callbacks capture this round's locals by reference, so the round may not end before
        // the completion has run.
        hud->showAnimated(
            true,
            [&] {
                workOnMain = base::RunLoop::isMainThread();
                workDone = true;
            },
            [&] {
                ++completions;
                hiddenAtCompletion = !hud->isShowing();
                workDoneAtCompletion = workDone;
                completionOnMain = base::RunLoop::isMainThread();
            });
        EXPECT_TRUE(hud->isShowing());
        // The task counts as over once the work has returned, while the hide is still fading. That
        // gap is where the completion must not have run yet.
        ASSERT_TRUE(runUntil([&] { return !hud->isTaskInProgress(); }));
        EXPECT_EQ(completions, 0) << "the completion waits for the hide";
        advance(kit::ProgressOverlay::kFadeDuration);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(workOnMain);
        EXPECT_TRUE(workDoneAtCompletion);
        EXPECT_TRUE(hiddenAtCompletion);
        EXPECT_TRUE(completionOnMain);
        EXPECT_EQ(hud->superview(), inView ? screen.get() : nullptr) << "the screen's overlay stays for reuse";
        // Three more seconds would expose a completion that is called twice.
        advance(3);
        EXPECT_EQ(completions, 1);
    }
}

}  // namespace
