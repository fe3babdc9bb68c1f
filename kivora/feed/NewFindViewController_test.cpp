#include "kivora/feed/NewFindViewController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kit/Services.h"
#include "kit/StandInAnalytics.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/NetTestFixture.h"
#include "kivora/pitch/FootBallFieldViewController.h"
#include "kivora/player/KivoraRankingViewController.h"
#include "kivora/player/MatchViewController.h"
#include "kivora/player/MyAttentionViewController.h"
#include "kivora/team/FootBallTeamViewController.h"
#include "kivora/web/FindWebLinkViewController.h"
#include "testing/ListDriver.h"
#include "testing/NavigationDriver.h"
#include "testing/UIDriver.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableViewCell.h"
#include "ui/Window.h"

using nlohmann::json;
using C = NewFindViewController;

namespace {
constexpr const char* kBanner = "apis/discover/activityGraph";
}

class DiscoverHubTest : public NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        setenv("KIVORA_IMAGE_HOST", server().baseUrl().c_str(), 1);
        server().setDefaultReply(uitest::Reply::json("{}"));
        window = ui::make<ui::Window>();
        root = ui::make<BaseViewController>();
        nav = ui::make<ui::NavigationController>(root);
        nav->navigationBar().setTranslucent(false);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        drain();
    }
    void TearDown() override {
        nav.reset();
        window.reset();
        hub.reset();
        root.reset();
        drain();
        unsetenv("KIVORA_IMAGE_HOST");
        NetTestFixture::TearDown();
    }
    void member() { logIn(7, "tok-7")->save(); }
    void serveBanner(const json& data) { serveBanner(uitest::Reply::json(json{{"status", 1}, {"data", data}}.dump())); }
    void serveBanner(uitest::Reply reply) { server().route("GET", api(kBanner), std::move(reply)); }
    void open() {
        hub = std::make_shared<C>();
        nav->setViewControllers({hub}, false);
        drain();
        window->layoutIfNeeded();
    }
    ui::TableViewCell* cell(int section, int row) {
        window->layoutIfNeeded();
        return hub->mainTabelView()->cellForRowAtIndexPath(ui::IndexPath{section, row}).get();
    }
    // The screen the tap pushed, once the push has ended; nullptr when the hub stayed on top.
    ui::ViewController* tap(int section, int row) {
        uitest::ListDriver::selectRow(*hub->mainTabelView(), ui::IndexPath{section, row});
        advance(1);
        drain();
        auto* top = nav->topViewController();
        return top == hub.get() ? nullptr : top;
    }
    void backToHub() {
        uitest::popToIndex(*nav, 0);
        advanceUntil([&] { return nav->topViewController() == hub.get(); });
        drain();
    }
    std::vector<std::string> events() {
        std::vector<std::string> ids;
        for (const auto& e : kit::Services::standInAnalytics().events()) ids.push_back(e.id);
        return ids;
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<BaseViewController> root;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<C> hub;
};

TEST_F(DiscoverHubTest, TheBannerIsAskedTwiceOnceAndTheDoorsShowTheirOwnParts) {
    serveBanner(json{{"activityGraph", "img/banner.png"}, {"webLink", "http://127.0.0.1:1/x"}});
    open();
    EXPECT_EQ(requestCount(kBanner), 2u);
    EXPECT_EQ(hub->navigationItem().title(), "发现");
    EXPECT_EQ(kit::Services::standInAnalytics().openPages(), (std::vector<std::string>{"发现页面"}));
    ASSERT_TRUE(hub->dataDic.activityGraph);
    EXPECT_EQ(*hub->dataDic.activityGraph, "img/banner.png");
    ASSERT_TRUE(runUntil([&] { return !server().requestsTo("", "/img/banner.png").empty(); }));

    struct Row {
        int section, row;
        const char* title;
        bool rule;
    };
    const Row rows[] = {{1, 0, "我的关注", false}, {2, 0, "发现球队", true}, {2, 1, "发现球员", false},
                        {3, 0, "赛事", true},      {3, 1, "球场", false},    {4, 0, "排行榜", false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.title);
        auto* c = cell(r.section, r.row);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->reuseIdentifier(), C::kCellId);
        auto* title = dynamic_cast<ui::Label*>(c->contentView().viewWithTag(C::TitleTag));
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text(), r.title);
        EXPECT_TRUE(c->contentView().viewWithTag(C::IconTag));
        EXPECT_TRUE(c->contentView().viewWithTag(C::ArrowTag));
        EXPECT_EQ(c->contentView().viewWithTag(C::RuleTag) != nullptr, r.rule);
        EXPECT_FALSE(c->contentView().viewWithTag(C::BannerTag));
    }
    widget::writeShot(hub->view(), "discover-hub");

    // Nothing asks again while the screen lives.
    tap(3, 1);
    backToHub();
    EXPECT_EQ(requestCount(kBanner), 2u);
}

TEST_F(DiscoverHubTest, EachDoorOpensForWhoMayUseItWithTheTabBarHidden) {
    serveBanner(json::object());
    struct Tap {
        int section, row;
        const char* title;
        bool guestMay;
        const char* event;
        std::function<bool(ui::ViewController*)> is;
    };
    const std::vector<Tap> taps = {
        {1, 0, "我的关注", false, nullptr, [](auto* v) { return dynamic_cast<MyAttentionViewController*>(v); }},
        {2, 0, "发现球队", false, nullptr,
         [](auto* v) {
             auto* f = dynamic_cast<FootBallTeamViewController*>(v);
             return f && f->VCtype == 0;
         }},
        {2, 1, "发现球员", false, nullptr,
         [](auto* v) {
             auto* f = dynamic_cast<FootBallTeamViewController*>(v);
             return f && f->VCtype == 1;
         }},
        {3, 0, "赛事", true, "1066", [](auto* v) { return dynamic_cast<MatchViewController*>(v); }},
        {3, 1, "球场", true, "1067", [](auto* v) { return dynamic_cast<FootBallFieldViewController*>(v); }},
        {4, 0, "排行榜", false, "1077", [](auto* v) { return dynamic_cast<KivoraRankingViewController*>(v); }},
    };
    for (bool signedIn : {false, true}) {
        if (signedIn) member();
        open();
        for (const Tap& t : taps) {
            SCOPED_TRACE(std::string(t.title) + (signedIn ? " member" : " guest"));
            kit::Services::standInAnalytics().reset();
            auto* pushed = tap(t.section, t.row);
            EXPECT_EQ(events(), t.event ? std::vector<std::string>{t.event} : std::vector<std::string>{});
            if (signedIn || t.guestMay) {
                ASSERT_TRUE(pushed);
                EXPECT_TRUE(t.is(pushed));
                EXPECT_TRUE(pushed->hidesBottomBarWhenPushed());
                backToHub();
            } else {
                EXPECT_FALSE(pushed);
                EXPECT_TRUE(uitest::find(*hub->view(), C::kNeedLogin));
                advance(3);
                drain();
            }
        }
    }
}

TEST_F(DiscoverHubTest, TheRankingDoorGivesTheUsersOwnId) {
    serveBanner(json::object());
    member();
    open();
    auto* ranking = dynamic_cast<KivoraRankingViewController*>(tap(4, 0));
    ASSERT_TRUE(ranking);
    EXPECT_EQ(ranking->teamId(), 7);
}

TEST_F(DiscoverHubTest, OnlyABannerWithALinkOpensAndABadReplyShowsThePlaceholder) {
    struct Case {
        const char* what;
        uitest::Reply reply;
        bool opens;
        bool picture;
    };
    auto body = [](const json& data) { return uitest::Reply::json(json{{"status", 1}, {"data", data}}.dump()); };
    const std::vector<Case> cases = {
        {"link", body({{"activityGraph", "img/b.png"}, {"webLink", "http://127.0.0.1:1/x"}}), true, true},
        {"no link", body({{"activityGraph", "img/b.png"}}), false, true},
        {"empty link", body({{"activityGraph", "img/b.png"}, {"webLink", ""}}), false, true},
        {"no picture", body({{"webLink", "http://127.0.0.1:1/x"}}), true, false},
        {"not JSON", uitest::Reply::json("<html>"), false, false},
        {"data a list", body(json::array({1, 2})), false, false},
        {"wrong types", body({{"activityGraph", 5}, {"webLink", json::array()}}), false, false},
        {"status 500", [] {
             auto r = uitest::Reply::json("{}");
             r.status = 500;
             return r;
         }(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        serveBanner(c.reply);
        open();
        EXPECT_EQ(hub->dataDic.activityGraph.has_value(), c.picture);
        auto* banner = dynamic_cast<ui::ImageView*>(cell(0, 0)->contentView().viewWithTag(C::BannerTag));
        ASSERT_TRUE(banner);
        if (!c.picture) {
            EXPECT_EQ(banner->image(), ui::Image::named(C::kBannerPlaceholder));
        }
        auto* pushed = tap(0, 0);
        if (c.opens) {
            auto* page = dynamic_cast<FindWebLinkViewController*>(pushed);
            ASSERT_TRUE(page);
            EXPECT_EQ(page->webLinkUrl, "http://127.0.0.1:1/x");
            EXPECT_TRUE(page->hidesBottomBarWhenPushed());
            backToHub();
        } else {
            EXPECT_FALSE(pushed);
        }
    }
}
