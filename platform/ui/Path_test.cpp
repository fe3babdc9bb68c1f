#include "ui/Path.h"

#include <gtest/gtest.h>

#include <numbers>

namespace ui {
namespace {

constexpr double pi = std::numbers::pi;

TEST(PathTest, ArcsTurnClockwiseOnScreenAndBoundTheirCurve) {
    // A progress ring: from the top, clockwise, a quarter of the way round ends at the right.
    const Path quarter = Path::arc({50, 50}, 40, -pi / 2, 0.25 * 2 * pi - pi / 2, true);
    const Point end = *quarter.currentPoint();
    EXPECT_NEAR(end.x, 90, 1e-9);
    EXPECT_NEAR(end.y, 50, 1e-9);
    const Rect b = quarter.bounds();
    EXPECT_NEAR(b.minX(), 50, 1e-6);
    EXPECT_NEAR(b.minY(), 10, 1e-6);
    EXPECT_NEAR(b.maxX(), 90, 1e-3);
    EXPECT_NEAR(quarter.length(), 2 * pi * 40 / 4, 0.05);
    // Counter-clockwise between the same angles goes the long way round.
    EXPECT_NEAR(Path::arc({50, 50}, 40, -pi / 2, 0, false).length(), 2 * pi * 40 * 3 / 4, 0.1);
    // A full turn is a circle.
    EXPECT_NEAR(Path::arc({0, 0}, 10, -pi / 2, 3 * pi / 2, true).length(), 2 * pi * 10, 0.05);
    EXPECT_NEAR(Path::oval({0, 0, 20, 10}).bounds().width(), 20, 1e-3);
}

TEST(PathTest, TrimmedKeepsTheAskedPartOfTheLength) {
    const Path axes = Path::polygon({{0, 100}, {0, 0}, {100, 0}}, false);
    EXPECT_NEAR(axes.length(), 200, 1e-9);
    const Path half = axes.trimmed(0, 0.5);
    EXPECT_NEAR(half.length(), 100, 1e-9);
    EXPECT_EQ(*half.currentPoint(), (Point{0, 0}));
    const Path middle = axes.trimmed(0.25, 0.75);
    EXPECT_NEAR(middle.length(), 100, 1e-9);
    EXPECT_EQ(middle.elements().front().points[0], (Point{0, 50}));
    EXPECT_EQ(*middle.currentPoint(), (Point{50, 0}));
    EXPECT_TRUE(axes.trimmed(0.6, 0.4).isEmpty());
    EXPECT_EQ(axes.trimmed(0, 1), axes);
}

TEST(PathTest, ClosedPolygonsContainTheirInside) {
    // A badge trapezoid.
    const Path badge = Path::polygon({{0, 0}, {100, 0}, {90, 35}, {10, 35}});
    EXPECT_TRUE(badge.contains({50, 20}));
    EXPECT_FALSE(badge.contains({3, 30}));
    EXPECT_EQ(badge.bounds(), (Rect{0, 0, 100, 35}));
    const Path rounded = Path::roundedRect({0, 0, 40, 20}, 10);
    EXPECT_FALSE(rounded.contains({1, 1}));
    EXPECT_TRUE(rounded.contains({20, 10}));
    // The radius is capped at half the shorter side.
    EXPECT_EQ(Path::roundedRect({0, 0, 40, 20}, 99).bounds(), rounded.bounds());
    // Two nested squares: the hole is out under even-odd, in under non-zero.
    Path ring = Path::rect({0, 0, 30, 30});
    ring.addPath(Path::rect({10, 10, 10, 10}));
    EXPECT_FALSE(ring.contains({15, 15}, true));
    EXPECT_TRUE(ring.contains({15, 15}, false));
}

TEST(PathTest, BadNumbersDrawNothing) {
    Path p;
    p.addArc({0, 0}, 10, 0, std::numeric_limits<double>::infinity(), true);
    EXPECT_TRUE(p.isEmpty());
    EXPECT_EQ(Path().bounds(), Rect{});
    EXPECT_EQ(Path().length(), 0);
    EXPECT_TRUE(Path().trimmed(0, 1).isEmpty());
}

}  // namespace
}  // namespace ui
