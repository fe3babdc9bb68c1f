#include "ui/Layer.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>

#include "testing/core/Fixture.h"
#include "ui/LayerAnimation.h"
#include "ui/Make.h"
#include "ui/Transaction.h"
#include "ui/Transition.h"

namespace ui {
namespace {

constexpr double pi = std::numbers::pi;

void expectRect(const Rect& a, const Rect& b) {
    EXPECT_NEAR(a.x(), b.x(), 1e-9);
    EXPECT_NEAR(a.y(), b.y(), 1e-9);
    EXPECT_NEAR(a.width(), b.width(), 1e-9);
    EXPECT_NEAR(a.height(), b.height(), 1e-9);
}

TEST(GeometryTest, TransformsComposeInThePlatformsOrder) {
    // Scale first, then move: the platform's "translate a scaled transform" moves in scaled units.
    const auto t = AffineTransform::scale(2, 2).translated(10, 0);
    EXPECT_EQ(t.apply(Point{1, 1}), (Point{22, 2}));
    const auto u = AffineTransform::scale(2, 2).concat(AffineTransform::translation(10, 0));
    EXPECT_EQ(u.apply(Point{1, 1}), (Point{12, 2}));
    // Positive rotation turns clockwise on screen: +x goes to +y.
    const Point p = AffineTransform::rotation(pi / 2).apply(Point{1, 0});
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, 1, 1e-12);
    const auto r = AffineTransform::rotation(0.3).scaled(2, 3).translated(5, -7);
    const Point q = r.inverted().apply(r.apply(Point{3, 4}));
    EXPECT_NEAR(q.x, 3, 1e-9);
    EXPECT_NEAR(q.y, 4, 1e-9);
    EXPECT_EQ(AffineTransform::scale(0, 1).inverted(), AffineTransform::scale(0, 1));
    // A rotation about z in 3D matches the affine one.
    EXPECT_NEAR(Transform3D::rotation(0.4, 0, 0, 1).affine().b, AffineTransform::rotation(0.4).b, 1e-12);
    EXPECT_TRUE(Transform3D::rotation(0.4, 0, 0, 0).isIdentity());
}

TEST(GeometryTest, RectangleEdgesAndSetOperations) {
    const Rect r{10, 20, 30, 40};
    EXPECT_EQ(r.maxX(), 40);
    EXPECT_EQ(r.center(), (Point{25, 40}));
    EXPECT_TRUE(r.contains(Point{10, 20}));
    EXPECT_FALSE(r.contains(Point{40, 20}));  // the far edge is outside
    EXPECT_EQ(r.intersection({30, 50, 100, 100}), (Rect{30, 50, 10, 10}));
    EXPECT_TRUE(r.intersection({100, 100, 1, 1}).isEmpty());
    EXPECT_EQ(r.unionWith({0, 0, 1, 1}), (Rect{0, 0, 40, 60}));
    EXPECT_EQ((Rect{5, 5, -2, -3}).standardized(), (Rect{3, 2, 2, 3}));
    EXPECT_EQ((Rect{0.5, 0.5, 1, 1}).integral(), (Rect{0, 0, 2, 2}));
    EXPECT_EQ(r.inset({1, 2, 3, 4}), (Rect{12, 21, 24, 36}));
}

TEST(LayerGeometryTest, FrameFollowsPositionAnchorAndTransform) {
    auto layer = make<Layer>();
    layer->setFrame({10, 20, 100, 50});
    EXPECT_EQ(layer->bounds(), (Rect{0, 0, 100, 50}));
    EXPECT_EQ(layer->position(), (Point{60, 45}));
    // Moving the anchor moves the frame, not the position.
    layer->setAnchorPoint({0, 0});
    EXPECT_EQ(layer->frame(), (Rect{60, 45, 100, 50}));
    layer->setAnchorPoint({0.5, 0.5});
    // A half turn about the centre keeps the frame; a quarter turn swaps its sides.
    layer->setTransform(AffineTransform::rotation(pi));
    expectRect(layer->frame(), {10, 20, 100, 50});
    layer->setTransform(AffineTransform::rotation(pi / 2));
    expectRect(layer->frame(), {35, -5, 50, 100});
    layer->setTransform(AffineTransform::scale(2, 2));
    expectRect(layer->frame(), {-40, -5, 200, 100});
    // Setting the frame under a scale sizes the bounds in unscaled points.
    layer->setFrame({0, 0, 20, 10});
    expectRect(layer->bounds(), {0, 0, 10, 5});
    expectRect(layer->frame(), {0, 0, 20, 10});
    // Perspective: the projected frame of a layer tilted back is narrower at the top.
    auto pitch = make<Layer>();
    pitch->setFrame({0, 0, 300, 200});
    Transform3D t;
    t.m34 = -0.0025;
    pitch->setTransform3D(t.rotated(pi / 8, 1, 0, 0));
    const Rect f = pitch->frame();
    EXPECT_LT(f.height(), 200);
    EXPECT_GT(f.width(), 290);
}

TEST(LayerGeometryTest, ConversionAndHitTestingThroughTheTree) {
    auto root = make<Layer>();
    root->setFrame({0, 0, 375, 667});
    auto panel = make<Layer>();
    panel->setFrame({50, 100, 200, 200});
    panel->setBounds({0, 50, 200, 200});  // scrolled down by 50
    auto dot = make<Layer>();
    dot->setFrame({10, 60, 20, 20});
    root->addSublayer(panel);
    panel->addSublayer(dot);
    EXPECT_EQ(dot->convertPointTo({0, 0}, root.get()), (Point{60, 110}));
    EXPECT_EQ(root->convertPointTo({60, 110}, dot.get()), (Point{0, 0}));
    EXPECT_EQ(dot->convertRectTo({0, 0, 20, 20}, nullptr), (Rect{60, 110, 20, 20}));
    EXPECT_EQ(root->hitTest({65, 115}), dot.get());
    EXPECT_EQ(root->hitTest({55, 105}), panel.get());
    dot->setHidden(true);
    EXPECT_EQ(root->hitTest({65, 115}), panel.get());
    EXPECT_EQ(root->hitTest({-1, 5}), nullptr);
}

TEST(LayerTreeTest, SublayerOrderAndOwnership) {
    auto root = make<Layer>();
    auto a = make<Layer>(), b = make<Layer>(), c = make<Layer>();
    root->addSublayer(a);
    root->addSublayer(b);
    root->insertSublayerBelow(c, b.get());
    ASSERT_EQ(root->sublayers(), (std::vector<std::shared_ptr<Layer>>{a, c, b}));
    root->insertSublayerAbove(a, b.get());  // moving within the parent
    EXPECT_EQ(root->sublayers(), (std::vector<std::shared_ptr<Layer>>{c, b, a}));
    root->insertSublayer(b, 0);
    EXPECT_EQ(root->sublayers(), (std::vector<std::shared_ptr<Layer>>{b, c, a}));
    // Adding to another parent takes it away from the first.
    auto other = make<Layer>();
    other->addSublayer(c);
    EXPECT_EQ(root->sublayers().size(), 2u);
    EXPECT_EQ(c->superlayer(), other.get());
    // An ancestor cannot become a sublayer.
    c->addSublayer(other);
    EXPECT_TRUE(c->sublayers().empty());
    c->removeFromSuperlayer();
    EXPECT_EQ(c->superlayer(), nullptr);
    // A parent that goes away leaves no dangling pointer behind.
    auto orphan = make<Layer>();
    {
        auto parent = make<Layer>();
        parent->addSublayer(orphan);
    }
    EXPECT_EQ(orphan->superlayer(), nullptr);
}

TEST(LayerTreeTest, EqualValuesChangeNothing) {
    auto layer = make<Layer>();
    layer->setBackgroundColor(Color::red());
    const auto count = layer->changeCount();
    const auto everywhere = Layer::changesEverywhere();
    layer->setBackgroundColor(Color::red());
    layer->setFrame(layer->frame());
    layer->setOpacity(1);
    layer->setCornerRadius(0);
    EXPECT_EQ(layer->changeCount(), count);
    EXPECT_EQ(Layer::changesEverywhere(), everywhere);
    layer->setOpacity(0.5);
    EXPECT_EQ(layer->changeCount(), count + 1);
    EXPECT_EQ(Layer::changesEverywhere(), everywhere + 1);
    layer->setOpacity(7);  // clamped
    EXPECT_EQ(layer->opacity(), 1);
}

// Depth, shadow, 3D transform and name: their defaults are no change on a fresh layer, a value
// reads back, and going back to the default is a change again.
TEST(LayerTreeTest, RarelySetPropertiesReadBackAndCountTheirChanges) {
    const struct {
        const char* what;
        std::function<void(Layer&)> setDefault, setOther;
        std::function<bool(const Layer&)> isOther;
    } cases[] = {
        {"zPosition", [](Layer& l) { l.setZPosition(0); }, [](Layer& l) { l.setZPosition(2); },
         [](const Layer& l) { return l.zPosition() == 2; }},
        {"shadowColor", [](Layer& l) { l.setShadowColor(Color::black()); }, [](Layer& l) { l.setShadowColor(Color::red()); },
         [](const Layer& l) { return l.shadowColor() == Color::red(); }},
        {"shadowOffset", [](Layer& l) { l.setShadowOffset({0, -3}); }, [](Layer& l) { l.setShadowOffset({1, 2}); },
         [](const Layer& l) { return l.shadowOffset() == Size{1, 2}; }},
        {"shadowOpacity", [](Layer& l) { l.setShadowOpacity(0); }, [](Layer& l) { l.setShadowOpacity(0.5); },
         [](const Layer& l) { return l.shadowOpacity() == 0.5; }},
        {"shadowRadius", [](Layer& l) { l.setShadowRadius(3); }, [](Layer& l) { l.setShadowRadius(8); },
         [](const Layer& l) { return l.shadowRadius() == 8; }},
        {"transform3D", [](Layer& l) { l.setTransform3D(std::nullopt); },
         [](Layer& l) { l.setTransform3D(Transform3D{}); }, [](const Layer& l) { return l.transform3D().has_value(); }},
    };
    for (const auto& c : cases) {
        auto layer = make<Layer>();
        const auto count = layer->changeCount();
        c.setDefault(*layer);
        EXPECT_EQ(layer->changeCount(), count) << c.what;
        EXPECT_FALSE(c.isOther(*layer)) << c.what;
        c.setOther(*layer);
        EXPECT_TRUE(c.isOther(*layer)) << c.what;
        EXPECT_EQ(layer->changeCount(), count + 1) << c.what;
        c.setDefault(*layer);
        EXPECT_FALSE(c.isOther(*layer)) << c.what;
        EXPECT_EQ(layer->changeCount(), count + 2) << c.what;
    }
    auto named = make<Layer>();
    EXPECT_EQ(named->name(), "");
    named->setName("badge");
    EXPECT_EQ(named->name(), "badge");
    EXPECT_FALSE(named->shadowPath().has_value());
}

class Recorder : public AnimationDelegate {
public:
    void animationDidStart(const Animation&) override { ++starts; }
    void animationDidStop(const Animation&, bool finished) override { stops.push_back(finished); }
    int starts = 0;
    std::vector<bool> stops;
};

class LayerAnimationTest : public uitest::Fixture {};

TEST_F(LayerAnimationTest, NamedAnimationReportsItsStopAfterItsDuration) {
    auto layer = make<Layer>();
    auto recorder = std::make_shared<Recorder>();
    BasicAnimation draw("strokeEnd");
    draw.fromValue = 0.0;
    draw.toValue = 1.0;
    draw.duration = 1;
    draw.timingFunction = TimingFunction::EaseInEaseOut;
    draw.fillMode = FillMode::Forwards;
    draw.removedOnCompletion = false;
    draw.delegate = recorder;
    layer->addAnimation(draw, "drawCircleAnimation");
    EXPECT_EQ(layer->animationKeys(), std::vector<std::string>{"drawCircleAnimation"});
    ASSERT_TRUE(layer->animationForKey("drawCircleAnimation"));

    advance(0.5);
    EXPECT_EQ(recorder->starts, 1);
    EXPECT_TRUE(recorder->stops.empty());
    EXPECT_NEAR(*layer->presentationNumber("strokeEnd"), 0.5, 1e-6);
    advance(0.5);
    EXPECT_EQ(recorder->stops, std::vector<bool>{true});
    // Kept under its key, still showing its end value.
    EXPECT_TRUE(layer->animationForKey("drawCircleAnimation"));
    EXPECT_EQ(layer->presentationNumber("strokeEnd"), 1.0);
    // Removing a finished animation reports nothing more.
    layer->removeAnimationForKey("drawCircleAnimation");
    drain();
    EXPECT_EQ(recorder->stops.size(), 1u);
    EXPECT_FALSE(layer->presentationNumber("strokeEnd"));
}

TEST_F(LayerAnimationTest, RemovedOrReplacedAnimationsStopUnfinished) {
    auto layer = make<Layer>();
    auto recorder = std::make_shared<Recorder>();
    BasicAnimation fade("opacity");
    fade.fromValue = 0.0;
    fade.toValue = 1.0;
    fade.duration = 0.4;
    fade.delegate = recorder;
    layer->addAnimation(fade, "drawerEffect");
    layer->addAnimation(fade, "drawerEffect");  // replaces the first
    drain();
    EXPECT_EQ(recorder->stops, std::vector<bool>{false});
    layer->removeAllAnimations();
    drain();
    EXPECT_EQ(recorder->stops, (std::vector<bool>{false, false}));
    advance(1);
    EXPECT_EQ(recorder->stops.size(), 2u);
    // Removed on completion by default, after reporting its end.
    layer->addAnimation(fade, "");
    advance(0.4);
    EXPECT_EQ(recorder->stops.back(), true);
    EXPECT_TRUE(layer->animationKeys().empty());
    // A delegate that is gone is simply not told.
    recorder.reset();
    layer->addAnimation(fade, "x");
    advance(1);
}

TEST_F(LayerAnimationTest, TransitionsCompleteAndTransactionsNest) {
    auto layer = make<Layer>();
    auto recorder = std::make_shared<Recorder>();
    Transition push(TransitionType::Push, TransitionSubtype::FromTop);
    push.duration = 0.3;
    push.delegate = recorder;
    layer->addAnimation(push, "panelPush");
    EXPECT_EQ(layer->animationKeys(), std::vector<std::string>{"transition"});
    auto kept = std::dynamic_pointer_cast<const Transition>(layer->animationForKey("transition"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->subtype, TransitionSubtype::FromTop);
    advance(0.29);
    EXPECT_TRUE(recorder->stops.empty());
    advance(0.01);
    EXPECT_EQ(recorder->stops, std::vector<bool>{true});

    EXPECT_FALSE(Transaction::disableActions());
    Transaction::begin();
    Transaction::setDisableActions(true);
    Transaction::begin();
    EXPECT_TRUE(Transaction::disableActions());
    Transaction::commit();
    Transaction::commit();
    Transaction::commit();  // unbalanced: ignored
    EXPECT_FALSE(Transaction::disableActions());
    EXPECT_EQ(Transaction::depth(), 0);
}

TEST(ContentsRectTest, GravityPlacesTheImage) {
    const Rect bounds{0, 0, 100, 50};
    struct Case {
        ContentsGravity g;
        Rect expected;
    } cases[] = {
        {ContentsGravity::Resize, {0, 0, 100, 50}},       {ContentsGravity::ResizeAspect, {25, 0, 50, 50}},
        {ContentsGravity::ResizeAspectFill, {0, -25, 100, 100}}, {ContentsGravity::Center, {40, 15, 20, 20}},
        {ContentsGravity::TopLeft, {0, 0, 20, 20}},       {ContentsGravity::BottomRight, {80, 30, 20, 20}},
    };
    for (const Case& c : cases) EXPECT_EQ(contentsRect(c.g, {20, 20}, bounds), c.expected) << int(c.g);
}

}  // namespace
}  // namespace ui
