#include "ui/Renderer.h"

#include <gtest/gtest.h>

#include <numbers>

#include "testing/core/Fixture.h"
#include "ui/GradientLayer.h"
#include "ui/GraphicsContext.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/ShapeLayer.h"
#include "ui/TextLayer.h"
#include "ui/TextLayout.h"
#include "ui/View.h"

namespace ui {

namespace {

constexpr double pi = std::numbers::pi;

class RendererTest : public uitest::Fixture {};

std::shared_ptr<Layer> box(Rect frame, Color colour) {
    auto l = make<Layer>();
    l->setFrame(frame);
    l->setBackgroundColor(colour);
    return l;
}

// Pixels whose colour is not `background`, as a bounding box in pixels.
Rect inkBox(const Image& image, const Color& background) {
    int x0 = image.pixelWidth(), y0 = image.pixelHeight(), x1 = -1, y1 = -1;
    for (int y = 0; y < image.pixelHeight(); ++y)
        for (int x = 0; x < image.pixelWidth(); ++x)
            if (image.pixelColor(x, y) != background) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    return x1 < 0 ? Rect{} : Rect{double(x0), double(y0), double(x1 - x0 + 1), double(y1 - y0 + 1)};
}

TEST_F(RendererTest, PngOfTheLayersSizeTimesScaleShowingItsBackground) {
    auto root = box({0, 0, 50, 30}, Color::rgb(31, 30, 32));
    const auto png = Renderer::renderPng(*root, 2);
    auto image = Image::decode(png);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 100);
    EXPECT_EQ(image->pixelHeight(), 60);
    for (auto [x, y] : {std::pair{0, 0}, {99, 59}, {50, 30}}) EXPECT_EQ(image->pixelColor(x, y), Color::rgb(31, 30, 32));
}

TEST_F(RendererTest, AViewRendersAtItsSizeTimesScaleInItsBackground) {
    auto view = make<View>(Rect{30, 40, 50, 30});
    view->setBackgroundColor(Color::rgb(20, 20, 20));
    auto image = Image::decode(Renderer::renderPng(*view, 2));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 100);
    EXPECT_EQ(image->pixelHeight(), 60);
    EXPECT_EQ(image->pixelColor(0, 0), Color::rgb(20, 20, 20));
    EXPECT_EQ(image->pixelColor(99, 59), Color::rgb(20, 20, 20));
}

TEST_F(RendererTest, ATwoLineLabelIsTallerAndDrawsWithinItsSize) {
    const std::string text = "今天下午三点在体育中心踢球，请大家准时到场";
    auto label = [&](int lines) {
        auto l = make<Label>(Rect{0, 0, 140, 0});
        l->setFont(*Font::named("HelveticaNeue", 13));
        l->setNumberOfLines(lines);
        l->setText(text);
        l->setTextColor(Color::black());
        l->sizeToFit();
        return l;
    };
    auto one = label(1), two = label(2);
    EXPECT_GT(two->frame().height(), one->frame().height() * 1.8);
    EXPECT_LE(two->frame().width(), 140);
    // Rendered on white inside a larger parent: all ink falls within the label's frame.
    auto parent = make<View>(Rect{0, 0, 200, 100});
    parent->setBackgroundColor(Color::white());
    two->setFrame({20, 20, two->frame().width(), two->frame().height()});
    parent->addSubview(two);
    auto image = Renderer::render(*parent, 2);
    const Rect ink = inkBox(*image, Color::white());
    ASSERT_FALSE(ink.isEmpty());
    const Rect frame = two->frame();
    EXPECT_GE(ink.minX(), frame.minX() * 2);
    EXPECT_GE(ink.minY(), frame.minY() * 2);
    EXPECT_LE(ink.maxX(), frame.maxX() * 2);
    EXPECT_LE(ink.maxY(), frame.maxY() * 2);
    // And both lines have ink.
    EXPECT_LT(ink.minY(), frame.midY() * 2);
    EXPECT_GT(ink.maxY(), frame.midY() * 2);
}

TEST_F(RendererTest, SublayersCornersBordersOpacityAndHiding) {
    auto root = box({0, 0, 40, 40}, Color::white());
    auto card = box({10, 10, 20, 20}, Color::red());
    card->setCornerRadius(10);  // a disc
    auto rule = box({0, 39, 40, 1}, Color::black());
    auto ghost = box({0, 0, 5, 5}, Color::blue());
    ghost->setHidden(true);
    auto faint = box({30, 0, 10, 10}, Color::black());
    faint->setOpacity(0.5);
    auto ring = box({0, 20, 10, 10}, Color::clear());
    ring->setBorderWidth(2);
    ring->setBorderColor(Color::green());
    for (auto& l : {card, rule, ghost, faint, ring}) root->addSublayer(l);
    auto image = Renderer::render(*root, 1);
    EXPECT_EQ(image->pixelColor(20, 20), Color::red());
    EXPECT_EQ(image->pixelColor(11, 11), Color::white());  // outside the rounded corner
    EXPECT_EQ(image->pixelColor(5, 39), Color::black());
    EXPECT_EQ(image->pixelColor(2, 2), Color::white());
    EXPECT_NEAR(image->pixelColor(35, 5).r, 0.5, 0.01);
    EXPECT_EQ(image->pixelColor(0, 25), Color::green());
    EXPECT_EQ(image->pixelColor(5, 25), Color::white());
}

TEST_F(RendererTest, MasksToBoundsClipsSublayersAndTransformsApply) {
    auto root = box({0, 0, 60, 60}, Color::white());
    auto clip = box({0, 0, 20, 20}, Color::clear());
    clip->setMasksToBounds(true);
    clip->addSublayer(box({10, 10, 40, 40}, Color::blue()));
    root->addSublayer(clip);
    auto arrow = box({30, 30, 20, 10}, Color::black());
    arrow->setTransform(AffineTransform::rotation(pi / 2));  // now 10 wide, 20 tall about (40, 35)
    root->addSublayer(arrow);
    auto image = Renderer::render(*root, 1);
    EXPECT_EQ(image->pixelColor(15, 15), Color::blue());
    EXPECT_EQ(image->pixelColor(25, 15), Color::white());
    EXPECT_EQ(image->pixelColor(40, 27), Color::black());
    EXPECT_EQ(image->pixelColor(32, 35), Color::white());
}

TEST_F(RendererTest, ContentsImageByGravityAndMaskLayer) {
    auto root = box({0, 0, 40, 20}, Color::white());
    auto picture = make<Layer>();
    picture->setFrame({0, 0, 40, 20});
    picture->setContents(Image::filled({10, 10}, Color::red(), 1));
    picture->setContentsGravity(ContentsGravity::Center);
    root->addSublayer(picture);
    auto image = Renderer::render(*root, 1);
    EXPECT_EQ(image->pixelColor(20, 10), Color::red());
    EXPECT_EQ(image->pixelColor(5, 10), Color::white());
    // A scale-2 picture centres at its size in points.
    picture->setContents(Image::filled({10, 10}, Color::blue(), 2));
    image = Renderer::render(*root, 1);
    EXPECT_EQ(image->pixelColor(16, 6), Color::blue());
    EXPECT_EQ(image->pixelColor(14, 4), Color::white());

    // A shape layer as a mask: only the masked half shows.
    auto masked = box({0, 0, 40, 20}, Color::blue());
    auto mask = make<ShapeLayer>();
    mask->setFrame({0, 0, 40, 20});
    mask->setPath(Path::rect({0, 0, 20, 20}));
    masked->setMask(mask);
    auto frame = box({0, 0, 40, 20}, Color::white());
    frame->addSublayer(masked);
    auto out = Renderer::render(*frame, 1);
    EXPECT_EQ(out->pixelColor(5, 10), Color::blue());
    EXPECT_EQ(out->pixelColor(35, 10), Color::white());
}

TEST_F(RendererTest, ShapeStrokeEndFollowsItsAnimation) {
    auto root = box({0, 0, 100, 20}, Color::white());
    auto line = make<ShapeLayer>();
    line->setFrame({0, 0, 100, 20});
    line->setPath(Path::polygon({{0, 10}, {100, 10}}, false));
    line->setFillColor(std::nullopt);
    line->setStrokeColor(Color::black());
    line->setLineWidth(4);
    root->addSublayer(line);
    BasicAnimation grow("strokeEnd");
    grow.fromValue = 0.0;
    grow.toValue = 1.0;
    grow.duration = 1;
    grow.timingFunction = TimingFunction::Linear;
    grow.fillMode = FillMode::Forwards;
    grow.removedOnCompletion = false;
    line->addAnimation(grow, "maxColomnAnimation");
    advance(0.5);
    auto half = Renderer::render(*root, 1);
    EXPECT_EQ(half->pixelColor(25, 10), Color::black());
    EXPECT_EQ(half->pixelColor(75, 10), Color::white());
    advance(0.5);
    EXPECT_EQ(Renderer::render(*root, 1)->pixelColor(75, 10), Color::black());
}

TEST_F(RendererTest, TextIsDrawnWithinItsMeasuredSize) {
    TextStyle style;
    style.font = *Font::named("HelveticaNeue", 15);
    style.numberOfLines = 2;
    style.lineBreakMode = LineBreakMode::TruncateTail;
    const std::string text = "今天下午三点在体育中心踢球，请大家准时到场，带好球衣和水。";
    auto layout = TextLayout::make(text, style, {120, 0});
    ASSERT_EQ(layout->lineCount(), 2);
    auto root = box({0, 0, 200, 100}, Color::white());
    auto label = make<Layer>();
    label->setFrame({10, 10, 120, 80});
    label->setDrawFunction([&](GraphicsContext& ctx, const Rect& bounds) { ctx.drawText(AttributedString(text), bounds, style); });
    root->addSublayer(label);
    auto image = Renderer::render(*root, 2);
    const Rect ink = inkBox(*image, Color::white());
    ASSERT_FALSE(ink.isEmpty());
    const Size size = layout->size();
    EXPECT_GE(ink.x(), 20);
    EXPECT_GE(ink.y(), 20);
    EXPECT_LE(ink.maxX(), (10 + size.width) * 2 + 1);
    EXPECT_LE(ink.maxY(), (10 + size.height) * 2 + 1);
    // Both lines have ink: the lower half of the measured box is not empty.
    EXPECT_GT(ink.maxY(), (10 + size.height * 0.6) * 2);

    // Bold is synthesized: the same text carries more ink.
    auto inkCount = [](const Font& font) {
        GraphicsContext ctx({100, 30}, 1);
        TextStyle s;
        s.font = font;
        ctx.drawText(AttributedString("足球 Kivora"), {0, 0, 100, 30}, s);
        auto img = ctx.makeImage();
        double sum = 0;
        for (int y = 0; y < img->pixelHeight(); ++y)
            for (int x = 0; x < img->pixelWidth(); ++x) sum += img->pixelColor(x, y).a;
        return sum;
    };
    EXPECT_GT(inkCount(Font::boldSystemFont(15)), inkCount(Font::systemFont(15)) * 1.1);
}

TEST_F(RendererTest, AlignmentPlacesTheLineInTheWidth) {
    struct Case {
        TextAlignment alignment;
        double expectedMidX;  // of the ink, in points
    } cases[] = {{TextAlignment::Left, 15}, {TextAlignment::Center, 100}, {TextAlignment::Right, 185}};
    for (const Case& c : cases) {
        GraphicsContext ctx({200, 30}, 1);
        TextStyle style;
        style.font = *Font::named("HelveticaNeue", 15);
        style.alignment = c.alignment;
        ctx.drawText(AttributedString("签到"), {0, 0, 200, 30}, style);
        const Rect ink = inkBox(*ctx.makeImage(), Color::clear());
        EXPECT_NEAR(ink.midX(), c.expectedMidX, 3) << int(c.alignment);
    }
}

TEST_F(RendererTest, TextGradientShadowAndPerspectiveLayers) {
    auto root = box({0, 0, 100, 100}, Color::black());
    auto title = make<TextLayer>();
    title->setFrame({0, 0, 100, 20});
    title->setString("MAX");
    title->setFontSize(10);
    root->addSublayer(title);
    auto fade = make<GradientLayer>();
    fade->setFrame({0, 40, 100, 10});
    fade->setColors({Color::red(), Color::blue()});
    fade->setStartPoint({0, 0.5});
    fade->setEndPoint({1, 0.5});
    root->addSublayer(fade);
    auto image = Renderer::render(*root, 1);
    EXPECT_FALSE(inkBox(*image->cropped({0, 0, 100, 20}), Color::black()).isEmpty());
    EXPECT_GT(image->pixelColor(2, 45).r, 0.9);
    EXPECT_GT(image->pixelColor(97, 45).b, 0.9);

    // A shadow spreads outside the layer, offset downwards.
    auto light = box({0, 0, 60, 60}, Color::white());
    auto panel = box({20, 20, 20, 20}, Color::white());
    panel->setShadowOpacity(1);
    panel->setShadowRadius(4);
    panel->setShadowOffset({0, 3});
    light->addSublayer(panel);
    auto shadowed = Renderer::render(*light, 1);
    EXPECT_LT(shadowed->pixelColor(30, 42).r, 0.9);
    EXPECT_EQ(shadowed->pixelColor(30, 10), Color::white());

    // Tilted back in perspective: the top edge draws narrower than the bottom.
    auto stage = box({0, 0, 200, 200}, Color::black());
    auto pitch = box({20, 20, 160, 160}, Color::green());
    Transform3D t;
    t.m34 = -0.0025;
    pitch->setTransform3D(t.rotated(pi / 4, 1, 0, 0));
    stage->addSublayer(pitch);
    auto tilted = Renderer::render(*stage, 1);
    const Rect frame = pitch->frame();
    auto widthAt = [&](int y) {
        int n = 0;
        for (int x = 0; x < 200; ++x) n += tilted->pixelColor(x, y) == Color::green();
        return n;
    };
    EXPECT_LT(widthAt(int(frame.minY()) + 2), widthAt(int(frame.maxY()) - 2));
    EXPECT_EQ(tilted->pixelColor(100, 100), Color::green());
}

TEST_F(RendererTest, BadNumbersAndCyclesNeverStopTheRest) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    auto root = box({0, 0, 40, 40}, Color::white());
    auto broken = box({nan, 0, 10, 10}, Color::black());
    auto huge = box({0, 0, inf, 1e300}, Color::black());
    huge->setTransform(AffineTransform::scale(nan, 1));
    auto shape = make<ShapeLayer>();
    shape->setPath(Path::polygon({{0, 0}, {nan, inf}, {5, 5}}));
    shape->setStrokeColor(Color::black());
    auto shadow = box({0, 0, 1e7, 1e7}, Color::black());
    shadow->setShadowOpacity(1);
    shadow->setOpacity(0);
    for (auto& l : std::vector<std::shared_ptr<Layer>>{broken, huge, shape, shadow}) root->addSublayer(l);
    // Drawn after the bad ones: still there.
    root->addSublayer(box({30, 30, 10, 10}, Color::red()));
    auto image = Renderer::render(*root, 2);
    EXPECT_EQ(image->pixelColor(70, 70), Color::red());
    EXPECT_EQ(Renderer::render(*box({0, 0, 1e9, 1e9}, Color::red()), 2)->pixelWidth(), 0);

    // A mask cannot hold the layer it masks, nor the layer itself.
    auto a = box({0, 0, 10, 10}, Color::red());
    auto m = make<Layer>();
    a->setMask(m);
    m->addSublayer(a);
    EXPECT_TRUE(m->sublayers().empty());
    auto b = box({0, 0, 10, 10}, Color::red());
    b->addSublayer(a);
    a->setMask(b);
    EXPECT_EQ(a->mask(), m);
    a->setMask(a);
    EXPECT_EQ(a->mask(), m);
    // Taking a mask for another layer frees it from the first.
    b->setMask(m);
    EXPECT_EQ(a->mask(), nullptr);
    EXPECT_EQ(b->mask(), m);
}

}  // namespace
}  // namespace ui
