/*
 * Checks windows against the shared Application and Screen, and how Screen reads its size setting.
 * The window tests run on a fixture that resets the Application, and Recorder controllers write
 * their callbacks to a log whose order is then compared. The screen tests do without that fixture
 * and change the one screen of the process, so the last of them restores it.
 */
#include "ui/Window.h"

#include <cstdlib>

#include "testing/core/Fixture.h"
#include "ui/Application.h"
#include "ui/ControllerTesting.h"
#include "ui/Image.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

namespace ui {
namespace {

using testing::Log;
using testing::Recorder;

class WindowTest : public uitest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        // The Application is shared by the whole process, so each test starts it afresh before it
        // looks at the window list or the key window.
        Application::shared().reset();
        log = std::make_shared<Log>();
    }
    std::shared_ptr<Log> log;
};

TEST_F(WindowTest, RootViewFillsTheWindowAndAnswersItsController) {
    auto window = make<Window>();
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(window->frame(), Screen::main().bounds());
    // Added before the root, so that finding the root's view at index 0 proves it was inserted
    // below and not just appended.
    auto overlay = make<View>();
    window->addSubview(overlay);

    auto root = make<Recorder>("R", log);
    window->setRootViewController(root);
    // Below what was added to the window before, as the first subview.
    ASSERT_EQ(window->subviews().size(), 2u);
    EXPECT_EQ(window->subviews()[0], root->view());
    EXPECT_EQ(window->subviews()[0]->nextResponder(), root.get());
    EXPECT_EQ(root->nextResponder(), window.get());
    EXPECT_EQ(root->view()->frame(), window->bounds());
    EXPECT_EQ(root->view()->window(), window.get());
}

TEST_F(WindowTest, ReplacingTheRootLetsTheOldTreeGoWithWhatItPresented) {
    auto window = make<Window>();
    auto oldRoot = make<NavigationController>(make<Recorder>("A", log));
    window->setRootViewController(oldRoot);
    window->makeKeyAndVisible();
    auto modal = make<Recorder>("M", log);
    oldRoot->present(modal, false);
    drain();
    // Drops the callbacks of the launch and the presentation, so the log holds only what the
    // replacement causes.
    log->clear();

    std::weak_ptr<ViewController> weakOld = oldRoot;
    std::weak_ptr<ViewController> weakModal = modal;
    // The test gives up its own owning pointers; the weak ones then expire only if the window and
    // the presentation let go too.
    oldRoot.reset();
    modal.reset();
    window->setRootViewController(make<Recorder>("B", log));
    // The presented screen was the one on show, so it is the one that disappears.
    EXPECT_EQ(*log, (Log{"B load", "M willDisappear", "B willAppear", "M didDisappear", "B didAppear"}));
    EXPECT_TRUE(weakOld.expired());
    EXPECT_TRUE(weakModal.expired());
    ASSERT_EQ(window->subviews().size(), 1u);
    EXPECT_EQ(window->subviews()[0], window->rootViewController()->view());
}

TEST_F(WindowTest, KeyWindowAndWindowsInLevelOrder) {
    auto& app = Application::shared();
    auto main = make<Window>();
    auto alert = make<Window>();
    alert->setLevel(Window::kLevelAlert);
    auto other = make<Window>();
    EXPECT_EQ(app.keyWindow(), nullptr);

    main->makeKeyAndVisible();
    EXPECT_EQ(app.keyWindow(), main);
    EXPECT_TRUE(main->isKeyWindow());
    EXPECT_FALSE(main->isHidden());

    {
        // The list holds shared pointers, so it lives in a block of its own: still in scope at
        // main.reset(), it would keep the window alive.
        const auto windows = app.windows();
        ASSERT_GE(windows.size(), 3u);
        EXPECT_EQ(windows.back(), alert);
        // Both windows are at level 0, where the one created first stays below the later one even
        // though it is now the key window.
        auto mainAt = std::find(windows.begin(), windows.end(), main);
        auto otherAt = std::find(windows.begin(), windows.end(), other);
        EXPECT_LT(mainAt, otherAt);
    }

    main.reset();
    EXPECT_EQ(app.keyWindow(), nullptr);
}

TEST_F(WindowTest, SnapshotCoversTheWholeScreenAtItsScale) {
    auto window = make<Window>();
    auto root = make<ViewController>();
    window->setRootViewController(root);
    root->view()->setBackgroundColor(Color::rgb(31, 30, 32));
    window->makeKeyAndVisible();
    auto image = window->snapshot();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), Screen::main().bounds().size);
    EXPECT_EQ(image->scale(), Screen::main().scale());
    EXPECT_EQ(image->pixelColor(2, 2), Color::rgb(31, 30, 32));
}

TEST(ScreenTest, ReadsWidthHeightAndScale) {
    struct Case {
        const char* text;
        bool ok;
        Size size;
        double scale;
    };
    // The x may be of either case, and a text without a scale gets 2. Zero, negative or huge
    // sizes, a zero scale and anything left after the scale are refused.
    const Case cases[] = {
        {"320x568@2", true, {320, 568}, 2},
        {"414X736@3", true, {414, 736}, 3},
        {"375x667", true, {375, 667}, 2},
        {"", false, {}, 0},
        {"375", false, {}, 0},
        {"0x667@2", false, {}, 0},
        {"375x667@0", false, {}, 0},
        {"375x-1@2", false, {}, 0},
        {"axb@2", false, {}, 0},
        {"375x667@2x", false, {}, 0},
        {"99999999x667", false, {}, 0},
    };
    for (const Case& c : cases) {
        Size size;
        double scale = 0;
        EXPECT_EQ(Screen::parse(c.text, size, scale), c.ok) << c.text;
        // After a refusal only the return value counts; the outputs are not compared.
        if (!c.ok) continue;
        EXPECT_EQ(size, c.size) << c.text;
        EXPECT_EQ(scale, c.scale) << c.text;
    }
}

TEST(ScreenTest, EnvironmentSetsTheScreenAndBadSettingsFallBack) {
    Screen& screen = Screen::main();
    setenv("KIVORA_SCREEN", "320x480@1", 1);
    screen.reset();
    EXPECT_EQ(screen.bounds(), Rect(0, 0, 320, 480));
    EXPECT_EQ(screen.scale(), 1);
    EXPECT_EQ(Image::preferredScale(), 1);

    setenv("KIVORA_SCREEN", "big", 1);
    screen.reset();
    EXPECT_EQ(screen.bounds().size, Screen::kDefaultSize);
    EXPECT_EQ(screen.scale(), Screen::kDefaultScale);

    unsetenv("KIVORA_SCREEN");
    // A zero width is enough to bring back the default size, just as unreadable text does.
    screen.setBounds({0, 100}, 2);
    EXPECT_EQ(screen.bounds().size, Screen::kDefaultSize);
    // Runs after the variable is unset, so the 320x480 screen does not carry over into later
    // tests.
    screen.reset();
}

}  // namespace
}  // namespace ui
