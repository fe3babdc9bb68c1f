/*
 * Drives the Finger calls against a real window of ui views and checks what the views report
 * afterwards: presses counted, offsets, chosen rows, logged touches, the selected tab. The fixture
 * builds the window and its root view; tests put views under that root, call Finger and read the
 * returned string, which is empty on success and otherwise gives the reason. Where the effect
 * takes time, as with scrolling, the test calls advance before it looks at the result.
 */
#include "Finger.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/RunLoop.h"

#include "testing/UIFixture.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LongPressGestureRecognizer.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/PickerView.h"
#include "ui/ScrollView.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextField.h"
#include "ui/Touch.h"
#include "ui/Window.h"

namespace {

using ui::make;

class FingerTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        window = make<ui::Window>();
        window->setRootViewController(make<ui::ViewController>());
        window->makeKeyAndVisible();
        root = window->rootViewController()->view();
    }
    void TearDown() override {
        advance(1);  // what a tap or the keyboard started ends
        window.reset();
        UIFixture::TearDown();
    }
    // The counter is captured by reference and so must live as long as presses can arrive; a press
    // counts when the finger lifts inside the button.
    std::shared_ptr<ui::Button> button(const std::string& title, ui::Rect frame, int& presses) {
        auto b = make<ui::Button>(ui::ButtonType::Custom, frame);
        b->setTitle(title, ui::ControlState::Normal);
        b->addTarget([&presses](ui::Control&) { ++presses; }, ui::ControlEvents::TouchUpInside);
        root->addSubview(b);
        return b;
    }
    static bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

    std::shared_ptr<ui::Window> window;
    // Taken once in SetUp: after a test gives the window another root view controller, as the tab
    // test does, this still holds the first controller's view.
    std::shared_ptr<ui::View> root;
};

TEST_F(FingerTest, TapsTheFrontmostViewShowingTheTextThatAFingerReaches) {
    int hidden = 0, covered = 0, shown = 0;
    button("报名", {10, 100, 100, 40}, hidden)->setHidden(true);
    auto under = button("报名", {10, 200, 100, 40}, covered);
    // Spans y 190 to 250 and the full width, so it hides all of the button at y 200 to 240; added
    // after it, it lies in front.
    auto cover = make<ui::View>(ui::Rect{0, 190, 375, 60});
    cover->setBackgroundColor(ui::Color::black());
    root->addSubview(cover);
    auto visible = button("报名", {10, 300, 100, 40}, shown);
    // Off the screen, as on a later page.
    int offScreen = 0;
    button("报名", {400, 300, 100, 40}, offScreen);

    EXPECT_EQ(Finger::tapText("报名"), "");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden + covered + offScreen, 0);

    // With the reachable button gone, a hidden, a covered and an off-screen one still carry the
    // text; the answer must name the covering and must not press through it.
    visible->removeFromSuperview();
    const std::string why = Finger::tapText("报名");
    EXPECT_TRUE(startsWith(why, "\"报名\" is covered by another view")) << why;
    EXPECT_EQ(covered, 0);

    const std::string none = Finger::tapText("取消");
    EXPECT_TRUE(startsWith(none, "nothing on the screen shows \"取消\"")) << none;
}

TEST_F(FingerTest, AControlShowingTheTextComesBeforeACaptionInFrontOfIt) {
    int presses = 0;
    button("登录", {10, 300, 200, 40}, presses);
    // Added last and placed at y 20 to 50, the caption comes first both in front-to-back order and
    // from the top, yet does not overlap the button at y 300. Picking by order alone would tap it
    // and leave presses at 0.
    auto caption = make<ui::Label>(ui::Rect{10, 20, 200, 30});
    caption->setText("登录");
    root->addSubview(caption);
    EXPECT_EQ(Finger::tapText("登录"), "");
    EXPECT_EQ(presses, 1);
}

TEST_F(FingerTest, AWindowAboveTakesTheTapFirst) {
    int below = 0, above = 0;
    button("确定", {10, 300, 100, 40}, below);
    auto alert = make<ui::Window>();
    alert->setLevel(ui::Window::kLevelAlert);
    alert->setRootViewController(make<ui::ViewController>());
    alert->makeKeyAndVisible();
    auto b = make<ui::Button>(ui::ButtonType::Custom, ui::Rect{200, 300, 100, 40});
    b->setTitle("确定", ui::ControlState::Normal);
    b->addTarget([&above](ui::Control&) { ++above; }, ui::ControlEvents::TouchUpInside);
    alert->rootViewController()->view()->addSubview(b);

    EXPECT_EQ(Finger::tapText("确定"), "");
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
}

TEST_F(FingerTest, TapsAViewShowingABundledImageWhateverTakesTheTouch) {
    auto image = ui::Image::named("arrow-left7");
    ASSERT_NE(image, nullptr);
    // An image inside a tappable view, as icon buttons are often built.
    auto holder = make<ui::View>(ui::Rect{300, 20, 40, 50});
    auto icon = make<ui::ImageView>(image);
    holder->addSubview(icon);
    root->addSubview(holder);
    int taps = 0;
    auto tap = make<ui::TapGestureRecognizer>([&taps](ui::GestureRecognizer&) { ++taps; });
    // The recognizer sits on the holder, not on the image view that shows the picture, so a tap
    // aimed at the icon has to count for the view around it.
    holder->addGestureRecognizer(tap);

    // The bare name and the file name with scale and extension must both find the one image; each
    // adds a tap, hence 2 below.
    for (const char* name : {"arrow-left7", "arrow-left7@2x.png"}) EXPECT_EQ(Finger::tapImage(name), "") << name;
    EXPECT_EQ(taps, 2);
    EXPECT_TRUE(startsWith(Finger::tapImage("no-such-image"), "nothing on the screen shows the image no-such-image"));
}

TEST_F(FingerTest, TypesIntoTheFocusedFieldOnly) {
    EXPECT_TRUE(startsWith(Finger::type("13800138001"), "no field has the focus"));
    auto field = make<ui::TextField>(ui::Rect{20, 100, 300, 40});
    root->addSubview(field);
    field->becomeFirstResponder();
    EXPECT_EQ(Finger::type("13800138001"), "");
    EXPECT_EQ(Finger::type(" 好"), "");
    EXPECT_EQ(field->text(), "13800138001 好");
}

TEST_F(FingerTest, ScrollsTheWayTheContentIsWanted) {
    auto list = make<ui::ScrollView>(ui::Rect{0, 0, 375, 667});
    list->setContentSize({375, 3000});
    root->addSubview(list);

    // The direction names the way the view moves over its content: down makes the offset grow, up
    // makes it shrink. The check asks for more than 150, not for exactly 200.
    EXPECT_EQ(Finger::scroll("down", 200), "");
    advance(3);  // the list comes to rest
    const double afterDown = list->contentOffset().y;
    EXPECT_GT(afterDown, 150);
    EXPECT_EQ(Finger::scroll("up", 100), "");
    advance(3);
    EXPECT_LT(list->contentOffset().y, afterDown);

    // A paging strip moves one page a drag.
    list->removeFromSuperview();
    auto pages = make<ui::ScrollView>(ui::Rect{0, 0, 375, 667});
    pages->setContentSize({375 * 4, 667});
    pages->setPagingEnabled(true);
    root->addSubview(pages);
    // Paging brings the view to rest on a whole page, so the offset is compared exactly: one page
    // of 375 to the right, then back to 0.
    EXPECT_EQ(Finger::scroll("right", 0), "");
    advance(3);
    EXPECT_DOUBLE_EQ(pages->contentOffset().x, 375);
    EXPECT_EQ(Finger::scroll("left", 0), "");
    advance(3);
    EXPECT_DOUBLE_EQ(pages->contentOffset().x, 0);
}

TEST_F(FingerTest, ScrollsAStripAboveTheMiddleFromATextOnIt) {
    // A paging strip near the top, a list in the middle that does not move sideways.
    auto list = make<ui::ScrollView>(ui::Rect{0, 200, 375, 467});
    list->setContentSize({375, 3000});
    root->addSubview(list);
    auto strip = make<ui::ScrollView>(ui::Rect{0, 40, 375, 80});
    strip->setContentSize({375 * 3, 80});
    strip->setPagingEnabled(true);
    strip->setContentOffset({375, 0});
    for (int page = 0; page < 3; ++page) {
        // Page 1's label starts at 375 + 150 = 525 in the content; with the offset at 375 it shows
        // at x 150 on the screen. After a page turn the next label stands at the same place, so
        // the same text can be found again.
        auto label = make<ui::Label>(ui::Rect{page * 375.0 + 150, 20, 75, 40});
        label->setText("三");
        strip->addSubview(label);
    }
    root->addSubview(strip);

    // Without a text the drag does not start on the strip, which lies at y 40 to 120. The call
    // still answers with success although the strip stays: an empty string means that the drag was
    // made, not that something scrolled.
    EXPECT_EQ(Finger::scroll("left", 0), "");
    advance(3);
    EXPECT_DOUBLE_EQ(strip->contentOffset().x, 375);
    EXPECT_EQ(Finger::scroll("left", 0, "三"), "");
    advance(3);
    EXPECT_DOUBLE_EQ(strip->contentOffset().x, 0);
    EXPECT_EQ(Finger::scroll("right", 0, "三"), "");
    advance(3);
    EXPECT_DOUBLE_EQ(strip->contentOffset().x, 375);
    EXPECT_TRUE(startsWith(Finger::scroll("right", 0, "四"), "nothing on the screen shows \"四\""));
}

// Records what reaches a view: the long press's states and the touches' places and times.
class TouchLog : public ui::View {
public:
    using ui::View::View;
    void touchesBegan(const ui::Touches& t, const ui::Event&) override { log("began", t); }
    void touchesMoved(const ui::Touches& t, const ui::Event&) override { log("moved", t); }
    void touchesEnded(const ui::Touches& t, const ui::Event&) override { log("ended", t); }
    void touchesCancelled(const ui::Touches& t, const ui::Event&) override { log("cancelled", t); }
    struct Entry {
        std::string phase;
        ui::Point at;
        double time;
    };
    std::vector<Entry> entries;

private:
    // Places are in the view's own coordinates; with the pad's origin at 0,0 of the screen they
    // equal the points given to Finger.
    void log(const char* phase, const ui::Touches& touches) {
        for (const auto& t : touches) entries.push_back({phase, t->locationInView(this), t->timestamp()});
    }
};

TEST_F(FingerTest, PressesAndDragsGoBetweenPointsAndTexts) {
    auto pad = make<TouchLog>(ui::Rect{0, 0, 375, 667});
    root->addSubview(pad);
    // A text stands for the middle of the view showing it: 100 + 80/2 = 140 and 500 + 20/2 = 510,
    // the point the cases below expect.
    auto label = make<ui::Label>(ui::Rect{100, 500, 80, 20});
    label->setText("陈志远");
    pad->addSubview(label);
    std::vector<ui::GestureState> pressStates;
    auto longPress = make<ui::LongPressGestureRecognizer>(
        [&pressStates](ui::GestureRecognizer& g) { pressStates.push_back(g.state()); });
    // A recognised press must not take the touch away from the pad, or the log would not close
    // with the ended entry and its place.
    longPress->setCancelsTouchesInView(false);
    pad->addGestureRecognizer(longPress);

    const struct {
        const char* name;
        std::function<std::string()> act;
        ui::Point from, to;
        bool longPressEnds;
    } cases[] = {
        {"a press on a text, moved to a point", [] { return Finger::press("陈志远", "46,395"); }, {140, 510}, {46, 395}, true},
        {"a press held in place", [] { return Finger::press("200,300"); }, {200, 300}, {200, 300}, true},
        {"a drag from a point to a text", [] { return Finger::drag("140.5,395", "陈志远"); }, {140.5, 395}, {140, 510}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pad->entries.clear();
        pressStates.clear();
        const double start = base::RunLoop::main().now();
        EXPECT_EQ(c.act(), "");
        ASSERT_GE(pad->entries.size(), 2u);
        EXPECT_EQ(pad->entries.front().phase, "began");
        EXPECT_EQ(pad->entries.front().at, c.from);
        EXPECT_EQ(pad->entries.back().phase, "ended");
        EXPECT_EQ(pad->entries.back().at, c.to);
        // Moves come spaced in time, a drag's last one later than a tenth of a second.
        double last = start;
        for (const auto& e : pad->entries) {
            EXPECT_GE(e.time, last);
            last = e.time;
        }
        // A press must outlast the recognizer's minimum duration; a drag has to take more than 0.1
        // s but must move off before the long press begins, which the else branch checks.
        EXPECT_GT(last - start, c.longPressEnds ? longPress->minimumPressDuration() : 0.1);
        if (c.longPressEnds) {
            ASSERT_FALSE(pressStates.empty());
            EXPECT_EQ(pressStates.front(), ui::GestureState::Began);
            EXPECT_EQ(pressStates.back(), ui::GestureState::Ended);
        } else {
            EXPECT_TRUE(pressStates.empty());  // moved away before it was held long enough
        }
        advance(1);
    }

    EXPECT_TRUE(startsWith(Finger::press("王浩然"), "nothing on the screen shows \"王浩然\""));
    EXPECT_TRUE(startsWith(Finger::drag("陈志远", "400,10"), "400,10 lies off the 375x667 screen"));
    EXPECT_EQ(Finger::pointOf("46,395.5"), (ui::Point{46, 395.5}));
    // Refused are a single number, a missing half, a letter, a minus sign inside or in front, and
    // a third number.
    for (const char* text : {"46", "46,", ",3", "a,3", "4-4,2", "-1,3", "1,2,3"}) EXPECT_FALSE(Finger::pointOf(text)) << text;
}

// Two wheels of 0 to 15 a picker, as the final-score page has them.
class Wheels : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    int numberOfComponents(ui::PickerView&) override { return 2; }
    int numberOfRowsInComponent(ui::PickerView&, int) override { return 16; }
    std::optional<std::string> titleForRow(ui::PickerView&, int row, int) override { return std::to_string(row); }
    void didSelectRow(ui::PickerView& picker, int row, int component) override { chosen.push_back({&picker, row, component}); }
    struct Choice {
        ui::PickerView* picker;
        int row, component;
        bool operator==(const Choice&) const = default;
    };
    std::vector<Choice> chosen;
};

TEST_F(FingerTest, PicksARowOfAWheelOfAPickerCountedFromTheLeft) {
    EXPECT_EQ(Finger::pick(3), "no picker on the screen");
    auto wheels = std::make_shared<Wheels>();
    // Added right one first: the count goes by place on the screen, not by order in the tree.
    auto right = make<ui::PickerView>(ui::Rect{200, 100, 120, 200});
    auto left = make<ui::PickerView>(ui::Rect{20, 100, 120, 200});
    // Lies furthest left, at x 0, so counting it would shift the numbers of the other two.
    auto hidden = make<ui::PickerView>(ui::Rect{0, 400, 120, 200});
    hidden->setHidden(true);
    for (const auto& p : {right, left, hidden}) {
        p->setDataSource(wheels);
        p->setDelegate(wheels);
        root->addSubview(p);
    }
    // The arguments are row, wheel and picker. Rows and wheels count from 0, pickers from 1, and
    // left out they mean the first wheel of the leftmost picker: pick(3) sets left, pick(1, 1, 2)
    // the second wheel of right.
    EXPECT_EQ(Finger::pick(3), "");
    EXPECT_EQ(Finger::pick(1, 1, 2), "");
    EXPECT_EQ(left->selectedRowInComponent(0), 3);
    EXPECT_EQ(right->selectedRowInComponent(1), 1);
    // One entry a pick: the wheel must tell its delegate about the row it ends on and not about
    // rows it passes.
    EXPECT_EQ(wheels->chosen, (std::vector<Wheels::Choice>{{left.get(), 3, 0}, {right.get(), 1, 1}}));

    EXPECT_EQ(Finger::pick(1, 0, 3), "no picker 3 (2 on the screen)");
    EXPECT_EQ(Finger::pick(1, 2), "the picker has no wheel 2 (wheels 0 to 1)");
    EXPECT_EQ(Finger::pick(16), "the wheel has no row 16 (rows 0 to 15)");
    // A view over the wheel takes the finger.
    auto cover = make<ui::View>(ui::Rect{0, 0, 375, 667});
    root->addSubview(cover);
    EXPECT_TRUE(startsWith(Finger::pick(5), "the picker does not take a finger"));
    EXPECT_EQ(left->selectedRowInComponent(0), 3);
    EXPECT_EQ(wheels->chosen.size(), 2u);
}

TEST_F(FingerTest, TapsAPointWhereNoTextShows) {
    auto field = make<ui::TextField>(ui::Rect{100, 100, 60, 40});
    root->addSubview(field);
    // The middle of the field, 100 + 60/2 and 100 + 40/2. The field is empty, so a text could not
    // lead to it.
    EXPECT_EQ(Finger::tapText("130,120"), "");
    advance(0.5);
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(Finger::type("3"), "");
    EXPECT_EQ(field->text(), "3");
    EXPECT_TRUE(startsWith(Finger::tapText("400,10"), "400,10 lies off the 375x667 screen"));
}

TEST_F(FingerTest, GoesToATabByNumberOrTitle) {
    EXPECT_EQ(Finger::goToTab("1"), "no tab bar on the screen");
    auto tabs = make<ui::TabBarController>();
    std::vector<std::shared_ptr<ui::ViewController>> stacks;
    for (const char* title : {"凯沃", "动态", "发现"}) {
        auto screen = make<ui::ViewController>();
        screen->tabBarItem()->setTitle(title);
        auto stack = make<ui::NavigationController>(screen);
        stack->tabBarItem()->setTitle(title);
        stacks.push_back(stack);
    }
    tabs->setViewControllers(stacks);
    window->setRootViewController(tabs);

    // Numbers count from 1 while selectedIndex counts from 0, so tab 2 is index 1.
    EXPECT_EQ(Finger::goToTab("2"), "");
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    EXPECT_EQ(Finger::goToTab("发现"), "");
    EXPECT_EQ(tabs->selectedIndex(), 2u);
    EXPECT_EQ(Finger::goToTab("9"), "no tab 9 (tabs: 凯沃, 动态, 发现)");
    // 0 would give index -1 after the shift, so it is refused like a number past the end.
    EXPECT_EQ(Finger::goToTab("0"), "no tab 0 (tabs: 凯沃, 动态, 发现)");
    EXPECT_EQ(Finger::goToTab("个人"), "no tab 个人 (tabs: 凯沃, 动态, 发现)");
}

}  // namespace
