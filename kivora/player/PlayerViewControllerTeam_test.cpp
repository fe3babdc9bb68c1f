#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "kit/StandInAnalytics.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/player/PlayerView.h"
#include "kivora/player/PlayerViewTesting.h"
#include "kivora/team/AgreeOrRejectView.h"
#include "testing/InputDriver.h"
#include "testing/UIDriver.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

namespace {

enum class Shows { Nothing, Done, Failed, Alert, Self };

struct Case {
    const char* name;
    bool joinRequest;  // else an invitation from a list page
    std::function<void(PlayerViewController&)> act;
    std::optional<uitest::Reply> reply;  // nothing: no request is expected
    http::Pairs sent;
    Shows shows;
    bool pops;
};

}  // namespace

class PlayerTeamTest : public PlayerPageTest {
protected:
    std::shared_ptr<PlayerViewController> open(bool joinRequest) {
        signIn(7, 3);
        auto page = std::make_shared<PlayerViewController>();
        page->userID = "9", page->isSub = true;
        if (joinRequest) {
            page->sourceVC = 2, page->isfromeMessage = "addAgree", page->messsageTeamId = "3";
            page->additionStr = "我想加入";
            page->isReadReason = 1;
        } else {
            page->sourceVC = 1;
        }
        routeProfile(9, uitest::Reply::json(profile(9)));
        return show(page);
    }
};

TEST_F(PlayerTeamTest, InvitationsAndAnswers) {
    auto invite = [](PlayerViewController& p) {
        p.moreClick();
        ASSERT_TRUE(uitest::pressAlertButton(PlayerViewController::kInviteTitle));
    };
    auto agree = [](PlayerViewController& p) { uitest::tap(*p.agreeView()->agreeButton()); };
    const http::Pairs invitation{{"teamId", "3"}, {"userId", "7"}, {"memberId", "9"}, {"state", "3"},
                                 {"operationType", "1"}};
    const http::Pairs accept{{"teamId", "3"}, {"userId", "9"}, {"memberId", "9"}, {"type", "0"}, {"state", "0"},
                             {"operationType", "3"}};
    const http::Pairs reject{{"teamId", "3"}, {"userId", "9"}, {"memberId", "9"}, {"type", "0"}, {"state", "0"},
                             {"operationType", "4"}};
    const auto ok = uitest::Reply::json(R"({"status":0})");
    const Case cases[] = {
        {"invite", false, invite, ok, invitation, Shows::Done, true},
        {"cancel the sheet", false,
         [](auto& p) {
             p.moreClick();
             ASSERT_TRUE(uitest::pressAlertButton("取消"));
         },
         std::nullopt, {}, Shows::Nothing, false},
        {"invite oneself", false,
         [](auto& p) {
             CurrentUser::get()->usersId = 9;
             p.moreClick();
         },
         std::nullopt, {}, Shows::Self, false},
        {"accept", true, agree, ok, accept, Shows::Done, true},
        {"reject", true,
         [](auto& p) {
             uitest::tap(*p.agreeView()->rejectButton());
             ASSERT_EQ(uitest::visibleAlertTitle(), PlayerViewController::kRejectConfirm);
             ASSERT_TRUE(uitest::pressAlertButton(PlayerViewController::kReject));
         },
         ok, reject, Shows::Done, true},
        {"think again", true,
         [](auto& p) {
             uitest::tap(*p.agreeView()->rejectButton());
             ASSERT_TRUE(uitest::pressAlertButton(PlayerViewController::kRethink));
         },
         std::nullopt, {}, Shows::Nothing, false},
        {"status 2", true, agree, uitest::Reply::json(R"({"status":2,"msg":"他已在队中"})"), accept, Shows::Alert,
         false},
        {"status -1", true, agree, uitest::Reply::json(R"({"status":-1,"msg":"no"})"), accept, Shows::Failed, false},
        {"unreadable reply", true, agree, uitest::Reply::json("oops"), accept, Shows::Failed, false},
        {"transport failure", true, agree, uitest::Reply::dropped(), accept, Shows::Failed, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = open(c.joinRequest);
        if (c.reply) server().route("POST", api(PlayerViewController::kTeamMemberPath), *c.reply);
        const auto before = requestCount(PlayerViewController::kTeamMemberPath);
        c.act(*page);
        drain();
        if (c.reply) {
            ASSERT_TRUE(advanceUntil([&] { return requestCount(PlayerViewController::kTeamMemberPath) > before; }));
            auto sent = server().lastRequest();
            for (const auto& [key, value] : c.sent) EXPECT_EQ(sent->formValue(key), value) << key;
            EXPECT_TRUE(sent->formValue("type").empty() || c.joinRequest) << "no type on an invitation";
        }
        switch (c.shows) {
            case Shows::Nothing: EXPECT_FALSE(uitest::visibleAlert()); break;
            case Shows::Self: EXPECT_EQ(uitest::visibleAlertMessage(), PlayerViewController::kSelfText); break;
            case Shows::Alert:
                ASSERT_TRUE(advanceUntil([] { return uitest::visibleAlert() != nullptr; }));
                EXPECT_EQ(uitest::visibleAlertMessage(), "他已在队中");
                break;
            case Shows::Done:
            case Shows::Failed:
                ASSERT_TRUE(advanceUntil([&] { return page->lab() && page->lab()->alpha() > 0; }));
                EXPECT_EQ(page->lab()->text(),
                          c.shows == Shows::Done ? PlayerViewController::kDoneText : PlayerViewController::kFailedText);
                break;
        }
        if (!c.reply) { EXPECT_EQ(requestCount(PlayerViewController::kTeamMemberPath), before); }
        advance(PlayerViewController::kPopDelay + 0.1);
        drain();
        EXPECT_EQ(nav->topViewController() == page.get(), !c.pops);
        if (uitest::visibleAlert()) uitest::pressAlertButton(uitest::visibleAlertButtons().front());
        advance(3);
        window->setRootViewController(nullptr);
        drain();
    }
}

TEST_F(PlayerTeamTest, TheReasonReturnsOnEveryAppearanceWhileUnread) {
    signIn(7, 3);
    auto page = std::make_shared<PlayerViewController>();
    page->userID = "9", page->isSub = true, page->sourceVC = 2, page->isfromeMessage = "addAgree";
    page->additionStr = "我想加入";
    routeProfile(9, uitest::Reply::json(profile(9)));
    show(page);
    ASSERT_TRUE(page->reasonView());
    EXPECT_EQ(page->reasonView()->superview(), window.get()) << "above the bars";
    EXPECT_TRUE(uitest::find(*page->reasonView(), "我想加入"));
    widget::writeShot(window, "player-join-request");
    uitest::tap(*uitest::find(*page->reasonView(), PlayerViewController::kReadTitle));
    EXPECT_FALSE(page->reasonView()->superview());
    page->viewWillAppear(false);
    auto* before = page->playerView();
    ASSERT_TRUE(advanceUntil([&] { return page->playerView() != before; }));
    EXPECT_EQ(page->reasonView()->superview(), window.get());
    page->readApplyReason();
}

TEST_F(PlayerTeamTest, AnswerBarCountsItsTaps) {
    window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    auto bar = AgreeOrRejectView::initWithFrame({0, 0, 320, 55});
    window->addSubview(bar);
    uitest::tap(*bar->agreeButton());
    uitest::tap(*bar->rejectButton());
    std::vector<std::string> ids;
    for (const auto& e : kit::Services::standInAnalytics().events()) ids.push_back(e.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"10", "11"}));
}
