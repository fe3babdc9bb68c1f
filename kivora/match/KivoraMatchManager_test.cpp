#include "kivora/match/KivoraMatchManager.h"

#include <gtest/gtest.h>

#include "kivora/model/ModelMatch.h"
#include "kivora/model/NewsModel.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/net/NetTestFixture.h"

class KivoraMatchManagerTest : public NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        logIn(42, "tok");
    }
    void replyIndex(const std::string& body) {
        server().route("GET", api("apis/team/index"), uitest::Reply::json(body));
    }
    static std::vector<std::int64_t> ids(const KivoraMatchManager& m) {
        std::vector<std::int64_t> out;
        for (const auto& match : m.getMainPageCurretnArray()) out.push_back(match->matchId);
        return out;
    }
};

TEST_F(KivoraMatchManagerTest, KeepsComingStartedGamesAndScoredInReplyOrder) {
    // id, run state, type: started activities (1, 128) and other run states are dropped.
    replyIndex(R"({"status": 0, "matchdatas": [
        {"matchId": 1, "matchRunState": 3, "matchType": 7},
        {"matchId": 2, "matchRunState": 1, "matchType": 128},
        {"matchId": 3, "matchRunState": 1, "matchType": 7},
        {"matchId": 4, "matchRunState": 2, "matchType": 7},
        {"matchId": 5, "matchRunState": 0, "matchType": 128},
        {"matchId": 6, "matchRunState": 3, "matchType": 128},
        {"matchId": 7, "matchRunState": -1, "matchType": 7},
        {"matchId": 8, "matchRunState": 0, "matchType": 7},
        17, "x"],
        "tweetdatas": [{"tId": 11, "content": "赢了"}, {"tId": 12, "imgUrl": "a.png,b.png"}, 3]})");
    KivoraMatchManager m;
    EXPECT_EQ(m.receiveMainPageTeamScheduleAndTweeets("3"), "0");
    EXPECT_EQ(ids(m), (std::vector<std::int64_t>{1, 3, 5, 6, 8}));
    EXPECT_EQ(m.getCurrentMatchListCount(), 5);
    EXPECT_EQ(m.getHistoryMatchListCount(), 0);
    ASSERT_EQ(m.getTweetCount(), 2);
    EXPECT_EQ(m.getTweetsArray()[0]->tId, 11);
    EXPECT_EQ(m.getTweetsArray()[0]->content, "赢了");
    EXPECT_EQ(m.getTweetsArray()[1]->imgUrl, "a.png,b.png");

    const auto request = server().lastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->queryValue("teamId"), "3");
    EXPECT_EQ(request->queryValue("login_user_id"), "42");
}

TEST_F(KivoraMatchManagerTest, NoTeamClearsBothListsWithoutARequest) {
    replyIndex(R"({"status": 0, "matchdatas": [{"matchId": 1}], "tweetdatas": [{"tId": 11}]})");
    KivoraMatchManager m;
    ASSERT_EQ(m.receiveMainPageTeamScheduleAndTweeets("3"), "0");
    server().clear();
    EXPECT_EQ(m.receiveMainPageTeamScheduleAndTweeets("0"), "0");
    EXPECT_TRUE(server().requests().empty());
    EXPECT_EQ(m.getCurrentMatchListCount(), 0);
    EXPECT_EQ(m.getTweetCount(), 0);
}

TEST_F(KivoraMatchManagerTest, AFailedLoadEmptiesTheScheduleAndKeepsThePosts) {
    replyIndex(R"({"status": 0, "matchdatas": [{"matchId": 1}], "tweetdatas": [{"tId": 11}]})");
    KivoraMatchManager m;
    ASSERT_EQ(m.receiveMainPageTeamScheduleAndTweeets("3"), "0");

    // A refusal carries no text of its own: the manager's, even after an earlier failure.
    server().route("POST", api("apis/matches/15/users/42"), uitest::Reply::json(R"({"status": -1, "msg": "已截止"})"));
    ASSERT_EQ(m.signUpForMatchWithMatchID("15", "3"), "已截止");
    replyIndex(R"({"status": -1, "msg": "没有权限"})");
    EXPECT_EQ(m.receiveMainPageTeamScheduleAndTweeets("3"), KivoraMatchManager::kFallbackFailure);
    EXPECT_EQ(m.getCurrentMatchListCount(), 0);
    ASSERT_EQ(m.getTweetCount(), 1);
    EXPECT_EQ(m.getTweetsArray()[0]->tId, 11);
}

TEST_F(KivoraMatchManagerTest, WithoutNetworkTheTransportTextIsReturned) {
    setenv("KIVORA_API_BASE_URL", "http://127.0.0.1:1/vantor_api/", 1);
    KivoraMatchManager m;
    const std::string text = m.receiveMainPageTeamScheduleAndTweeets("3");
    EXPECT_NE(text, "0");
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text, m.requestController().requestFailMsg());
}

TEST_F(KivoraMatchManagerTest, ASuccessfulReplyWithoutListsShowsNothing) {
    for (const char* body : {R"({"status": 0})", "{}", R"({"status": 1, "matchdatas": {"a": 1}, "tweetdatas": 5})"}) {
        replyIndex(body);
        KivoraMatchManager m;
        EXPECT_EQ(m.receiveMainPageTeamScheduleAndTweeets("3"), "0") << body;
        EXPECT_EQ(m.getCurrentMatchListCount(), 0) << body;
        EXPECT_EQ(m.getTweetCount(), 0) << body;
    }
}

TEST_F(KivoraMatchManagerTest, AttendanceCallsPassThrough) {
    struct Case {
        const char* method;
        std::function<std::string(KivoraMatchManager&)> call;
        const char* reply;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"POST", [](auto& m) { return m.signUpForMatchWithMatchID("15", "3"); }, R"({"status": 0})", "0"},
        {"PUT", [](auto& m) { return m.pendingForMatchWithMatchID("15", "3"); }, R"({"status": 1})", "0"},
        {"DELETE", [](auto& m) { return m.leaveForMatchWithMatchID("15", "3", "加班"); }, R"({"status": 0})", "0"},
        {"PUT", [](auto& m) { return m.pendingForMatchWithMatchID("15", "3"); }, R"({"status": -2, "msg": "人满了"})",
         "人满了"},
    };
    for (const auto& c : cases) {
        server().clear();
        server().route(c.method, api("apis/matches/15/users/42"), uitest::Reply::json(c.reply));
        KivoraMatchManager m;
        EXPECT_EQ(c.call(m), c.expected) << c.method << c.reply;
        const auto request = server().lastRequest();
        ASSERT_TRUE(request);
        const auto value = [&](const char* key) {
            const std::string q = request->queryValue(key);
            return q.empty() ? request->formValue(key) : q;
        };
        EXPECT_EQ(value("teamId"), "3");
        EXPECT_EQ(value("reason"), std::string(c.method) == "DELETE" ? "加班" : "");
    }
}
