#include "desktop/DesktopLoop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>
#include <string>

#include "base/RunLoop.h"
#include "desktop/DesktopInput.h"
#include "desktop/DesktopWindow.h"
#include "testing/core/Fixture.h"
#include "ui/ActivityIndicator.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/ScrollView.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <SDL.h>

namespace {

// The window on SDL's off-screen driver: no display needed, the same events and frames.
class DesktopLoopTest : public uitest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        ASSERT_TRUE(window.open(1, "test", error)) << error;
        screen = ui::make<ui::Window>();
        screen->setBackgroundColor(ui::Color::white());
        screen->makeKeyAndVisible();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        screen->setHidden(true);
        Fixture::TearDown();
    }
    // Turns until the loop reports rest (a quiet spell of real time), for 5 s at most.
    bool rest() {
        const auto before = loop.idleCount();
        for (int i = 0; i < 500 && loop.idleCount() == before; ++i) loop.turn(0.02);
        return loop.idleCount() > before;
    }
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
    void click(double x, double y, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = window.id();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(x);
        e.button.y = static_cast<int>(y);
        push(e);
    }
    void key(SDL_Keycode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = window.id();
        e.key.keysym.sym = code;
        push(e);
    }
    void text(const char* utf8, bool composing = false) {
        SDL_Event e{};
        e.type = composing ? SDL_TEXTEDITING : SDL_TEXTINPUT;
        char* into = composing ? e.edit.text : e.text.text;
        std::snprintf(into, SDL_TEXTINPUTEVENT_TEXT_SIZE, "%s", utf8);
        push(e);
    }

    desktop::DesktopWindow window;
    desktop::DesktopInput input{window, std::filesystem::path()};
    desktop::DesktopLoop loop{window, input};
    std::shared_ptr<ui::Window> screen;
};

TEST_F(DesktopLoopTest, AFrameIsDrawnOnlyWhenTheScreenChanged) {
    ASSERT_TRUE(rest());
    const auto frames = window.framesShown();
    EXPECT_GE(frames, 1u);
    for (int i = 0; i < 20; ++i) loop.turn(0.01);
    EXPECT_EQ(window.framesShown(), frames) << "nothing changed, nothing drawn";
    screen->setBackgroundColor(ui::Color::rgb(10, 20, 30));
    ASSERT_TRUE(rest());
    EXPECT_EQ(window.framesShown(), frames + 1);
    // Work from another thread wakes the loop and is run.
    bool ran = false;
    std::thread([&] { base::RunLoop::main().post([&] { ran = true; }); }).join();
    for (int i = 0; i < 100 && !ran; ++i) loop.turn(1);
    EXPECT_TRUE(ran);
}

// The app's clock moves with real time in the window: a spinning wheel turns and each of its steps
// is drawn; stopped, nothing more is.
TEST_F(DesktopLoopTest, ASpinningWheelIsDrawnAStepAtATimeAndNothingOnceItStops) {
    auto wheel = ui::make<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::Gray);
    screen->addSubview(wheel);
    ASSERT_TRUE(rest());
    const auto frames = window.framesShown();
    wheel->startAnimating();
    std::set<int> steps;
    for (int i = 0; i < 400 && steps.size() < 4; ++i) {
        loop.turn(0.05);
        steps.insert(wheel->step());
    }
    EXPECT_EQ(steps.size(), 4u);
    EXPECT_GE(window.framesShown(), frames + 3);
    wheel->stopAnimating();
    ASSERT_TRUE(rest());
    const auto still = window.framesShown();
    for (int i = 0; i < 20; ++i) loop.turn(0.01);
    EXPECT_EQ(window.framesShown(), still);
}

TEST_F(DesktopLoopTest, TheLeftButtonIsAFingerAndTheWheelScrollsTheViewUnderIt) {
    int taps = 0;
    auto button = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{20, 20, 100, 44});
    button->addTarget([&](ui::Control&) { ++taps; }, ui::ControlEvents::TouchUpInside);
    screen->addSubview(button);
    auto scroll = ui::make<ui::ScrollView>(ui::Rect{0, 100, 375, 300});
    scroll->setContentSize({375, 2000});
    screen->addSubview(scroll);

    click(50, 40, true);
    click(52, 41, false);
    click(50, 40, true);  // a stroke that ends far off the button does not tap it
    click(300, 600, false);
    ASSERT_TRUE(rest());
    EXPECT_EQ(taps, 1);

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = window.id();
    wheel.wheel.y = -2;
    wheel.wheel.preciseY = -2;
    wheel.wheel.mouseX = 100;
    wheel.wheel.mouseY = 200;
    push(wheel);
    loop.turn(0);
    EXPECT_EQ(scroll->contentOffset().y, 2 * desktop::DesktopInput::kWheelStep) << "turned towards you: further down";
    wheel.wheel.mouseY = 40;  // over the button: no scroll view there
    push(wheel);
    loop.turn(0);
    EXPECT_EQ(scroll->contentOffset().y, 2 * desktop::DesktopInput::kWheelStep);
    advance(ui::ScrollView::kWheelRestDelay);
    EXPECT_FALSE(scroll->isDragging());
}

TEST_F(DesktopLoopTest, TypedAndComposedTextReachTheFocusedFieldAndTheKeysEditIt) {
    auto field = ui::make<ui::TextField>(ui::Rect{20, 20, 300, 40});
    screen->addSubview(field);
    auto other = ui::make<ui::TextField>(ui::Rect{20, 80, 300, 40});
    screen->addSubview(other);
    text("lost");  // nothing has the focus: dropped
    loop.turn(0);
    ASSERT_TRUE(field->becomeFirstResponder());
    text("陈志远");
    text("zhi", true);
    loop.turn(0);
    EXPECT_EQ(field->text(), "陈志远zhi");
    ASSERT_TRUE(field->markedTextRange());
    text("", true);
    text("远");  // the input method commits over what it composed
    key(SDLK_BACKSPACE);
    loop.turn(0);
    EXPECT_EQ(field->text(), "陈志远");
    EXPECT_FALSE(field->markedTextRange());
    key(SDLK_LEFT);
    key(SDLK_LEFT);
    text("a");
    key(SDLK_DOWN);
    text("😀");
    key(SDLK_LEFT);
    key(SDLK_BACKSPACE);
    loop.turn(0);
    EXPECT_EQ(field->text(), "陈a志😀") << "the arrows step over whole characters";
    key(SDLK_TAB);
    loop.turn(0);
    EXPECT_TRUE(other->isFirstResponder());
    key(SDLK_TAB);
    loop.turn(0);
    EXPECT_TRUE(field->isFirstResponder()) << "after the last field, the first";
}

TEST_F(DesktopLoopTest, EscapePopsAndF12WritesThePictureOnShow) {
    auto root = std::make_shared<ui::ViewController>();
    auto nav = std::make_shared<ui::NavigationController>(root);
    screen->setRootViewController(nav);
    nav->pushViewController(std::make_shared<ui::ViewController>(), false);
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    key(SDLK_ESCAPE);
    loop.turn(0);
    advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    key(SDLK_ESCAPE);  // the root stays
    loop.turn(0);
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    desktop::DesktopInput shots(window, home() / "out");
    std::string said;
    shots.setReporter([&](const std::string& line) { said = line; });
    const std::string first = shots.writeShot(), second = shots.writeShot();
    EXPECT_EQ(std::filesystem::path(first).filename(), "shot-1.png");
    EXPECT_EQ(std::filesystem::path(second).filename(), "shot-2.png") << "a picture never overwrites another";
    EXPECT_EQ(said, "wrote " + second);
    std::ifstream in(first, std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto image = ui::Image::decode(std::string_view(png));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 750);
}

TEST_F(DesktopLoopTest, ClosingTheWindowEndsTheAppThroughItsClosingPaths) {
    struct Delegate : ui::ApplicationDelegate {
        std::string calls;
        void willResignActive(ui::Application&) override { calls += "resign "; }
        void didEnterBackground(ui::Application&) override { calls += "background "; }
        void willTerminate(ui::Application&) override { calls += "terminate"; }
    };
    auto delegate = std::make_shared<Delegate>();
    ui::Application::shared().setDelegate(delegate);
    ui::Application::shared().launch({});
    SDL_Event quit{};
    quit.type = SDL_WINDOWEVENT;
    quit.window.windowID = window.id();
    quit.window.event = SDL_WINDOWEVENT_CLOSE;
    push(quit);
    EXPECT_FALSE(loop.turn(1));
    EXPECT_FALSE(loop.turn(0)) << "closed for good";
    EXPECT_EQ(delegate->calls, "resign background terminate");
    ui::Application::shared().reset();
}

TEST(DesktopWindowScale, TheWindowFitsTheDesktopsHeightInQuarterSteps) {
    EXPECT_EQ(desktop::DesktopWindow::fittingScale(667, 2, 2160), 2) << "never above the screen's own scale";
    EXPECT_EQ(desktop::DesktopWindow::fittingScale(667, 2, 1080), 1.25);
    EXPECT_EQ(desktop::DesktopWindow::fittingScale(667, 2, 768), 1);
    EXPECT_EQ(desktop::DesktopWindow::fittingScale(667, 2, 100), 0.25);
}

}  // namespace
