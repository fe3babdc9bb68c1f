/*
 * Drives the shared dispatcher with scripted fingers over a small view tree and checks who hears
 * of each touch: the hit view, the views above it or the recognisers. The fixture resets the
 * dispatcher before and after a test, since it is one static object that would carry touches and
 * the last tap over. tapAt and dragFrom run a whole touch without moving the clock; tests that
 * look inside a touch call the dispatcher themselves and use advance() for time.
 */
#include "ui/TouchDispatcher.h"

#include <string>
#include <vector>

#include "testing/core/Fixture.h"
#include "ui/Button.h"
#include "ui/Event.h"
#include "ui/LongPressGestureRecognizer.h"
#include "ui/Make.h"
#include "ui/ScreenEdgePanGestureRecognizer.h"
#include "ui/SwipeGestureRecognizer.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "ui/Touch.h"

namespace ui {
namespace {

// Records the raw touches it gets, and whether it passes them on.
class TouchLog : public View {
public:
    // The log is held by reference and can be shared by several views, so its entries show the
    // order between them; it must outlive them.
    TouchLog(std::vector<std::string>& log, std::string name, const Rect& frame)
        : View(frame), log_(log), name_(std::move(name)) {}
    void touchesBegan(const Touches& t, const Event& e) override {
        record("began", t);
        if (forward) View::touchesBegan(t, e);
    }
    void touchesMoved(const Touches& t, const Event& e) override {
        record("moved", t);
        if (forward) View::touchesMoved(t, e);
    }
    void touchesEnded(const Touches& t, const Event& e) override {
        record("ended", t);
        if (forward) View::touchesEnded(t, e);
    }
    void touchesCancelled(const Touches& t, const Event& e) override {
        record("cancelled", t);
        if (forward) View::touchesCancelled(t, e);
    }
    // When false the touch stops here; when true View's own handler gets it too, which sends it on
    // up the responder chain.
    bool forward = false;
    Point lastLocation;
    double lastTimestamp = 0;

private:
    void record(const char* what, const Touches& t) {
        log_.push_back(name_ + " " + what);
        lastLocation = t.front()->locationInView(this);
        lastTimestamp = t.front()->timestamp();
    }
    std::vector<std::string>& log_;
    std::string name_;
};

class TouchDispatcherTest : public uitest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        TouchDispatcher::shared().reset();
        root = make<View>(Rect{0, 0, 375, 667});
    }
    void TearDown() override {
        TouchDispatcher::shared().reset();
        Fixture::TearDown();
    }
    TouchDispatcher& d() { return TouchDispatcher::shared(); }
    // Down and up at the same clock time. The result is the view the touch is bound to, or null
    // when it is bound to none.
    View* tapAt(Point p) {
        auto t = d().touchBegan(*root, p);
        d().touchEnded(t);
        return t->view();
    }
    // The moves are evenly spaced and the last lands on the end point: from (50, 50) to (90, 50)
    // in 10 steps moves 4 at a time.
    void dragFrom(Point from, Point to, int steps = 10) {
        auto t = d().touchBegan(*root, from);
        for (int i = 1; i <= steps; ++i) d().touchMoved(t, from + (to - from) * (double(i) / steps));
        d().touchEnded(t);
    }
    std::shared_ptr<View> root;
    std::vector<std::string> log;
};

TEST_F(TouchDispatcherTest, RawTouchesGoToTheHitViewWithLocationAndClockTime) {
    auto box = make<TouchLog>(log, "box", Rect{100, 100, 50, 50});
    root->addSubview(box);
    auto t = d().touchBegan(*root, {110, 120});
    EXPECT_EQ(t->view(), box.get());
    // The root's (110, 120) less the box's origin (100, 100).
    EXPECT_EQ(box->lastLocation, (Point{10, 20}));
    EXPECT_EQ(box->lastTimestamp, base::RunLoop::main().now());
    advance(0.25);
    d().touchMoved(t, {130, 140});
    EXPECT_EQ(t->previousLocationInView(box.get()), (Point{10, 20}));
    EXPECT_EQ(t->locationInView(nullptr), (Point{130, 140}));
    EXPECT_EQ(box->lastTimestamp, base::RunLoop::main().now());
    d().touchEnded(t);
    EXPECT_EQ(t->phase(), TouchPhase::Ended);
    EXPECT_EQ(log, (std::vector<std::string>{"box began", "box moved", "box ended"}));
    EXPECT_TRUE(d().activeTouches().empty());
}

TEST_F(TouchDispatcherTest, ATouchAViewDoesNotHandleTravelsUpTheResponderChain) {
    auto cell = make<TouchLog>(log, "cell", Rect{0, 0, 375, 80});
    auto text = make<TouchLog>(log, "text", Rect{10, 10, 100, 20});
    root->addSubview(cell);
    cell->addSubview(text);
    // The text logs and passes on, while the cell logs and keeps the touch, so each phase shows up
    // twice, text first.
    text->forward = true;
    tapAt({20, 15});
    EXPECT_EQ(log, (std::vector<std::string>{"text began", "cell began", "text ended", "cell ended"}));
}

TEST_F(TouchDispatcherTest, RepeatedQuickTapsInOnePlaceCountUp) {
    auto box = make<View>(Rect{0, 0, 100, 100});
    root->addSubview(box);
    std::vector<int> counts;
    // Each wait runs from the last lift to the next touch down. 0.1 is within kMultiTapInterval
    // (0.35) and adds one; 1.0 is beyond it and starts again at 1.
    for (double wait : {0.0, 0.1, 0.1, 1.0}) {
        advance(wait);
        auto t = d().touchBegan(*root, {50, 50});
        counts.push_back(t->tapCount());
        d().touchEnded(t);
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 1}));
}

TEST_F(TouchDispatcherTest, AnExclusiveTouchViewKeepsOtherTouchesOut) {
    auto a = make<TouchLog>(log, "a", Rect{0, 0, 100, 100});
    auto b = make<TouchLog>(log, "b", Rect{200, 0, 100, 100});
    root->addSubview(a);
    root->addSubview(b);
    a->setExclusiveTouch(true);
    auto first = d().touchBegan(*root, {50, 50});
    auto second = d().touchBegan(*root, {250, 50});
    // The touch exists but is bound to no view, so b logs nothing, not even when the finger lifts.
    EXPECT_EQ(second->view(), nullptr);
    d().touchEnded(second);
    d().touchEnded(first);
    EXPECT_EQ(log, (std::vector<std::string>{"a began", "a ended"}));
}

TEST_F(TouchDispatcherTest, ATapRecogniserOnAnAncestorTakesTheTouchFromTheView) {
    auto card = make<View>(Rect{0, 0, 200, 200});
    auto text = make<TouchLog>(log, "text", Rect{10, 10, 100, 30});
    root->addSubview(card);
    card->addSubview(text);
    int taps = 0;
    auto tap = make<TapGestureRecognizer>([&](GestureRecognizer& g) {
        ++taps;
        EXPECT_EQ(g.state(), GestureState::Recognized);
        EXPECT_EQ(g.view(), card.get());
        EXPECT_EQ(g.locationInView(card.get()), (Point{20, 20}));
    });
    card->addGestureRecognizer(tap);
    // The text hears the touch down before the tap can be known. At the lift the recogniser goes
    // first and takes the touch over, so the text gets a cancel in place of the end.
    tapAt({20, 20});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"text began", "text cancelled"}));
    EXPECT_EQ(tap->state(), GestureState::Possible);  // ready again

    log.clear();
    // The recogniser still fires, but the view keeps its touch to the end. This tap has a tap
    // count of 2, as no time has passed, and a one-tap recogniser accepts that.
    tap->setCancelsTouchesInView(false);
    tapAt({20, 20});
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"text began", "text ended"}));
}

// A pop-up over a backdrop that closes it on a tap: a tap in its text view or text field focuses
// the input and leaves the pop-up open, a tap anywhere else still closes it.
TEST_F(TouchDispatcherTest, ATextInputKeepsItsTapsFromATapToCloseBackdrop) {
    TextInput::reset();
    auto backdrop = make<View>(Rect{0, 0, 375, 667});
    auto popUp = make<View>(Rect{20, 150, 335, 300});
    auto reason = make<TextView>(Rect{10, 10, 300, 80});
    auto amount = make<TextField>(Rect{10, 100, 300, 30});
    auto shown = make<TextView>(Rect{10, 150, 300, 40});
    shown->setEditable(false);
    root->addSubview(backdrop);
    backdrop->addSubview(popUp);
    popUp->addSubview(reason);
    popUp->addSubview(amount);
    popUp->addSubview(shown);
    int closes = 0, doubleTaps = 0;
    backdrop->addGestureRecognizer(make<TapGestureRecognizer>([&](GestureRecognizer&) { ++closes; }));
    auto twice = make<TapGestureRecognizer>([&](GestureRecognizer&) { ++doubleTaps; });
    twice->setNumberOfTapsRequired(2);
    popUp->addGestureRecognizer(twice);

    // With the pop-up's origin at (20, 150), the editable text spans y 160 to 240 in the root, the
    // field 250 to 280 and the read-only text 300 to 340. The taps at y 200, 265 and 320 land in
    // them in turn, and y 420 misses all three.
    tapAt({100, 200});
    EXPECT_TRUE(reason->isEditing());
    EXPECT_EQ(closes, 0);
    advance(1);
    // Two quick taps in the field would also make a double tap on the pop-up, were they not kept
    // from its recogniser.
    tapAt({100, 265});
    tapAt({100, 265});
    EXPECT_TRUE(amount->isEditing());
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(doubleTaps, 0);

    advance(1);
    tapAt({100, 320});  // the read-only text shows, it takes no taps of its own
    EXPECT_EQ(closes, 1);
    advance(1);
    tapAt({300, 420});  // the pop-up's own ground
    EXPECT_EQ(closes, 2);
    amount->endEditing(true);
    advance(1);
}

TEST_F(TouchDispatcherTest, TapsThatMoveOrMissTheCountFail) {
    auto box = make<View>(Rect{0, 0, 200, 200});
    root->addSubview(box);
    int single = 0, doubled = 0;
    auto tap = make<TapGestureRecognizer>([&](GestureRecognizer&) { ++single; });
    auto twice = make<TapGestureRecognizer>([&](GestureRecognizer&) { ++doubled; });
    twice->setNumberOfTapsRequired(2);
    box->addGestureRecognizer(twice);
    // Lies over box and covers it, so it takes the drag. The recogniser on box sees nothing of it:
    // box is a sibling, not an ancestor.
    auto other = make<View>(Rect{0, 0, 200, 200});
    root->addSubview(other);
    other->addGestureRecognizer(tap);

    dragFrom({50, 50}, {90, 50});  // moved: no tap
    EXPECT_EQ(single, 0);

    // Uncovers box for the double taps: two taps 0.1 s and 2 points apart make one.
    other->removeFromSuperview();
    tapAt({50, 50});
    advance(0.1);
    tapAt({52, 50});
    EXPECT_EQ(doubled, 1);
    // A third quick tap makes no second double tap with the one before it, and neither does the
    // tap a second later.
    tapAt({50, 50});
    advance(1);  // the second tap never comes
    tapAt({50, 50});
    EXPECT_EQ(doubled, 1);
    advance(1);
}

TEST_F(TouchDispatcherTest, ALongPressBeginsAfterItsDurationOnTheClockAndReportsMovesAndTheEnd) {
    auto box = make<TouchLog>(log, "box", Rect{0, 0, 200, 200});
    root->addSubview(box);
    std::vector<GestureState> states;
    std::vector<Point> places;
    auto press = make<LongPressGestureRecognizer>([&](GestureRecognizer& g) {
        states.push_back(g.state());
        places.push_back(g.locationInView(box.get()));
    });
    press->setMinimumPressDuration(0.8);
    box->addGestureRecognizer(press);

    auto t = d().touchBegan(*root, {50, 50});
    // 0.79 is just short of the 0.8 set above; the next 0.02 makes 0.81 and the press begins from
    // the clock alone. The takeover then happens outside a delivery and cancels the box's touch at
    // once, so the box never logs the move or the end.
    advance(0.79);
    EXPECT_TRUE(states.empty());
    advance(0.02);
    d().touchMoved(t, {60, 55});
    d().touchEnded(t);
    EXPECT_EQ(states, (std::vector<GestureState>{GestureState::Began, GestureState::Changed, GestureState::Ended}));
    EXPECT_EQ(places.front(), (Point{50, 50}));
    EXPECT_EQ(places.back(), (Point{60, 55}));
    EXPECT_EQ(log, (std::vector<std::string>{"box began", "box cancelled"}));

    // Lifted early or moved away first: no press, and no timer left behind.
    states.clear();
    tapAt({50, 50});
    dragFrom({50, 50}, {100, 50});
    // Longer than the 0.8 press, so a timer left running would fire and show up in states.
    advance(1);
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(base::RunLoop::main().pendingTimers(), 0u);
}

TEST_F(TouchDispatcherTest, SwipesAreRecognisedOnlyInTheirDirections) {
    auto box = make<View>(Rect{0, 0, 375, 400});
    root->addSubview(box);
    std::vector<std::string> seen;
    auto left = make<SwipeGestureRecognizer>([&](GestureRecognizer&) { seen.push_back("left"); });
    left->setDirection(SwipeDirection::Left);
    auto vertical = make<SwipeGestureRecognizer>([&](GestureRecognizer&) { seen.push_back("vertical"); });
    vertical->setDirection(SwipeDirection::Up | SwipeDirection::Down);
    box->addGestureRecognizer(left);
    box->addGestureRecognizer(vertical);

    // The drags start at (200, 200): 100 left, 100 right (neither recogniser wants it), 150 down,
    // 150 up, then (-30, -10), which is too short, and (-100, -100), a diagonal that counts for
    // neither.
    const struct {
        Point to;
        const char* expected;
    } cases[] = {
        {{100, 200}, "left"},     {{300, 200}, ""},         {{200, 350}, "vertical"},
        {{200, 50}, "vertical"},  {{170, 190}, ""},         {{100, 100}, ""},
    };
    for (const auto& c : cases) {
        seen.clear();
        dragFrom({200, 200}, c.to);
        EXPECT_EQ(seen.empty() ? "" : seen.front(), std::string(c.expected)) << c.to.x << "," << c.to.y;
        EXPECT_LE(seen.size(), 1u);
    }
}

TEST_F(TouchDispatcherTest, AnEdgePanStartsOnlyAtItsEdgeAndTracksTranslation) {
    std::vector<GestureState> states;
    Point translation;
    auto pan = make<ScreenEdgePanGestureRecognizer>([&](GestureRecognizer& g) {
        states.push_back(g.state());
        translation = static_cast<ScreenEdgePanGestureRecognizer&>(g).translationInView(root.get());
    });
    pan->setEdges(RectEdge::Left);
    root->addGestureRecognizer(pan);

    dragFrom({100, 300}, {250, 300});  // not from the edge
    EXPECT_TRUE(states.empty());
    dragFrom({5, 300}, {5, 100});  // along the edge, not inwards
    EXPECT_TRUE(states.empty());

    // Five moves of (30, 2) each. The action also runs at the end, so translation holds the whole
    // way: (155 - 5, 310 - 300) = (150, 10).
    dragFrom({5, 300}, {155, 310}, 5);
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.front(), GestureState::Began);
    EXPECT_EQ(states.back(), GestureState::Ended);
    EXPECT_EQ(translation, (Point{150, 10}));
}

TEST_F(TouchDispatcherTest, AButtonKeepsItsTapFromARecogniserAroundIt) {
    auto panel = make<View>(Rect{0, 0, 375, 300});
    auto button = make<Button>(ButtonType::Custom, Rect{10, 10, 100, 40});
    root->addSubview(panel);
    panel->addSubview(button);
    int panelTaps = 0, presses = 0, swipes = 0;
    panel->addGestureRecognizer(make<TapGestureRecognizer>([&](GestureRecognizer&) { ++panelTaps; }));
    auto swipe = make<SwipeGestureRecognizer>([&](GestureRecognizer&) { ++swipes; });
    panel->addGestureRecognizer(swipe);
    button->addTarget([&](Control&) { ++presses; }, ControlEvents::TouchUpInside);

    // Inside the button, which keeps the panel's tap recogniser out but lets its swipe through;
    // (200, 200) lies outside the button, so there the panel's tap works.
    tapAt({20, 20});
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(panelTaps, 0);
    tapAt({200, 200});
    EXPECT_EQ(panelTaps, 1);
    // A swipe that starts on the button is the panel's, and the button's touch is cancelled.
    dragFrom({20, 30}, {200, 30});
    EXPECT_EQ(swipes, 1);
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(TouchDispatcherTest, AnActionMayRemoveTheViewItsRecogniserSitsOn) {
    auto overlay = make<View>(Rect{0, 0, 375, 667});
    root->addSubview(overlay);
    std::weak_ptr<View> weak = overlay;
    overlay->addGestureRecognizer(make<TapGestureRecognizer>([&](GestureRecognizer& g) { g.view()->removeFromSuperview(); }));
    // Leaves the tree as the lasting owner, so removal from root is what ends the overlay. The
    // action runs in the middle of deliver, which holds the view until the handlers are done.
    overlay.reset();
    tapAt({100, 100});
    EXPECT_TRUE(root->subviews().empty());
    // Nothing in the dispatcher may keep it: the finished touch has left active_ and the last tap
    // holds its view weakly.
    EXPECT_TRUE(weak.expired());
}

TEST_F(TouchDispatcherTest, ARecogniserTakenOffMidGestureWorksAgainOnItsNextView) {
    auto a = make<View>(Rect{0, 0, 100, 100});
    auto b = make<View>(Rect{200, 0, 100, 100});
    root->addSubview(a);
    root->addSubview(b);
    std::vector<GestureState> states;
    auto press = make<LongPressGestureRecognizer>([&](GestureRecognizer& g) { states.push_back(g.state()); });
    a->addGestureRecognizer(press);
    auto t = d().touchBegan(*root, {50, 50});
    advance(0.6);
    // The touch still lists the recogniser, but deliver skips one with no view, so the lift brings
    // no Ended to the action.
    a->removeGestureRecognizer(press.get());
    d().touchEnded(t);
    EXPECT_EQ(states, std::vector<GestureState>{GestureState::Began});
    EXPECT_EQ(press->state(), GestureState::Possible);

    b->addGestureRecognizer(press);
    t = d().touchBegan(*root, {250, 50});
    advance(0.6);
    d().touchEnded(t);
    EXPECT_EQ(states, (std::vector<GestureState>{GestureState::Began, GestureState::Began, GestureState::Ended}));
}

TEST_F(TouchDispatcherTest, ADisabledRecogniserSeesNothing) {
    auto box = make<View>(Rect{0, 0, 100, 100});
    root->addSubview(box);
    int taps = 0;
    auto tap = make<TapGestureRecognizer>([&](GestureRecognizer&) { ++taps; });
    box->addGestureRecognizer(tap);
    tap->setEnabled(false);
    // Whether it is enabled is read at touch down, when the recogniser list is made, so each tap
    // here goes by the setting just before it.
    tapAt({50, 50});
    EXPECT_EQ(taps, 0);
    tap->setEnabled(true);
    tapAt({50, 50});
    EXPECT_EQ(taps, 1);
}

}  // namespace
}  // namespace ui
