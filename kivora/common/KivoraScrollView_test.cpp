/*
 * Checks the scroll view's cursor arithmetic and the content sizes that follow from it. Each case
 * builds its own scroll view and stacks plain boxes of known size, so every expected coordinate
 * can be worked out by hand. The steps within a case build on each other, because the cursor
 * carries over from one call to the next.
 */
#include "kivora/common/KivoraScrollView.h"

#include <gtest/gtest.h>

#include "kivora/common/WidgetShots.h"
#include "testing/core/Fixture.h"
#include "ui/Make.h"

namespace {

class KivoraScrollViewTest : public uitest::Fixture {};

std::shared_ptr<ui::View> box(double w, double h, ui::Color color = ui::Color::rgb(51, 50, 52)) {
    auto v = ui::make<ui::View>(ui::Rect{0, 0, w, h});
    v->setBackgroundColor(color);
    return v;
}

TEST_F(KivoraScrollViewTest, StartsWithTheTabBarContentAndTheCursorAtFive) {
    auto scroll = ui::make<KivoraScrollView>(ui::Rect{0, 0, 320, 500});
    // 500 − 49 + 1 = 452.
    EXPECT_EQ(scroll->contentSize(), (ui::Size{320, 452}));
    EXPECT_FALSE(scroll->showsVerticalScrollIndicator());
    EXPECT_EQ(scroll->backgroundColor(), ui::Color::rgb(20, 20, 20));
    EXPECT_EQ(scroll->getCurrentYCord(), 5);
    EXPECT_EQ(scroll->getCurrentXCord(), 0);
    EXPECT_EQ(ui::make<KivoraScrollView>()->frame(), ui::Rect{});
}

TEST_F(KivoraScrollViewTest, StacksWithTheCursor) {
    auto scroll = ui::make<KivoraScrollView>(ui::Rect{0, 0, 320, 100});
    auto a = box(300, 40), b = box(300, 40, ui::Color::rgb(90, 90, 90)), c = box(280, 40), d = box(100, 20);
    scroll->addKRFirstSubViewwithPoint(a, {0, 10});
    // 10 + 40 + the gap of 5.
    EXPECT_EQ(scroll->getCurrentYCord(), 55);
    scroll->addKRSubView(b, 0, 5);
    scroll->addKRSubView(c, 20, 5);
    EXPECT_EQ(a->frame(), (ui::Rect{0, 10, 300, 40}));
    // 55 − 5 + 5 = 55, after which the cursor is 55 + 5 + 40 = 100; the next box goes the same way
    // and leaves it at 145.
    EXPECT_EQ(b->frame(), (ui::Rect{0, 55, 300, 40}));
    EXPECT_EQ(c->frame(), (ui::Rect{20, 100, 280, 40}));
    EXPECT_EQ(scroll->getCurrentYCord(), 145);

    // A top padding of 0 sits flush against the view above.
    scroll->addKRSubView(d, 0, 0);
    // 145 − 5 + 0 = 140, the bottom edge of the box above.
    EXPECT_EQ(d->frame().y(), c->frame().maxY());
    EXPECT_EQ(scroll->getCurrentYCord(), 165);
    // No view: only the cursor moves.
    scroll->addKRSubView(nullptr, 0, 12);
    EXPECT_EQ(scroll->getCurrentYCord(), 177);
    // The null view moved the cursor but added no subview.
    EXPECT_EQ(scroll->subviews().size(), 4u);

    scroll->fitsToSizeForScroll();
    EXPECT_EQ(scroll->contentSize(), (ui::Size{320, 177}));
    EXPECT_TRUE(widget::writeShot(scroll, "scroll_view_stack"));
}

TEST_F(KivoraScrollViewTest, FitNeverGoesBelowOnePointOfScroll) {
    auto scroll = ui::make<KivoraScrollView>(ui::Rect{0, 0, 320, 400});
    scroll->addKRFirstSubViewwithPoint(box(320, 50), {0, 0});
    scroll->fitsToSizeForScroll();
    EXPECT_EQ(scroll->contentSize(), (ui::Size{320, 401}));

    // The first box leaves the cursor at 55 and each of the eight adds 5 + 50, so it ends at 55 +
    // 440 = 495.
    for (int i = 0; i < 8; ++i) scroll->addKRSubView(box(320, 50), 0, 5);
    scroll->fitsToSizeForScroll();
    EXPECT_EQ(scroll->contentSize(), (ui::Size{320, 495}));
    // An embedded list shrinks by more than everything stacked.
    scroll->updateCurrentYcord(-1000);
    // The cursor is not held at zero. Keeping the full −505 is what lets the later +1100 arrive at
    // 595.
    EXPECT_EQ(scroll->getCurrentYCord(), -505);
    scroll->fitsToSizeForScroll();
    EXPECT_EQ(scroll->contentSize(), (ui::Size{320, 401}));
    scroll->updateCurrentYcord(1100);
    scroll->fitsToSizeForScroll();
    EXPECT_EQ(scroll->contentSize(), (ui::Size{320, 595}));
}

}  // namespace
