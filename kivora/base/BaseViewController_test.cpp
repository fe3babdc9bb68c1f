#include "kivora/base/BaseViewController.h"

#include <gtest/gtest.h>

#include "base/Log.h"
#include "kit/ProgressOverlay.h"
#include "kit/Services.h"
#include "kit/StandInShare.h"
#include "kivora/base/BaseTableViewCell.h"
#include "testing/UIFixture.h"
#include "ui/BarButtonItem.h"
#include "ui/Font.h"
#include "ui/InterfaceFiles.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/View.h"

class BaseViewControllerTest : public uitest::UIFixture {};

TEST_F(BaseViewControllerTest, HouseLookAndOneLoadingOverlayPerScreen) {
    auto screen = std::make_shared<BaseViewController>();
    auto nav = std::make_shared<ui::NavigationController>(screen);
    nav->view();
    screen->view();
    EXPECT_EQ(screen->view()->backgroundColor(), BaseViewController::kBackgroundColor);
    const auto& hud = screen->progressHud();
    EXPECT_EQ(hud, screen->progressHud());
    EXPECT_EQ(hud->labelText(), "正在加载...");
    EXPECT_DOUBLE_EQ(hud->alpha(), 0.75);
    std::size_t overlays = 0;
    for (const auto& v : screen->view()->subviews()) overlays += v == hud;
    EXPECT_EQ(overlays, 1u);
}

TEST_F(BaseViewControllerTest, TextBarButtonWidthFollowsTheTitleLength) {
    auto screen = std::make_shared<BaseViewController>();
    double barHeight = screen->navigationBarHeight();
    struct Case {
        const char* title;
        double width;
    } cases[] = {{"保存", barHeight}, {"完成了吗", 80}, {"abc", barHeight}, {"abcd", 80}};
    for (const auto& c : cases) {
        auto item = screen->getBarbuttonItemWith(c.title, {});
        ASSERT_TRUE(item->customView()) << c.title;
        EXPECT_DOUBLE_EQ(item->customView()->frame().size.width, c.width) << c.title;
        EXPECT_DOUBLE_EQ(item->customView()->frame().size.height, barHeight) << c.title;
    }
}

TEST_F(BaseViewControllerTest, EdgeSwipeOnTheRootDoesNothingAndPopsAPushedScreen) {
    auto root = std::make_shared<BaseViewController>();
    auto nav = std::make_shared<ui::NavigationController>(root);
    nav->view();
    root->screen();
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    auto pushed = std::make_shared<BaseViewController>();
    nav->pushViewController(pushed, false);
    pushed->screen();
    drain();
    advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(BaseViewControllerTest, APushHidingTheBottomBarHidesItUntilThePop) {
    auto root = std::make_shared<BaseViewController>();
    auto tabs = std::make_shared<ui::TabBarController>();
    tabs->setViewControllers({std::make_shared<ui::NavigationController>(root)});
    tabs->view();
    ASSERT_FALSE(tabs->tabBar().isHidden());

    auto pushed = std::make_shared<BaseViewController>();
    root->pushHidingBottomBar(pushed);
    ASSERT_EQ(root->navigationController()->viewControllers().back(), pushed);
    EXPECT_TRUE(tabs->tabBar().isHidden());
    pushed->backClick();
    advance(1);
    EXPECT_EQ(root->navigationController()->viewControllers().size(), 1u);
    EXPECT_FALSE(tabs->tabBar().isHidden());

    auto offStack = std::make_shared<BaseViewController>();
    offStack->pushHidingBottomBar(std::make_shared<BaseViewController>());  // no stack: nothing happens
    EXPECT_EQ(offStack->navigationController(), nullptr);
}

TEST_F(BaseViewControllerTest, ScalingReplacesOnlyAPlainLabelsFont) {
    auto plain = std::make_shared<ui::Label>();
    plain->setFrame({10, 20, 100, 30});
    plain->setFont(ui::Font::systemFont(14));
    struct FancyLabel : ui::Label {};
    auto fancy = std::make_shared<FancyLabel>();
    fancy->setFrame({0, 0, 50, 10});
    auto fancyFont = ui::Font::boldSystemFont(14);
    fancy->setFont(fancyFont);
    BaseViewController::autoLayoutWith({plain, fancy}, 1.0);
    EXPECT_EQ(plain->frame(), ui::Rect(10, 20, 100, 30));
    EXPECT_EQ(plain->font(), ui::Font::systemFont(14));
    EXPECT_EQ(fancy->font(), fancyFont);
    BaseTableViewCell::autoLayoutWith({plain}, 2.0);
    EXPECT_EQ(plain->frame(), ui::Rect(20, 40, 200, 60));
    EXPECT_DOUBLE_EQ(plain->font().pointSize(), 28);
}

TEST_F(BaseViewControllerTest, CornerRadiusIsHalfTheWidth) {
    auto v = std::make_shared<ui::View>();
    v->setFrame({0, 0, 40, 40});
    BaseTableViewCell::setcornerRadius({v});
    EXPECT_DOUBLE_EQ(v->layer().cornerRadius(), 20);
    EXPECT_TRUE(v->clipsToBounds());
}

TEST_F(BaseViewControllerTest, PlainInterfaceFileGivesAScreenSizedViewAndKeepsARealLayout) {
    ui::InterfaceFiles::registerFile("WithLayout", [](ui::Responder*) {
        return ui::InterfaceFiles::Objects{std::make_shared<ui::View>(ui::Rect{0, 0, 10, 20})};
    });
    auto plain = std::make_shared<BaseViewController>(BaseViewController::plainInterfaceFile("NoLayoutYet"));
    auto real = std::make_shared<BaseViewController>(BaseViewController::plainInterfaceFile("WithLayout"));
    EXPECT_EQ(plain->view()->frame().size, ui::Screen::main().bounds().size);
    EXPECT_EQ(real->view()->frame().size, (ui::Size{10, 20}));
    ui::InterfaceFiles::unregisterFile("NoLayoutYet");
    ui::InterfaceFiles::unregisterFile("WithLayout");
}

TEST_F(BaseViewControllerTest, AnyScreenHearsHowAShareEndedAndOnlyLogsIt) {
    kit::Services::reset();
    auto screen = std::make_shared<BaseViewController>();
    screen->view();
    const auto before = base::log::level();
    base::log::setLevel(base::log::Level::Info);
    testing::internal::CaptureStderr();
    kit::Services::standInShare().setForcedOutcome(true);
    kit::Services::share().share(kit::SharePlatform::QQ, {"t", "x", {}, ""}, screen->shareDelegate());
    kit::Services::share().presentShareSheet("", {"t", "x", {}, ""}, {kit::SharePlatform::Qzone}, screen->shareDelegate());
    kit::Services::standInShare().cancelSheet();
    drain();
    const std::string log = testing::internal::GetCapturedStderr();
    base::log::setLevel(before);
    kit::Services::reset();
    EXPECT_NE(log.find("share to sns name is qq"), std::string::npos) << log;
    EXPECT_NE(log.find("didClose is 1"), std::string::npos) << log;
    EXPECT_EQ(screen->view()->subviews().size(), 0u);
}
