/*
 * Drives the desktop loop one turn at a time on SDL's off-screen driver and checks when it draws,
 * sleeps, comes to rest and closes, and what SDL's events do to fields, buttons, scroll views and
 * alerts. The helpers put events on SDL's queue, where they wait until a later turn takes them, so
 * several can be queued and then handled in order by one turn(0). Results are read from the views,
 * the window's frame counters and the loop's idle count. The loop's real time is stepped and moves
 * on in its waits, while advance() lets the app's own delays and animations run out between turns.
 * The last two tests need no window and check the placement and scale arithmetic alone.
 */
#include "desktop/DesktopLoop.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>
#include <string>

#include "base/RunLoop.h"
#include "desktop/DesktopInput.h"
#include "desktop/DesktopWindow.h"
#include "desktop/EndSignals.h"
#include "desktop/LoopTime.h"
#include "testing/core/Fixture.h"
#include "ui/ActivityIndicator.h"
#include "ui/AlertPresenter.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Make.h"
#include "ui/KeyboardPicture.h"
#include "ui/NavigationController.h"
#include "ui/PopUpCancels.h"
#include "ui/ScrollView.h"
#include "ui/TextField.h"
#include "ui/TextInput.h"
#include "ui/TextView.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <SDL.h>

namespace {

// The loop's real time as the test steps it: a wait with nothing queued lets exactly the time it
// asked for pass, and drawing takes none, so what the loop draws per step of time is the same on
// any machine, however loaded.
class SteppedTime : public desktop::LoopTime {
public:
    double now() const override { return now_; }
    // Returns without moving the time when an event is queued, as a real wait would be cut short.
    // Otherwise the whole wait passes at once, so the tests do not sleep for it.
    void waitForEvent(double seconds) override {
        SDL_PumpEvents();
        // Two ranges leave out SDL's poll sentinel, a marker SDL puts on the queue for its own
        // polling. Counted as an event it would end the wait with no time gone, and a loop waiting
        // for its next timer would not get there.
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_POLLSENTINEL - 1) || SDL_HasEvents(SDL_POLLSENTINEL + 1, SDL_LASTEVENT))
            return;
        // A zero or negative wait leaves the time as it is, so it does not run backwards.
        if (seconds > 0) now_ += seconds;
    }

private:
    // The tests take differences of this time, so its starting value means nothing to them.
    double now_ = 100;
};

// The window on SDL's off-screen driver: no display needed, the same events and frames.
class DesktopLoopTest : public uitest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        // SDL reads this variable when its video starts, so it has to be set before the window is
        // opened.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        ASSERT_TRUE(window.open(1, "test", error)) << error;
        screen = ui::make<ui::Window>();
        screen->setBackgroundColor(ui::Color::white());
        screen->makeKeyAndVisible();
        // Drops what opening the window left on the queue, so a test starts with its own events
        // alone.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        screen->setHidden(true);
        Fixture::TearDown();
    }
    // Turns until the loop reports rest (a quiet spell of the loop's time), for 10 s of it at most.
    bool rest() {
        // Compares counts instead of asking isIdle(), which could still be true from an earlier
        // rest. The loop reports a rest once, so something must have happened since the last one,
        // or this runs through its 500 turns of 0.02 s and returns false. The quiet spell of 0.1 s
        // takes about five such turns.
        const auto before = loop.idleCount();
        for (int i = 0; i < 500 && loop.idleCount() == before; ++i) loop.turn(0.02);
        return loop.idleCount() > before;
    }
    // SDL copies the event into its queue, so a local one will do. The result is 1 when it was
    // queued, 0 when a filter dropped it and negative on failure.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
    // One half of a click: the press or the release. A tap takes both, in that order. SDL's mouse
    // events hold whole numbers, so fractions of x and y are cut off.
    void click(double x, double y, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = window.id();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(x);
        e.button.y = static_cast<int>(y);
        push(e);
    }
    // Sends the key's press alone; no release follows it.
    void key(SDL_Keycode code, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = window.id();
        e.key.keysym.sym = code;
        e.key.keysym.mod = mod;
        push(e);
    }
    void windowEvent(SDL_WindowEventID event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window.id();
        e.window.event = event;
        push(e);
    }
    // A click at a point of the screen, through the window's placement of it.
    void tapScreen(ui::Point at) {
        // An empty rectangle at the point gives the point's place in the window as its origin,
        // with the picture's scale and bars taken into account.
        const ui::Rect r = window.windowRect({at.x, at.y, 0, 0});
        click(r.origin.x, r.origin.y, true);
        click(r.origin.x, r.origin.y, false);
    }
    void text(const char* utf8, bool composing = false) {
        SDL_Event e{};
        e.type = composing ? SDL_TEXTEDITING : SDL_TEXTINPUT;
        char* into = composing ? e.edit.text : e.text.text;
        // SDL's composing and committed events both have 32-byte text buffers, so one size serves
        // for either. Longer text would be cut at 31 bytes, possibly inside a character; the
        // longest used here takes 17.
        std::snprintf(into, SDL_TEXTINPUTEVENT_TEXT_SIZE, "%s", utf8);
        push(e);
    }

    // The order of these members matters: the input is built on the window, and the loop on the
    // window, the input and the time. They are built from the top down and destroyed from the
    // bottom up, so the loop goes before what it refers to.
    desktop::DesktopWindow window;
    desktop::DesktopInput input{window, std::filesystem::path()};
    std::shared_ptr<SteppedTime> time = std::make_shared<SteppedTime>();
    desktop::DesktopLoop loop{window, input, time};
    std::shared_ptr<ui::Window> screen;
};

TEST_F(DesktopLoopTest, AFrameIsDrawnOnlyWhenTheScreenChanged) {
    ASSERT_TRUE(rest());
    const auto frames = window.framesShown();
    EXPECT_GE(frames, 1u);
    // Twenty turns of 0.01 s are 0.2 s, twice the quiet spell, so a late redraw would show up
    // here.
    for (int i = 0; i < 20; ++i) loop.turn(0.01);
    EXPECT_EQ(window.framesShown(), frames) << "nothing changed, nothing drawn";
    screen->setBackgroundColor(ui::Color::rgb(10, 20, 30));
    ASSERT_TRUE(rest());
    EXPECT_EQ(window.framesShown(), frames + 1);
    // Work from another thread wakes the loop and is run.
    bool ran = false;
    // The thread is joined before the loop turns, so the work is already queued by then. It runs
    // on the test's own thread inside turn(), which is why a plain bool is enough.
    std::thread([&] { base::RunLoop::main().post([&] { ran = true; }); }).join();
    for (int i = 0; i < 100 && !ran; ++i) loop.turn(1);
    EXPECT_TRUE(ran);
}

// The app's clock moves with the loop's time in the window: a spinning wheel turns at its rate and
// each of its steps is drawn once; stopped, nothing more is.
TEST_F(DesktopLoopTest, ASpinningWheelIsDrawnAStepAtATimeAndNothingOnceItStops) {
    auto wheel = ui::make<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::Gray);
    screen->addSubview(wheel);
    // Draws the wheel at rest first, so that the frames counted from here on come from its
    // turning.
    ASSERT_TRUE(rest());
    const auto frames = window.framesShown();
    wheel->startAnimating();
    const double start = time->now();
    std::set<int> steps;
    int moves = 0, turns = 0;
    for (int last = wheel->step(); moves < 12 && turns < 1000; ++turns) {
        loop.turn(0.05);
        // Both parts belong to the if: a move is counted and the step remembered together. Turns
        // that leave the step alone count in `turns` and not in `moves`.
        if (wheel->step() != last) ++moves, last = wheel->step();
        steps.insert(wheel->step());
    }
    EXPECT_EQ(steps.size(), 12u) << "every spoke leads once a turn";
    EXPECT_EQ(window.framesShown(), frames + 12) << "one frame a step, none between";
    const double elapsed = time->now() - start;
    // The first step moves at once (the wheel's spoke was of its stop); eleven more at the rate.
    EXPECT_GT(elapsed, 10.0 / ui::ActivityIndicator::kStepsPerSecond);
    // The extra 0.05 s is the longest wait of one turn, by which the last step may be noticed
    // late.
    EXPECT_LE(elapsed, 12.0 / ui::ActivityIndicator::kStepsPerSecond + 0.05);
    EXPECT_LE(turns, 12 * 3) << "the loop sleeps between steps";
    wheel->stopAnimating();
    ASSERT_TRUE(rest());
    const auto still = window.framesShown();
    // The frame that stopping may cause falls within rest() above; from then on the count must
    // stand still.
    for (int i = 0; i < 20; ++i) loop.turn(0.01);
    EXPECT_EQ(window.framesShown(), still);
}

// A step that falls due within the display's interval of the last frame is drawn when the interval
// is over; the loop sleeps until then rather than turning without drawing.
TEST_F(DesktopLoopTest, AStepDueJustAfterAFrameIsDrawnAtTheNextFrameWithoutSpinning) {
    auto wheel = ui::make<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::Gray);
    screen->addSubview(wheel);
    ASSERT_TRUE(rest());
    wheel->startAnimating();
    // Asks by the run loop's clock, which the wheel's steps follow, not by the stepped time.
    auto untilStep = [] { return ui::ActivityIndicator::secondsUntilNextStep(base::RunLoop::main().now()); };
    const int first = wheel->step();
    // Gets past the wheel's first move, which comes at once on starting, so that the next step is
    // a full step's time away.
    for (int i = 0; i < 100 && wheel->step() == first; ++i) loop.turn(0.05);
    ASSERT_NE(wheel->step(), first);
    // Creeps up in 2 ms turns until the step is at most 1/120 s off, half of a 1/60 s frame
    // interval. Turns of 0.05 s could jump over that stretch.
    for (int i = 0; i < 100 && untilStep() > 1.0 / 120; ++i) loop.turn(0.002);
    ASSERT_LE(untilStep(), 1.0 / 120);
    // A change of the screen drawn just before the wheel's next step.
    const auto frames = window.framesShown();
    screen->setBackgroundColor(ui::Color::rgb(10, 20, 30));
    // With no wait no time passes, so this frame is drawn while the wheel's step is still ahead.
    loop.turn(0);
    ASSERT_EQ(window.framesShown(), frames + 1);
    const int before = wheel->step();
    const double from = time->now();
    int turns = 0;
    for (; turns < 100 && wheel->step() == before; ++turns) loop.turn(0.05);
    EXPECT_NE(wheel->step(), before);
    EXPECT_LE(turns, 3) << "slept until the frame was due";
    // With frames 1/60 s apart, the step falls due at most 8.3 ms after the last frame but has to
    // wait for the next one at about 16.7 ms. The check asks for half an interval, less a little
    // for rounding.
    EXPECT_GE(time->now() - from, 1.0 / 120 - 1e-6);
    // One frame for the background and one for the step.
    EXPECT_EQ(window.framesShown(), frames + 2);
    wheel->stopAnimating();
}

TEST_F(DesktopLoopTest, TheLeftButtonIsAFingerAndTheWheelScrollsTheViewUnderIt) {
    int taps = 0;
    auto button = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{20, 20, 100, 44});
    button->addTarget([&](ui::Control&) { ++taps; }, ui::ControlEvents::TouchUpInside);
    screen->addSubview(button);
    auto scroll = ui::make<ui::ScrollView>(ui::Rect{0, 100, 375, 300});
    scroll->setContentSize({375, 2000});
    screen->addSubview(scroll);

    // The window was opened at scale 1, so window and screen coordinates agree here. The release
    // two points off the press is still inside the button, which spans 20 to 120 across and 20 to
    // 64 down, and counts as a tap.
    click(50, 40, true);
    click(52, 41, false);
    click(50, 40, true);  // a stroke that ends far off the button does not tap it
    click(300, 600, false);
    ASSERT_TRUE(rest());
    EXPECT_EQ(taps, 1);

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = window.id();
    // SDL counts turns of the wheel towards the user as negative, while the scroll offset grows
    // downwards: -2 notches become +2 steps.
    wheel.wheel.y = -2;
    wheel.wheel.preciseY = -2;
    // (100, 200) lies in the scroll view, which covers 100 to 400 down the screen.
    wheel.wheel.mouseX = 100;
    wheel.wheel.mouseY = 200;
    push(wheel);
    loop.turn(0);
    EXPECT_EQ(scroll->contentOffset().y, 2 * desktop::DesktopInput::kWheelStep) << "turned towards you: further down";
    wheel.wheel.mouseY = 40;  // over the button: no scroll view there
    push(wheel);
    loop.turn(0);
    EXPECT_EQ(scroll->contentOffset().y, 2 * desktop::DesktopInput::kWheelStep);
    // A wheel has no release to end a drag, so the scroll view ends it by itself once this delay
    // has passed without another notch.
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
    // Composing text stands in the field as marked text after the committed characters, until the
    // input method replaces or clears it.
    text("zhi", true);
    loop.turn(0);
    EXPECT_EQ(field->text(), "陈志远zhi");
    ASSERT_TRUE(field->markedTextRange());
    // The empty composition takes "zhi" out again, the commit then gives "陈志远远", and Backspace
    // removes the last character, which leaves "陈志远".
    text("", true);
    text("远");  // the input method commits over what it composed
    key(SDLK_BACKSPACE);
    loop.turn(0);
    EXPECT_EQ(field->text(), "陈志远");
    EXPECT_FALSE(field->markedTextRange());
    // Two steps left put the caret after "陈", so "a" gives "陈a志远". Down goes to the end of a
    // one-line field, where the emoji is added. One step left crosses both of its UTF-16 units,
    // and Backspace then removes "远", not half of the emoji.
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

TEST_F(DesktopLoopTest, EscapeCancelsTheFrontmostPopUpThenPopsAndF12WritesThePictureOnShow) {
    auto root = std::make_shared<ui::ViewController>();
    auto nav = std::make_shared<ui::NavigationController>(root);
    screen->setRootViewController(nav);
    // Pushed without animation, so the stack holds two controllers at once.
    nav->pushViewController(std::make_shared<ui::ViewController>(), false);
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    // A pop-up over the bars, as the screens put theirs on the navigation controller's view.
    auto popUp = ui::make<ui::View>(screen->bounds());
    nav->view()->addSubview(popUp);
    // The closure holds the pop-up weakly, so registering it does not keep the view alive.
    ui::PopUpCancels::set(*popUp, [weak = std::weak_ptr<ui::View>(popUp)] {
        if (auto v = weak.lock()) v->removeFromSuperview();
    });
    key(SDLK_ESCAPE);
    loop.turn(0);
    // Gives an animated dismissal or pop time to finish before the result is read.
    advance(1);
    EXPECT_EQ(popUp->superview(), nullptr) << "the pop-up goes first";
    EXPECT_EQ(nav->viewControllers().size(), 2u) << "and the screen under it stays";
    key(SDLK_ESCAPE);
    loop.turn(0);
    advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    key(SDLK_ESCAPE);  // the root stays
    loop.turn(0);
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    // The pictures are asked for directly through writeShot(), on a second input whose folder lies
    // in the test's own home.
    desktop::DesktopInput shots(window, home() / "out");
    std::string said;
    shots.setReporter([&](const std::string& line) { said = line; });
    const std::string first = shots.writeShot(), second = shots.writeShot();
    EXPECT_EQ(std::filesystem::path(first).filename(), "shot-1.png");
    EXPECT_EQ(std::filesystem::path(second).filename(), "shot-2.png") << "a picture never overwrites another";
    // The reporter keeps the last line alone, so what is left is the second picture's.
    EXPECT_EQ(said, "wrote " + second);
    std::ifstream in(first, std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto image = ui::Image::decode(std::string_view(png));
    ASSERT_TRUE(image);
    // 375 points at the screen's own scale of 2: the picture has the screen's pixels, though the
    // window shows it at scale 1.
    EXPECT_EQ(image->pixelWidth(), 750);
}

TEST_F(DesktopLoopTest, ClosingTheWindowEndsTheAppThroughItsClosingPaths) {
    struct Delegate : ui::ApplicationDelegate {
        // Gathers the calls in one string, so a wrong order or a repeated call fails the
        // comparison as well as a missing one.
        std::string calls;
        void willResignActive(ui::Application&) override { calls += "resign "; }
        void didEnterBackground(ui::Application&) override { calls += "background "; }
        void willTerminate(ui::Application&) override { calls += "terminate"; }
    };
    // The window's close button, and Ctrl-C or a polite kill, which come as SDL's quit from
    // the signals' own thread.
    struct Ending {
        const char* what;
        std::function<void()> end;
        // What received() has to give afterwards: 0 for the close button, which involves no
        // signal.
        int signal;
    };
    const Ending endings[] = {
        {"close",
         [this] {
             SDL_Event quit{};
             quit.type = SDL_WINDOWEVENT;
             quit.window.windowID = window.id();
             quit.window.event = SDL_WINDOWEVENT_CLOSE;
             push(quit);
         },
         0},
        {"SIGINT", [] { std::raise(SIGINT); }, SIGINT},
        {"SIGTERM", [] { std::raise(SIGTERM); }, SIGTERM},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.what);
        // Has to exist before the signal is raised: by default SIGINT and SIGTERM would end the
        // test process itself.
        desktop::EndSignals signals;
        // A closed loop stays closed, so each ending gets a loop of its own on the shared window,
        // input and time.
        desktop::DesktopLoop ended{window, input, time};
        auto delegate = std::make_shared<Delegate>();
        ui::Application::shared().setDelegate(delegate);
        ui::Application::shared().launch({});
        // The launch's wake-ups dropped (its work stays queued): the ending's is the one event.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        ending.end();
        // The signal's quit arrives from another thread: an event to wait for, not a time.
        ASSERT_EQ(SDL_WaitEventTimeout(nullptr, 60000), 1);
        EXPECT_FALSE(ended.turn(1));
        EXPECT_FALSE(ended.turn(0)) << "closed for good";
        // Read after the second turn, so this also shows that the closing paths ran just once.
        EXPECT_EQ(delegate->calls, "resign background terminate");
        EXPECT_EQ(desktop::EndSignals::received(), ending.signal);
        // The application is shared, so it is reset before the next ending launches it again.
        ui::Application::shared().reset();
    }
}

TEST_F(DesktopLoopTest, UncoveredOrShownAgainTheWindowGetsItsLastFrameWithoutWakingTheApp) {
    ASSERT_TRUE(rest());
    // framesShown() counts new pictures of the screen, presentations() each time the window is
    // given one, old or new. A window that is uncovered should raise the second alone.
    const auto frames = window.framesShown(), shown = window.presentations(), rests = loop.idleCount();
    for (auto event : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED,
                       SDL_WINDOWEVENT_FOCUS_GAINED}) {
        windowEvent(event);
        loop.turn(0);
    }
    EXPECT_EQ(window.presentations(), shown + 4);
    EXPECT_EQ(window.framesShown(), frames) << "no new picture of the screen";
    // Ten turns of 0.01 s make up a whole quiet spell, after which a loop that had left its rest
    // would report a new one.
    for (int i = 0; i < 10; ++i) loop.turn(0.01);
    EXPECT_EQ(loop.idleCount(), rests) << "the app never left its rest";
}

TEST_F(DesktopLoopTest, AWindowOfAnotherShapeShowsTheScreenWholeAndClicksLandWhereItIsDrawn) {
    int taps = 0;
    auto button = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{300, 600, 60, 50});
    button->addTarget([&](ui::Control&) { ++taps; }, ui::ControlEvents::TouchUpInside);
    screen->addSubview(button);
    ASSERT_TRUE(rest());
    // The window allows 700 / 375 = 1.87 across and 1000 / 667 = 1.50 down, and the smaller
    // decides. The picture is then 562.2 wide, with bars of 68.9 on either side.
    SDL_SetWindowSize(SDL_GetWindowFromID(window.id()), 700, 1000);
    windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    loop.turn(0);
    const double k = 1000.0 / 667;
    EXPECT_NEAR(window.scale(), k, 1e-9) << "the height decides: the picture keeps the phone's shape";
    const ui::Point corner = window.screenPoint((700 - 375 * k) / 2, 0);
    EXPECT_NEAR(corner.x, 0, 1e-9);
    EXPECT_NEAR(corner.y, 0, 1e-9);
    // Where the button is drawn now: the old scale would put it past the window's right edge.
    click((700 - 375 * k) / 2 + 330 * k, 625 * k, true);
    // The button's middle, (330, 625) on the screen, lies at about (563.6, 937) in this window.
    click((700 - 375 * k) / 2 + 330 * k, 625 * k, false);
    ASSERT_TRUE(rest());
    EXPECT_EQ(taps, 1);
    click(10, 500, true);  // the bar beside the picture: no screen there
    click(10, 500, false);
    ASSERT_TRUE(rest());
    EXPECT_EQ(taps, 1);
}

TEST_F(DesktopLoopTest, TheDrawnKeyboardsKeysTypeAndNothingBehindThemIsTapped) {
    int taps = 0;
    // Fills the screen behind the keyboard, so any press that came through would be counted.
    auto under = ui::make<ui::Button>(ui::ButtonType::Custom, screen->bounds());
    under->addTarget([&](ui::Control&) { ++taps; }, ui::ControlEvents::TouchUpInside);
    screen->addSubview(under);
    auto field = ui::make<ui::TextField>(ui::Rect{20, 20, 300, 40});
    screen->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    // Lets the keyboard finish coming up before its frame is read.
    advance(1);
    ASSERT_TRUE(ui::TextInput::isKeyboardVisible());
    const ui::Rect frame = ui::TextInput::keyboardFrame();
    // The labels are those of the unshifted keyboard and are used just to find a key's place.
    // Pressing "a" with shift down therefore taps the same spot and types "A".
    const auto keys = ui::KeyboardPicture::keys(frame.size, {ui::KeyboardType::Default, true});
    auto press = [&](const std::string& label) {
        for (const auto& k : keys)
            if (k.label == label) return tapScreen(frame.origin + ui::Point{k.frame.midX(), k.frame.midY()});
        FAIL() << "no key " << label;
    };
    press("q");
    ASSERT_TRUE(rest());
    const auto frames = window.framesShown();
    // The shift key down is drawn, though no layer changed: its letters show capitals.
    press("⇧");
    ASSERT_TRUE(rest());
    EXPECT_TRUE(ui::TextInput::isShifted());
    // Shift belongs to no layer, so the change count stands still; the loop compares the shift
    // state with that of its last frame to know that it must draw.
    EXPECT_EQ(window.framesShown(), frames + 1);
    EXPECT_EQ(ui::KeyboardPicture::keys(frame.size, {ui::KeyboardType::Default, true, ui::TextInput::isShifted()})[0].label, "Q");
    // After "q" and shift these give "qA", a space, "z", which the delete key takes away again,
    // and the two punctuation marks: "qA ，。".
    for (const char* label : {"a", "空格", "z", "←", "，", "。"}) press(label);
    loop.turn(0);
    EXPECT_FALSE(ui::TextInput::isShifted()) << "for one letter";
    EXPECT_EQ(field->text(), "qA ，。");
    tapScreen(frame.origin + ui::Point{1, 1});  // between the keys
    loop.turn(0);
    EXPECT_EQ(taps, 0) << "the keyboard lies over the screen";
    EXPECT_EQ(field->text(), "qA ，。");
    field->resignFirstResponder();
    advance(1);
}

TEST_F(DesktopLoopTest, TheClipboardKeysCopyCutAndPasteThroughTheDesktopsClipboard) {
    auto field = ui::make<ui::TextField>(ui::Rect{20, 20, 300, 40});
    auto other = ui::make<ui::TextField>(ui::Rect{20, 80, 300, 40});
    auto secret = ui::make<ui::TextField>(ui::Rect{20, 140, 300, 40});
    secret->setSecureTextEntry(true);
    for (const auto& f : {field, other, secret}) screen->addSubview(f);
    ASSERT_TRUE(field->becomeFirstResponder());
    text("北风FC陈志远");
    key(SDLK_a, KMOD_LCTRL);
    key(SDLK_c, KMOD_LCTRL);
    loop.turn(0);
    ASSERT_TRUE(SDL_HasClipboardText());
    char* copied = SDL_GetClipboardText();
    EXPECT_STREQ(copied, "北风FC陈志远");
    // SDL hands out a copy that the caller has to release with SDL_free.
    SDL_free(copied);
    key(SDLK_LEFT);  // the selection collapses to its start
    // Were the text still selected, the paste would replace it and leave it there once, not twice.
    key(SDLK_v, KMOD_RCTRL);
    loop.turn(0);
    EXPECT_EQ(field->text(), "北风FC陈志远北风FC陈志远") << "pasted at the insertion point";
    key(SDLK_a, KMOD_LCTRL);
    key(SDLK_x, KMOD_LCTRL);
    loop.turn(0);
    EXPECT_EQ(field->text(), "");
    ASSERT_TRUE(other->becomeFirstResponder());
    // Shift with Insert pastes and Shift with Delete, further down, cuts: the older pair of
    // clipboard keys.
    key(SDLK_INSERT, KMOD_LSHIFT);
    loop.turn(0);
    EXPECT_EQ(other->text(), "北风FC陈志远北风FC陈志远");
    ASSERT_TRUE(secret->becomeFirstResponder());
    text("qiuchang88");
    key(SDLK_a, KMOD_LCTRL);
    key(SDLK_c, KMOD_LCTRL);
    key(SDLK_DELETE, KMOD_LSHIFT);
    loop.turn(0);
    // Still what the cut above put there. The secure field refuses the copy and the cut alike, so
    // its text stays whole as well.
    copied = SDL_GetClipboardText();
    EXPECT_STREQ(copied, "北风FC陈志远北风FC陈志远") << "a password is never copied out";
    SDL_free(copied);
    EXPECT_EQ(secret->text(), "qiuchang88");
    secret->resignFirstResponder();
    advance(1);
}

// Shift with an arrow, Home or End stretches the selection from where it started, in a field and a
// text view alike; without Shift they collapse it or move the caret.
TEST_F(DesktopLoopTest, ShiftWithTheMovingKeysStretchesTheSelection) {
    auto field = ui::make<ui::TextField>(ui::Rect{20, 20, 300, 40});
    auto view = ui::make<ui::TextView>(ui::Rect{20, 80, 300, 80});
    screen->addSubview(field);
    screen->addSubview(view);
    // One key press and the state after it. The selection is a start and a length in UTF-16 units,
    // and the caret is its moving end, which may be either one.
    struct Step {
        SDL_Keycode key;
        Uint16 mod;
        base::Utf16Range selection;
        std::size_t caret;
    };
    // The steps build on each other and start with the caret at 6, the end of "ab😀de", whose emoji
    // takes units 2 and 3. Shift and Left twice select {4, 2} with the fixed end at 6; Shift and
    // End bring the caret back to it and leave nothing selected. Going right from 2 the caret
    // lands on 4, past the whole emoji. A plain arrow collapses the selection to the side it
    // points to.
    const Step steps[] = {
        {SDLK_LEFT, KMOD_LSHIFT, {5, 1}, 5},  {SDLK_LEFT, KMOD_RSHIFT, {4, 2}, 4}, {SDLK_RIGHT, KMOD_LSHIFT, {5, 1}, 5},
        {SDLK_HOME, KMOD_LSHIFT, {0, 6}, 0},  {SDLK_RIGHT, KMOD_LSHIFT, {1, 5}, 1}, {SDLK_END, KMOD_LSHIFT, {6, 0}, 6},
        {SDLK_HOME, KMOD_NONE, {0, 0}, 0},    {SDLK_RIGHT, KMOD_LSHIFT, {0, 1}, 1}, {SDLK_RIGHT, KMOD_LSHIFT, {0, 2}, 2},
        {SDLK_RIGHT, KMOD_LSHIFT, {0, 4}, 4}, {SDLK_LEFT, KMOD_NONE, {0, 0}, 0},    {SDLK_END, KMOD_LSHIFT, {0, 6}, 6},
        {SDLK_RIGHT, KMOD_NONE, {6, 0}, 6},   {SDLK_UP, KMOD_LSHIFT, {0, 6}, 0},    {SDLK_END, KMOD_NONE, {6, 0}, 6},
    };
    // The same steps run on both kinds of input through their common interface; the cast below
    // reaches the view side of the same object to give it the focus.
    for (ui::TextInputTarget* input : {static_cast<ui::TextInputTarget*>(field.get()), static_cast<ui::TextInputTarget*>(view.get())}) {
        ASSERT_TRUE(dynamic_cast<ui::View*>(input)->becomeFirstResponder());
        text("ab😀de");
        loop.turn(0);
        ASSERT_EQ(input->text(), "ab😀de");
        ASSERT_TRUE(input->setSelectedRange({6, 0}));
        for (const Step& step : steps) {
            key(step.key, step.mod);
            loop.turn(0);
            EXPECT_EQ(input->selectedRange(), step.selection) << "after key " << step.key << " at step " << (&step - steps);
            EXPECT_EQ(input->caretIndex(), step.caret) << "after key " << step.key << " at step " << (&step - steps);
        }
        key(SDLK_LEFT, KMOD_LSHIFT);
        key(SDLK_LEFT, KMOD_LSHIFT);
        loop.turn(0);
        EXPECT_EQ(input->selectedRange(), (base::Utf16Range{4, 2}));
        key(SDLK_LEFT, KMOD_LSHIFT);  // over the pair whole
        // The third step left went from 4 to 2 over the emoji, so the cut takes "😀de" and leaves
        // "ab".
        key(SDLK_x, KMOD_LCTRL);
        loop.turn(0);
        EXPECT_EQ(input->text(), "ab");
    }
    view->resignFirstResponder();
    advance(1);
}

// An alert in front takes the keys: typed text, the editing keys and the drawn keyboard reach no
// field behind it, Return presses its default button and Escape its cancel; a field of the
// alert's own is typed into.
TEST_F(DesktopLoopTest, AnAlertInFrontTakesTheKeys) {
    struct Answers : ui::AlertViewDelegate {
        std::vector<int> clicked;
        void clickedButtonAtIndex(ui::AlertView&, int index) override { clicked.push_back(index); }
    };
    auto answers = std::make_shared<Answers>();
    ui::AlertPresenter::shared().setHostView(screen);
    auto behind = ui::make<ui::TextView>(ui::Rect{20, 80, 300, 80});
    screen->addSubview(behind);
    ASSERT_TRUE(behind->becomeFirstResponder());
    advance(1);
    // The turn handles the queued key, and the second after it lets the alert's dismissal finish.
    const auto alertGone = [&] {
        loop.turn(0);
        advance(1);
        return ui::AlertPresenter::shared().visibleAlert() == nullptr;
    };
    // Read while the text view has the focus and its keyboard is up, to tap later where a key was
    // drawn before the alert came.
    const ui::Rect frame = ui::TextInput::keyboardFrame();
    const auto keys = ui::KeyboardPicture::keys(frame.size, ui::KeyboardPicture::current());
    // The cancel button has index 0 and the others follow from 1, so "确认" is 1 here.
    ui::make<ui::AlertView>("提示", "请选择", answers, std::string("取消"), std::vector<std::string>{"确认"})->show();
    ASSERT_NE(ui::AlertPresenter::shared().visibleAlert(), nullptr);
    text("abc");
    text("zhi", true);
    key(SDLK_BACKSPACE);
    key(SDLK_v, KMOD_LCTRL);
    key(SDLK_TAB);
    tapScreen(frame.origin + ui::Point{keys[0].frame.midX(), keys[0].frame.midY()});
    loop.turn(0);
    EXPECT_EQ(behind->text(), "") << "nothing reached the view behind the alert";
    // None of these keys may answer the alert by accident either.
    EXPECT_TRUE(answers->clicked.empty());
    key(SDLK_RETURN);
    EXPECT_TRUE(alertGone());
    EXPECT_EQ(answers->clicked, (std::vector<int>{1})) << "Return is the default button";
    EXPECT_EQ(behind->text(), "");

    ui::make<ui::AlertView>("提示", "请选择", answers, std::string("取消"), std::vector<std::string>{"确认"})->show();
    key(SDLK_ESCAPE);
    EXPECT_TRUE(alertGone());
    EXPECT_EQ(answers->clicked, (std::vector<int>{1, 0})) << "Escape is the cancel button";
    ui::make<ui::AlertView>("提示", "请选择或输入请假理由", answers, std::string("确认"))->show();
    key(SDLK_KP_ENTER);
    EXPECT_TRUE(alertGone());
    EXPECT_EQ(answers->clicked, (std::vector<int>{1, 0, 0})) << "with one button, that one";

    auto asking = ui::make<ui::AlertView>("队名", "", answers, std::string("取消"), std::vector<std::string>{"好"});
    // The style has to be set before the alert is shown, for its text field to be there to type
    // into.
    asking->setAlertViewStyle(ui::AlertViewStyle::PlainTextInput);
    asking->show();
    loop.turn(0);
    text("北风");
    key(SDLK_BACKSPACE);
    loop.turn(0);
    EXPECT_EQ(asking->textFieldAtIndex(0)->text(), "北") << "the alert's own field is typed into";
    key(SDLK_RETURN);
    EXPECT_TRUE(alertGone());
    EXPECT_EQ(answers->clicked.back(), 1);

    ASSERT_TRUE(behind->becomeFirstResponder());
    text("abc");
    loop.turn(0);
    EXPECT_EQ(behind->text(), "abc") << "with the alert gone, the keys are the view's again";
    behind->resignFirstResponder();
    advance(1);
    // The presenter is shared, so its host view must not carry over into the next test.
    ui::AlertPresenter::shared().reset();
}

// A number pasted into a digits field keeps its digits; one that holds a letter is refused.
TEST_F(DesktopLoopTest, APasteIntoADigitsFieldKeepsTheNumbersDigits) {
    auto field = ui::make<ui::TextField>(ui::Rect{20, 20, 300, 40});
    field->setKeyboardType(ui::KeyboardType::NumberPad);
    screen->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    // The first paste loses its dashes and line break, and the second has its full-width digits
    // turned into plain ones. The third is refused whole, so the earlier number stays, although
    // Ctrl-A had selected it.
    for (const char* pasted : {"138-0013-8001\n", "１３８ ００１３ ８００１", "13800138001a"}) {
        ASSERT_EQ(SDL_SetClipboardText(pasted), 0);
        key(SDLK_a, KMOD_LCTRL);
        key(SDLK_v, KMOD_LCTRL);
        loop.turn(0);
        EXPECT_EQ(field->text(), "13800138001") << pasted;
    }
    field->resignFirstResponder();
    advance(1);
}

TEST(DesktopWindowPlacement, TheScreenKeepsItsShapeCentredInAnyWindow) {
    struct Case {
        ui::Size window;
        ui::Rect placed;
    };
    // The smaller of the two ratios sets the scale and the space left over is halved: (750 - 375)
    // / 2 = 187.5 and (1000 - 667) / 2 = 166.5. A window without size gives an empty rectangle.
    const Case cases[] = {
        {{375, 667}, {0, 0, 375, 667}},
        {{750, 1334}, {0, 0, 750, 1334}},
        {{750, 667}, {187.5, 0, 375, 667}},      // too wide: bars left and right
        {{375, 1000}, {0, 166.5, 375, 667}},     // too tall: bars above and below
        {{0, 0}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const ui::Rect r = desktop::DesktopWindow::fitted({375, 667}, c.window);
        EXPECT_NEAR(r.x(), c.placed.x(), 1e-9) << c.window.width << "x" << c.window.height;
        EXPECT_NEAR(r.y(), c.placed.y(), 1e-9);
        EXPECT_NEAR(r.width(), c.placed.width(), 1e-9);
        EXPECT_NEAR(r.height(), c.placed.height(), 1e-9);
    }
}

TEST(DesktopWindowScale, TheWindowFitsTheDesktopsHeightInQuarterSteps) {
    EXPECT_EQ(desktop::DesktopWindow::fittingScale(667, 2, 2160), 2) << "never above the screen's own scale";
    // 1080 / 667 is 1.62, but the result stays below even 1.5, which would take 1000.5 of the
    // height: part of the desktop is left free.
    EXPECT_EQ(desktop::DesktopWindow::fittingScale(667, 2, 1080), 1.25);
    EXPECT_EQ(desktop::DesktopWindow::fittingScale(667, 2, 768), 1);
    // One quarter is the least it gives, even where the window is then taller than the desktop:
    // 667 * 0.25 is about 167, against 100.
    EXPECT_EQ(desktop::DesktopWindow::fittingScale(667, 2, 100), 0.25);
}

}  // namespace
