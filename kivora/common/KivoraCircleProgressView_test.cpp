/*
 * Checks the charts, the progress bar and the round progress ring by reading their layers, paths
 * and frames. Animated layers are examined twice: straight after building, when the stroke must
 * still show nothing, and again after advance(1) has carried the fixture through the one-second
 * growth. That order matters, since the first helper expects a presented value of 0. Chart
 * pictures are written after the growth, so they show the finished drawing.
 */
#include "kivora/common/KivoraCircleProgressView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kivora/common/KivoraProgressBar.h"
#include "kivora/common/KivoraRoundProgressHud.h"
#include "kivora/common/WidgetShots.h"
#include "testing/core/Fixture.h"
#include "ui/Image.h"
#include "ui/Layer.h"
#include "ui/LayerAnimation.h"
#include "ui/Make.h"
#include "ui/ShapeLayer.h"
#include "ui/TextLayer.h"

namespace {

constexpr double kPi = std::numbers::pi;

class ChartsTest : public uitest::Fixture {};

// The stroke grows 0 → 1 over a second, eased, and stays drawn once it is over.
void expectStrokeAnimation(ui::ShapeLayer& layer, const std::string& key) {
    auto animation = std::dynamic_pointer_cast<const ui::BasicAnimation>(layer.animationForKey(key));
    // A failure leaves only this helper; the calling test goes on.
    ASSERT_NE(animation, nullptr) << key;
    EXPECT_EQ(animation->keyPath, "strokeEnd");
    EXPECT_EQ(animation->fromValue, ui::AnimationValue(0.0));
    EXPECT_EQ(animation->toValue, ui::AnimationValue(1.0));
    EXPECT_EQ(animation->duration, 1);
    EXPECT_EQ(animation->timingFunction, ui::TimingFunction::EaseInEaseOut);
    EXPECT_FALSE(animation->removedOnCompletion);
    // The fallback of −1 makes a missing presentation value fail where a fallback of 0 would pass.
    EXPECT_NEAR(layer.presentationNumber("strokeEnd").value_or(-1), 0.0, 1e-9);
}

// Call it once the full second has passed: the animation is still attached, as it is not removed
// on completion, and the presented value agrees with the layer's own strokeEnd of 1.
void expectFinished(ui::ShapeLayer& layer, const std::string& key) {
    EXPECT_NE(layer.animationForKey(key), nullptr) << key;
    EXPECT_EQ(layer.presentationNumber("strokeEnd"), 1.0);
    EXPECT_EQ(layer.strokeEnd(), 1.0);
}

TEST_F(ChartsTest, RingGrowsClockwiseFromTheTopUnderItsKey) {
    for (float rate : {0.f, 0.25f, 1.f}) {
        SCOPED_TRACE(rate);
        auto ring = KivoraCircleProgressView::initSingleLayerAverageAttendRateCirleWithFrame({0, 0, 80, 80}, rate);
        EXPECT_EQ(ring->layer().cornerRadius(), 40);
        EXPECT_TRUE(ring->layer().masksToBounds());
        auto* arc = ring->arcLayer();
        ASSERT_NE(arc, nullptr);
        // The arc masks the accent disc of the container above the background picture.
        const auto& sublayers = ring->layer().sublayers();
        ASSERT_EQ(sublayers.size(), 3u);
        EXPECT_EQ(sublayers[0]->contents(), ui::Image::named("percent_bg_circle"));
        EXPECT_EQ(sublayers[1]->mask().get(), arc);
        EXPECT_EQ(sublayers[2]->frame(), (ui::Rect{4, 4, 72, 72}));
        EXPECT_EQ(arc->lineWidth(), 4);
        EXPECT_EQ(arc->lineCap(), ui::LineCap::Round);
        EXPECT_EQ(arc->fillColor(), std::nullopt);
        // The zero rate carries the animation too, although it has no arc to grow.
        expectStrokeAnimation(*arc, "drawCircleAnimation");
        // An empty path has no first element to read, so zero is checked apart.
        if (rate == 0) {
            EXPECT_TRUE(arc->path()->isEmpty());
        } else {
            // A quarter turn at radius 38 is about 59.7 long; the tolerance leaves room for
            // measuring a curve approximately.
            EXPECT_NEAR(arc->path()->length(), rate * 2 * kPi * 38, 0.5);
            const ui::Point start = arc->path()->elements().front().points[0];
            EXPECT_NEAR(start.x, 40, 1e-6);
            // Twelve o'clock: the centre at 40 less the radius of 38.
            EXPECT_NEAR(start.y, 2, 1e-6);
        }
        advance(1);
        expectFinished(*arc, "drawCircleAnimation");
    }
    auto shot = KivoraCircleProgressView::initSingleLayerAverageAttendRateCirleWithFrame({0, 0, 80, 80}, 0.7f);
    advance(1);
    EXPECT_TRUE(widget::writeShot(shot, "chart_ring"));
}

TEST_F(ChartsTest, PieSectorCoversTheDiscAsItGrows) {
    auto pie = KivoraCircleProgressView::initAverageAttendRateCirleWithFrame({0, 0, 60, 60}, 0.6f);
    auto* arc = pie->arcLayer();
    const auto& sublayers = pie->layer().sublayers();
    ASSERT_EQ(sublayers.size(), 3u);
    EXPECT_EQ(sublayers[1]->frame(), (ui::Rect{5, 5, 50, 50}));
    EXPECT_EQ(sublayers[1]->mask().get(), arc);
    // The two green discs. The centre disc is a sibling of this container, so the mask does not
    // touch it.
    EXPECT_EQ(sublayers[1]->sublayers().size(), 2u);
    EXPECT_EQ(sublayers[2]->frame(), (ui::Rect{15, 15, 30, 30}));
    EXPECT_EQ(arc->lineWidth(), 30);
    // 0.6 × 2π × 12.5 is about 47.1, measured along the middle of the 30-point stroke.
    EXPECT_NEAR(arc->path()->length(), 0.6 * 2 * kPi * 12.5, 0.5);
    expectStrokeAnimation(*arc, "drawCircleAnimation");
    advance(1);
    expectFinished(*arc, "drawCircleAnimation");
    EXPECT_TRUE(widget::writeShot(pie, "chart_pie"));
}

TEST_F(ChartsTest, ColumnsGrowUpwardsWithTheirLabels) {
    struct Case {
        float max, min;
        // Tops are 50 × (1 − rate) and captions start 12 above them: 0.25 gives 37.5 and 25.5. The
        // rates used are exact in binary, so the results can be compared for equality.
        double maxTop, minTop, maxLabelY, minLabelY;
    };
    const Case cases[] = {
        {1, 0, 0, 50, -12, 38},
        {0.5f, 0.25f, 25, 37.5, 13, 25.5},
        // Out of range and not-a-number draw as the nearest end.
        {7, std::nanf(""), 0, 50, -12, 38},
    };
    for (const auto& c : cases) {
        auto chart = KivoraCircleProgressView::initSqureRateChartWithFrame({0, 0, 50, 50}, c.max, c.min);
        auto* maxColumn = chart->maxColumn();
        auto* minColumn = chart->minColumn();
        ASSERT_TRUE(maxColumn && minColumn);
        EXPECT_EQ(maxColumn->lineWidth(), 10);
        EXPECT_EQ(maxColumn->strokeColor(), ui::Color::rgb(50, 96, 17));
        EXPECT_EQ(minColumn->strokeColor(), ui::Color::rgb(135, 0, 0));
        const auto& maxLine = maxColumn->path()->elements();
        const auto& minLine = minColumn->path()->elements();
        EXPECT_EQ(maxLine[0].points[0], (ui::Point{15, 50}));
        EXPECT_EQ(maxLine[1].points[0], (ui::Point{15, c.maxTop}));
        EXPECT_EQ(minLine[1].points[0], (ui::Point{35, c.minTop}));

        std::vector<ui::TextLayer*> labels;
        // The view has no accessor for the captions, so they are picked out of the container both
        // columns share; the order of adding puts MAX first.
        for (const auto& layer : maxColumn->superlayer()->sublayers())
            if (auto* text = dynamic_cast<ui::TextLayer*>(layer.get())) labels.push_back(text);
        ASSERT_EQ(labels.size(), 2u);
        EXPECT_EQ(labels[0]->string(), "MAX");
        EXPECT_EQ(labels[0]->frame(), (ui::Rect{5, c.maxLabelY, 30, 20}));
        EXPECT_EQ(labels[1]->string(), "MIN");
        EXPECT_EQ(labels[1]->frame(), (ui::Rect{25, c.minLabelY, 30, 20}));
        EXPECT_EQ(labels[0]->fontSize(), 10);

        expectStrokeAnimation(*maxColumn, "maxColomnAnimation");
        expectStrokeAnimation(*minColumn, "minColumnAnimation");
        advance(1);
        expectFinished(*maxColumn, "maxColomnAnimation");
        expectFinished(*minColumn, "minColumnAnimation");
    }
    auto shot = KivoraCircleProgressView::initSqureRateChartWithFrame({0, 0, 50, 50}, 0.8f, 0.3f);
    advance(1);
    EXPECT_TRUE(widget::writeShot(shot, "chart_columns"));
}

TEST_F(ChartsTest, ProgressBarFillsItsShareOfTheTrack) {
    struct Case {
        float progress;
        double fillWidth;
    };
    // Progress outside 0 to 1 is held to the ends: −1 fills nothing and 3 fills the whole 200.
    for (const auto& c : {Case{0, 0}, Case{0.4f, 80}, Case{1, 200}, Case{-1, 0}, Case{3, 200}}) {
        auto bar = KivoraProgressBar::initProgressBarWithFrame({0, 0, 200, 10}, ui::Color::rgb(253, 188, 7), c.progress);
        EXPECT_EQ(bar->backgroundColor(), ui::Color::clear());
        // A 3.5-point track centred in the 10-point height: (10 − 3.5) / 2 = 3.25. Its radius is
        // half its own height, 1.75.
        EXPECT_EQ(bar->track()->frame(), (ui::Rect{0, 3.25, 200, 3.5}));
        EXPECT_EQ(bar->track()->backgroundColor(), ui::Color::rgb(90, 90, 90));
        EXPECT_EQ(bar->track()->layer().cornerRadius(), 1.75);
        // 0.4 has no exact float form, so the width of 80 is met only within a tolerance.
        EXPECT_NEAR(bar->fill()->frame().width(), c.fillWidth, 1e-4);
        EXPECT_EQ(bar->fill()->frame().y(), 3.25);
        EXPECT_EQ(bar->fill()->backgroundColor(), ui::Color::rgb(253, 188, 7));
    }
    auto shot = KivoraProgressBar::initProgressBarWithFrame({0, 0, 200, 10}, ui::Color::rgb(253, 188, 7), 0.65f);
    EXPECT_TRUE(widget::writeShot(shot, "progress_bar"));
}

TEST_F(ChartsTest, RoundProgressRingMasksAThinRing) {
    auto hud = KivoraRoundProgressHud::initWithBackGroundColor(ui::Color::rgb(199, 199, 199));
    EXPECT_EQ(hud->frame(), (ui::Rect{0, 0, 37, 37}));
    EXPECT_EQ(hud->progress(), 0);
    EXPECT_EQ(hud->progressTintColor(), ui::Color::rgb(199, 199, 199));
    auto* ring = hud->ringMask();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->lineWidth(), 2.5);
    EXPECT_EQ(ring->lineCap(), ui::LineCap::Round);
    EXPECT_EQ(ring->lineJoin(), ui::LineJoin::Round);
    // The path is a full circle of radius 7.5, about 47.1 long, whatever the progress of 0; its
    // centre at 18.5 is the middle of the 37-point view.
    EXPECT_NEAR(ring->path()->length(), 2 * kPi * 7.5, 0.1);
    EXPECT_NEAR(ring->path()->bounds().center().x, 18.5, 1e-6);

    hud->setProgress(0.5f);
    EXPECT_EQ(hud->progress(), 0.5f);
    hud->setProgress(4);
    EXPECT_EQ(hud->progress(), 1);
    // Sent while the progress is 1, so reading 0 afterwards shows that not-a-number is taken as 0
    // and not ignored.
    hud->setProgress(std::nanf(""));
    EXPECT_EQ(hud->progress(), 0);
    hud->setProgress(0.75f);
    EXPECT_TRUE(widget::writeShot(hud, "round_progress_hud"));
}

}  // namespace
