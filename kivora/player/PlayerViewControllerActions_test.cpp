#include <gtest/gtest.h>

#include <vector>

#include "base/NotificationCenter.h"
#include "kit/StandInAnalytics.h"
#include "kit/StandInShare.h"
#include "kivora/account/LoginViewController.h"
#include "kivora/base/KivoraNotifications.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "kivora/common/ImvViewController.h"
#include "kivora/common/KivoraScrollView.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/match/KivoraMyGameView.h"
#include "kivora/model/ModelUser.h"
#include "kivora/player/PlayerAlbumViewController.h"
#include "kivora/player/PlayerView.h"
#include "kivora/player/PlayerViewTesting.h"
#include "kivora/team/AgreeOrRejectView.h"
#include "kivora/team/AllTeamViewController.h"
#include "kivora/team/ContactCapitainViewController.h"
#include "kivora/web/AboutViewContrller.h"
#include "testing/InputDriver.h"
#include "testing/UIDriver.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace {

// Records the follow notifications posted while it lives.
struct Posted {
    std::vector<std::string> names;
    std::vector<base::NotificationCenter::Token> tokens;
    Posted() {
        namespace n = kivora::notification;
        for (const char* name : {n::kAttentionPlayerChange, n::kChangeAttentionUI, n::kCancleAttentionUI})
            tokens.push_back(base::NotificationCenter::defaultCenter().addObserver(
                name, [this, name](const base::Notification&) { names.push_back(name); }));
    }
};

}  // namespace

class PlayerActionsTest : public PlayerPageTest {
protected:
    std::shared_ptr<PlayerViewController> other(int followed = 0, bool fromAttention = false) {
        signIn(7, 3);
        auto page = std::make_shared<PlayerViewController>();
        page->userID = "9", page->isSub = true, page->sourceVC = 1, page->isFromAttention = fromAttention;
        page->chartName = "王五";
        routeProfile(9, uitest::Reply::json(profile(9, followed)));
        return show(page);
    }
    bool chatShown(PlayerViewController& page) {
        return page.chartView() && page.chartView()->superview() == page.view().get();
    }
    // Taps the follow button and waits for the work to finish.
    void tapFollow(PlayerViewController& page, const std::string& path, const std::string& toast) {
        const auto before = requestCount(path);
        uitest::tap(*page.playerView()->followBtn());
        ASSERT_TRUE(advanceUntil([&] { return requestCount(path) > before; }));
        ASSERT_TRUE(advanceUntil([&] { return uitest::find(*page.view(), toast) != nullptr; }));
    }
};

TEST_F(PlayerActionsTest, FollowAndUnfollow) {
    auto page = other();
    Posted posted;
    const double c = page->contentHeight();
    server().route("POST", api("apis/user/follow"), uitest::Reply::json(R"({"status":1})"));
    tapFollow(*page, "apis/user/follow", PlayerViewController::kFollowedText);
    EXPECT_EQ(server().lastRequest()->formValue("userId"), "9");
    EXPECT_TRUE(uitest::find(*page->view(), PlayerViewController::kFollowedText));
    EXPECT_TRUE(chatShown(*page));
    EXPECT_DOUBLE_EQ(page->scrollview()->frame().height(), c - 49);
    EXPECT_TRUE(hasEvent("1073"));
    EXPECT_EQ(posted.names, std::vector<std::string>{"changeAttentionUI"});
    advance(3);

    kit::Services::standInAnalytics().reset();
    server().route("POST", api("apis/user/unFollow"), uitest::Reply::json(R"({"status":1})"));
    tapFollow(*page, "apis/user/unFollow", PlayerViewController::kUnfollowedText);
    EXPECT_TRUE(uitest::find(*page->view(), PlayerViewController::kUnfollowedText));
    EXPECT_FALSE(chatShown(*page));
    EXPECT_DOUBLE_EQ(page->scrollview()->frame().height(), c);
    EXPECT_FALSE(hasEvent("1073"));
    EXPECT_EQ(posted.names, (std::vector<std::string>{"changeAttentionUI", "cancleAttentionUI"}));
    EXPECT_FALSE(page->playerView()->followBtn()->isSelected());

    // Chat bar opens the chat with the player.
    server().route("POST", api("apis/user/follow"), uitest::Reply::json(R"({"status":1})"));
    advance(3);
    tapFollow(*page, "apis/user/follow", PlayerViewController::kFollowedText);
    uitest::tap(*page->chartView());
    drain();
    auto* chat = dynamic_cast<ContactCapitainViewController*>(nav->topViewController());
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->capitainID, 9);
    EXPECT_EQ(chat->capitainName, "王五");
    EXPECT_TRUE(hasEvent("1075"));
}

TEST_F(PlayerActionsTest, RefusedFollowRestoresTheButtonAndPostsNothing) {
    auto page = other();
    Posted posted;
    server().route("POST", api("apis/user/follow"), uitest::Reply::json(R"({"status":0,"msg":"关注太多了"})"));
    tapFollow(*page, "apis/user/follow", "关注太多了");
    EXPECT_FALSE(page->playerView()->followBtn()->isSelected());
    EXPECT_FALSE(chatShown(*page));
    EXPECT_TRUE(posted.names.empty());
}

TEST_F(PlayerActionsTest, UnfollowFromTheFollowsPageRemovesItsChatBar) {
    auto page = other(0, true);
    Posted posted;
    ASSERT_TRUE(chatShown(*page));
    server().route("POST", api("apis/user/unFollow"), uitest::Reply::json(R"({"status":1})"));
    tapFollow(*page, "apis/user/unFollow", PlayerViewController::kUnfollowedText);
    EXPECT_FALSE(chatShown(*page));
    EXPECT_EQ(posted.names, std::vector<std::string>{"AttentionPlayerChange"});
}

TEST_F(PlayerActionsTest, MenuEntriesByContext) {
    signIn(7);
    // The own tab pushes the personal schedule and the team list.
    auto own = std::make_shared<PlayerViewController>();
    own->userID = "7";
    routeProfile(7, uitest::Reply::json(profile(7)));
    show(own, true);
    auto* menu = own->playerView()->topMenuBackView();
    ASSERT_TRUE(menu);
    uitest::tap(*uitest::find(*menu, "日程"));
    drain();
    auto* games = dynamic_cast<KivoraMyGameView*>(nav->topViewController());
    ASSERT_TRUE(games);
    EXPECT_EQ(games->requetID, "7");
    EXPECT_EQ(games->requestType, "userId");
    EXPECT_TRUE(games->isPersonalSchedulePage);
    uitest::pop(*nav);
    uitest::tap(*uitest::find(*own->playerView()->topMenuBackView(), "球队"));
    drain();
    auto* teams = dynamic_cast<AllTeamViewController*>(nav->topViewController());
    ASSERT_TRUE(teams);
    EXPECT_EQ(teams->userID, "7");
    EXPECT_TRUE(hasEvent("1061"));
    uitest::pop(*nav);
    uitest::tap(*uitest::find(*own->playerView()->topMenuBackView(), "相册"));
    drain();
    auto* album = dynamic_cast<PlayerAlbumViewController*>(nav->topViewController());
    ASSERT_TRUE(album);
    EXPECT_EQ(album->PlayerOrTeam, 0);
    EXPECT_EQ(album->createUserId, 7);
    uitest::pop(*nav);
    ASSERT_TRUE(own->playerView()->bottomButtonView());
    scrollToEnd(*own);
    uitest::tap(*uitest::find(*own->playerView()->bottomButtonView(), "新手教程"));
    drain();
    auto* guide = dynamic_cast<AboutViewContrller*>(nav->topViewController());
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->titleStr, PlayerViewController::kGuideTitle);
    uitest::pop(*nav);
    uitest::tap(*uitest::find(*own->playerView()->bottomButtonView(), "推荐给球友"));
    ASSERT_TRUE(advanceUntil([] { return kit::Services::standInShare().openSheet().has_value(); }));
    auto sheet = kit::Services::standInShare().openSheet();
    EXPECT_EQ(sheet->content.title, "李四推荐最好用的足球app给你");
    EXPECT_EQ(sheet->content.text, PlayerViewController::kInviteShareText);
    EXPECT_TRUE(hasEvent("1059"));
    kit::Services::standInShare().cancelSheet();
    advance(1);

    // The avatar opens the picture viewer.
    own->scrollview()->setContentOffset({0, 0});
    uitest::tap(*own->playerView()->iconImageView());
    drain();
    EXPECT_TRUE(dynamic_cast<ImvViewController*>(nav->presentedViewController()));
}

TEST_F(PlayerActionsTest, RefusedEntriesShowTheirToasts) {
    signIn(7);
    struct Row {
        const char* message;
        const char* entry;
        const char* toast;
    } rows[] = {
        {"", "日程", PlayerViewController::kNoScheduleText},
        {"isfromFindteam", "日程", PlayerViewController::kMessageScheduleText},
        {"addChart", "球队", PlayerViewController::kMessageTeamsText},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.toast);
        auto page = std::make_shared<PlayerViewController>();
        page->userID = "9", page->isSub = true, page->isfromeMessage = row.message;
        page->sourceVC = std::string(row.message) == "addChart" ? 2 : 0;
        routeProfile(9, uitest::Reply::json(profile(9)));
        show(page);
        uitest::tap(*uitest::find(*page->playerView()->topMenuBackView(), row.entry));
        drain();
        EXPECT_TRUE(uitest::find(*page->view(), row.toast));
        EXPECT_EQ(nav->topViewController(), page.get());
        window->setRootViewController(nullptr);
        drain();
    }
}

TEST_F(PlayerActionsTest, GuestEntriesPresentTheLoginButTheAlbumOpens) {
    auto page = std::make_shared<PlayerViewController>();
    page->userID = "0";
    routeProfile(0, uitest::Reply::json(profile(0)));
    show(page, true);
    ASSERT_TRUE(page->playerView()->bottomButtonView()) << "a guest on an empty profile sees the own rows";
    // Each return from the login reloads the page, which builds a new header.
    const struct Entry {
        bool ownRows;
        const char* text;
    } entries[] = {{false, "球队"}, {false, "日程"}, {true, "新手教程"}, {true, "推荐给球友"}};
    for (const auto& e : entries) {
        SCOPED_TRACE(e.text);
        auto* header = page->playerView();
        page->scrollview()->setContentOffset({0, 0});
        if (e.ownRows) scrollToEnd(*page);
        uitest::tap(*uitest::find(e.ownRows ? *header->bottomButtonView() : *header->topMenuBackView(), e.text));
        drain();
        auto* login = dynamic_cast<ui::NavigationController*>(nav->presentedViewController());
        ASSERT_TRUE(login);
        EXPECT_TRUE(dynamic_cast<LoginViewController*>(login->topViewController()));
        nav->dismiss(false);
        advance(1);
    }
    page->setClick();
    drain();
    EXPECT_TRUE(nav->presentedViewController());
    nav->dismiss(false);
    drain();
    advance(1);
    page->scrollview()->setContentOffset({0, 0});
    uitest::tap(*uitest::find(*page->playerView()->topMenuBackView(), "相册"));
    drain();
    EXPECT_TRUE(dynamic_cast<PlayerAlbumViewController*>(nav->topViewController()));
}
