#include "ui/ActivityIndicator.h"

#include <limits>

#include "testing/core/Fixture.h"
#include "ui/Image.h"
#include "ui/Make.h"
#include "ui/ProgressView.h"
#include "ui/Renderer.h"
#include "ui/Window.h"

namespace ui {
namespace {

class IndicatorTest : public uitest::Fixture {};

TEST_F(IndicatorTest, AnActivityIndicatorShowsOnlyWhileAnimatingUnlessToldToStay) {
    auto large = make<ActivityIndicator>(ActivityIndicatorStyle::WhiteLarge);
    EXPECT_EQ(large->frame().size, (Size{37, 37}));
    EXPECT_EQ(make<ActivityIndicator>(ActivityIndicatorStyle::Gray)->sizeThatFits({}), (Size{20, 20}));
    EXPECT_TRUE(large->isHidden());
    large->startAnimating();
    EXPECT_TRUE(large->isAnimating());
    EXPECT_FALSE(large->isHidden());
    large->stopAnimating();
    EXPECT_TRUE(large->isHidden());
    large->setHidesWhenStopped(false);
    EXPECT_FALSE(large->isHidden());
}

TEST_F(IndicatorTest, AWheelOnAWindowTurnsASpokeAStepWithTheClockAndStillElsewhere) {
    auto window = make<Window>(Rect{0, 0, 100, 100});
    window->makeKeyAndVisible();
    auto wheel = make<ActivityIndicator>(ActivityIndicatorStyle::WhiteLarge);
    auto away = make<ActivityIndicator>(ActivityIndicatorStyle::WhiteLarge);  // on no window
    window->addSubview(wheel);
    const double step = 1 / ActivityIndicator::kStepsPerSecond;
    // Stopped, nothing spins and nothing asks for a frame.
    EXPECT_FALSE(ActivityIndicator::advanceAll(5 * step));
    EXPECT_EQ(ActivityIndicator::secondsUntilNextStep(0), std::numeric_limits<double>::infinity());
    wheel->startAnimating();
    away->startAnimating();
    auto picture = [&] { return Renderer::render(*wheel, 2)->pngData(); };
    const auto still = picture();
    // Behind the clock: due at once; caught up: due at the next twelfth of a second.
    EXPECT_EQ(ActivityIndicator::secondsUntilNextStep(5.5 * step), 0);
    EXPECT_TRUE(ActivityIndicator::advanceAll(5.5 * step));
    EXPECT_EQ(wheel->step(), 5);
    EXPECT_NEAR(ActivityIndicator::secondsUntilNextStep(5.5 * step), 0.5 * step, 1e-9);
    EXPECT_FALSE(ActivityIndicator::advanceAll(5.9 * step));
    EXPECT_NE(picture(), still);
    // A full turn later the same spoke leads.
    EXPECT_TRUE(ActivityIndicator::advanceAll(12.5 * step));
    EXPECT_EQ(wheel->step(), 0);
    EXPECT_EQ(picture(), still);
    EXPECT_EQ(away->step(), 0);
    // Hidden with its screen, or stopped, it keeps still.
    wheel->setHidden(false);
    window->setHidden(true);
    EXPECT_FALSE(ActivityIndicator::advanceAll(3 * step));
    window->setHidden(false);
    wheel->stopAnimating();
    EXPECT_FALSE(ActivityIndicator::advanceAll(3 * step));
    EXPECT_EQ(ActivityIndicator::secondsUntilNextStep(3 * step), std::numeric_limits<double>::infinity());
    // A wheel that goes while spinning leaves nothing behind.
    auto brief = make<ActivityIndicator>();
    window->addSubview(brief);
    brief->startAnimating();
    brief->removeFromSuperview();
    brief.reset();
    EXPECT_FALSE(ActivityIndicator::advanceAll(7 * step));
}

TEST_F(IndicatorTest, ProgressStaysBetweenZeroAndOne) {
    auto bar = make<ProgressView>();
    const struct {
        double in, out;
    } cases[] = {{0.25, 0.25}, {-1, 0}, {7, 1}, {std::numeric_limits<double>::quiet_NaN(), 0}, {1, 1}};
    for (const auto& c : cases) {
        bar->setProgress(c.in);
        EXPECT_EQ(bar->progress(), c.out) << c.in;
    }
    EXPECT_EQ(bar->sizeThatFits({200, 50}), (Size{200, 2}));
    EXPECT_EQ(bar->progressTintColor(), bar->tintColor());
    bar->setProgressTintColor(Color::rgb(253, 188, 7));
    EXPECT_EQ(bar->progressTintColor(), Color::rgb(253, 188, 7));
}

}  // namespace
}  // namespace ui
