#include "ui/NavigationController.h"
#include "ui/Image.h"

#include <functional>

#include "testing/core/Fixture.h"
#include "ui/Application.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/ControllerTesting.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/TouchDispatcher.h"
#include "ui/Window.h"

namespace ui {
namespace {

using testing::Log;
using testing::Recorder;

class NavigationControllerTest : public uitest::Fixture {
public:
    void SetUp() override {
        Fixture::SetUp();
        Application::shared().reset();
        TouchDispatcher::shared().reset();
        log = std::make_shared<Log>();
        window = make<Window>();
    }
    void TearDown() override {
        window.reset();
        Fixture::TearDown();
    }
    std::shared_ptr<Recorder> screen(const std::string& title) {
        auto r = make<Recorder>(title, log);
        r->setTitle(title);
        return r;
    }
    std::shared_ptr<NavigationController> stack(const std::vector<std::string>& titles) {
        auto nav = make<NavigationController>(screen(titles.front()));
        for (std::size_t i = 1; i < titles.size(); ++i) nav->pushViewController(screen(titles[i]), false);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        settle();
        return nav;
    }
    void settle() {
        advance(1);
        window->layoutIfNeeded();
        log->clear();
    }
    static std::vector<std::string> titles(const NavigationController& nav) {
        std::vector<std::string> t;
        for (auto& c : nav.viewControllers()) t.push_back(c->title());
        return t;
    }
    void dragFromLeftEdge(double distance) {
        auto& d = TouchDispatcher::shared();
        auto touch = d.touchBegan(*window, {2, 300});
        for (double x = 10; x <= distance; x += 10) d.touchMoved(touch, {2 + x, 300});
        d.touchEnded(touch);
    }

    std::shared_ptr<Log> log;
    std::shared_ptr<Window> window;
};

// Requests the stack cannot honour change nothing and tell no screen anything.
TEST_F(NavigationControllerTest, RefusesWhatTheStackCannotDo) {
    struct Case {
        const char* name;
        std::function<void(NavigationController&, NavigationControllerTest&)> request;
    };
    const Case cases[] = {
        {"pop to a negative place", [](auto& nav, auto&) { EXPECT_TRUE(nav.popToViewControllerAtIndex(-1, true).empty()); }},
        {"pop to the place past the top", [](auto& nav, auto&) { EXPECT_TRUE(nav.popToViewControllerAtIndex(3, false).empty()); }},
        {"pop to a far place", [](auto& nav, auto&) { EXPECT_TRUE(nav.popToViewControllerAtIndex(99, true).empty()); }},
        {"pop to the top itself", [](auto& nav, auto&) { EXPECT_TRUE(nav.popToViewControllerAtIndex(2, true).empty()); }},
        {"pop to a screen not on the stack",
         [](auto& nav, auto& t) { EXPECT_TRUE(nav.popToViewController(t.screen("X").get(), true).empty()); }},
        {"push nothing", [](auto& nav, auto&) { nav.pushViewController(nullptr, true); }},
        {"push a screen twice", [](auto& nav, auto&) { nav.pushViewController(nav.viewControllers()[0], true); }},
        {"push a stack", [](auto& nav, auto& t) { nav.pushViewController(make<NavigationController>(t.screen("X")), true); }},
        {"an empty stack", [](auto& nav, auto&) { nav.setViewControllers({}, false); }},
        {"a stack with a screen twice",
         [](auto& nav, auto& t) {
             auto x = t.screen("X");
             nav.setViewControllers({x, x}, false);
         }},
    };
    for (const Case& c : cases) {
        auto nav = stack({"A", "B", "C"});
        c.request(*nav, *this);
        advance(1);
        EXPECT_EQ(titles(*nav), (std::vector<std::string>{"A", "B", "C"})) << c.name;
        EXPECT_TRUE(log->empty()) << c.name;
    }
}

TEST_F(NavigationControllerTest, PopPastTheRootIsRefused) {
    auto nav = stack({"A"});
    EXPECT_EQ(nav->popViewController(true), nullptr);
    EXPECT_EQ(nav->popViewController(false), nullptr);
    EXPECT_TRUE(nav->popToRootViewController(true).empty());
    EXPECT_EQ(titles(*nav), std::vector<std::string>{"A"});
    EXPECT_TRUE(nav->topViewController()->hasAppeared());
}

TEST_F(NavigationControllerTest, PopToAPlaceReturnsTheScreensThatLeftAndDetachesThem) {
    auto nav = stack({"A", "B", "C", "D"});
    std::weak_ptr<ViewController> d = nav->viewControllers()[3];
    auto popped = nav->popToViewControllerAtIndex(1, true);
    ASSERT_EQ(popped.size(), 2u);
    EXPECT_EQ(popped[0]->title(), "C");
    EXPECT_EQ(popped[1]->title(), "D");
    EXPECT_EQ(titles(*nav), (std::vector<std::string>{"A", "B"}));
    // Until its transition ends the leaving screen still knows its stack (screens re-show the bar
    // from their will-disappear).
    EXPECT_EQ(popped[1]->navigationController(), nav.get());
    advance(NavigationController::kTransitionDuration);
    EXPECT_EQ(popped[1]->navigationController(), nullptr);
    EXPECT_EQ(popped[1]->view()->superview(), nullptr);
    popped.clear();
    EXPECT_TRUE(d.expired());
}

TEST_F(NavigationControllerTest, BackButtonCarriesTheTitleBelowAndPopsWhenTapped) {
    auto nav = stack({"Home", "Detail"});
    NavigationBar& bar = nav->navigationBar();
    ASSERT_NE(bar.backButton(), nullptr);
    EXPECT_NE(bar.backButton()->currentTitle().find("Home"), std::string::npos);
    EXPECT_EQ(bar.titleLabel()->text(), "Detail");

    testing::tap(*bar.backButton());
    advance(1);
    EXPECT_EQ(titles(*nav), std::vector<std::string>{"Home"});
    EXPECT_EQ(bar.backButton(), nullptr);
    EXPECT_EQ(bar.titleLabel()->text(), "Home");
}

TEST_F(NavigationControllerTest, ScreensReplaceOrHideTheBackButton) {
    auto nav = stack({"Home", "Detail"});
    NavigationBar& bar = nav->navigationBar();
    NavigationItem& item = nav->topViewController()->navigationItem();

    item.setHidesBackButton(true);
    EXPECT_EQ(bar.backButton(), nullptr);
    item.setHidesBackButton(false);
    EXPECT_NE(bar.backButton(), nullptr);

    int backTaps = 0;
    auto back = make<BarButtonItem>("back", BarButtonItemStyle::Plain, [&](BarButtonItem&) { ++backTaps; });
    item.setLeftBarButtonItem(back);
    EXPECT_EQ(bar.backButton(), nullptr);
    window->layoutIfNeeded();
    ASSERT_NE(bar.viewForItem(back.get()), nullptr);
    testing::tap(*bar.viewForItem(back.get()));
    EXPECT_EQ(backTaps, 1);
    EXPECT_EQ(nav->viewControllers().size(), 2u);

    // A change of the shown title reaches the bar.
    item.setTitle("Renamed");
    EXPECT_EQ(bar.titleLabel()->text(), "Renamed");
}

TEST_F(NavigationControllerTest, RightItemsStartAtTheRightEdge) {
    auto nav = stack({"Home"});
    auto first = make<BarButtonItem>(make<View>(Rect(0, 0, 20, 20)));
    auto second = make<BarButtonItem>(make<View>(Rect(0, 0, 30, 20)));
    nav->topViewController()->navigationItem().setRightBarButtonItems({first, second});
    window->layoutIfNeeded();
    NavigationBar& bar = nav->navigationBar();
    const double w = Screen::main().bounds().width();
    EXPECT_EQ(bar.viewForItem(first.get())->frame(), Rect(w - NavigationBar::kMargin - 20, 12, 20, 20));
    EXPECT_EQ(bar.viewForItem(second.get())->frame().maxX(), w - 2 * NavigationBar::kMargin - 20);
}

TEST_F(NavigationControllerTest, BarSitsUnderTheStatusBarAndScreensGoUnderItOnlyWhenTranslucent) {
    auto nav = stack({"Home"});
    const Rect screenBounds = Screen::main().bounds();
    NavigationBar& bar = nav->navigationBar();
    View& content = *nav->topViewController()->view();
    EXPECT_EQ(bar.frame(), Rect(0, 20, screenBounds.width(), 44));
    EXPECT_EQ(content.frame(), screenBounds);

    bar.setTranslucent(false);
    window->layoutIfNeeded();
    EXPECT_EQ(content.frame(), Rect(0, 64, screenBounds.width(), screenBounds.height() - 64));

    Application::shared().setStatusBarHidden(true);
    window->layoutIfNeeded();
    EXPECT_EQ(bar.frame().y(), 0);
    Application::shared().setStatusBarHidden(false);
    window->layoutIfNeeded();
    EXPECT_EQ(bar.frame().y(), 20);

    nav->setNavigationBarHidden(true, true);
    EXPECT_TRUE(bar.isHidden());
    EXPECT_EQ(content.frame(), screenBounds);
    advance(1);
}

// A screen whose list lies under the bar: the list's content starts below it.
class ListUnderBar : public ViewController {
public:
    std::function<void(ViewController&, View&)> build;
    std::shared_ptr<ScrollView> list;
    void viewDidLoad() override {
        list = make<ScrollView>(Screen::main().bounds());
        list->setContentSize({Screen::main().bounds().width(), 2000});
        if (build) build(*this, *view());
        view()->addSubview(list);
    }
};

TEST_F(NavigationControllerTest, AListUnderTheBarStartsItsContentBelowIt) {
    constexpr double barBottom = Screen::kStatusBarHeight + NavigationBar::kHeight;
    struct Case {
        const char* name;
        std::function<void(ViewController&, View&)> build;
        bool opaqueBar;
        double inset;  // the list's top inset, its offset resting at minus that
    } cases[] = {
        {"translucent bar", [](auto&, auto&) {}, false, barBottom},
        {"opaque bar, screen under it", [](ViewController& c, View&) { c.setExtendedLayoutIncludesOpaqueBars(true); },
         true, barBottom},
        {"opaque bar, screen below it", [](auto&, auto&) {}, true, 0},
        {"a list the screen placed below the bar",
         [](ViewController& c, View&) {
             c.setExtendedLayoutIncludesOpaqueBars(true);
             auto& list = *static_cast<ListUnderBar&>(c).list;
             list.setFrame(list.frame().offsetBy(0, barBottom));
         },
         true, 0},
        {"a list partly under the bar",
         [](ViewController& c, View&) {
             c.setExtendedLayoutIncludesOpaqueBars(true);
             auto& list = *static_cast<ListUnderBar&>(c).list;
             list.setFrame(list.frame().offsetBy(0, 20));
         },
         true, barBottom - 20},
        {"a screen seen through the bar",
         [](ViewController& c, View&) {
             c.setExtendedLayoutIncludesOpaqueBars(true);
             c.setAutomaticallyAdjustsScrollViewInsets(false);
         },
         true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto nav = stack({"Home"});
        nav->navigationBar().setTranslucent(!c.opaqueBar);
        auto screen = make<ListUnderBar>();
        screen->build = c.build;
        nav->pushViewController(screen, false);
        settle();
        ScrollView& list = *screen->list;
        EXPECT_DOUBLE_EQ(list.contentInset().top, c.inset);
        EXPECT_DOUBLE_EQ(list.contentOffset().y, -c.inset);
        // The content's top on the screen is at or below the bar's bottom.
        EXPECT_GE(list.convertPointTo({0, 0}, nullptr).y, c.inset > 0 ? barBottom : 0);
    }
}

TEST_F(NavigationControllerTest, TheBarsShareOfAnInsetFollowsTheBarAndKeepsTheScreensOwn) {
    constexpr double barBottom = Screen::kStatusBarHeight + NavigationBar::kHeight;
    auto nav = stack({"Home"});
    auto screen = make<ListUnderBar>();
    screen->build = [](ViewController& c, View&) {
        c.setExtendedLayoutIncludesOpaqueBars(true);
        auto& list = *static_cast<ListUnderBar&>(c).list;
        list.setContentInset({10, 0, 30, 0});
        list.setContentOffset({0, -10});
    };
    nav->pushViewController(screen, false);
    settle();
    ScrollView& list = *screen->list;
    EXPECT_EQ(list.contentInset(), (EdgeInsets{10 + barBottom, 0, 30, 0}));
    EXPECT_DOUBLE_EQ(list.contentOffset().y, -(10 + barBottom));

    // Without a bar the screen's own inset is left, and the list still rests at its top.
    nav->setNavigationBarHidden(true, false);
    EXPECT_EQ(list.contentInset(), (EdgeInsets{10, 0, 30, 0}));
    EXPECT_DOUBLE_EQ(list.contentOffset().y, -10);

    // A list scrolled down stays where the finger left it when the bar comes back.
    list.setContentOffset({0, 300});
    nav->setNavigationBarHidden(false, false);
    EXPECT_EQ(list.contentInset(), (EdgeInsets{10 + barBottom, 0, 30, 0}));
    EXPECT_DOUBLE_EQ(list.contentOffset().y, 300);
    // Measured again, it changes nothing.
    window->layoutIfNeeded();
    EXPECT_EQ(list.contentInset(), (EdgeInsets{10 + barBottom, 0, 30, 0}));
}

TEST_F(NavigationControllerTest, LeftEdgeDragPopsWhereTheStandardBackButtonShows) {
    struct Case {
        const char* name;
        std::function<void(NavigationController&)> setUp;
        double distance;
        std::size_t depthAfter;
    };
    const Case cases[] = {
        {"standard back button", [](auto&) {}, 150, 1},
        {"too short a drag", [](auto&) {}, 30, 2},
        {"gesture disabled", [](auto& nav) { nav.interactivePopGestureRecognizer().setEnabled(false); }, 150, 2},
        {"back button hidden", [](auto& nav) { nav.topViewController()->navigationItem().setHidesBackButton(true); }, 150, 2},
        {"custom left item",
         [](auto& nav) { nav.topViewController()->navigationItem().setLeftBarButtonItem(make<BarButtonItem>("x", BarButtonItemStyle::Plain)); },
         150, 2},
    };
    for (const Case& c : cases) {
        auto nav = stack({"Home", "Detail"});
        c.setUp(*nav);
        dragFromLeftEdge(c.distance);
        advance(1);
        EXPECT_EQ(nav->viewControllers().size(), c.depthAfter) << c.name;
        TouchDispatcher::shared().reset();
    }
}

TEST_F(NavigationControllerTest, AnItemSharedByTwoBarsKeepsUpdatingTheOneThatRemains) {
    auto shared = make<BarButtonItem>("编辑", BarButtonItemStyle::Plain);
    auto first = make<NavigationController>(screen("A"));
    first->topViewController()->navigationItem().setRightBarButtonItem(shared);
    auto second = stack({"B"});
    second->topViewController()->navigationItem().setRightBarButtonItem(shared);
    first.reset();
    shared->setTitle("完成");
    auto* button = dynamic_cast<Button*>(second->navigationBar().viewForItem(shared.get()));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->currentTitle(), "完成");
}

TEST_F(NavigationControllerTest, BarAppearanceAppliesToBarsMadeAfterwards) {
    NavigationBar::appearance().tintColor = Color::white();
    auto nav = make<NavigationController>(screen("A"));
    NavigationBar::appearance() = {};
    EXPECT_EQ(nav->navigationBar().tintColor(), Color::white());
    EXPECT_NE(make<NavigationController>(screen("B"))->navigationBar().tintColor(), Color::white());
}

TEST_F(NavigationControllerTest, AnOpaqueBackgroundImageMakesTheBarOpaqueUnlessSetByHand) {
    auto nav = stack({"Home"});
    NavigationBar& bar = nav->navigationBar();
    View& content = *nav->topViewController()->view();
    auto opaque = std::make_shared<Image>(1, 1, std::vector<std::uint32_t>{0xFF141414});
    auto seeThrough = std::make_shared<Image>(2, 1, std::vector<std::uint32_t>{0xFF141414, 0x80101010});

    bar.setBackgroundImage(seeThrough);
    EXPECT_TRUE(bar.isTranslucent());
    bar.setBackgroundImage(opaque);
    window->layoutIfNeeded();
    EXPECT_FALSE(bar.isTranslucent());
    EXPECT_EQ(content.frame().y(), 64);
    bar.setBackgroundImage(nullptr);
    EXPECT_TRUE(bar.isTranslucent());

    bar.setTranslucent(true);
    bar.setBackgroundImage(opaque);
    EXPECT_TRUE(bar.isTranslucent());
}

}  // namespace
}  // namespace ui
