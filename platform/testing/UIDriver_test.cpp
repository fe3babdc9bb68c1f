/*
 * Checks the driver's finds, touches, dumps and pictures against real views, with time kept by the
 * base fixture's manual clock. A shared fixture builds a root holding a panel, which holds a label
 * and a button, and tests add covers, recognisers, a picker or other views to it as they need.
 * Touch tests compare two things: the view the driver says took the finger, and what that view or
 * its handler heard. The touch dispatcher is shared by the whole process, so it is reset around
 * each test of the fixture.
 */
#include "testing/UIDriver.h"

#include <fstream>
#include <iterator>

#include "testing/core/Fixture.h"
#include "ui/Button.h"
#include "ui/Event.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LongPressGestureRecognizer.h"
#include "ui/Make.h"
#include "ui/PickerView.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TouchDispatcher.h"

namespace uitest {
namespace {

using ui::make;

// Positions matter to the touch tests. The button's centre is (60, 70) in the panel and (60, 170)
// in the root. The panel's own centre is (187.5, 200) in the root, clear of both the label and the
// button, so a touch aimed at the panel lands on the panel itself.
class UIDriverTest : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        // A touch left in flight by an earlier test would otherwise still be held by the shared
        // dispatcher.
        ui::TouchDispatcher::shared().reset();
        root = make<ui::View>(ui::Rect{0, 0, 375, 667});
        root->setBackgroundColor(ui::Color::white());
        panel = make<ui::View>(ui::Rect{0, 100, 375, 200});
        title = make<ui::Label>(ui::Rect{10, 10, 200, 30});
        title->setText("本周赛程");
        button = make<ui::Button>(ui::ButtonType::Custom, ui::Rect{10, 50, 100, 40});
        button->setTitle("报名", ui::ControlState::Normal);
        button->setTitle("已报名", ui::ControlState::Selected);
        button->addTarget([this](ui::Control&) { ++presses; }, ui::ControlEvents::TouchUpInside);
        root->addSubview(panel);
        panel->addSubview(title);
        panel->addSubview(button);
    }
    void TearDown() override {
        ui::TouchDispatcher::shared().reset();
        Fixture::TearDown();
    }
    std::shared_ptr<ui::View> root, panel;
    std::shared_ptr<ui::Label> title;
    std::shared_ptr<ui::Button> button;
    int presses = 0;
};

// Records when each move reached it, on the run loop's clock.
class MoveClock : public ui::View {
public:
    using ui::View::View;
    // One timestamp per move in order of arrival; downs and lifts add nothing, so the size equals
    // the number of steps.
    std::vector<double> moves;
    void touchesBegan(const ui::Touches&, const ui::Event&) override {}
    void touchesMoved(const ui::Touches&, const ui::Event& event) override { moves.push_back(event.timestamp()); }
    void touchesEnded(const ui::Touches&, const ui::Event&) override {}
};

TEST_F(UIDriverTest, ASlowDragSpacesItsMovesOnTheClockAndAQuickOneDoesNot) {
    auto pad = make<MoveClock>(ui::Rect{0, 400, 375, 200});
    root->addSubview(pad);
    drag(*root, {10, 450}, {200, 450}, 3);
    ASSERT_EQ(pad->moves.size(), 3u);
    // Exact equality holds because a quick drag lets no clock time pass between its moves.
    EXPECT_EQ(pad->moves.front(), pad->moves.back());
    pad->moves.clear();
    EXPECT_EQ(dragSlowly(*root, {10, 450}, {200, 450}, 4, 0.05), pad.get());
    ASSERT_EQ(pad->moves.size(), 4u);
    // The tolerance absorbs rounding from adding 0.05 repeatedly to a floating-point clock.
    for (std::size_t i = 1; i < pad->moves.size(); ++i) EXPECT_NEAR(pad->moves[i] - pad->moves[i - 1], 0.05, 1e-9);
}

TEST_F(UIDriverTest, FindsViewsByTheTextTheyShowAndByType) {
    EXPECT_EQ(find(*root, "本周赛程"), title.get());
    // The button counts once, not again through its own title label.
    EXPECT_EQ(findAll(*root, "报名"), std::vector<ui::View*>{button.get()});
    // This title belongs to the selected state, so the search misses it until the button is
    // selected.
    EXPECT_EQ(find(*root, "已报名"), nullptr);
    button->setSelected(true);
    EXPECT_EQ(find(*root, "已报名"), button.get());
    EXPECT_EQ(find(*root, "报"), nullptr);  // whole texts only

    auto second = make<ui::Label>();
    second->setText("本周赛程");
    root->addSubview(second);
    // The order follows the walk: the panel was added to the root first, so its label comes before
    // the one added later.
    EXPECT_EQ(findAll(*root, "本周赛程"), (std::vector<ui::View*>{title.get(), second.get()}));
    EXPECT_EQ(findOfType<ui::Button>(*root), button.get());
    EXPECT_EQ(findAllOfType<ui::Label>(*root).size(), 3u);  // two labels and the button's title
    EXPECT_EQ(findOfType<ui::ImageView>(*title), nullptr);
}

TEST_F(UIDriverTest, ATapReachesTheButtonOnlyWhenItIsTheViewOnTopAtThatPoint) {
    EXPECT_EQ(tap(*button), button.get());
    EXPECT_EQ(presses, 1);

    auto cover = make<ui::View>(ui::Rect{0, 0, 375, 667});
    const struct {
        const char* name;
        std::function<void()> change, undo;
        // The view expected to take the tap instead of the button. When the button alone refuses,
        // the panel beneath the same point gets it; when the panel refuses touches, its children
        // are skipped too and the root gets it.
        ui::View* hit;
    } cases[] = {
        {"hidden", [&] { button->setHidden(true); }, [&] { button->setHidden(false); }, panel.get()},
        {"transparent", [&] { button->setAlpha(0); }, [&] { button->setAlpha(1); }, panel.get()},
        {"disabled", [&] { button->setEnabled(false); }, [&] { button->setEnabled(true); }, panel.get()},
        {"covered", [&] { root->addSubview(cover); }, [&] { cover->removeFromSuperview(); }, cover.get()},
        {"in a parent taking no touches", [&] { panel->setUserInteractionEnabled(false); },
         [&] { panel->setUserInteractionEnabled(true); }, root.get()},
    };
    for (const auto& c : cases) {
        c.change();
        EXPECT_EQ(tap(*button), c.hit) << c.name;
        // Undone before the next case so that each condition is tested by itself; the press count
        // must stay at the 1 from the first tap.
        c.undo();
        EXPECT_EQ(presses, 1) << c.name;
    }
    // Shows that the undo steps really restored the button, so the misses above came from the
    // conditions alone.
    EXPECT_EQ(tap(*button), button.get());
    EXPECT_EQ(presses, 2);
}

TEST_F(UIDriverTest, ATapOnATouchableLabelReachesItsRecogniser) {
    int taps = 0;
    title->addGestureRecognizer(make<ui::TapGestureRecognizer>([&](ui::GestureRecognizer&) { ++taps; }));
    tap(*title);
    EXPECT_EQ(taps, 0);  // labels take no touches until told to
    title->setUserInteractionEnabled(true);
    EXPECT_EQ(tap(*title), title.get());
    EXPECT_EQ(taps, 1);
}

TEST_F(UIDriverTest, ALongPressHoldsForTheGivenTimeOnTheClock) {
    std::vector<ui::GestureState> states;
    auto press = make<ui::LongPressGestureRecognizer>([&](ui::GestureRecognizer& g) { states.push_back(g.state()); });
    panel->addGestureRecognizer(press);
    const double before = base::RunLoop::main().now();
    // 0.3 seconds is under the recogniser's default hold time and 0.6 is over it, so only the
    // second press produces states.
    longPress(*panel, 0.3);
    EXPECT_TRUE(states.empty());
    longPress(*panel, 0.6);
    EXPECT_EQ(states, (std::vector<ui::GestureState>{ui::GestureState::Began, ui::GestureState::Ended}));
    // Both holds move the manual clock, even the one that was too short: 0.3 + 0.6 = 0.9.
    EXPECT_NEAR(base::RunLoop::main().now() - before, 0.9, 1e-9);
}

TEST_F(UIDriverTest, ASwipeMovesInItsDirection) {
    std::vector<std::string> seen;
    for (auto [direction, name] : {std::pair{ui::SwipeDirection::Left, "left"}, {ui::SwipeDirection::Right, "right"}}) {
        // The handler keeps its own copy of the name, since it runs after the loop's variables are
        // gone. Inside the loop the local `swipe` hides the driver function of that name; the
        // calls below the loop reach the function again.
        auto swipe = make<ui::SwipeGestureRecognizer>([&seen, n = std::string(name)](ui::GestureRecognizer&) {
            seen.push_back(n);
        });
        swipe->setDirection(direction);
        panel->addGestureRecognizer(swipe);
    }
    swipe(*panel, ui::SwipeDirection::Left);
    swipe(*panel, ui::SwipeDirection::Right);
    // No recogniser was set to this direction, so it must add nothing to `seen`.
    swipe(*panel, ui::SwipeDirection::Up);
    EXPECT_EQ(seen, (std::vector<std::string>{"left", "right"}));
}

TEST_F(UIDriverTest, TheDumpShowsTypeFrameTextHiddenAndAlphaOneLineAView) {
    auto box = make<ui::View>(ui::Rect{0, 0, 375, 300});
    auto name = make<ui::Label>(ui::Rect{10, 5.5, 100, 20});
    name->setText("张三");
    name->setAlpha(0.5);
    auto badge = make<ui::ImageView>(ui::Rect{-4, 0, 8, 8});
    badge->setHidden(true);
    box->addSubview(name);
    // Nested under a half-transparent label to show that a line carries the view's own values: the
    // badge is printed as hidden, with no alpha taken from its parent.
    name->addSubview(badge);
    EXPECT_EQ(dump(*box),
              "View (0, 0, 375, 300)\n"
              "  Label (10, 5.5, 100, 20) \"张三\" alpha=0.5\n"
              "    ImageView (-4, 0, 8, 8) hidden\n");
    const std::string withButton = dump(*panel);
    // Only the button's line is matched, one level in, so the test does not depend on how the
    // views inside a button are printed.
    EXPECT_NE(withButton.find("  Button (10, 50, 100, 40) \"报名\"\n"), std::string::npos) << withButton;
}

TEST_F(UIDriverTest, ASnapshotIsAPngOfTheViewsSizeTimesTheScaleShowingItsBackground) {
    panel->setBackgroundColor(ui::Color::rgb(253, 188, 7));
    const auto path = home() / "panel.png";
    ASSERT_TRUE(snapshotPNG(*panel, path, 2));
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto image = ui::Image::decode(bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 750);
    EXPECT_EQ(image->pixelHeight(), 400);
    // At scale 2 this pixel is the point (370, 195) of the 375 by 200 panel: near its far corner
    // and outside the label and the button, so only the background can show there.
    const ui::Color corner = image->pixelColor(740, 390);
    EXPECT_EQ(corner.red8(), 253);
    EXPECT_EQ(corner.green8(), 188);
    EXPECT_EQ(corner.blue8(), 7);
    // The folder is not created on the way, so the write fails and the result is false.
    EXPECT_FALSE(snapshotPNG(*panel, home() / "missing-folder" / "x.png"));
}

}  // namespace
}  // namespace uitest

namespace uitest {

namespace {
// Serves as both data source and delegate for two wheels of 16 rows each, so valid rows are 0 to
// 15 and valid components 0 and 1.
struct Wheels : ui::PickerViewDataSource, ui::PickerViewDelegate {
    std::vector<std::pair<int, int>> picked;  // row, component
    int numberOfComponents(ui::PickerView&) override { return 2; }
    int numberOfRowsInComponent(ui::PickerView&, int) override { return 16; }
    std::optional<std::string> titleForRow(ui::PickerView&, int row, int) override { return std::to_string(row); }
    void didSelectRow(ui::PickerView&, int row, int component) override { picked.emplace_back(row, component); }
};
}  // namespace

TEST_F(UIDriverTest, APickerSpinSettlesOnTheRowOnlyWhereAFingerReachesTheWheel) {
    auto wheels = std::make_shared<Wheels>();
    auto picker = make<ui::PickerView>(ui::Rect{0, 320, 300, 200});
    // The picker is handed weak pointers, so the local `wheels` must stay alive for as long as the
    // picker is used.
    picker->setDataSource(std::weak_ptr<ui::PickerViewDataSource>(wheels));
    picker->setDelegate(std::weak_ptr<ui::PickerViewDelegate>(wheels));
    root->addSubview(picker);

    EXPECT_TRUE(spinPicker(*picker, 3, 1));
    EXPECT_EQ(picker->selectedRowInComponent(1), 3);
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    // Row 16 is one past the last row, and component 2 in the next check is one past the last
    // wheel.
    EXPECT_FALSE(spinPicker(*picker, 16, 0));
    EXPECT_FALSE(spinPicker(*picker, 1, 2));

    // A view over the wheel takes the finger.
    auto cover = make<ui::View>(ui::Rect{0, 320, 300, 200});
    root->addSubview(cover);
    EXPECT_FALSE(spinPicker(*picker, 5, 0));
    cover->removeFromSuperview();
    picker->setHidden(true);
    EXPECT_FALSE(spinPicker(*picker, 5, 0));
    // Just the first spin was reported; the four refused ones must not reach the delegate.
    EXPECT_EQ(wheels->picked, (std::vector<std::pair<int, int>>{{3, 1}}));
}

}  // namespace uitest
