#include "ui/ActivityIndicator.h"

#include <limits>

#include "testing/core/Fixture.h"
#include "ui/Make.h"
#include "ui/ProgressView.h"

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
