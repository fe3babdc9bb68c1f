/*
 * Runs a tab bar controller with four navigation stacks inside a window and checks selection,
 * delegate calls, appearance order and the state of the bar. The fixture shows the first tab and
 * then clears the log, so a test reads only what it caused itself. Taps go through the bar's
 * buttons and reach the delegate, while direct calls on the controller take the path that bypasses
 * it.
 */
#include "ui/TabBarController.h"

#include "testing/core/Fixture.h"
#include "ui/Application.h"
#include "ui/Control.h"
#include "ui/ControllerTesting.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TabBar.h"
#include "ui/TabBarItem.h"
#include "ui/TouchDispatcher.h"
#include "ui/Window.h"

namespace ui {
namespace {

using testing::Log;
using testing::Recorder;

// Notes each question by the screen's title and each selection by index, and refuses the one tab
// whose title equals refused.
class RecordingDelegate : public TabBarControllerDelegate {
public:
    bool shouldSelectViewController(TabBarController&, ViewController& c) override {
        asked.push_back(c.title());
        return c.title() != refused;
    }
    void didSelectViewController(TabBarController& tabs, ViewController&) override {
        // Read from the controller rather than the argument, which proves that the selection has
        // already changed when the delegate hears of it.
        selected.push_back(tabs.selectedIndex());
    }
    std::vector<std::string> asked;
    std::vector<std::size_t> selected;
    // No tab carries this title, so every tap is allowed until a test changes it.
    std::string refused = "none";
};

class TabBarControllerTest : public uitest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        // These objects are shared across tests, so what an earlier test left in them is reset
        // first.
        Application::shared().reset();
        TouchDispatcher::shared().reset();
        log = std::make_shared<Log>();
        window = make<Window>();
        tabs = make<TabBarController>();
        for (const char* title : {"凯沃", "动态", "发现", "个人"}) {
            auto root = make<Recorder>(title, log);
            root->setTitle(title);
            // The title is set on the stack as well as its root because the delegate is handed the
            // stack, while the log lines come from the root.
            stacks.push_back(make<NavigationController>(root));
            stacks.back()->setTitle(title);
            stacks.back()->setTabBarItem(make<TabBarItem>(title, Image::filled({30, 30}, Color::gray())));
        }
        tabs->setViewControllers({stacks.begin(), stacks.end()});
        delegate = make<RecordingDelegate>();
        tabs->setDelegate(delegate);
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        // Drops the entries made while the first tab loaded and appeared.
        log->clear();
    }
    void TearDown() override {
        window.reset();
        Fixture::TearDown();
    }
    void tapTab(std::size_t index) {
        // The button needs its current frame before it can be tapped.
        window->layoutIfNeeded();
        testing::tap(*tabs->tabBar().buttonAt(index));
        TouchDispatcher::shared().reset();  // no double taps between tests' taps
    }

    std::shared_ptr<Log> log;
    std::shared_ptr<Window> window;
    std::shared_ptr<TabBarController> tabs;
    std::vector<std::shared_ptr<ViewController>> stacks;
    std::shared_ptr<RecordingDelegate> delegate;
};

TEST_F(TabBarControllerTest, DelegateHearsOfTapsOnlyAndMayRefuseThem) {
    tabs->setSelectedIndex(2);
    EXPECT_TRUE(delegate->asked.empty());
    EXPECT_TRUE(delegate->selected.empty());

    tapTab(1);
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    // A single entry also shows that setSelectedIndex(2) above asked nothing.
    EXPECT_EQ(delegate->asked, std::vector<std::string>{"动态"});
    EXPECT_EQ(delegate->selected, std::vector<std::size_t>{1});

    // The tab already selected still reports the tap.
    tapTab(1);
    EXPECT_EQ(delegate->selected, (std::vector<std::size_t>{1, 1}));

    delegate->refused = "个人";
    tapTab(3);
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    // The list stays at two entries: the refused tap was asked about but never reported as a
    // selection.
    EXPECT_EQ(delegate->selected, (std::vector<std::size_t>{1, 1}));
}

TEST_F(TabBarControllerTest, TapSwitchesTheScreensWithTheirLifecycle) {
    tapTab(2);
    // The load comes first because select adds the arriving view before it starts the transitions,
    // and it happens only now because this tab had not been shown before.
    EXPECT_EQ(*log, (Log{"发现 load", "凯沃 willDisappear", "发现 willAppear", "凯沃 didDisappear", "发现 didAppear"}));
    EXPECT_EQ(tabs->selectedViewController(), stacks[2].get());
    // Two levels up, since the stack's view sits in the content view and that one in the
    // controller's view.
    EXPECT_EQ(stacks[2]->view()->superview()->superview(), tabs->view().get());
    EXPECT_EQ(stacks[0]->view()->superview(), nullptr);
}

TEST_F(TabBarControllerTest, SelectionOutsideTheTabsIsRefused) {
    // With four tabs the last valid index is 3, so this is the first one outside.
    tabs->setSelectedIndex(4);
    tabs->setSelectedIndex(TabBarController::kNoSelection);
    tabs->setSelectedViewController(make<ViewController>().get());
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    // A refused selection must not start any appearance calls.
    EXPECT_TRUE(log->empty());
}

TEST_F(TabBarControllerTest, BarHidesWhileAPushedScreenAsks) {
    auto& nav = static_cast<NavigationController&>(*stacks[0]);
    auto plain = make<ViewController>();
    nav.pushViewController(plain, false);
    EXPECT_FALSE(tabs->tabBar().isHidden());

    auto detail = make<ViewController>();
    detail->setHidesBottomBarWhenPushed(true);
    nav.pushViewController(detail, true);
    // Checked before any time is advanced, so the bar has to hide without waiting for the push
    // animation.
    EXPECT_TRUE(tabs->tabBar().isHidden());
    // And stays hidden for screens pushed above it.
    nav.pushViewController(make<ViewController>(), true);
    EXPECT_TRUE(tabs->tabBar().isHidden());

    nav.popToViewController(plain.get(), true);
    // Gives the animated pop time to finish before the bar is checked.
    advance(1);
    EXPECT_FALSE(tabs->tabBar().isHidden());

    // Another tab's stack decides once it is selected.
    nav.pushViewController(detail, false);
    tabs->setSelectedIndex(1);
    EXPECT_FALSE(tabs->tabBar().isHidden());
    tabs->setSelectedIndex(0);
    EXPECT_TRUE(tabs->tabBar().isHidden());
}

TEST_F(TabBarControllerTest, BarShowsItemsAtTheBottomOfTheScreen) {
    const Rect s = Screen::main().bounds();
    TabBar& bar = tabs->tabBar();
    EXPECT_EQ(bar.frame(), Rect(0, s.height() - 49, s.width(), 49));
    ASSERT_EQ(bar.items().size(), 4u);
    EXPECT_EQ(bar.selectedItem(), stacks[0]->tabBarItem().get());
    // On a screen 320 wide the fourth button starts at 240 and is 80 wide.
    EXPECT_EQ(bar.buttonAt(3)->frame(), Rect(s.width() * 3 / 4, 0, s.width() / 4, 49));
    EXPECT_EQ(bar.buttonAt(4), nullptr);

    // The badge appears on its item's button.
    auto findBadge = [&](std::size_t i) -> Label* {
        // The badge is recognised by its text, and a hidden label does not count as shown.
        for (auto& v : bar.buttonAt(i)->subviews())
            if (auto* l = dynamic_cast<Label*>(v.get()); l && !l->isHidden() && l->text() == "3") return l;
        return nullptr;
    };
    EXPECT_EQ(findBadge(1), nullptr);
    stacks[1]->tabBarItem()->setBadgeValue("3");
    EXPECT_NE(findBadge(1), nullptr);
    stacks[1]->tabBarItem()->setBadgeValue(std::nullopt);
    EXPECT_EQ(findBadge(1), nullptr);
}

}  // namespace
}  // namespace ui
