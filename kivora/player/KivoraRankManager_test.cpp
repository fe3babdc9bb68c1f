/*
 * Runs the manager against a fake server and checks both what it sends and what it holds
 * afterwards. The main test plays a table of steps on one manager, each step setting a reply,
 * making a call and comparing the result text, the full contents and the request. The steps build
 * on each other: the rows and the start offset expected in one come from those before it, so
 * moving or removing a step changes what later ones must expect. Two further tests cover reading
 * rows by category and a very long reply.
 */
#include "kivora/player/KivoraRankManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kivora/net/NetTestFixture.h"

using uitest::Reply;
using M = KivoraRankManager;

namespace {

// "T:name" or "P:name" per row of each list, the lists apart by "|", then the own entry.
std::string contents(const M& m) {
    // Both getters are asked for each index, and the one of the wrong class gives nullptr, so the
    // letter in the output shows which class the row was stored as. Two teams in the second list
    // with no own entry read "|T:a,T:b,||-".
    std::string out;
    const int counts[] = {m.getRankTeamMatchCount(), m.getRankScoreCount(), m.getRankIconCount()};
    for (int c = 0; c < 3; ++c) {
        for (int i = 0; i < counts[c]; ++i) {
            if (auto t = m.getRankTeamMatchModel(i, c)) out += "T:" + t->teamName + ",";
            if (auto p = m.getRankPlayerMatchModel(i, c)) out += "P:" + p->userName + ",";
        }
        out += "|";
    }
    auto own = m.getRankUserModel();
    return out + (own ? own->name + " " + own->property + " " + own->ranking : "-");
}

// One call on the manager with the reply it meets. The path, filter and start describe the request
// expected, result is the text the call returns, and after is what contents must give once it is
// done.
struct Step {
    const char* name;
    std::function<std::string(M&)> call;
    Reply reply;
    const char* path;  // below the API base; "" when nothing is sent
    const char* filter;
    const char* start;
    std::string result;
    std::string after;
};

std::function<std::string(M&)> refresh(int type, int catagory, int rankClass) {
    // Captured by value, since the step runs the call after this helper has returned. The team id
    // is fixed at 7, which the test reads back at its end.
    return [=](M& m) { return m.refreshTeamRankDataWithTeamId(7, type, catagory, rankClass); };
}
std::function<std::string(M&)> more(int type, int catagory, int rankClass) {
    return [=](M& m) { return m.loadMoreTeamRankDataWithTeamId(7, type, catagory, rankClass); };
}

}  // namespace

class KivoraRankManagerTest : public NetTestFixture {
protected:
    void play(M& m, const std::vector<Step>& steps) {
        for (const auto& step : steps) {
            SCOPED_TRACE(step.name);
            // Requests of earlier steps are dropped, so the checks below see just the tries made
            // by this one.
            server().clear();
            server().setDefaultReply(step.reply);
            EXPECT_EQ(step.call(m), step.result);
            EXPECT_EQ(contents(m), step.after);
            // A dropped connection is tried again by the transport; every try asks the same.
            auto sent = server().requests();
            // On failure this returns from play, so the remaining steps are not run; the EXPECT
            // checks let the play go on.
            ASSERT_FALSE(sent.empty());
            for (const auto& r : sent) {
                EXPECT_EQ(r.method, "GET");
                EXPECT_EQ(r.path, api(step.path));
                EXPECT_EQ(r.queryValue("filter"), step.filter);
                EXPECT_EQ(r.queryValue("start"), step.start);
                EXPECT_EQ(r.queryValue("count"), "20");
                // The 7 passed in by the helpers must not reach the request.
                EXPECT_EQ(r.queryValue("teamId"), "");
            }
        }
    }
};

// Follows the start offset through successes and failures. The first page brings two rows, yet the
// next start is 20, as the offset moves by the page size and not by the rows received. The empty
// page at 40 also counts, so 60 is asked next; that one fails and 60 is asked again. The three bad
// replies at 80 likewise leave the offset at 80 until a reply reads.
TEST_F(KivoraRankManagerTest, PagesAppendInOrderAndFailuresChangeNothing) {
    const std::string busy = "服务器忙,请稍后再试";
    const std::string two = "|T:星河FC,T:青松,||";
    const std::string three = "|T:星河FC,T:青松,T:远山,||";
    const std::string four = "|T:星河FC,T:青松,T:远山,T:晨光,||";
    const std::string five = "|T:星河FC,T:青松,T:远山,T:晨光,T:x,||";
    auto m = M::initRankManager();
    EXPECT_EQ(m->pageNum(), 0);
    play(*m, {
        {"refresh, goals of teams, local", refresh(2, 1, 0),
         Reply::json(R"({"status":1,"datas":[{"teamId":101,"teamName":"星河FC"},{"teamId":102,"teamName":"青松"}],
                         "myRanking":{"name":"我队","property":12,"ranking":"3"}})"),
         "apis/discover/team/ranking/goal", "2", "0", "1", two + "我队 12 3"},
        {"load more without an own entry keeps the earlier one", more(2, 1, 0),
         Reply::json(R"({"status":1,"datas":[{"teamId":103,"teamName":"远山"}]})"), "apis/discover/team/ranking/goal", "2", "20",
         "1", three + "我队 12 3"},
        {"an empty page", more(2, 1, 0), Reply::json(R"({"status":1,"datas":[]})"),
         "apis/discover/team/ranking/goal", "2", "40", "1", three + "我队 12 3"},
        {"the page after the empty one; status 0 gives its msg", more(2, 1, 0),
         Reply::json(R"({"status":0,"msg":"请先登录","myRanking":{"name":"别人"}})"),
         "apis/discover/team/ranking/goal", "2", "60", "请先登录", three + "我队 12 3"},
        {"the failed page asked again, its rows once; an entry without its values", more(2, 1, 0),
         Reply::json(R"({"status":1,"datas":[{"teamId":104,"teamName":"晨光"}],"myRanking":{"name":"我队"}})"),
         "apis/discover/team/ranking/goal", "2", "60", "1", four + "我队 暂无 暂无"},
        {"status 5", more(2, 1, 0), Reply::json(R"({"status":5,"msg":"x"})"), "apis/discover/team/ranking/goal", "2",
         "80", busy, four + "我队 暂无 暂无"},
        {"not JSON", more(2, 1, 0), Reply::json("<html>portal</html>"), "apis/discover/team/ranking/goal", "2", "80",
         busy, four + "我队 暂无 暂无"},
        {"datas not a list", more(2, 1, 0), Reply::json(R"({"status":1,"datas":{"teamId":105,"teamName":"x"},"myRanking":{"name":"x"}})"),
         "apis/discover/team/ranking/goal", "2", "80", busy, four + "我队 暂无 暂无"},
        {"a row that is not an object, or has no number for its id, is left out", more(2, 1, 0),
         Reply::json(R"({"status":1,"datas":[{"teamId":9,"teamName":"x"},7,{"teamName":"y","teamId":{}},{"teamName":"无号"},{"teamId":null,"teamName":"空号"}]})"),
         "apis/discover/team/ranking/goal", "2", "80", "1", five + "我队 暂无 暂无"},
        {"no answer", more(2, 1, 0), Reply::dropped(), "apis/discover/team/ranking/goal", "2", "100", "与网络失去连接",
         five + "我队 暂无 暂无"},
        {"status 1 without datas", more(2, 1, 0), Reply::json(R"({"status":1})"), "apis/discover/team/ranking/goal",
         "2", "100", "1", five + "我队 暂无 暂无"},
        {"null datas ranks nobody", more(2, 1, 0), Reply::json(R"({"status":1,"datas":null})"),
         "apis/discover/team/ranking/goal", "2", "120", "1", five + "我队 暂无 暂无"},
        {"players, attendance, all: the player path", refresh(1, 0, 1),
         Reply::json(R"({"status":1,"datas":[{"userName":"陈志远","usersId":5}],"myRanking":{"name":"我","property":"4","ranking":9}})"),
         "apis/discover/player/ranking/attend", "1", "0", "1",
         "P:陈志远,|T:星河FC,T:青松,T:远山,T:晨光,T:x,||我 4 9"},
        {"a refresh replaces its list", refresh(1, 0, 1), Reply::json(R"({"status":1,"datas":[{"usersId":107,"userName":"林"}]})"),
         "apis/discover/player/ranking/attend", "1", "0", "1", "P:林,|T:星河FC,T:青松,T:远山,T:晨光,T:x,||我 4 9"},
        {"a failed refresh keeps the rows", refresh(1, 0, 1), Reply::json("<html>"),
         "apis/discover/player/ranking/attend", "1", "0", busy, "P:林,|T:星河FC,T:青松,T:远山,T:晨光,T:x,||我 4 9"},
        {"and the next page follows them", more(1, 0, 1), Reply::json(R"({"status":1,"datas":[{"usersId":108,"userName":"周"}]})"),
         "apis/discover/player/ranking/attend", "1", "20", "1", "P:林,P:周,|T:星河FC,T:青松,T:远山,T:晨光,T:x,||我 4 9"},
        {"a failed first page of coins", refresh(1, 2, 1), Reply::json(R"({"status":-1,"msg":"稍后"})"),
         "apis/discover/player/ranking/assist", "1", "0", "稍后", "P:林,P:周,|T:星河FC,T:青松,T:远山,T:晨光,T:x,||我 4 9"},
        {"the load more after it asks the first page", more(1, 2, 1),
         Reply::json(R"({"status":1,"datas":[{"usersId":109,"userName":"吴"}]})"), "apis/discover/player/ranking/assist", "1", "0",
         "1", "P:林,P:周,|T:星河FC,T:青松,T:远山,T:晨光,T:x,|P:吴,|我 4 9"},
    });
    EXPECT_EQ(m->teamId(), 7);
    // The coins list got one page, on its second try, so its offset is 20 and its page number 1;
    // the failed try did not count.
    EXPECT_EQ(m->pageNum(2), 1);
}

TEST_F(KivoraRankManagerTest, RowsAreReadFromTheCategoryTheyWereLoadedInto) {
    auto m = M::initRankManager();
    server().setDefaultReply(Reply::json(R"({"status":1,"datas":[{"userName":"陈志远","usersId":5}]})"));
    ASSERT_EQ(m->refreshTeamRankDataWithTeamId(0, 3, 2, 1), "1");
    EXPECT_EQ(server().lastRequest()->path, api("apis/discover/player/ranking/assist"));
    ASSERT_TRUE(m->getRankPlayerMatchModel(0, 2));
    EXPECT_EQ(m->getRankPlayerMatchModel(0, 2)->usersId, 5);
    // The row went into the third list, so the first is still empty. The next two lines ask one
    // past the single row and a negative index.
    EXPECT_FALSE(m->getRankPlayerMatchModel(0, 0));
    EXPECT_FALSE(m->getRankPlayerMatchModel(1, 2));
    EXPECT_FALSE(m->getRankPlayerMatchModel(-1, 2));
    EXPECT_FALSE(m->getRankTeamMatchModel(0, 2));  // a player row is no team row
    EXPECT_EQ(m->getRankIconCount(), 1);

    // Emptying another category must leave the loaded one alone.
    m->deleteMarr(0);
    EXPECT_EQ(m->getRankIconCount(), 1);
    m->deleteMarr(2);
    EXPECT_EQ(m->getRankIconCount(), 0);
    ASSERT_EQ(m->refreshTeamRankDataWithTeamId(0, 3, 2, 1), "1");
    m->deleteAllMarr();
    // The "-" is there because neither reply carried myRanking; deleteAllMarr itself does not
    // touch the own entry.
    EXPECT_EQ(contents(*m), "|||-");
}

// Sends 10000 rows in answer to a request for 20. They must all be kept, as the reader's limit is
// 100000 and the page size does not cut a reply.
TEST_F(KivoraRankManagerTest, AHugeReplyIsReadWhole) {
    std::string datas;
    // Ids start at 1 while matchCount equals the row's index, so finding 9999 at index 9999 shows
    // that no row was lost and the order held.
    for (int i = 0; i < 10000; ++i)
        datas += (i ? "," : "") + std::string(R"({"teamId":)") + std::to_string(i + 1) + R"(,"teamName":"队)" + std::to_string(i) + R"(","matchCount":)" +
                 std::to_string(i) + "}";
    server().setDefaultReply(Reply::json(R"({"status":1,"datas":[)" + datas + "]}"));
    auto m = M::initRankManager();
    ASSERT_EQ(m->refreshTeamRankDataWithTeamId(0, 1, 0, 0), "1");
    ASSERT_EQ(m->getRankTeamMatchCount(), 10000);
    EXPECT_EQ(m->getRankTeamMatchModel(9999, 0)->matchCount, 9999);
}
