/*
 * Drives the confirm page on a navigation stack and checks what it shows, what reaches the share
 * service and where its exits lead. The fixture stacks home, an optional opener and a form below
 * the page, because an exit is judged by which of those controllers ends up on top. createdGame()
 * supplies one match, and the cases alter single fields of it before open() pushes the page. Where
 * a test opens several pages, it pops to the root and drains in between, since the opener and form
 * are single objects that each open() pushes again.
 */
#include "kivora/match/KivoraAddGameConfirmViewController.h"

#include <gtest/gtest.h>

#include "base/DateFormatter.h"
#include "base/DeviceSettings.h"
#include "kit/Services.h"
#include "kit/StandInShare.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/common/KRString.h"
#include "kivora/common/KivoraScrollView.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/match/KivoraEventDetailView.h"
#include "kivora/match/KivoraShareApplicationView.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/net/NetTestFixture.h"
#include "testing/NavigationDriver.h"
#include "testing/UIDriver.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Make.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Window.h"

namespace {

using Page = KivoraAddGameConfirmViewController;
using Target = KivoraShareApplicationView::Target;

// Read in GMT+0:00, so the instant doesn't depend on the zone of the machine running the test. The
// result is dereferenced at once, so the text has to fit the pattern.
base::Date wallClock(const char* text) { return *base::DateFormatter("yyyy-MM-dd HH:mm", "GMT+0:00").parse(text); }

std::shared_ptr<ModelTeam> team(std::int64_t id, const std::string& name) {
    auto t = std::make_shared<ModelTeam>();
    t->teamId = id;
    t->teamName = name;
    return t;
}

// As the form fills a created game: the main team, the opponent (or "待定"), pitch, times, kit.
std::shared_ptr<ModelMatch> createdGame(std::int64_t type = 7) {
    auto m = std::make_shared<ModelMatch>();
    // The share test looks for this id as "matchId=88" in the link, so the two have to change
    // together.
    m->matchId = 88;
    m->matchType = type;
    m->teamA = 3;
    m->teamTeamAInstance = team(3, "星河FC");
    // An undecided opponent is a team with id 0 and a placeholder name, not a null team; the share
    // titles below then read "星河FC V.S. 待定".
    m->teamTeamBInstance = team(0, "待定");
    m->pitchMatchPitchInstance = std::make_shared<ModelPitch>();
    m->pitchMatchPitchInstance->pitchName = "朝阳公园球场";
    m->matchTime = wallClock("2016-03-05 19:00");
    m->deadline = wallClock("2016-03-04 18:00");
    m->matchDescription = "提前半小时到";
    m->teamAColor = "红衣白裤";
    m->upperLimitOfMember = 20;
    return m;
}

class AddGameConfirmTest : public NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        // With both apps present the sheet offers WeChat and QQ next to the message button. Tests
        // that need fewer buttons reset this before calling open().
        base::DeviceSettings::setInstalledSchemes({"weixin", "mqq"});
        window = ui::make<ui::Window>();
        nav = ui::make<ui::NavigationController>(home);
        // The game form does this to the shared bar in its own viewDidLoad. The form here is a
        // plain BaseViewController, so the fixture has to do it.
        nav->navigationBar().setTranslucent(false);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        drain();
    }
    void TearDown() override {
        // The controllers go first and the drain follows, so work they left queued runs while the
        // network fixture still stands. The scheme list is static and would otherwise carry over
        // into the next test.
        nav.reset();
        window.reset();
        drain();
        base::DeviceSettings::setInstalledSchemes({});
        NetTestFixture::TearDown();
    }
    // home → opener → form → page, or home → form → page.
    std::shared_ptr<Page> open(std::shared_ptr<ModelMatch> match, bool withOpener = true) {
        // With the opener the stack is four deep, without it three. The captain flag is set before
        // the push, so it is already there when the page loads.
        if (withOpener) uitest::push(*nav, opener);
        uitest::push(*nav, form);
        auto page = Page::initWithMatch(std::move(match));
        page->setCaptain(true);
        uitest::push(*nav, page);
        drain();
        return page;
    }
    static kit::StandInShare& share() { return kit::Services::standInShare(); }
    static ui::Button* button(Page& page, Target target) {
        // Gives null when the sheet has no button for the target, for instance because its app
        // isn't installed. Callers that dereference the result rely on having set up the schemes
        // to match.
        for (const auto& b : page.shareView()->buttons())
            if (b.target == target) return b.button.get();
        return nullptr;
    }

    // Held by the fixture as well as the stack, so comparing raw pointers after a pop is still
    // valid.
    std::shared_ptr<BaseViewController> home = std::make_shared<BaseViewController>();
    std::shared_ptr<BaseViewController> opener = std::make_shared<BaseViewController>();
    std::shared_ptr<BaseViewController> form = std::make_shared<BaseViewController>();
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(AddGameConfirmTest, TitleIsTheMatchTitleOrTheDefault) {
    auto plain = open(createdGame());
    EXPECT_EQ(plain->title(), "创建日程成功");
    EXPECT_EQ(plain->navigationItem().rightBarButtonItem()->title(), "完成");
    EXPECT_TRUE(uitest::find(*plain->view(), "返回修改"));
    EXPECT_TRUE(plain->captain());
    auto m = createdGame();
    m->title = "周末友谊赛";
    nav->popToRootViewController(false);
    drain();
    EXPECT_EQ(open(m)->title(), "周末友谊赛");
}

// The sheet sits 30 below whatever header there is: 255 + 30 = 285 for a game, 175 + 30 = 205 for
// an activity. Types without a header start from 0, which leaves the sheet at 30.
TEST_F(AddGameConfirmTest, HeaderByTypeAndTheSheetBelowIt) {
    const struct {
        std::int64_t type;
        bool header;
        double height, sheetY;
        const char* shot;
    } cases[] = {
        {7, true, 255, 255 + 30, "created-game"},
        {128, true, 175, 175 + 30, "created-activity"},
        {30, false, 0, 30, nullptr},
        {200, false, 0, 30, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto m = createdGame(c.type);
        // An activity has no opponent, so its card must also build with a null team B.
        if (c.type == 128) m->teamTeamBInstance.reset();
        auto page = open(m);
        ASSERT_EQ(page->headerView() != nullptr, c.header);
        if (c.header) {
            EXPECT_EQ(page->headerView()->frame(), (ui::Rect{0, 0, 375, c.height}));
            EXPECT_EQ(page->headerView()->superview(), page->scrollView());
        }
        EXPECT_EQ(page->shareView()->frame(), (ui::Rect{0, c.sheetY, 375, 110}));
        if (c.shot) { EXPECT_TRUE(widget::writeShot(page->view(), c.shot)); }
        nav->popToRootViewController(false);
        drain();
    }
}

TEST_F(AddGameConfirmTest, CardsShowTheFormsValuesAndTheirFallbacks) {
    auto game = open(createdGame());
    auto& card = *game->headerView();
    for (const char* text : {"星河FC", "待定", "朝阳公园球场", "红衣白裤", "限额20人", "报名截止：03-04 18:00"})
        EXPECT_TRUE(uitest::find(card, text)) << text;
    EXPECT_TRUE(uitest::find(card, KivoraEventDetailView::getTime(wallClock("2016-03-05 19:00"))));
    EXPECT_EQ(card.currentDressRoomType(), 0);
    nav->popToRootViewController(false);
    drain();

    // An empty kit and a limit of 0 are replaced by their own wording, while a missing deadline
    // has no substitute and its line must be absent.
    auto bare = createdGame();
    bare->teamAColor.clear();
    bare->upperLimitOfMember = 0;
    bare->deadline.reset();
    auto page = open(bare);
    EXPECT_TRUE(uitest::find(*page->headerView(), "无要求"));
    EXPECT_TRUE(uitest::find(*page->headerView(), "无人数限额"));
    EXPECT_FALSE(uitest::find(*page->headerView(), "报名截止：03-04 18:00"));
    nav->popToRootViewController(false);
    drain();

    auto activity = open(createdGame(128));
    EXPECT_EQ(activity->headerView()->currentDressRoomType(), 2);
    for (const char* text : {"提前半小时到", "星河FC", "朝阳公园球场"}) EXPECT_TRUE(uitest::find(*activity->headerView(), text)) << text;
}

TEST_F(AddGameConfirmTest, SharesByTypeScoreAndKitThroughBothButtons) {
    const std::string date = getDateStringFromDate(wallClock("2016-03-05 19:00"));
    const std::string place = "时间：" + date + "\n地点：朝阳公园球场";
    const std::string kit = place + "\n球衣：红衣白裤";
    const std::string report = "战报中有详细的进球，助攻，红黄牌等技术统计哦！";
    // A score turns the sign-up title and text into a report, and the kit line appears only
    // without a score and with a kit colour set. Type 128 ignores both switches. The picture
    // depends on type and target: 30 and 127 differ between WeChat and QQ, and 200 gives WeChat
    // none at all.
    const struct {
        std::int64_t type;
        bool scored, kit;
        std::string title, text;
        const char *wechat, *qq;
    } cases[] = {
        {7, false, true, "比赛报名：星河FC V.S. 待定", kit, "wechat_warmup", "wechat_warmup"},
        {7, false, false, "比赛报名：星河FC V.S. 待定", place, "wechat_warmup", "wechat_warmup"},
        {7, true, true, "战报：星河FC 3－1 待定", report, "wechat_warmup", "wechat_warmup"},
        {30, false, true, "联赛报名： 星河FC V.S. 待定", kit, "wechat_league", "wechat_warmup"},
        {127, true, false, "联赛战报：星河FC 3－1 待定", report, "wechat_league", "wechat_warmup"},
        {128, false, true, "活动报名： 提前半小时到", place, "wechat_activity", "wechat_activity"},
        {128, true, true, "活动报名： 提前半小时到", place, "wechat_activity", "wechat_activity"},
        {200, false, false, "比赛报名： 星河FC V.S. 待定", place, "", "wechat_warmup"},
        {200, true, true, "比赛战报：星河FC 3－1 待定", report, "", "wechat_warmup"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + (c.scored ? " scored" : "") + (c.kit ? " kit" : ""));
        auto m = createdGame(c.type);
        if (c.scored) {
            m->teamAStatus = 1;
            m->teamAScore = 3;
            m->teamBScore = 1;
        }
        if (!c.kit) m->teamAColor.clear();
        auto page = open(m);
        const std::size_t before = share().shares().size();
        // Each share covers the page with its overlay for a moment.
        for (const Target t : {Target::WechatFriend, Target::QQFriend}) {
            auto* b = button(*page, t);
            // The tap is repeated until the button itself is what gets hit; while the previous
            // overlay is up, something else takes it.
            ASSERT_TRUE(advanceUntil([&] { return uitest::tap(*b) == b; }));
        }
        ASSERT_TRUE(advanceUntil([&] { return share().shares().size() == before + 2; }));
        const auto shares = share().shares();
        const auto& wechat = shares[before];
        const auto& qq = shares[before + 1];
        EXPECT_EQ(wechat.platform, kit::SharePlatform::WeChatSession);
        EXPECT_EQ(qq.platform, kit::SharePlatform::QQ);
        for (const auto* r : {&wechat, &qq}) {
            EXPECT_EQ(r->content.title, c.title);
            EXPECT_EQ(r->content.text, c.text);
            EXPECT_NE(r->content.url.find("matchId=88"), std::string::npos) << r->content.url;
        }
        // An empty name stands for "no picture" and yields empty bytes, which is what the WeChat
        // share of type 200 has to carry.
        const auto bytes = [](const char* name) {
            auto image = ui::Image::named(name);
            return *name && image ? image->pngData() : ui::Image::Bytes{};
        };
        EXPECT_EQ(wechat.content.image, bytes(c.wechat));
        EXPECT_EQ(qq.content.image, bytes(c.qq));
        // The share's report leaves the page as it was.
        EXPECT_EQ(nav->topViewController(), page.get());
        nav->popToRootViewController(false);
        drain();
    }
}

TEST_F(AddGameConfirmTest, ButtonsFollowTheInstalledAppsAndTheMessageButtonDoesNothingYet) {
    // Cleared before the page is built, so the sheet comes up with the message button alone.
    // Tapping it must add no share and leave home, opener, form and page stacked, hence the 4
    // below.
    base::DeviceSettings::setInstalledSchemes({});
    auto page = open(createdGame());
    ASSERT_EQ(page->shareView()->buttons().size(), 1u);
    const std::size_t before = share().shares().size();
    ASSERT_TRUE(uitest::tap(*button(*page, Target::WechatMoment)));
    drain();
    EXPECT_EQ(share().shares().size(), before);
    EXPECT_EQ(nav->topViewController(), page.get());
    EXPECT_EQ(nav->viewControllers().size(), 4u);
}

TEST_F(AddGameConfirmTest, WaysOut) {
    // "完成" passes the form to the screen it was opened from; on the home page's root that is home.
    for (const bool withOpener : {true, false}) {
        SCOPED_TRACE(withOpener);
        auto page = open(createdGame(), withOpener);
        ASSERT_TRUE(uitest::tapBarButton(*nav, *page->navigationItem().rightBarButtonItem()));
        drain();
        // Done has to skip the form in both stacks, landing on whichever controller lies directly
        // beneath it.
        EXPECT_EQ(nav->topViewController(), withOpener ? opener.get() : home.get());
        nav->popToRootViewController(false);
        drain();
    }
    // Back and "返回修改" return to the form.
    auto page = open(createdGame());
    ASSERT_TRUE(uitest::tapBarButton(*nav, *page->navigationItem().leftBarButtonItem()));
    drain();
    EXPECT_EQ(nav->topViewController(), form.get());
    // The same page object goes back on the stack, kept alive by the local pointer, so the edit
    // button is tried from the same position as the back button. Three controllers remain
    // afterwards: home, opener and form.
    uitest::push(*nav, page);
    ASSERT_EQ(uitest::tap(*page->editButton()), page->editButton());
    drain();
    EXPECT_EQ(nav->topViewController(), form.get());
    EXPECT_EQ(nav->viewControllers().size(), 3u);
}

}  // namespace
