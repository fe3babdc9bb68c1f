/*
 * Checks the view tree and what hangs on it: subview order and the matching layers, geometry and
 * point conversion, hit testing, layout passes, autoresizing, focus and inherited look. Tests
 * build small trees by hand and compare results worked out from the numbers in them. Layout is put
 * off to the run loop, so tests about it call drain() for the queued pass or layoutIfNeeded() to
 * have it at once. Small View subclasses count layouts, record move hooks or refuse to give up
 * focus. First-responder state is shared by all views, so tests that leave a view focused let it
 * go before they end.
 */
#include "ui/View.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "base/RunLoop.h"
#include "testing/core/Fixture.h"
#include "ui/Layer.h"
#include "ui/Make.h"

namespace ui {
namespace {

using uitest::Fixture;

class ViewTest : public Fixture {};

// Rotations leave tiny rounding errors, so each axis may differ by just under 1e-9. A NaN in
// either point makes the comparison false.
bool near(Point a, Point b) { return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9; }

TEST_F(ViewTest, SubviewOrderFollowsInsertsAndMovesAndTheLayersFollowTheViews) {
    auto root = make<View>(Rect{0, 0, 100, 100});
    auto a = make<View>(), b = make<View>(), c = make<View>(), d = make<View>();
    root->addSubview(a);
    root->addSubview(b);
    root->insertSubview(c, 0);             // c a b
    root->insertSubviewAbove(d, c.get());  // c d a b
    // The front is the end of the list: later subviews lie on top.
    root->bringSubviewToFront(c.get());    // d a b c
    root->sendSubviewToBack(b.get());      // b d a c
    root->insertSubviewBelow(c, d.get());  // b c d a
    const std::vector<View*> expected{b.get(), c.get(), d.get(), a.get()};
    // An assertion and not an expectation, because the loop below indexes both lists by the
    // expected size.
    ASSERT_EQ(root->subviews().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(root->subviews()[i].get(), expected[i]) << i;
        // Layers are drawn in their own order, so every insert and move has to be repeated there;
        // comparing addresses shows that it is the view's own layer in each place.
        EXPECT_EQ(root->layer().sublayers()[i].get(), &expected[i]->layer()) << i;
    }
    EXPECT_EQ(c->superview(), root.get());
}

TEST_F(ViewTest, MovingAViewToAnotherParentTakesItFromTheOldOneAndCyclesAreRefused) {
    auto p1 = make<View>(), p2 = make<View>(), child = make<View>();
    p1->addSubview(child);
    // Adding to p2 must also take the child out of p1's list and its layer out of p1's layer, or
    // the child would be listed under two parents.
    p2->addSubview(child);
    EXPECT_TRUE(p1->subviews().empty());
    EXPECT_EQ(child->superview(), p2.get());
    EXPECT_EQ(child->layer().superlayer(), &p2->layer());

    child->addSubview(p2);  // p2 is child's ancestor
    child->addSubview(child);
    EXPECT_TRUE(child->subviews().empty());
    // The refused calls must leave the tree as it was: p2 gains no parent and the child stays
    // under p2 until it is removed below.
    EXPECT_EQ(p2->superview(), nullptr);

    child->removeFromSuperview();
    EXPECT_EQ(child->superview(), nullptr);
    EXPECT_EQ(child->layer().superlayer(), nullptr);
    EXPECT_TRUE(p2->subviews().empty());
}

TEST_F(ViewTest, AParentGoingAwayLeavesItsChildrenWithoutASuperview) {
    // Held here, the child outlives its parent. Its links upwards, both view and layer, must be
    // cleared when the parent goes, or they would point at freed memory.
    auto child = make<View>();
    {
        auto parent = make<View>();
        parent->addSubview(child);
    }
    EXPECT_EQ(child->superview(), nullptr);
    EXPECT_EQ(child->layer().superlayer(), nullptr);
}

TEST_F(ViewTest, FrameBoundsAndCentreAgreeUnderATransform) {
    auto v = make<View>(Rect{10, 20, 100, 50});
    // The centre is the origin plus half the size: 10 + 50 and 20 + 25.
    EXPECT_EQ(v->center(), (Point{60, 45}));
    EXPECT_EQ(v->bounds(), (Rect{0, 0, 100, 50}));
    v->setTransform(AffineTransform::scale(2, 2));
    EXPECT_EQ(v->bounds().size, (Size{100, 50}));
    // Scaling works about the centre and leaves the bounds alone. The frame doubles to 200 by 100
    // around (60, 45), so its origin is (60 - 100, 45 - 50).
    EXPECT_EQ(v->frame(), (Rect{-40, -5, 200, 100}));
    v->setCenter({0, 0});
    EXPECT_EQ(v->frame(), (Rect{-100, -50, 200, 100}));
}

TEST_F(ViewTest, PointsConvertBetweenViewsThroughOffsetsBoundsOriginsAndTransforms) {
    auto root = make<View>(Rect{0, 0, 375, 667});
    auto a = make<View>(Rect{10, 20, 200, 200});
    auto b = make<View>(Rect{5, 5, 50, 50});
    auto rotated = make<View>(Rect{100, 100, 40, 20});
    root->addSubview(a);
    a->addSubview(b);
    root->addSubview(rotated);
    // Moving the bounds origin shifts what is inside the view, not the view's own place in its
    // parent, because the size stays the same.
    a->setBounds({0, 30, 200, 200});  // scrolled by 30
    rotated->setTransform(AffineTransform::rotation(std::numbers::pi / 2));

    // The point (1, 2) in b is (6, 7) in a's bounds; less the scroll of 30 that is (6, -23), and
    // a's origin makes it (16, -3). A null view gives the same answer as the root, whose origin is
    // zero.
    EXPECT_TRUE(near(b->convertPointTo({1, 2}, nullptr), {16, -3}));
    EXPECT_TRUE(near(b->convertPointTo({1, 2}, root.get()), {16, -3}));
    EXPECT_TRUE(near(root->convertPointTo({16, -3}, b.get()), {1, 2}));
    EXPECT_TRUE(near(b->convertPointFrom({16, -3}, nullptr), {1, 2}));
    // Rotated a quarter turn about its centre (120, 110): its top-left corner lands at (130, 90).
    EXPECT_TRUE(near(rotated->convertPointTo({0, 0}, root.get()), {130, 90}));
    EXPECT_TRUE(near(rotated->convertPointFrom({130, 90}, root.get()), {0, 0}));
    // Between siblings, and the round trip.
    const Point p = b->convertPointTo({3, 4}, rotated.get());
    EXPECT_TRUE(near(rotated->convertPointTo(p, b.get()), {3, 4}));
    const Rect r = rotated->convertRectTo(rotated->bounds(), root.get());
    // A quarter turn swaps the sides: the 40 by 20 bounds cover 20 by 40 in the root.
    EXPECT_NEAR(r.width(), 20, 1e-9);
    EXPECT_NEAR(r.height(), 40, 1e-9);
}

TEST_F(ViewTest, HitTestingSkipsViewsThatTakeNoTouches) {
    auto root = make<View>(Rect{0, 0, 300, 300});
    auto under = make<View>(Rect{0, 0, 100, 100});
    auto over = make<View>(Rect{0, 0, 100, 100});
    root->addSubview(under);
    root->addSubview(over);
    auto inner = make<View>(Rect{10, 10, 20, 20});
    over->addSubview(inner);

    struct Case {
        const char* name;
        // Kept as a function, so the change is made in the loop after the reset and not while the
        // table is built.
        std::function<void()> change;
        View* expected;
    };
    const std::vector<Case> cases{
        {"the later subview is on top", [] {}, over.get()},
        {"hidden", [&] { over->setHidden(true); }, under.get()},
        {"alpha below 0.01", [&] { over->setAlpha(0.009); }, under.get()},
        {"alpha of 0.01 still takes touches", [&] { over->setAlpha(0.01); }, over.get()},
        {"not interactive", [&] { over->setUserInteractionEnabled(false); }, under.get()},
        {"nothing left but the parent",
         [&] {
             over->setHidden(true);
             under->setHidden(true);
         },
         root.get()},
    };
    for (const auto& c : cases) {
        // Undoes whatever the last case changed, so that each case tests one reason alone.
        over->setHidden(false);
        under->setHidden(false);
        over->setAlpha(1);
        over->setUserInteractionEnabled(true);
        c.change();
        // The point (50, 50) lies in both overlapping views but outside `inner`, which ends at 30,
        // so the answer shows which of the two was taken.
        EXPECT_EQ(root->hitTest({50, 50}), c.expected) << c.name;
    }
    over->setHidden(false);
    under->setHidden(false);
    // With everything restored, the deepest view under the point wins over its parent.
    EXPECT_EQ(root->hitTest({15, 15}), inner.get());
    // A hidden or non-interactive parent hides its subviews from touches too.
    over->setUserInteractionEnabled(false);
    EXPECT_EQ(root->hitTest({15, 15}), under.get());
    // Outside the root: nothing.
    EXPECT_EQ(root->hitTest({-1, 5}), nullptr);
}

TEST_F(ViewTest, ASubviewOutsideItsParentsBoundsTakesNoTouchesThere) {
    auto root = make<View>(Rect{0, 0, 300, 300});
    auto parent = make<View>(Rect{0, 0, 50, 50});
    auto sticking = make<View>(Rect{40, 40, 50, 50});
    root->addSubview(parent);
    parent->addSubview(sticking);
    // The point (45, 45) is in both the parent (0 to 50) and the subview (40 to 90). At (70, 70)
    // only the subview's rectangle matches, but the search never gets past the parent's bounds, so
    // the root answers.
    EXPECT_EQ(root->hitTest({45, 45}), sticking.get());
    EXPECT_EQ(root->hitTest({70, 70}), root.get());
}

TEST_F(ViewTest, HitTestingFollowsTransforms) {
    auto root = make<View>(Rect{0, 0, 300, 300});
    auto bar = make<View>(Rect{100, 140, 100, 20});  // a horizontal bar ...
    root->addSubview(bar);
    bar->setTransform(AffineTransform::rotation(std::numbers::pi / 2));  // ... turned upright
    // About its centre (150, 150) the upright bar covers x 140 to 160 and y 100 to 200, so (150,
    // 110) hits. The point (110, 150) lay in the bar before the turn and now misses it.
    EXPECT_EQ(root->hitTest({150, 110}), bar.get());
    EXPECT_EQ(root->hitTest({110, 150}), root.get());
}

TEST_F(ViewTest, ViewWithTagSearchesItselfThenDepthFirst) {
    auto root = make<View>();
    auto a = make<View>(), a1 = make<View>(), b = make<View>();
    root->addSubview(a);
    a->addSubview(a1);
    root->addSubview(b);
    a1->setTag(7);
    b->setTag(7);
    root->setTag(1);
    EXPECT_EQ(root->viewWithTag(1), root.get());
    // Both a1 and b carry the tag. Although b is nearer the root, a's whole branch is searched
    // first, so a1 is found.
    EXPECT_EQ(root->viewWithTag(7), a1.get());
    EXPECT_EQ(b->viewWithTag(7), b.get());
    EXPECT_EQ(root->viewWithTag(99), nullptr);
}

class LayingOutView : public View {
public:
    using View::View;
    // Counts the passes and gives the first subview half the width, so a test can tell both how
    // often layout ran and which size it saw. The check for an empty list is needed because
    // front() on an empty vector is undefined.
    void layoutSubviews() override {
        ++layouts;
        if (!subviews().empty()) subviews().front()->setFrame({0, 0, bounds().width() / 2, 10});
    }
    int layouts = 0;
};

TEST_F(ViewTest, LayoutRunsOnTheNextRunLoopTurnOnceForManyRequests) {
    auto root = make<LayingOutView>(Rect{0, 0, 200, 100});
    root->addSubview(make<View>());
    drain();
    // The new subview asked for this first pass, which sets its width to 200 / 2.
    EXPECT_EQ(root->layouts, 1);
    EXPECT_EQ(root->subviews()[0]->frame().width(), 100);

    // Two requests and a size change come before the loop turns; they must fold into one pass that
    // uses the final width, 300 / 2.
    root->setNeedsLayout();
    root->setNeedsLayout();
    root->setFrame({0, 0, 300, 100});
    EXPECT_EQ(root->layouts, 1);  // not yet
    drain();
    EXPECT_EQ(root->layouts, 2);
    EXPECT_EQ(root->subviews()[0]->frame().width(), 150);

    // A move that keeps the size does not ask for layout; layoutIfNeeded runs what is marked now.
    root->setFrame({10, 10, 300, 100});
    root->layoutIfNeeded();
    EXPECT_EQ(root->layouts, 2);
    root->setNeedsLayout();
    root->layoutIfNeeded();
    EXPECT_EQ(root->layouts, 3);
    // layoutIfNeeded() has already done the marked work, so the turn that follows must not lay the
    // view out again.
    drain();
    EXPECT_EQ(root->layouts, 3);
}

TEST_F(ViewTest, LayoutStillRunsAfterTheRunLoopDroppedAPendingPass) {
    auto root = make<LayingOutView>(Rect{0, 0, 200, 100});
    // Adding the subview asks for a layout pass, which the reset below throws away. The next
    // request must still get a pass of its own and not count on the lost one.
    root->addSubview(make<View>());
    base::RunLoop::main().reset();  // what happens to blocks queued when a test ends
    root->setNeedsLayout();
    drain();
    EXPECT_EQ(root->layouts, 1);
}

// Gives its blocks back through the heap, counting them.
template <class T>
struct CountingAllocator {
    using value_type = T;
    // Points at the test's counter, which must outlive every block made with this allocator.
    int* freed;
    explicit CountingAllocator(int* f) : freed(f) {}
    // allocate_shared does not allocate a plain T but its own block type, so it converts the
    // allocator to another element type; the copy has to keep the same counter.
    template <class U>
    CountingAllocator(const CountingAllocator<U>& other) : freed(other.freed) {}
    T* allocate(std::size_t n) { return std::allocator<T>{}.allocate(n); }
    // With allocate_shared, the object and its reference counts share one block, and that block
    // comes back only when the last weak pointer has gone too. The count therefore also shows up a
    // forgotten weak reference, which a destructor would not.
    void deallocate(T* p, std::size_t n) {
        ++*freed;
        std::allocator<T>{}.deallocate(p, n);
    }
    template <class U>
    bool operator==(const CountingAllocator<U>& other) const {
        // Allocators are equal when they share a counter, as either can then give back the other's
        // blocks.
        return freed == other.freed;
    }
};

// Makes a view whose memory, not just its destruction, is counted in `freed`.
template <class T, class... A>
std::shared_ptr<T> makeCounted(int* freed, A&&... args) {
    return std::allocate_shared<T>(CountingAllocator<T>(freed), std::forward<A>(args)...);
}

// Adds, while it is made, a child that asks for layout: its parent is no tree yet, so the child
// is listed for a pass of its own (as a text field's inner views are).
class BuildsAChild : public View {
public:
    // The counter is for the child's block only; whether this view's own block is counted depends
    // on how the view itself is made.
    explicit BuildsAChild(int* freed) : child(makeCounted<LayingOutView>(freed)) {
        addSubview(child);
        child->addSubview(make<View>());
    }
    std::shared_ptr<LayingOutView> child;
};

// A row is made, set up, shown and dropped within one run-loop turn, as a table scrolled in one go
// makes its rows: laid out all the same, and its memory (and that of the views it holds) is given
// back when it goes, not kept until the turn's layout pass.
TEST_F(ViewTest, ARowMadeAndDroppedWithinOneTurnIsLaidOutAndItsMemoryGoesWithIt) {
    auto table = make<View>(Rect{0, 0, 320, 480});
    // Gets the table's own pending layout out of the way, so that what follows comes from the row
    // alone.
    drain();
    int freed = 0;
    // The row and the child inside BuildsAChild are counted; the BuildsAChild between them is made
    // the ordinary way and is not.
    const auto makeRow = [&] {
        auto row = makeCounted<LayingOutView>(&freed, Rect{0, 0, 320, 44});
        row->addSubview(make<BuildsAChild>(&freed));
        table->addSubview(row);
        return row;
    };
    {
        auto row = makeRow();
        // Laying out the table must reach down to the row and the nested child, without waiting
        // for the run loop.
        table->layoutIfNeeded();
        EXPECT_EQ(row->layouts, 1);
        EXPECT_EQ(static_cast<BuildsAChild&>(*row->subviews()[0]).child->layouts, 1);
        row->removeFromSuperview();
    }
    // Two blocks, the row's and the child's, must be back before the loop has turned. Any
    // reference to them left in a list of pending layouts would keep the count lower.
    EXPECT_EQ(freed, 2);

    // Left in the table, the row and the child are laid out by the turn's pass.
    auto kept = makeRow();
    drain();
    // Exactly one pass each, even though the child was listed on its own before it joined the
    // table's tree.
    EXPECT_EQ(kept->layouts, 1);
    EXPECT_EQ(static_cast<BuildsAChild&>(*kept->subviews()[0]).child->layouts, 1);
}

TEST_F(ViewTest, AutoresizingSharesASizeChangeAmongTheFlexibleParts) {
    auto parent = make<View>(Rect{0, 0, 200, 100});
    // The parent grows by 200 across and 100 down. A single flexible part takes the whole change,
    // as in 80 + 100 = 180 for the height. With margins of 10 and 140 the left one gets 200 * 10 /
    // 150, about 13.3. In the last case both margins are 0 and give no ratio, so the change is
    // halved: 50 above and 50 below.
    const struct {
        AutoresizingMask mask;
        Rect before, after;
    } cases[] = {
        {AutoresizingMask::None, {10, 10, 50, 80}, {10, 10, 50, 80}},
        {AutoresizingMask::FlexibleHeight, {10, 10, 50, 80}, {10, 10, 50, 180}},
        {AutoresizingMask::FlexibleWidth, {10, 10, 50, 80}, {10, 10, 250, 80}},
        {AutoresizingMask::FlexibleLeftMargin, {10, 10, 50, 80}, {210, 10, 50, 80}},
        // Both margins flexible: the change splits by the margins' lengths (10 : 140).
        {AutoresizingMask::FlexibleLeftMargin | AutoresizingMask::FlexibleRightMargin, {10, 10, 50, 80},
         {10 + 200 * 10.0 / 150, 10, 50, 80}},
        {AutoresizingMask::FlexibleTopMargin | AutoresizingMask::FlexibleBottomMargin, {0, 0, 50, 100},
         {0, 50, 50, 100}},
    };
    for (const auto& c : cases) {
        // The parent goes back to its starting size before the child is added, so the child sees
        // only the one resize below.
        parent->setFrame({0, 0, 200, 100});
        auto child = make<View>(c.before);
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        parent->setFrame({0, 0, 400, 200});
        const Rect f = child->frame();
        // Sizes are passed to near() as points, so that the fractional case is compared with the
        // same tolerance.
        EXPECT_TRUE(near(f.origin, c.after.origin) && near({f.width(), f.height()}, {c.after.width(), c.after.height()}))
            << static_cast<unsigned>(c.mask) << ": " << f;
        child->removeFromSuperview();
    }
    auto fixed = make<View>(Rect{0, 0, 10, 10});
    fixed->setAutoresizingMask(AutoresizingMask::FlexibleWidth);
    parent->addSubview(fixed);
    // With this off, the parent's resize leaves the subview alone whatever its mask says.
    parent->setAutoresizesSubviews(false);
    parent->setFrame({0, 0, 100, 100});
    EXPECT_EQ(fixed->frame().width(), 10);
}

class FixedSizeView : public View {
public:
    Size sizeThatFits(Size) const override { return {42, 24}; }
};

TEST_F(ViewTest, SizeToFitKeepsTheOriginAndTakesTheFittingSize) {
    auto plain = make<View>(Rect{5, 6, 70, 80});
    // By default a view fits its present size and takes no notice of the size offered.
    EXPECT_EQ(plain->sizeThatFits({1, 1}), (Size{70, 80}));
    auto fixed = make<FixedSizeView>();
    fixed->setFrame({5, 6, 1, 1});
    fixed->sizeToFit();
    EXPECT_EQ(fixed->frame(), (Rect{5, 6, 42, 24}));
}

class HookRecorder : public View {
public:
    // Keeps a reference to the log, so the log must be declared before the view and outlive it.
    explicit HookRecorder(std::vector<std::string>& log) : log_(log) {}
    void willMoveToSuperview(View* s) override { log_.push_back(s ? "willMove" : "willMove(null)"); }
    void didMoveToSuperview() override { log_.push_back("didMove"); }

private:
    std::vector<std::string>& log_;
};

TEST_F(ViewTest, MoveHooksRunAroundAddingAndRemoving) {
    std::vector<std::string> log;
    auto parent = make<View>();
    auto v = make<HookRecorder>(log);
    parent->addSubview(v);
    v->removeFromSuperview();
    v->removeFromSuperview();  // no parent: nothing
    // Each hook runs once per real move, and leaving a parent is announced with a null superview.
    // The second removal adds nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"willMove", "didMove", "willMove(null)", "didMove"}));
}

class Focusable : public View {
public:
    bool canBecomeFirstResponder() const override { return true; }
    bool canResignFirstResponder() const override { return resignable; }
    // Set to false, it makes the view refuse to give up focus when asked politely.
    bool resignable = true;
};

TEST_F(ViewTest, EndEditingResignsTheFocusedDescendantAndForceOverridesARefusal) {
    auto form = make<View>();
    auto field = make<Focusable>();
    auto outside = make<Focusable>();
    form->addSubview(make<View>());
    // Placed two levels down, so endEditing() has to search the whole subtree and not just the
    // direct subviews.
    form->subviews()[0]->addSubview(field);

    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(field->isFirstResponder());
    field->resignable = false;
    // False means that a view inside refused, and the focus stays where it was.
    EXPECT_FALSE(form->endEditing(false));
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_FALSE(outside->becomeFirstResponder());  // the holder refuses to let go
    // Forcing skips the refusal: the field still has `resignable` false, yet it loses the focus.
    EXPECT_TRUE(form->endEditing(true));
    EXPECT_EQ(Responder::firstResponder(), nullptr);

    EXPECT_TRUE(outside->becomeFirstResponder());
    // The result is true because nothing inside the form holds the focus, so there is nothing to
    // refuse.
    EXPECT_TRUE(form->endEditing(false));  // not inside the form: untouched
    EXPECT_TRUE(outside->isFirstResponder());
    outside->resignFirstResponder();
}

TEST_F(ViewTest, RemovingTheFocusedViewFromTheTreeResignsIt) {
    auto root = make<View>();
    auto field = make<Focusable>();
    root->addSubview(field);
    field->becomeFirstResponder();
    // A view outside the tree must not go on holding the focus, so removal resigns it without
    // being asked.
    field->removeFromSuperview();
    EXPECT_EQ(Responder::firstResponder(), nullptr);
}

TEST_F(ViewTest, HidingTheFocusedViewOrOneAroundItResignsIt) {
    struct Case {
        const char* name;
        // Used as an index into `views` below, so the two must keep the same order.
        int hidden;  // 0 the field, 1 its parent, 2 a sibling of the parent
        bool resigns;
    } cases[] = {{"the field", 0, true}, {"its parent", 1, true}, {"a view beside it", 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = make<View>();
        auto parent = make<View>();
        auto beside = make<View>();
        auto field = make<Focusable>();
        // Hiding must work like a forced resignation, since the field would refuse an ordinary
        // one.
        field->resignable = false;  // hiding forces it
        root->addSubview(parent);
        root->addSubview(beside);
        parent->addSubview(field);
        ASSERT_TRUE(field->becomeFirstResponder());
        View* const views[] = {field.get(), parent.get(), beside.get()};
        views[c.hidden]->setHidden(true);
        EXPECT_EQ(field->isFirstResponder(), !c.resigns);
        // Shown again, it does not take the focus back by itself.
        views[c.hidden]->setHidden(false);
        EXPECT_EQ(field->isFirstResponder(), !c.resigns);
        // In the sibling case the field still has the focus; made willing again, it can let go
        // before the next case starts.
        field->resignable = true;
        field->resignFirstResponder();
    }
}

TEST_F(ViewTest, TheNextResponderIsTheControllerOfAViewThenItsSuperview) {
    auto root = make<View>();
    auto child = make<View>();
    root->addSubview(child);
    // Any Responder will do as a view's controller here; the test needs only its address.
    auto controller = std::make_shared<Responder>();
    EXPECT_EQ(child->nextResponder(), root.get());
    EXPECT_EQ(root->nextResponder(), nullptr);
    child->setViewController(controller);
    EXPECT_EQ(child->nextResponder(), controller.get());
    // The view does not keep its controller alive. Once the controller is gone, the chain falls
    // back to the superview instead of following a stale pointer.
    controller.reset();
    EXPECT_EQ(child->nextResponder(), root.get());
}

TEST_F(ViewTest, TintIsInheritedUntilAViewSetsItsOwn) {
    auto root = make<View>();
    auto child = make<View>();
    root->addSubview(child);
    EXPECT_EQ(child->tintColor(), Color::rgb(0, 122, 255));
    root->setTintColor(Color::white());
    // The child has no tint of its own, so it follows a change made above it after it was added.
    EXPECT_EQ(child->tintColor(), Color::white());
    child->setTintColor(Color::black());
    EXPECT_EQ(child->tintColor(), Color::black());
}

TEST_F(ViewTest, LookIsKeptOnTheLayer) {
    auto v = make<View>();
    v->setBackgroundColor(Color::rgb(20, 20, 20));
    v->setClipsToBounds(true);
    // Too large a value and then NaN: after both, alpha must read 1, so neither can reach the
    // drawing.
    v->setAlpha(1.5);
    v->setAlpha(std::nan(""));
    v->setContentMode(ContentMode::ScaleAspectFill);
    EXPECT_EQ(v->layer().backgroundColor(), Color::rgb(20, 20, 20));
    EXPECT_TRUE(v->layer().masksToBounds());
    EXPECT_EQ(v->alpha(), 1);
    EXPECT_EQ(v->layer().contentsGravity(), ContentsGravity::ResizeAspectFill);
    // The link back from a layer to the view it belongs to.
    EXPECT_EQ(v->layer().owner, v.get());
}

}  // namespace
}  // namespace ui
