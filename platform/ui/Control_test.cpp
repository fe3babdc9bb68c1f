#include "ui/Control.h"

#include <string>
#include <vector>

#include "testing/core/Fixture.h"
#include "ui/Button.h"
#include "ui/Make.h"
#include "ui/Image.h"
#include "ui/PageControl.h"
#include "ui/Renderer.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Touch.h"
#include "ui/TouchDispatcher.h"

namespace ui {
namespace {

class Screen {
public:
    void pressed(Button& sender) { log.push_back("pressed " + std::to_string(sender.tag())); }
    void changed() { log.push_back("changed"); }
    std::vector<std::string> log;
};

// A screen as controllers are: its weak_from_this() points at its base.
class Page : public Responder {
public:
    void pressed(Button& b) { titles.push_back(b.currentTitle()); }
    void tapped(TapGestureRecognizer& g) { taps.push_back(g.numberOfTapsRequired()); }
    std::vector<std::string> titles;
    std::vector<int> taps;
};

class ControlTest : public uitest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        TouchDispatcher::shared().reset();
        root = make<View>(Rect{0, 0, 375, 667});
        button = make<Button>(ButtonType::Custom, Rect{100, 100, 80, 40});
        root->addSubview(button);
    }
    void TearDown() override {
        TouchDispatcher::shared().reset();
        Fixture::TearDown();
    }
    View* tapAt(Point p) {
        auto t = TouchDispatcher::shared().touchBegan(*root, p);
        TouchDispatcher::shared().touchEnded(t);
        return t->view();
    }
    std::shared_ptr<View> root;
    std::shared_ptr<Button> button;
};

TEST_F(ControlTest, ATapSendsTouchDownThenTouchUpInsideToTheTargetsInOrder) {
    auto screen = std::make_shared<Screen>();
    std::vector<std::string> events;
    button->setTag(7);
    button->addTarget([&](Control&) { events.push_back("down"); }, ControlEvents::TouchDown);
    button->addTarget(std::weak_ptr(screen), &Screen::pressed, ControlEvents::TouchUpInside);
    button->addTarget([&](Control& c) { events.push_back(c.isHighlighted() ? "up, highlighted" : "up"); },
                      ControlEvents::TouchUpInside);
    EXPECT_EQ(tapAt({140, 120}), button.get());
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(screen->log, (std::vector<std::string>{"pressed 7"}));
}

TEST_F(ControlTest, AGoneOwnerIsSkippedAndRemovedTargetsStayQuiet) {
    auto screen = std::make_shared<Screen>();
    int calls = 0;
    button->addTarget(std::weak_ptr(screen), &Screen::changed, ControlEvents::TouchUpInside);
    button->addTarget([&](Control&) { ++calls; }, ControlEvents::TouchUpInside | ControlEvents::TouchDown);
    screen.reset();
    tapAt({140, 120});  // no crash, the callback still runs
    EXPECT_EQ(calls, 2);
    button->removeTarget(nullptr, ControlEvents::TouchDown);
    tapAt({140, 120});
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(button->allControlEvents(), ControlEvents::TouchUpInside);
}

TEST_F(ControlTest, AnOwnerKnownByItsBaseReachesItsOwnMethods) {
    auto page = std::make_shared<Page>();
    button->setTitle("发布", ControlState::Normal);
    button->addTarget(page->weak_from_this(), &Page::pressed, ControlEvents::TouchUpInside);
    auto tap = make<TapGestureRecognizer>();
    tap->addTarget(page, &Page::tapped);
    root->addGestureRecognizer(tap);
    tapAt({140, 120});
    tapAt({10, 10});
    EXPECT_EQ(page->titles, std::vector<std::string>{"发布"});
    EXPECT_EQ(page->taps, std::vector<int>{1});
}

TEST_F(ControlTest, LiftingTheFingerFarOutsideIsTouchUpOutside) {
    std::vector<std::string> events;
    button->addTarget([&](Control&) { events.push_back("inside"); }, ControlEvents::TouchUpInside);
    button->addTarget([&](Control&) { events.push_back("outside"); }, ControlEvents::TouchUpOutside);
    button->addTarget([&](Control&) { events.push_back("exit"); }, ControlEvents::TouchDragExit);
    auto& d = TouchDispatcher::shared();
    auto t = d.touchBegan(*root, {140, 120});
    EXPECT_TRUE(button->isHighlighted());
    d.touchMoved(t, {140 + 30, 120});  // within the slop: still inside
    EXPECT_TRUE(button->isHighlighted());
    d.touchMoved(t, {400, 400});
    EXPECT_FALSE(button->isHighlighted());
    d.touchEnded(t);
    EXPECT_EQ(events, (std::vector<std::string>{"exit", "outside"}));
}

TEST_F(ControlTest, ADisabledControlTakesNoTouchAndTheParentGetsIt) {
    int presses = 0;
    button->addTarget([&](Control&) { ++presses; }, ControlEvents::TouchUpInside);
    button->setEnabled(false);
    EXPECT_EQ(tapAt({140, 120}), root.get());
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(button->state(), ControlState::Disabled);
    button->setEnabled(true);
    tapAt({140, 120});
    EXPECT_EQ(presses, 1);
}

TEST_F(ControlTest, CodeChangingStatesSendsNothingButSendActionsDoes) {
    int calls = 0;
    button->addTarget([&](Control&) { ++calls; }, ControlEvents::AllEvents);
    button->setEnabled(false);
    button->setEnabled(true);
    button->setSelected(true);
    button->setHighlighted(true);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(button->state(), ControlState::Selected | ControlState::Highlighted);
    button->sendActionsForControlEvents(ControlEvents::ValueChanged);
    EXPECT_EQ(calls, 1);
}

TEST_F(ControlTest, AnActionMayRemoveItsOwnControl) {
    std::weak_ptr<Button> weak = button;
    button->addTarget([](Control& c) { c.removeFromSuperview(); }, ControlEvents::TouchUpInside);
    button.reset();
    tapAt({140, 120});
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(root->subviews().empty());
}

TEST_F(ControlTest, APageControlTapMovesOnePageTowardsTheTappedSide) {
    auto pages = make<PageControl>(Rect{0, 500, 375, 37});
    root->addSubview(pages);
    pages->setNumberOfPages(3);
    auto screen = std::make_shared<Screen>();
    pages->addTarget(std::weak_ptr(screen), &Screen::changed, ControlEvents::ValueChanged);

    tapAt({300, 510});
    EXPECT_EQ(pages->currentPage(), 1);
    tapAt({300, 510});
    tapAt({300, 510});  // already on the last page: no change, nothing sent
    EXPECT_EQ(pages->currentPage(), 2);
    tapAt({50, 510});
    EXPECT_EQ(pages->currentPage(), 1);
    EXPECT_EQ(screen->log.size(), 3u);

    pages->setCurrentPage(9);  // code: clamped, not sent
    EXPECT_EQ(pages->currentPage(), 2);
    pages->setNumberOfPages(1);
    EXPECT_EQ(pages->currentPage(), 0);
    pages->setHidesForSinglePage(true);
    EXPECT_EQ(tapAt({300, 510}), root.get());
    EXPECT_EQ(screen->log.size(), 3u);
}

TEST_F(ControlTest, PageDotsStayCentredInsideTheirOwnFrameAndShrinkWhenTheyDoNotFit) {
    const struct {
        double x, width;
        int pages;
        double pitch;
    } cases[] = {
        {80, 40, 2, PageControl::kDotPitch},  // 23 points of dots in 40
        {80, 40, 6, 40.0 / 6},                // 87 points of dots in 40: shrunk
        {20, 160, 27, 160.0 / 27},            // the home page's many matches in the middle half
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pages) + " in " + std::to_string(c.width));
        // The control sits off the middle of a wide view, which it must not spill into.
        auto back = make<View>(Rect{0, 0, 300, 40});
        back->setBackgroundColor(Color::black());
        auto pages = make<PageControl>(Rect{c.x, 10, c.width, 20});
        back->addSubview(pages);
        pages->setNumberOfPages(c.pages);
        pages->setCurrentPage(c.pages - 1);
        pages->setPageIndicatorTintColor(Color::rgb(255, 0, 0));
        pages->setCurrentPageIndicatorTintColor(Color::rgb(0, 255, 0));
        back->layoutIfNeeded();
        EXPECT_DOUBLE_EQ(pages->dotPitch(), c.pitch);
        EXPECT_LE(pages->dotDiameter(), std::min(PageControl::kDotDiameter, c.pitch - PageControl::kMinimumGap));
        auto image = Renderer::render(*back, 1);
        const double mid = c.x + c.width / 2;
        const double first = mid - (c.pages - 1) * c.pitch / 2;  // centre of page 0's dot
        EXPECT_EQ(image->pixelColor(static_cast<int>(first), 20), Color::rgb(255, 0, 0));
        EXPECT_EQ(image->pixelColor(static_cast<int>(first + (c.pages - 1) * c.pitch), 20), Color::rgb(0, 255, 0));
        EXPECT_EQ(image->pixelColor(static_cast<int>(first + c.pitch / 2), 20), Color::black());  // between dots
        // Nothing beyond the frame, either side.
        for (int x : {static_cast<int>(c.x) - 2, static_cast<int>(c.x + c.width) + 1})
            EXPECT_EQ(image->pixelColor(x, 20), Color::black()) << x;
    }
}

}  // namespace
}  // namespace ui
