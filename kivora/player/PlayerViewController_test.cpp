#include "kivora/player/PlayerViewController.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/NotificationCenter.h"
#include "kit/StandInAnalytics.h"
#include "kit/StandInShare.h"
#include "kivora/account/LoginViewController.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/ImvViewController.h"
#include "kivora/common/KivoraScrollView.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/match/KivoraMyGameView.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/WrapperAdvanceUser.h"
#include "kivora/player/PlayerAlbumViewController.h"
#include "kivora/player/PlayerView.h"
#include "kivora/player/PlayerViewTesting.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/net/RecordLoader.h"
#include "kivora/team/AgreeOrRejectView.h"
#include "kivora/team/AllTeamViewController.h"
#include "kivora/team/ContactCapitainViewController.h"
#include "kivora/web/AboutViewContrller.h"
#include "testing/InputDriver.h"
#include "testing/UIDriver.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"

namespace {

enum class Right { Settings, Invite, HiddenInvite };

struct Opening {
    const char* name;
    std::int64_t viewer;  // 0: a guest
    int followed;         // the reply's isFollow
    std::function<void(PlayerViewController&)> configure;
    bool asRoot;
    const char* title;
    Right right;
    int follow;  // -1 no follow button, else its selected state
    bool chat, answer, reason;
    bool shortScroll;  // C − 49 rather than C
};

}  // namespace

TEST_F(PlayerPageTest, EachOpeningShowsItsControls) {
    const Opening rows[] = {
        {"guest tab", 0, 0, [](auto& p) { p.userID = "0"; }, true, "我", Right::Settings, -1, false, false, false, true},
        {"own tab", 7, 0, [](auto& p) { p.userID = "7"; }, true, "我", Right::Settings, -1, false, false, false, true},
        {"list, followed", 7, 1, [](auto& p) { p.userID = "9", p.isSub = true, p.sourceVC = 1; }, false, "球员信息",
         Right::Invite, 1, true, false, false, true},
        {"list, not followed", 7, 0, [](auto& p) { p.userID = "9", p.isSub = true, p.sourceVC = 1; }, false,
         "球员信息", Right::Invite, 0, false, false, false, false},
        {"follows page", 7, 0,
         [](auto& p) { p.userID = "9", p.isSub = true, p.sourceVC = 1, p.isFromAttention = true; }, false,
         "球员信息", Right::Invite, 1, true, false, false, true},
        {"join request unread", 7, 0,
         [](auto& p) { p.userID = "9", p.isSub = true, p.sourceVC = 2, p.isfromeMessage = "addAgree"; }, false,
         "球员信息", Right::HiddenInvite, -1, false, true, true, false},
        {"join request read", 7, 0,
         [](auto& p) {
             p.userID = "9", p.isSub = true, p.sourceVC = 2, p.isfromeMessage = "addAgree", p.isReadReason = 1;
         },
         false, "球员信息", Right::HiddenInvite, -1, false, true, false, false},
        {"chat, followed", 7, 1,
         [](auto& p) { p.userID = "9", p.isSub = true, p.sourceVC = 2, p.isfromeMessage = "addChart"; }, false,
         "球员信息", Right::HiddenInvite, 1, true, false, false, true},
        {"chat, not followed", 7, 0,
         [](auto& p) { p.userID = "9", p.isSub = true, p.sourceVC = 2, p.isfromeMessage = "addChart"; }, false,
         "球员信息", Right::HiddenInvite, 0, false, false, false, false},
        {"team page, not a sub page", 7, 1, [](auto& p) { p.userID = "9", p.isfromeMessage = "isfromFindteam"; },
         false, "球员信息", Right::HiddenInvite, -1, false, false, false, true},
        {"own id pushed", 7, 0, [](auto& p) { p.userID = "7", p.isSub = true; }, false, "球员信息",
         Right::HiddenInvite, -1, false, false, false, true},
        {"from a roster", 7, 0, [](auto& p) { p.userID = "9", p.isSub = true, p.isFromList = true; }, false,
         "球员信息", Right::HiddenInvite, -1, false, false, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ModelUser::clear();
        CurrentUser::set(nullptr);
        if (row.viewer) signIn(row.viewer);
        auto page = std::make_shared<PlayerViewController>();
        row.configure(*page);
        routeProfile(std::stoll(page->userID), uitest::Reply::json(profile(std::stoll(page->userID), row.followed)));
        show(page, row.asRoot);
        EXPECT_EQ(page->title(), row.title);
        auto item = page->navigationItem().rightBarButtonItem();
        ASSERT_TRUE(item);
        switch (row.right) {
            case Right::Settings: EXPECT_FALSE(page->rightButton()); break;
            case Right::Invite:
                ASSERT_TRUE(page->rightButton());
                EXPECT_FALSE(page->rightButton()->isHidden());
                break;
            case Right::HiddenInvite:
                ASSERT_TRUE(page->rightButton());
                EXPECT_TRUE(page->rightButton()->isHidden());
                break;
        }
        auto* follow = page->playerView()->followBtn();
        if (row.follow < 0) {
            EXPECT_FALSE(follow);
        } else {
            ASSERT_TRUE(follow);
            EXPECT_EQ(follow->isSelected(), row.follow == 1);
        }
        EXPECT_EQ(page->chartView() && page->chartView()->superview() == page->view().get(), row.chat);
        EXPECT_EQ(page->agreeView() && page->agreeView()->superview() == page->view().get(), row.answer);
        EXPECT_EQ(page->reasonView() && page->reasonView()->superview() == window.get(), row.reason);
        const double c = page->contentHeight();
        EXPECT_DOUBLE_EQ(page->scrollview()->frame().height(), row.shortScroll ? c - 49 : c);
        page->readApplyReason();
        window->setRootViewController(nullptr);
        drain();
    }
}

TEST_F(PlayerPageTest, FollowsPageShowsTheChatBarBeforeTheReply) {
    signIn(7);
    auto page = std::make_shared<PlayerViewController>();
    page->userID = "9", page->isSub = true, page->sourceVC = 1, page->isFromAttention = true;
    auto reply = uitest::Reply::json(profile(9, 1));
    reply.delay = std::chrono::milliseconds(300);
    routeProfile(9, reply);
    show(page, false, false);
    ASSERT_TRUE(page->chartView());
    EXPECT_EQ(page->chartView()->superview(), page->view().get());
    EXPECT_DOUBLE_EQ(page->scrollview()->frame().height(), page->contentHeight() - 49);
    ASSERT_TRUE(advanceUntil([&] { return page->playerView() != nullptr; }));
    EXPECT_TRUE(page->playerView()->followBtn()->isSelected());
}

TEST_F(PlayerPageTest, ProfileRequestAndFailures) {
    signIn(7);
    auto page = std::make_shared<PlayerViewController>();
    page->userID = "9", page->isSub = true, page->sourceVC = 1;
    routeProfile(9, uitest::Reply::json(profile(9)));
    show(page);
    auto first = server().lastRequest();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->queryValue("user_id"), "9");
    EXPECT_EQ(page->playerView()->nameLabel()->text(), "王五");

    // A 403 says the session expired; the header is rebuilt from the last good reply.
    routeProfile(9, uitest::Reply::json("{}", 403));
    auto* before = page->playerView();
    page->viewWillAppear(false);
    ASSERT_TRUE(advanceUntil([&] { return page->playerView() != before; }));
    EXPECT_TRUE(uitest::find(*page->view(), PlayerViewController::kExpiredText));
    EXPECT_EQ(page->playerView()->nameLabel()->text(), "王五");
    advance(3);

    // Other failures and bad replies keep the header and say so.
    const std::string huge(1 << 20, 'x');
    struct Bad {
        const char* name;
        uitest::Reply reply;
        const char* text = RecordLoader::kFailureText;
    } bad[] = {
        {"refused", uitest::Reply::json(R"({"status":-1,"msg":"用户不存在"})"), "用户不存在"},
        {"data null", uitest::Reply::json(R"({"status":1,"data":null})")},
        {"no data", uitest::Reply::json(R"({"status":1})")},
        {"status no number", uitest::Reply::json(R"({"status":"abc","data":{"usersId":9,"userName":"某"}})")},
        {"status 500", uitest::Reply::json("{}", 500)},
        {"dropped", uitest::Reply::dropped()},
        {"not JSON", uitest::Reply::json("<html>")},
        {"data a number", uitest::Reply::json(R"({"status":1,"data":5})")},
        {"isFollow a text", uitest::Reply::json(R"({"status":1,"isFollow":"yes","data":{"usersId":9}})")},
        {"huge signature", uitest::Reply::json(R"({"status":1,"data":{"usersId":9,"userSignature":")" + huge +
                                               R"("}})")},
        {"id past 64 bits", uitest::Reply::json(R"({"status":1,"data":{"usersId":99999999999999999999999}})")},
    };
    for (auto& b : bad) {
        SCOPED_TRACE(b.name);
        routeProfile(9, b.reply);
        auto* old = page->playerView();
        page->viewWillAppear(false);
        ASSERT_TRUE(advanceUntil([&] { return page->playerView() != old; }));
        EXPECT_FALSE(uitest::find(*page->view(), PlayerViewController::kExpiredText));
        EXPECT_TRUE(page->profileLoader().failedOverRecord());
        EXPECT_TRUE(uitest::find(*page->view(), b.text)) << b.text;
        ASSERT_TRUE(page->playerView()->nameLabel());
        EXPECT_EQ(page->playerView()->nameLabel()->text(), "王五");
        EXPECT_EQ(page->playerView()->figures().height, "1.75");
        advance(3);
    }
}

TEST_F(PlayerPageTest, AFailedFirstLoadShowsTheFailureFaceNeverAZeroedProfile) {
    signIn(7);
    const struct {
        const char* name;
        uitest::Reply reply;
        const char* text;
    } cases[] = {
        {"refused", uitest::Reply::json(R"({"status":-1,"msg":"用户不存在"})"), "用户不存在"},
        {"not JSON", uitest::Reply::json("<html>"), RecordLoader::kFailureText},
        {"empty", uitest::Reply::json(""), RecordLoader::kFailureText},
        {"truncated", uitest::Reply::json(profile(9).substr(0, 60)), RecordLoader::kFailureText},
        {"status 500", uitest::Reply::json("{}", 500), RecordLoader::kFailureText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reply = c.reply;
        reply.delay = std::chrono::milliseconds(100);
        routeProfile(9, reply);
        auto page = std::make_shared<PlayerViewController>();
        page->userID = "9", page->isSub = true;
        show(page, false, false);
        ASSERT_TRUE(page->face());
        EXPECT_EQ(page->face()->noticeStr(), RecordLoader::kLoadingText);
        ASSERT_TRUE(advanceUntil([&] { return page->profileLoader().failed(); }));
        EXPECT_FALSE(page->playerView()) << "no header of zeros";
        ASSERT_TRUE(page->face());
        EXPECT_EQ(page->face()->noticeStr(), c.text);
        EXPECT_EQ(page->face()->superview(), page->scrollview());

        // A tap on the face asks again.
        advance(1);  // the loading overlay fades
        routeProfile(9, uitest::Reply::json(profile(9)));
        ASSERT_TRUE(uitest::tap(*page->face()));
        ASSERT_TRUE(advanceUntil([&] { return page->playerView() != nullptr; }));
        EXPECT_EQ(page->playerView()->nameLabel()->text(), "王五");
        EXPECT_FALSE(page->face());
        advance(3);
        uitest::pop(*nav);
        drain();
    }
}

TEST_F(PlayerPageTest, AJoinRequestCanBeAnsweredWhenTheApplicantsProfileFailed) {
    signIn(7);
    routeProfile(9, uitest::Reply::json("<html>500</html>", 500));
    auto page = std::make_shared<PlayerViewController>();
    page->userID = "9", page->isSub = true, page->sourceVC = 2, page->isfromeMessage = "addAgree";
    page->isReadReason = 1;
    show(page, false, false);
    ASSERT_TRUE(advanceUntil([&] { return page->profileLoader().failed(); }));
    ASSERT_TRUE(page->agreeView());
    EXPECT_EQ(page->agreeView()->superview(), page->view().get());
    EXPECT_TRUE(page->face());
    advance(1);
}

TEST_F(PlayerPageTest, TheOwnProfileIsReadOverTheStoredUserAndNumbersMayComeAsText) {
    signIn(7, 1, "陈志远");
    auto stored = ModelUser::shareUser();
    stored->userHeight = 178;
    stored->userWeight = 72;
    stored->save();
    // Nulls and keys left out keep the stored values; a number as its text is read by its value.
    routeProfile(7, uitest::Reply::json(R"({"status":1,"isFollow":null,"data":{"usersId":7,"userName":null,)"
                                        R"("userHeight":"181","position":"2"}})"));
    auto page = std::make_shared<PlayerViewController>();
    page->userID = "7";
    show(page, true);
    ASSERT_TRUE(page->user());
    EXPECT_EQ(page->playerView()->nameLabel()->text(), "陈志远");
    EXPECT_EQ(page->playerView()->figures().height, "1.81");
    EXPECT_EQ(page->playerView()->figures().weight, "72");
    EXPECT_EQ(page->user()->data->position, 2);
    EXPECT_FALSE(page->profileLoader().failed());
}

TEST_F(PlayerPageTest, LateReplyAfterThePageClosedIsDropped) {
    signIn(7);
    auto page = std::make_shared<PlayerViewController>();
    page->userID = "9", page->isSub = true;
    auto reply = uitest::Reply::json(profile(9));
    reply.delay = std::chrono::milliseconds(200);
    routeProfile(9, reply);
    show(page, false, false);
    std::weak_ptr<PlayerViewController> weak = page;
    uitest::pop(*nav);
    page.reset();
    ASSERT_TRUE(server().waitForRequests(1, std::chrono::seconds(5)));
    advance(1);
    EXPECT_TRUE(weak.expired());
}
