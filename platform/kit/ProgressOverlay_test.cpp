#include "kit/ProgressOverlay.h"

#include <atomic>
#include <thread>

#include "base/RunLoop.h"
#include "kit/KitTestFixture.h"
#include "ui/ActivityIndicator.h"
#include "ui/Label.h"
#include "ui/Make.h"

namespace kit {
namespace {

class ProgressOverlayTest : public KitTestFixture {
protected:
    std::shared_ptr<ui::View> screen = ui::make<ui::View>(ui::Rect{0, 0, 375, 667});
};

TEST_F(ProgressOverlayTest, CompletionRunsOnceOnTheMainThreadAfterTheWorkAndTheHide) {
    for (bool inView : {true, false}) {
        SCOPED_TRACE(inView ? "in a view" : "in no view");
        auto overlay = ui::make<ProgressOverlay>(*screen);
        if (inView) screen->addSubview(overlay);

        std::atomic<bool> workDone{false};
        std::atomic<bool> workOnMain{true};
        int completions = 0;
        bool sawWorkDone = false, sawHidden = false, onMain = false;
        overlay->showWhileExecuting(
            [&] {
                workOnMain = base::RunLoop::isMainThread();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                workDone = true;
            },
            [&, raw = overlay.get()] {
                ++completions;
                sawWorkDone = workDone;
                sawHidden = raw->isHidden() && !raw->isShowing();
                onMain = base::RunLoop::isMainThread();
            });
        EXPECT_TRUE(overlay->isShowing());
        EXPECT_TRUE(overlay->isTaskInProgress());
        // Dropping our reference must not lose the task.
        std::weak_ptr<ProgressOverlay> weak = overlay;
        overlay.reset();

        ASSERT_TRUE(runUntil([&] { return weak.lock() && !weak.lock()->isTaskInProgress(); }));
        EXPECT_FALSE(workOnMain);
        EXPECT_EQ(completions, 0) << "the completion waits for the fade";
        advance(ProgressOverlay::kFadeDuration);
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(sawWorkDone);
        EXPECT_TRUE(sawHidden);
        EXPECT_TRUE(onMain);

        advance(5);
        drain();
        EXPECT_EQ(completions, 1);
        screen = ui::make<ui::View>(ui::Rect{0, 0, 375, 667});
    }
}

TEST_F(ProgressOverlayTest, HiddenByHandDuringTheWorkStillCompletesAfterTheWork) {
    auto overlay = ui::make<ProgressOverlay>(*screen);
    screen->addSubview(overlay);
    std::atomic<bool> release{false};
    int completions = 0;
    overlay->showWhileExecuting(
        [&] {
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        },
        [&] { ++completions; }, false);
    overlay->hide(false);
    EXPECT_EQ(completions, 0);
    release = true;
    ASSERT_TRUE(runUntil([&] { return completions == 1; }));
    advance(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(ProgressOverlayTest, WorkRunsOnTheGivenQueue) {
    auto overlay = ui::make<ProgressOverlay>();
    std::vector<std::function<void()>> queued;
    bool ran = false, completed = false;
    overlay->showWhileExecuting([&] { ran = true; }, [&] { completed = true; }, false,
                                [&](std::function<void()> block) { queued.push_back(std::move(block)); });
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_FALSE(ran);
    queued.front()();
    drain();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(completed);
}

TEST_F(ProgressOverlayTest, ToastRemovesItselfAfterItsDelay) {
    auto toast = ui::make<ProgressOverlay>(*screen);
    screen->addSubview(toast);
    toast->setMode(ProgressOverlayMode::Text);
    toast->setLabelText("保存成功");
    toast->setRemoveFromSuperViewOnHide(true);
    toast->show(true);
    toast->hide(true, 1.5);

    advance(1.4);
    EXPECT_EQ(toast->superview(), screen.get());
    EXPECT_TRUE(toast->isShowing());
    advance(0.1);
    EXPECT_FALSE(toast->isShowing());
    EXPECT_EQ(toast->superview(), screen.get()) << "still fading";
    advance(ProgressOverlay::kFadeDuration);
    EXPECT_EQ(toast->superview(), nullptr);
    EXPECT_TRUE(toast->isHidden());
}

TEST_F(ProgressOverlayTest, ShowingAgainCancelsAWaitingHideAndAnOvertakenFade) {
    auto overlay = ui::make<ProgressOverlay>(*screen);
    screen->addSubview(overlay);
    overlay->setRemoveFromSuperViewOnHide(true);
    overlay->show(false);
    overlay->hide(true, 0.5);
    overlay->show(true);
    advance(1);
    EXPECT_TRUE(overlay->isShowing());

    overlay->hide(true);
    advance(0.1);
    overlay->show(false);
    advance(1);
    EXPECT_TRUE(overlay->isShowing());
    EXPECT_FALSE(overlay->isHidden());
    EXPECT_EQ(overlay->superview(), screen.get());
}

TEST_F(ProgressOverlayTest, BoxCentresItsContentAtTheOffsetAndCoversTheParent) {
    auto overlay = ui::make<ProgressOverlay>();
    screen->addSubview(overlay);
    EXPECT_EQ(overlay->frame(), screen->bounds());
    overlay->setMargin(10);
    overlay->setYOffset(-50);
    overlay->setLabelText("正在加载...");
    overlay->setDetailsLabelText(std::string(200, 'x'));
    overlay->show(false);
    overlay->layoutIfNeeded();

    const ui::Rect box = overlay->box().frame();
    EXPECT_DOUBLE_EQ(box.midX(), 375.0 / 2);
    EXPECT_DOUBLE_EQ(box.midY(), 667.0 / 2 - 50);
    EXPECT_LE(box.width(), 375 - 2 * 10);
    EXPECT_GT(overlay->detailsLabel().frame().height(), overlay->label().frame().height())
        << "a long detail wraps onto several lines";
    EXPECT_GE(overlay->label().frame().minY(), overlay->indicator().frame().maxY());

    overlay->setMode(ProgressOverlayMode::Text);
    overlay->layoutIfNeeded();
    EXPECT_TRUE(overlay->indicator().isHidden());
    EXPECT_DOUBLE_EQ(overlay->label().frame().minY(), 10);
}

}  // namespace
}  // namespace kit
