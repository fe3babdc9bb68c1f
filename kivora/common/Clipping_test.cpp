/*
 * Covers the view styling helpers, the one-point images and the section colours by reading back
 * what each call left on the layer, the pixel or the returned colour. Layer values are compared
 * exactly, pixels with a small tolerance.
 */
#include "kivora/common/Clipping.h"

#include <cmath>

#include <gtest/gtest.h>

#include "kivora/common/ColorFun.h"
#include "kivora/common/Common.h"
#include "testing/core/Fixture.h"
#include "ui/Image.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/View.h"

namespace {

class ClippingTest : public uitest::Fixture {};

// Allows each component to be off by less than 0.01, since a colour drawn into an image and read
// back may be rounded.
bool near(const ui::Color& a, const ui::Color& b) {
    return std::abs(a.r - b.r) < 0.01 && std::abs(a.g - b.g) < 0.01 && std::abs(a.b - b.b) < 0.01 &&
           std::abs(a.a - b.a) < 0.01;
}

TEST_F(ClippingTest, RoundingClipsToHalfTheHeightOrTheGivenRadius) {
    // Height 30 gives radius 15; using the width by mistake would give 40.
    auto view = ui::make<ui::View>(ui::Rect{0, 0, 80, 30});
    kr__makeRounded(*view);
    EXPECT_EQ(view->layer().cornerRadius(), 15);
    EXPECT_TRUE(view->clipsToBounds());

    auto other = ui::make<ui::View>(ui::Rect{0, 0, 80, 30});
    kr__makeRoundedWithRadius(*other, 4);
    EXPECT_EQ(other->layer().cornerRadius(), 4);
    EXPECT_TRUE(other->clipsToBounds());
}

TEST_F(ClippingTest, BorderAndBottomShadowSetTheLayer) {
    // Placed away from the origin so that the shadow path, expected at (0, 0), tells the layer's
    // bounds from the view's frame.
    auto view = ui::make<ui::View>(ui::Rect{5, 5, 100, 40});
    kr__makeBorderWithBorderwidth(*view, 0.5, ui::Color::rgb(20, 20, 20));
    EXPECT_EQ(view->layer().borderWidth(), 0.5);
    EXPECT_EQ(view->layer().borderColor(), ui::Color::rgb(20, 20, 20));

    kr__addBottomShadow(*view);
    const auto& layer = view->layer();
    ASSERT_TRUE(layer.shadowPath());
    EXPECT_EQ(*layer.shadowPath(), ui::Path::rect({0, 0, 100, 40}));
    EXPECT_EQ(layer.shadowColor(), ui::Color::black());
    EXPECT_EQ(layer.shadowOffset(), (ui::Size{0, 1}));
    EXPECT_EQ(layer.shadowOpacity(), 0.3);
    EXPECT_EQ(layer.shadowRadius(), 1);
}

TEST_F(ClippingTest, ColourImagesAreOnePointOfTheColour) {
    // The second colour is half transparent, so alpha has to survive the drawing too.
    for (const ui::Color& colour : {ui::Color::rgb(20, 20, 20), ui::Color::rgb(253, 188, 7, 0.5)}) {
        // Both ways of making the image must meet the same expectations.
        for (const auto& image : {createImageWithColor(colour), Common::imageWithColor(colour)}) {
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->size(), (ui::Size{1, 1}));
            EXPECT_TRUE(near(image->pixelColor(0, 0), colour));
        }
    }
}

TEST_F(ClippingTest, SectionColoursByIndexWithWhiteOutsideTheFive) {
    // Indices 5 and -1 lie just past either end of the list, where the fallback to white begins.
    const std::vector<std::pair<int, ui::Color>> cases = {
        {0, ui::Color::rgb(108, 204, 230)}, {1, ui::Color::rgb(175, 230, 108)}, {2, ui::Color::rgb(202, 69, 225)},
        {3, ui::Color::rgb(255, 204, 0)},   {4, ui::Color::rgb(208, 2, 27)},    {5, ui::Color::white()},
        {-1, ui::Color::white()},
    };
    for (const auto& [index, colour] : cases) EXPECT_EQ(colorForNameIndex(index), colour) << index;
    EXPECT_EQ(kr_darkredColor(), ui::Color::rgb(208, 2, 27));
}

}  // namespace
