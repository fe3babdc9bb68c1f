/*
 * Drives the home page against a stub server and checks what it asks for, shows and stores. A load
 * is a chain of four requests (user, unread count, team, schedule with posts). A typical test
 * routes the replies, opens the page, waits with settle() and then reads the recorded requests,
 * the page's fields, the texts in the window or the stored flags. Returning to the page starts the
 * chain again, so later replies can be tried on one open page. Routes must be in place before the
 * step that sends the request, and stored values outlive a page unless a case sets them again.
 */
#include "kivora/app/KivoraView.h"

#include <gtest/gtest.h>

#include "base/UserDefaults.h"
#include "kit/Services.h"
#include "kit/StandInAnalytics.h"
#include "kit/StandInFeedback.h"
#include "kivora/common/WidgetShots.h"
#include "testing/UIDriver.h"
#include "kivora/account/LoginViewController.h"
#include "kivora/app/KivoraViewTesting.h"
#include "kivora/app/KivoraSideScrollView.h"
#include "kivora/net/RecordLoader.h"
#include "kivora/app/PushMessageViewController.h"
#include "kivora/location/CLocationUtil.h"
#include "kivora/match/KivoraMatchManager.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/team/AllTeamViewController.h"
#include "kivora/team/CreatTeamController.h"
#include "kivora/team/KivoraBriefAllTeamListViewController.h"
#include "kivora/team/NewTeamController.h"
#include "kivora/team/TeamView.h"
#include "kivora/team/TeamViewController.h"
#include "ui/Button.h"
#include "ui/Layer.h"
#include "ui/ImageView.h"
#include "ui/TableView.h"

namespace {

// The badge counts as a circle when its corner radius is exactly half its height, so a badge 20
// points high needs a radius of 10.
bool isRedCircle(const ui::Label& badge) {
    return badge.backgroundColor() == ui::Color::rgb(225, 70, 89) &&
           badge.layer().cornerRadius() == badge.frame().height() / 2;
}

}  // namespace

// chain() keeps only the four paths of the chain, in order of arrival, so other requests such as
// the launch image do not disturb the comparison.
TEST_F(KivoraViewTest, FirstStartAsksForTheUserOnceThenTheRestOfTheChainInOrder) {
    auto user = storeUser();
    routeChain();
    open(user);
    ASSERT_TRUE(settleUntil([&] { return count("apis/team/index") == 1; }));
    settle();
    EXPECT_EQ(chain(), (std::vector<std::string>{"api/v1/users/7", "apis/message/unread",
                                                 "apis/team/getTeamInfoById", "apis/team/index"}));
    auto requests = server().requests();
    // Returns the first request with that path, or an empty record if there is none, so a request
    // that was not sent fails the value checks below instead of stopping the test.
    auto find = [&](const std::string& p) {
        for (const auto& r : requests)
            if (r.path == api(p)) return r;
        return uitest::RecordedRequest{};
    };
    // The parameter names differ between the endpoints: the user request sends user_id, while the
    // unread count sends userId.
    EXPECT_EQ(find("api/v1/users/7").queryValue("user_id"), "7");
    EXPECT_EQ(find("apis/message/unread").queryValue("userId"), "7");
    EXPECT_EQ(find("apis/team/getTeamInfoById").queryValue("teamId"), "42");
    EXPECT_EQ(find("apis/team/index").queryValue("teamId"), "42");
    // The reply's record keeps the device's id and tokens and becomes the stored session.
    EXPECT_EQ(home->mUser->userName, "王队");
    // The routed reply carries usersId 999, so a 7 here shows that the device's own id won over
    // the one in the reply.
    EXPECT_EQ(home->mUser->usersId, 7);
    EXPECT_EQ(ModelUser::shareUser()->userName, "王队");
    // The reply has no token at all. Storing its record as it came would lose the one saved by
    // storeUser().
    EXPECT_EQ(ModelUser::shareUser()->userToken, "token");
    // The feedback service learns the stored user's phone.
    const auto info = kit::Services::standInFeedback().userInfo();
    // Stops the test if the entry is missing, because at() on the next line would throw.
    ASSERT_TRUE(info.count("contact"));
    EXPECT_EQ(info.at("contact").asDictionary()["电话"].asString(), "13800000000");
}

// A plain return skips the user request. The stored flag "teamChanged" set to "1" brings it back,
// and the page sets the flag to "0" once the chain has run, so the next return is a plain one
// again.
TEST_F(KivoraViewTest, ReturningAsksAgainFromTheUnreadCountUnlessTheTeamChanged) {
    auto user = storeUser();
    routeChain();
    open(user);
    settle();
    // Forgets the requests of the first load, so that chain() sees only those caused by the
    // return.
    server().clear();
    leaveAndReturn();
    EXPECT_EQ(chain(), (std::vector<std::string>{"apis/message/unread", "apis/team/getTeamInfoById",
                                                 "apis/team/index"}));

    base::UserDefaults::standard().setString("teamChanged", "1");
    server().clear();
    leaveAndReturn();
    EXPECT_EQ(chain(), (std::vector<std::string>{"api/v1/users/7", "apis/message/unread",
                                                 "apis/team/getTeamInfoById", "apis/team/index"}));
    EXPECT_EQ(base::UserDefaults::standard().stringForKey("teamChanged"), "0");
}

// The count may come as a number or as text: 7 and "12" both give a badge. Zero, an object in
// place of the number and a body that is not JSON give none, marked by a null badge in the table.
TEST_F(KivoraViewTest, TheUnreadBadgeShowsACountFromOne) {
    struct Case {
        const char* reply;
        const char* badge;
    } cases[] = {{R"({"data":0})", nullptr}, {R"({"data":7})", "7"}, {R"({"data":"12"})", "12"},
                 {"not json", nullptr}, {R"({"data":{"n":3}})", nullptr}};
    auto user = storeUser();
    routeChain();
    open(user);
    settle();
    // The cases share one page, so each starts with the badge the one before it left. "not json"
    // comes after "12" and therefore also checks that an existing badge is removed.
    for (const auto& c : cases) {
        server().route("GET", api("apis/message/unread"), uitest::Reply::json(c.reply));
        leaveAndReturn();
        if (!c.badge) {
            EXPECT_FALSE(home->unreadedCountLabel) << c.reply;
            continue;
        }
        ASSERT_TRUE(home->unreadedCountLabel) << c.reply;
        const ui::Label& badge = *home->unreadedCountLabel;
        EXPECT_EQ(badge.text(), c.badge);
        EXPECT_EQ(badge.superview(), home->messageBtnBackView.get());
        EXPECT_EQ(badge.frame(), (ui::Rect{12, 5, 20, 20}));
        EXPECT_TRUE(isRedCircle(badge));
    }
    // A failed count leaves the badge as it was and the chain goes on.
    server().route("GET", api("apis/message/unread"), uitest::Reply::json(R"({"data":3})"));
    leaveAndReturn();
    // A server error differs from an unreadable body: the 500 keeps the "3" from the load before,
    // where "not json" above took the badge away.
    server().route("GET", api("apis/message/unread"), uitest::Reply::json("{}", 500));
    server().clear();
    leaveAndReturn();
    ASSERT_TRUE(home->unreadedCountLabel);
    EXPECT_EQ(home->unreadedCountLabel->text(), "3");
    EXPECT_EQ(count("apis/team/getTeamInfoById"), 1u);
}

// The role is worked out by comparing the user's id, 7, with the leader and the admins of the team
// reply. In the last case the leader matches, but team id 0 means there is no team, so the captain
// flag is still "0".
TEST_F(KivoraViewTest, RoleFlagsFollowTheTeamReply) {
    struct Case {
        const char* who;
        std::int64_t leader;
        std::string admins;
        std::int64_t teamId;
        const char* isCaptain;
        bool isAdmin;
    } cases[] = {
        {"leader", kUserId, "[]", kTeamId, "1", false},
        {"admin", 1, R"([{"usersId":3},{"usersId":7}])", kTeamId, "0", true},
        {"member", 1, R"([{"usersId":3}])", kTeamId, "0", false},
        {"no team", kUserId, "[]", 0, "0", false},
    };
    auto user = storeUser();
    routeChain();
    open(user);
    settle();
    for (const auto& c : cases) {
        // Only the team route changes. A plain return is enough to fetch it, because the chain
        // then restarts at the unread count and goes on to the team.
        routeTeam(c.leader, c.admins, c.teamId);
        leaveAndReturn();
        auto& store = base::UserDefaults::standard();
        // The two flags are stored with different types, isCaptain as the text "1" or "0" and
        // isAdmin as a boolean. Comparing whole values catches a change of type as well as of
        // content.
        EXPECT_EQ(store.objectForKey("isCaptain"), base::Value(c.isCaptain)) << c.who;
        EXPECT_EQ(store.objectForKey("isAdmin"), base::Value(c.isAdmin)) << c.who;
        // The add button is there for each of the roles, the plain member and the user without a
        // team included.
        EXPECT_TRUE(home->addButton) << c.who;
    }
}

// A failure of the first request has to end the chain with the page and the stored role untouched.
// Only the 403 shows the expired text; the other three show the general failure text.
TEST_F(KivoraViewTest, AFailedUserRequestStopsTheChainSaysSoAndChangesNothing) {
    struct Case {
        const char* what;
        uitest::Reply reply;
        bool expiredToast;
    } cases[] = {
        {"403", uitest::Reply::json(R"({"msg":"expired"})", 403), true},
        {"500", uitest::Reply::json("{}", 500), false},
        {"a reply without a user record", uitest::Reply::json(R"({"status":1})"), false},
        {"not json", uitest::Reply::json("<html>"), false},
    };
    auto user = storeUser();
    // An unread count of 7 puts a badge on the page, so the cases below can tell that a failed
    // load left it there.
    routeChain(kUserId, "[]", 7);
    open(user);
    settle();
    ASSERT_TRUE(home->unreadedCountLabel);
    const auto teamBefore = home->teamDate;
    for (const auto& c : cases) {
        server().route("GET", api("api/v1/users/7"), c.reply);
        // These replies would remove the badge and end the captain role if the chain went on past
        // the failed user request, which makes a chain that does not stop visible in the checks
        // below.
        server().route("GET", api("apis/message/unread"), uitest::Reply::json(R"({"data":0})"));
        routeTeam(1, "[]", 99);
        // Without this flag a return would skip the user request, and the failing reply would not
        // be asked for. It is set again for each case.
        base::UserDefaults::standard().setString("teamChanged", "1");
        server().clear();
        // The steps of leaveAndReturn() are written out because that helper settles after the pop,
        // and the toast could be gone by then. Here the wait for the toast starts straight after
        // the pop.
        nav->pushViewController(std::make_shared<BaseViewController>(), false);
        settle(0.5);
        nav->popViewController(false);
        // Stops as soon as the text appears. In the cases that expect no toast it runs for the
        // full 1.2 seconds before it gives false.
        const bool toast = settleUntil([&] { return shows(KivoraView::kExpiredText); }, 1.2);
        EXPECT_EQ(toast, c.expiredToast) << c.what;
        // A failed load is told as one, not passed off as a user without a team.
        if (!c.expiredToast) {
            EXPECT_EQ(home->progressHud()->labelText(), KivoraView::kLoadFailedText) << c.what;
        }
        settle(1);
        EXPECT_EQ(chain(), (std::vector<std::string>{"api/v1/users/7"})) << c.what;
        EXPECT_TRUE(home->unreadedCountLabel) << c.what;
        EXPECT_EQ(home->teamDate, teamBefore) << c.what;
        EXPECT_EQ(home->mUser->userName, "王队") << c.what;
        EXPECT_EQ(home->mUser->usersId, 7) << c.what;
        EXPECT_EQ(base::UserDefaults::standard().stringForKey("isCaptain"), "1") << c.what;
        // Gives the message of this case time to go away, so that the next case does not find it
        // still in the window.
        settle(3);
    }
}

// A user record is taken whole or not at all. With a null main team even the good name "新名" is
// dropped and "王队" stays. The last two cases do name team 42, so their name is taken, and the id
// missing from the nested team record still ends up as 42.
TEST_F(KivoraViewTest, AUserReplyThatDoesNotMapKeepsTheStoredUserAndItsRoles) {
    struct Case {
        const char* what;
        std::string data;
        const char* name;  // the stored name afterwards
    } cases[] = {
        {"null values", R"({"userName":null,"userBelongToMainTeam":null,"telphone":null})", "王队"},
        {"an empty record", "{}", "王队"},
        {"a text for the record", R"("x")", "王队"},
        {"a list for the record", R"([{"userBelongToMainTeam":0}])", "王队"},
        {"a value of the wrong kind", R"({"userName":"别人","userBelongToMainTeam":[0]})", "王队"},
        {"one value and a null", R"({"userName":"新名","userBelongToMainTeam":null})", "王队"},
        {"a main team of nulls", R"({"userName":"新名","userBelongToMainTeam":42,)"
                                 R"("teamUserBelongToMainTeamInstance":{"teamId":null}})", "新名"},
        {"a main team without its id", R"({"userBelongToMainTeam":42,"teamUserBelongToMainTeamInstance":{"memberCount":3}})",
         "新名"},
    };
    auto user = storeUser();
    routeChain();
    open(user);
    settle();
    auto& store = base::UserDefaults::standard();
    ASSERT_EQ(store.stringForKey("isCaptain"), "1");
    for (const auto& c : cases) {
        server().route("GET", api("api/v1/users/7"), uitest::Reply::json(R"({"status":1,"data":)" + c.data + "}"));
        store.setString("teamChanged", "1");
        server().clear();
        leaveAndReturn();
        settle();
        auto stored = ModelUser::shareUser();
        EXPECT_EQ(stored->userName, c.name) << c.what;
        EXPECT_EQ(stored->userBelongToMainTeam, kTeamId) << c.what;
        // The nested team record has to agree with the main team id, also where the reply gave
        // that record a null id or none.
        EXPECT_EQ(stored->teamUserBelongToMainTeamInstance()->teamId, kTeamId) << c.what;
        EXPECT_EQ(stored->telphone, "13800000000") << c.what;
        EXPECT_EQ(stored->usersId, kUserId) << c.what;
        EXPECT_EQ(home->mUser->userBelongToMainTeam, kTeamId) << c.what;
        EXPECT_EQ(store.stringForKey("isCaptain"), "1") << c.what;
        EXPECT_FALSE(store.objectForKey("isAdmin").isNull()) << c.what;
        // Not each case has to reach the team request. Those that do must ask for team 42, not for
        // a team 0 read out of a null.
        for (const auto& r : server().requests())
            if (r.path == api("apis/team/getTeamInfoById")) {
                EXPECT_EQ(r.queryValue("teamId"), "42") << c.what;
            }
        store.setString("teamChanged", "");
    }
}

// On a first load there is no earlier content to fall back on, so the page must show the failure
// itself. The empty texts would tell the user that there is no team, schedule or post, which a
// failed request cannot know.
TEST_F(KivoraViewTest, AFailedFirstLoadShowsTheFailureNeverTheNoTeamFaces) {
    const struct Case {
        const char* what;
        bool storedTeam;    // the stored user names its main team, with its record
        bool everyReply;    // every reply of the chain fails, not only the user's
        uitest::Reply reply;
    } cases[] = {
        {"html 500", true, false, uitest::Reply::json("<html>500</html>", 500)},
        {"not json, every reply", false, true, uitest::Reply::json("not json")},
        {"a value of the wrong kind", true, false,
         uitest::Reply::json(R"({"status":1,"data":{"userName":"别人","userBelongToMainTeam":[0]}})")},
        {"a text for the record, every reply", false, true, uitest::Reply::json(R"({"status":1,"data":"x"})")},
        {"a refusal, every reply", true, true, uitest::Reply::json(R"({"status":-1,"msg":"x"})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A main team id of 0 stands for a user without a stored team.
        auto user = storeUser(kUserId, c.storedTeam ? kTeamId : 0);
        if (c.storedTeam) {
            // storeUser() has already saved the user, but without a team name. The record is
            // filled in and saved again so that the header has a name to show when the load fails.
            user->teamUserBelongToMainTeamInstance()->teamId = kTeamId;
            user->teamUserBelongToMainTeamInstance()->teamName = "星河FC";
            user->save();
        }
        // The good replies go in first and the failing ones replace them. In the other order
        // routeChain() would overwrite the failures.
        routeChain();
        server().route("GET", api("api/v1/users/7"), c.reply);
        if (c.everyReply)
            for (const char* p : {"apis/message/unread", "apis/team/getTeamInfoById", "apis/team/index"})
                server().route("GET", api(p), c.reply);
        open(user);
        settle();
        EXPECT_TRUE(home->teamLoader().failed());
        EXPECT_FALSE(shows(TeamView::kNoTeamName));
        EXPECT_FALSE(shows(KivoraSideScrollView::kEmptyText));
        EXPECT_FALSE(shows("暂无动态，这就去发一条"));
        EXPECT_TRUE(shows(KivoraView::kLoadFailedText));
        ASSERT_TRUE(home->header);
        // A stored main team stays the user's.
        EXPECT_EQ(home->header->teamNameLabel()->text(), c.storedTeam ? "星河FC" : KivoraView::kLoadFailedText);

        // No roster came: the board does not open empty.
        home->tackticalBtnClicked();
        EXPECT_FALSE(home->formationView);
        settle(3);
        // The logo opens the stored team; without one it says the load failed, not "join or create".
        ui::ImageView logo;
        // The page decides from its user where the tap leads, so any image view will do as the
        // argument.
        home->teamClick(logo);
        settle(1);
        auto* team = dynamic_cast<TeamViewController*>(nav->topViewController());
        EXPECT_EQ(team != nullptr, c.storedTeam);
        EXPECT_FALSE(dynamic_cast<CreatTeamController*>(nav->topViewController()));
        // Going back to the root suits both outcomes: the team page was pushed when a team is
        // stored, and otherwise there may be nothing to pop.
        nav->popToRootViewController(false);
        settle(1);

        // A pull-down asks for everything again, and a good chain shows the team.
        routeChain();
        // After a failed first load this call must restart at the user request, since the team's
        // name can only arrive if the earlier steps succeed now.
        home->loadTeamScheduleAndTweets();
        settle();
        EXPECT_FALSE(home->teamLoader().failed());
        EXPECT_EQ(home->header->teamNameLabel()->text(), "星河FC");
        EXPECT_TRUE(shows(KivoraSideScrollView::kEmptyText));
        // Each case needs a first load of its own. A page kept open would carry the good data just
        // loaded into the next case.
        close();
    }
}

// A failed first load knows no user: coming back asks for the whole chain again, never for the
// team of no user (which would read as "no team" and show the empty faces for the failure).
TEST_F(KivoraViewTest, ReturningAfterAFailedFirstLoadAsksForTheUserAgain) {
    for (const bool storedTeam : {false, true}) {
        SCOPED_TRACE(storedTeam ? "a stored main team" : "no stored main team");
        auto user = storeUser(kUserId, storedTeam ? kTeamId : 0);
        routeChain();
        // The main team is a list instead of a number, so the record is refused although the
        // request itself succeeds. The route must follow routeChain(), which installs a good one
        // for the same path.
        server().route("GET", api("api/v1/users/7"),
                       uitest::Reply::json(R"({"status":1,"data":{"userName":"别人","userBelongToMainTeam":[0]}})"));
        open(user);
        settle();
        ASSERT_TRUE(home->teamLoader().failed());
        server().clear();
        leaveAndReturn();
        settle();
        // teamChanged is not set in this test, so the user request comes from the failed load
        // alone. It fails again here, and the chain stops after it.
        EXPECT_EQ(chain(), std::vector<std::string>{"api/v1/users/7"});
        EXPECT_TRUE(home->teamLoader().failed());
        EXPECT_FALSE(shows(TeamView::kNoTeamName));
        EXPECT_FALSE(shows("暂无动态，这就去发一条"));
        EXPECT_TRUE(shows(KivoraView::kLoadFailedText));

        // Once the user reads, the rest follows.
        routeChain();
        server().clear();
        leaveAndReturn();
        settle();
        EXPECT_EQ(chain(), (std::vector<std::string>{"api/v1/users/7", "apis/message/unread",
                                                     "apis/team/getTeamInfoById", "apis/team/index"}));
        EXPECT_FALSE(home->teamLoader().failed());
        EXPECT_EQ(home->header->teamNameLabel()->text(), "星河FC");
        close();
    }
}

// The team and the schedule have separate loaders. A failed schedule leaves the team's name in the
// header, and only the schedule's part may not claim to be empty.
TEST_F(KivoraViewTest, AFailedScheduleLoadSaysSoNeverNoScheduleAndKeepsTheCards) {
    auto user = storeUser();
    routeChain();
    server().route("GET", api("apis/team/index"), uitest::Reply::json("<html>500</html>", 500));
    open(user);
    settle();
    EXPECT_TRUE(home->scheduleLoader().failed());
    // The body of this failure is HTML with no message to quote, so the loader falls back to its
    // fixed text. The refusal at the end of the test carries a msg, and that one is shown instead.
    EXPECT_EQ(home->scheduleLoader().failureText(), KivoraMatchManager::kFallbackFailure);
    EXPECT_TRUE(shows("星河FC"));
    EXPECT_FALSE(shows(KivoraSideScrollView::kEmptyText));
    EXPECT_FALSE(shows("暂无动态，这就去发一条"));
    settle(3);
    server().route("GET", api("apis/team/index"), uitest::Reply::json(R"({"status":1,"matchdatas":[],"tweetdatas":[]})"));
    home->loadTeamScheduleAndTweets();
    settle();
    // The same empty lists that stay hidden after a failure are now a real answer, so the empty
    // texts may appear.
    EXPECT_TRUE(home->scheduleLoader().showsEmptyFace());
    EXPECT_TRUE(shows(KivoraSideScrollView::kEmptyText));
    EXPECT_TRUE(shows("暂无动态，这就去发一条"));

    // A refused reload says what the server said.
    settle(3);
    server().route("GET", api("apis/team/index"), uitest::Reply::json(R"({"status":-1,"msg":"球队已解散"})"));
    home->loadTeamScheduleAndTweets();
    settle();
    EXPECT_TRUE(home->scheduleLoader().failed());
    EXPECT_EQ(home->scheduleLoader().failureText(), "球队已解散");
}

// The replies cover a server error, bodies without a usable team, and refusals with and without a
// message. For each of them the page keeps its team, the user stays captain and the chain ends
// before the schedule.
TEST_F(KivoraViewTest, AFailedOrUnreadableTeamReplyKeepsTheRolesAndTheHeader) {
    auto user = storeUser();
    routeChain();
    open(user);
    settle();
    const auto before = home->teamDate;
    // For a user with a main team, a readable reply without that team is a failed load too, not "no team".
    for (auto reply : {uitest::Reply::json("{}", 502), uitest::Reply::json("not json"),
                       uitest::Reply::json(R"({"status":1})"), uitest::Reply::json(R"({"status":-1,"msg":"您已不是该队成员"})"),
                       uitest::Reply::json(R"({"status":-1,"msg":""})"),
                       uitest::Reply::json(R"({"status":1,"teamInfo":null,"leader":null})"),
                       uitest::Reply::json(R"({"status":1,"teamInfo":{"teamName":"?"}})")}) {
        server().route("GET", api("apis/team/getTeamInfoById"), reply);
        server().clear();
        leaveAndReturn();
        EXPECT_EQ(home->teamDate, before) << reply.body;
        EXPECT_EQ(base::UserDefaults::standard().stringForKey("isCaptain"), "1") << reply.body;
        // The schedule request comes after the team in the chain, so a count of zero shows that
        // the chain stopped at the team reply.
        EXPECT_EQ(count("apis/team/index"), 0u) << reply.body;
        // A refusal says what the server said; any other failure the page's own text.
        const bool refusedWithText = reply.body.find("您已不是该队成员") != std::string::npos;
        EXPECT_EQ(home->progressHud()->labelText(), refusedWithText ? "您已不是该队成员" : KivoraView::kLoadFailedText)
            << reply.body;
        // The logo still leads to the team, not to the page for finding one.
        ui::ImageView logo;
        home->teamClick(logo);
        settle(1);
        auto* team = dynamic_cast<TeamViewController*>(nav->topViewController());
        // The team id comes from the stored user and not from the failed reply, so the page still
        // opens for team 42.
        EXPECT_TRUE(team && team->teamID == "42") << reply.body;
        nav->popToRootViewController(false);
        settle(0.5);
    }
}

// A team reply that reads but whose leader is null or left out cannot tell the user's role: the
// stored one stays, where a leader who is someone else ends it.
TEST_F(KivoraViewTest, ATeamReplyWithoutItsLeaderKeepsTheStoredRole) {
    auto user = storeUser();
    routeChain();
    open(user);
    settle();
    ASSERT_EQ(base::UserDefaults::standard().stringForKey("isCaptain"), "1");
    const std::string team = R"({"status":1,"teamInfo":{"teamId":42,"teamName":"星河FC"},)";
    // Each piece brings its own trailing comma, so the empty string, which leaves the leader out,
    // still joins into valid JSON.
    for (const std::string& leader : {std::string(R"("leader":null,)"), std::string(R"("leader":{"usersId":null},)"), std::string()}) {
        server().route("GET", api("apis/team/getTeamInfoById"), uitest::Reply::json(team + leader + R"("admins":[]})"));
        leaveAndReturn();
        EXPECT_EQ(base::UserDefaults::standard().stringForKey("isCaptain"), "1") << leader;
    }
    // User 501 is a different person from the stored user 7. A leader who is named and is not the
    // user is what changes the flag from "1" to "0".
    routeTeam(501);
    leaveAndReturn();
    EXPECT_EQ(base::UserDefaults::standard().stringForKey("isCaptain"), "0");
}

// A main team of 0 given outright by the user reply is a real answer: the user has no team. It
// gives the create state without a failure, and the schedule is not requested.
TEST_F(KivoraViewTest, AUserWithoutAMainTeamGetsTheCreateStateAndNoScheduleRequest) {
    auto user = storeUser(kUserId, 0);
    routeChain();
    server().route("GET", api("api/v1/users/7"),
                   uitest::Reply::json(R"({"status":1,"data":{"userName":"新人","userBelongToMainTeam":0}})"));
    // The same body counts as a failed load for a user who has a main team. Here it confirms that
    // there is none, because the user reply said 0.
    server().route("GET", api("apis/team/getTeamInfoById"), uitest::Reply::json(R"({"status":1})"));
    open(user);
    settle();
    EXPECT_FALSE(home->teamLoader().failed());
    EXPECT_EQ(paths({"apis/team/getTeamInfoById"}).size(), 1u);
    // The lambda is called on the spot and gives the teamId of the first team request. If no such
    // request was sent the result is an empty text, which does not equal "0", so the check fails
    // then too.
    EXPECT_EQ(server().requests().empty() ? "" : [&] {
        for (const auto& r : server().requests())
            if (r.path == api("apis/team/getTeamInfoById")) return r.queryValue("teamId");
        return std::string();
    }(), "0");
    EXPECT_EQ(count("apis/team/index"), 0u);
    EXPECT_TRUE(shows("创建/加入球队"));
    EXPECT_TRUE(shows("没有日程，快去创建吧"));
    EXPECT_TRUE(shows("暂无动态，这就去发一条"));
    EXPECT_EQ(base::UserDefaults::standard().stringForKey("isCaptain"), "0");
}

// A user reply that does not say which team is the user's main one is a failed load, whether a
// main team is stored or none is known yet: never "no team", never a request for team 0 in its place.
TEST_F(KivoraViewTest, AUserReplyWithoutItsMainTeamIsAFailedLoad) {
    const struct {
        const char* what;
        std::int64_t storedTeam;
        const char* data;
    } cases[] = {
        {"left out, none stored", 0, R"({"userName":"新人","teamUserBelongToMainTeamInstance":{"teamId":42}})"},
        {"null, none stored", 0, R"({"userName":"新人","userBelongToMainTeam":null})"},
        {"left out, one stored", kTeamId, R"({"userName":"新人"})"},
        {"null, one stored", kTeamId, R"({"userName":null,"userBelongToMainTeam":null})"},
    };
    // Where no team is stored the first case is the telling one: the nested record says team 42,
    // but without userBelongToMainTeam the reply still does not settle the main team.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& store = base::UserDefaults::standard();
        // Set before the page opens, so that a load which wrongly concludes "no team" would show
        // up as a changed role.
        store.setString("isCaptain", "1");
        auto user = storeUser(kUserId, c.storedTeam);
        routeChain();
        server().route("GET", api("api/v1/users/7"), uitest::Reply::json(std::string(R"({"status":1,"data":)") + c.data + "}"));
        // The count of team requests below must start at zero for each case, without those of an
        // earlier page.
        server().clear();
        open(user);
        settle();
        EXPECT_TRUE(home->teamLoader().failed());
        EXPECT_EQ(count("apis/team/getTeamInfoById"), 0u);
        EXPECT_FALSE(shows(TeamView::kNoTeamName));
        EXPECT_FALSE(shows(KivoraSideScrollView::kEmptyText));
        EXPECT_FALSE(shows("暂无动态，这就去发一条"));
        EXPECT_TRUE(shows(KivoraView::kLoadFailedText));
        EXPECT_EQ(store.stringForKey("isCaptain"), "1") << "the stored role stays";
        EXPECT_EQ(ModelUser::shareUser()->userBelongToMainTeam, c.storedTeam);
        close();
    }
}

// Loading is a state of its own beside empty and failed. The slow user reply holds the page in it
// long enough to look at the texts.
TEST_F(KivoraViewTest, WhileTheFirstLoadIsOutThePageSaysItIsLoadingNeverNothingThere) {
    auto user = storeUser();
    routeChain();
    auto slow = uitest::Reply::json(R"({"status":1,"data":{"userName":"王队","userBelongToMainTeam":42}})");
    // open() ends with settle(0), which waits until no request is pending. It would return only
    // after these 400 ms, when the loading text has already been replaced.
    slow.delay = std::chrono::milliseconds(400);
    server().route("GET", api("api/v1/users/7"), slow);
    // Opened as open() does, without waiting for the chain.
    window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    home = std::make_shared<KivoraView>();
    home->mUser = user;
    nav = std::make_shared<ui::NavigationController>(home);
    tabs = std::make_shared<ui::TabBarController>();
    tabs->setViewControllers({nav, std::make_shared<ui::NavigationController>(std::make_shared<BaseViewController>())});
    window->setRootViewController(tabs);
    window->layoutIfNeeded();
    // Runs the work queued on the main queue by the first layout. The second layout then places
    // whatever that work added, before the window is searched for texts.
    drain();
    window->layoutIfNeeded();
    ASSERT_TRUE(home->header);
    EXPECT_TRUE(home->teamLoader().showsLoadingFace());
    EXPECT_TRUE(shows(RecordLoader::kLoadingText));
    EXPECT_FALSE(shows(KivoraSideScrollView::kEmptyText));
    EXPECT_FALSE(shows("暂无动态，这就去发一条"));
    EXPECT_FALSE(shows(TeamView::kNoTeamName));
    // Now the delayed reply and the rest of the chain may arrive, and the loading text gives way
    // to the team and a schedule known to be empty.
    settle();
    EXPECT_TRUE(shows("星河FC"));
    EXPECT_TRUE(shows(KivoraSideScrollView::kEmptyText)) << "the team has no schedule";
}

TEST_F(KivoraViewTest, AFixAtZeroZeroIsIgnoredAndTheFirstRealOneIsKeptOnce) {
    open();
    ASSERT_TRUE(home->locService);
    CLocationUtil& holder = CLocationUtil::sharedInstance();
    // The holder is shared by the whole process. Resetting it keeps coordinates left by an earlier
    // test from satisfying the checks at the end.
    holder.setLatitude(0);
    holder.setLongtitude(0);
    // A position of 0, 0 is treated as no fix: nothing is kept and the service goes on running.
    // The next position, 39.9 and 116.4, is stored and stops the service.
    home->userLocationDidUpdate(kit::Location::at(0, 0));
    EXPECT_TRUE(home->locService->isRunning());
    EXPECT_FALSE(home->currentLocation);
    home->userLocationDidUpdate(kit::Location::at(39.9, 116.4));
    EXPECT_FALSE(home->locService->isRunning());
    EXPECT_DOUBLE_EQ(holder.latitude(), 39.9);
    EXPECT_DOUBLE_EQ(holder.longtitude(), 116.4);
    EXPECT_DOUBLE_EQ(holder.myCurrentLoc()->coordinate.latitude, 39.9);
    EXPECT_DOUBLE_EQ(holder.myCurrentLoc()->coordinate.longitude, 116.4);
}

// No user is stored here, so open() takes whatever shareUser() gives and the page treats it as a
// guest: none of the chain's requests is sent, and the table under the panel cannot scroll.
TEST_F(KivoraViewTest, AGuestSeesTheGuestPanelUnderTheButtonsAndIsSentToTheLogin) {
    open();
    settle();
    EXPECT_TRUE(chain().empty());
    EXPECT_FALSE(home->backTableView().isScrollEnabled());
    ASSERT_TRUE(home->noLoginView);
    EXPECT_EQ(home->noLoginView->frame().y(), KivoraView::kHeaderHeight);
    EXPECT_TRUE(shows(KivoraView::kGuestText));
    // Both top buttons stay reachable above the table and the panel.
    auto* messageHit = uitest::tap(*home->messageBtnImageView);
    EXPECT_TRUE(messageHit && messageHit->isDescendantOf(home->messageBtnBackView.get()));
    settle(1);
    // The login comes inside a navigation controller of its own, presented over the page and not
    // pushed on the page's stack.
    auto* presented = dynamic_cast<ui::NavigationController*>(home->presentedViewController());
    ASSERT_TRUE(presented);
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(presented->viewControllers().front()));
    EXPECT_FALSE(presented->isNavigationBarHidden());
}

TEST_F(KivoraViewTest, TheLoginButtonOfTheGuestPanelPresentsTheLogin) {
    open();
    settle();
    // The search is limited to the guest panel, so a view with the same title elsewhere in the
    // window cannot be tapped by mistake.
    auto* button = uitest::find(*home->noLoginView, KivoraView::kLoginButtonTitle);
    ASSERT_TRUE(button);
    uitest::tap(*button);
    settle(1);
    EXPECT_TRUE(dynamic_cast<ui::NavigationController*>(home->presentedViewController()));
}

TEST_F(KivoraViewTest, TheMessageButtonOpensTheMessageCentreForAUser) {
    auto user = storeUser();
    routeChain();
    open(user);
    settle();
    home->messageClicked();
    settle(1);
    EXPECT_TRUE(dynamic_cast<PushMessageViewController*>(nav->topViewController()));
    EXPECT_TRUE(nav->topViewController()->hidesBottomBarWhenPushed());
}

// The bar's alpha is the scroll offset divided by 100 and held between 0 and 1: 25 gives 0.25, a
// pull-down of -30 stays at 0 and 400 stays at 1.
TEST_F(KivoraViewTest, TheTopBarFadesInOverTheFirstHundredPoints) {
    open();
    struct Case {
        double y, alpha;
    } cases[] = {{-30, 0}, {0, 0}, {25, 0.25}, {99, 0.99}, {100, 1}, {400, 1}};
    ui::TableView& table = home->backTableView();
    for (const auto& c : cases) {
        table.setContentOffset({0, c.y});
        home->scrollViewDidScroll(table);
        EXPECT_DOUBLE_EQ(home->topNavigationView->alpha(), c.alpha) << c.y;
    }
}

TEST_F(KivoraViewTest, TheDrawerSlidesInAndItsExitsLeadOnOrReload) {
    auto user = storeUser();
    routeChain();
    open(user);
    settle();
    // Everything up to the next settle() is checked at once after the click: the drawer exists,
    // knows its user and the page it reports to, and its centre already has the final value.
    home->mianTeamClick();
    ASSERT_TRUE(home->briefTeamVC);
    EXPECT_EQ(home->briefTeamVC->userID(), "7");
    EXPECT_EQ(home->briefTeamVC->drawerProtocol(), home);
    const auto& drawer = home->briefTeamVC->view();
    EXPECT_TRUE(drawer->isDescendantOf(window.get()));
    const ui::Size screen = ui::Screen::main().bounds().size;
    EXPECT_EQ(drawer->center(), (ui::Point{screen.width / 2, screen.height / 2}));
    settle(0.5);

    // Closing it (perhaps after a switch of the main team) runs the whole chain again.
    server().clear();
    // teamChanged is not set here, yet the user request is part of the chain. Closing the drawer
    // therefore asks for more than a plain return to the page does.
    home->disMissDrawer();
    settle();
    EXPECT_EQ(chain(), (std::vector<std::string>{"api/v1/users/7", "apis/message/unread",
                                                 "apis/team/getTeamInfoById", "apis/team/index"}));
    home->creatTeamBtnClicked();
    settle(1);
    auto* form = dynamic_cast<NewTeamController*>(nav->topViewController());
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isfromcreat);
    nav->popViewController(false);
    settle(1);
    home->allTeamButtonClicked();
    settle(1);
    auto* all = dynamic_cast<AllTeamViewController*>(nav->topViewController());
    ASSERT_TRUE(all);
    EXPECT_EQ(all->userID, "7");
}

TEST_F(KivoraViewTest, TheDrawerIsAChildWhileShownSoItsPageIsLogged) {
    auto user = storeUser();
    routeChain();
    server().route("GET", api("apis/team/getMineTeam"),
                   uitest::Reply::json(R"({"status":0,"datas":[{"teamMembersId":1,"teamMembersTeamId":42,)"
                                       R"("teamTeamMembersTeamInstance":{"teamId":42,"teamName":"星河FC"}}]})"));
    open(user);
    settle();
    auto& analytics = kit::Services::standInAnalytics();
    // Drops the pages logged so far, the home page's own among them, so that the list holds just
    // what opening the drawer adds.
    analytics.reset();
    home->mianTeamClick();
    // The page drops its reference when the drawer closes. This copy keeps the drawer alive so
    // that its view and parent can still be checked afterwards.
    auto drawer = home->briefTeamVC;
    ASSERT_TRUE(drawer);
    EXPECT_EQ(drawer->parentViewController(), home.get());
    EXPECT_EQ(analytics.openPages(), (std::vector<std::string>{"球队抽屉列表"}));
    settle(1);
    EXPECT_EQ(drawer->tableView()->numberOfRowsInSection(0), 1);
    widget::writeShot(window, "drawer-over-home");

    uitest::tap(*drawer->gestureAreaView());
    // The page view is closed in the log as soon as the tap is handled. The view and the parent
    // link are only checked after the settling below, which gives the closing time to finish.
    EXPECT_TRUE(analytics.openPages().empty());
    settle(1);
    EXPECT_FALSE(drawer->view()->isDescendantOf(window.get()));
    EXPECT_EQ(drawer->parentViewController(), nullptr);
    EXPECT_FALSE(home->briefTeamVC);

    // Opened again, and left through the team list: logged in and out once more.
    home->mianTeamClick();
    settle(1);
    EXPECT_EQ(analytics.openPages(), (std::vector<std::string>{"球队抽屉列表"}));
    uitest::tap(*home->briefTeamVC->allTeamDetailBtn());
    settle(1);
    // The list may now hold the team list's page, so only the drawer's entry is counted. The local
    // name hides the fixture's open() for the rest of the test.
    const auto open = analytics.openPages();
    EXPECT_EQ(std::count(open.begin(), open.end(), std::string("球队抽屉列表")), 0);
}

TEST_F(KivoraViewTest, TheHeaderLogoOpensTheMainTeamOrTheCreatePage) {
    auto user = storeUser();
    routeChain();
    open(user);
    settle();
    ui::ImageView logo;
    home->teamClick(logo);
    settle(1);
    auto* team = dynamic_cast<TeamViewController*>(nav->topViewController());
    ASSERT_TRUE(team);
    EXPECT_EQ(team->teamID, "42");
    nav->popViewController(false);
    settle(1);
    // Changed only on the page's own user and not saved, which shows that the logo's target is
    // chosen from mUser at the moment of the tap.
    home->mUser->userBelongToMainTeam = 0;
    home->teamClick(logo);
    settle(1);
    EXPECT_TRUE(dynamic_cast<CreatTeamController*>(nav->topViewController()));
}

TEST_F(KivoraViewTest, AGuestsDrawerExitsAndLogoLeadToTheLogin) {
    open();
    settle();
    // Both exits have the same signature, so they run as member pointers through the same steps.
    for (auto action : {&KivoraView::creatTeamBtnClicked, &KivoraView::allTeamButtonClicked}) {
        ((*home).*action)();
        settle(1);
        EXPECT_TRUE(home->presentedViewController());
        // The login has to be gone before the next action, or the next check would find the one
        // still presented from this round.
        home->dismiss(false);
        settle(1);
    }
    ui::ImageView logo;
    home->teamClick(logo);
    settle(1);
    EXPECT_TRUE(home->presentedViewController());
    home->dismiss(false);
    settle(1);
    // The drawer's close asks nothing of the server for a guest.
    home->disMissDrawer();
    // A request sent by mistake needs time to reach the server. Without this wait the empty chain
    // below would prove nothing.
    settle();
    EXPECT_TRUE(chain().empty());
}

TEST_F(KivoraViewTest, ThePositionServiceStopsOnAFailureOrWhenThePageGoes) {
    open();
    ASSERT_TRUE(home->locService->isRunning());
    home->userLocationDidFail(kit::LocationError::Denied);
    EXPECT_FALSE(home->locService->isRunning());

    // The first page's service is already stopped by the failure, so leaving is tried on a new
    // page. open() replaces the window, the stack and the page held by the fixture.
    open();
    ASSERT_TRUE(home->locService->isRunning());
    nav->pushViewController(std::make_shared<BaseViewController>(), false);
    settle(0.5);
    EXPECT_FALSE(home->locService->isRunning());
    nav->popViewController(false);
    settle(0.5);
    // Returning does not start the service again: once stopped by leaving, it stays off for this
    // page.
    EXPECT_FALSE(home->locService->isRunning());
}
