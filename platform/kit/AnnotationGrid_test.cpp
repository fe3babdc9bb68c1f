/*
 * Compares the grid with a plain scan over the same annotations. Random points in a small region
 * plus one at the world's corner are inserted, a third of the random ones are erased, and each
 * rectangle is then asked of both. The results must match in content and in order.
 */
#include "kit/AnnotationGrid.h"

#include <gtest/gtest.h>

#include <random>

namespace kit {
namespace {

// The grid finds what a look at every annotation finds, for rectangles from a street to more
// than the world, asked in turns so the cells are laid out again between them.
TEST(AnnotationGrid, FindsWhatALookAtEveryAnnotationFinds) {
    // The fixed seed starts the generator in the same state on each run.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> latitude(30.9, 31.5), longitude(121.1, 121.8);
    AnnotationGrid grid;
    std::vector<std::shared_ptr<Annotation>> all;
    for (int i = 0; i < 3000; ++i) {
        all.push_back(std::make_shared<PointAnnotation>(Coordinate{latitude(random), longitude(random)}));
        EXPECT_TRUE(grid.insert(all.back()));
    }
    all.push_back(std::make_shared<PointAnnotation>(Coordinate{kMaxMercatorLatitude, 180}));  // the far corner
    grid.insert(all.back());
    EXPECT_FALSE(grid.insert(all[0])) << "once only";
    // Erases indices 0, 3, ... 2997, which is 1000 of the 3001 inserted, leaving 2001.
    for (int i = 0; i < 3000; i += 3) grid.erase(all[i].get());
    EXPECT_FALSE(grid.contains(all[0].get()));
    EXPECT_EQ(grid.size(), 2001u);

    const MapPoint middle = mapPointForCoordinate({31.2, 121.45});
    struct Case {
        const char* name;
        MapRect rect;
    } cases[] = {
        {"a district", {{middle.x - 20000, middle.y - 30000}, {40000, 60000}}},
        {"a city", {{middle.x - 400000, middle.y - 300000}, {800000, 600000}}},
        {"a street", {{middle.x + 5000, middle.y}, {3000, 3000}}},
        {"past the world's edges", {{-1e6, -1e6}, {kMapWorldSize + 2e6, kMapWorldSize + 2e6}}},
        {"a corner beyond the edge", {{kMapWorldSize - 10, -10}, {100, 100}}},
        {"empty", {middle, {0, 0}}},
        {"nonsense", {middle, {-5, 10}}},
    };
    // The longer sides run 60000, 800000, 3000, past the world, 100 and 0, each more than a factor
    // of two from the one before, so those queries lay the cells out anew. The negative width
    // returns before that step.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<Annotation>> expected;
        for (const auto& a : all)
            if (grid.contains(a.get()) && c.rect.size.width >= 0 && c.rect.contains(mapPointForCoordinate(a->coordinate())))
                expected.push_back(a);
        EXPECT_EQ(grid.annotationsIn(c.rect), expected) << "in the order of insertion";
        // Guards the wide cases against passing merely because both sides are empty.
        if (c.rect.size.width > 10000) {
            EXPECT_GT(expected.size(), 3u);
        }
    }
}

}  // namespace
}  // namespace kit
