/*
 * Drives the find page's requests through the running demo server and checks the replies, partly
 * as raw JSON and partly through the client's own model classes, so that a reply the client could
 * not read fails too. The expected names, ids and counts come from the fixtures, so a change to
 * those users, teams or phone numbers has to be matched here. The follow test changes the server's
 * state and reads it back with separate requests.
 */
#include "DemoServerTest.h"

namespace {

using namespace demotest;

TEST_F(DemoServerTest, TheDiscoverBannerAndThePhoneListSearchesPage) {
    const json banner = call("GET", "apis/discover/activityGraph", guest).body;
    const std::string picture = banner["data"]["activityGraph"];
    const std::string link = banner["data"]["webLink"];
    EXPECT_EQ(client->Get(("/" + picture).c_str())->status, 200);
    // rfind with position 0 only matches at the very start, so this is a prefix test.
    ASSERT_EQ(link.rfind("http://127.0.0.1:", 0), 0u);
    EXPECT_EQ(client->Get(link.substr(link.find('/', 7)).c_str())->status, 200);

    const std::string phones = "13800138001|13800138002|13800138003";
    // Gives the number of rows on one page. The requests carry no session, since these searches
    // work without one.
    const auto count = [&](const char* path, const std::string& paging) {
        return call("POST", path, "", "phoneList=" + phones + "&" + paging).body["datas"].size();
    };
    EXPECT_EQ(count("apis/search/user", "start=0&count=20"), 3u);
    // Three users match, so pages of two hold 2 rows and then 1.
    EXPECT_EQ(count("apis/search/user", "start=0&count=2"), 2u);
    EXPECT_EQ(count("apis/search/user", "start=2&count=2"), 1u);
    const auto teams = count("apis/search/team", "start=0&count=20");
    EXPECT_GE(teams, 1u);
    // A start equal to the number of matches is just past the last row and must give an empty
    // page, not an error.
    EXPECT_EQ(count("apis/search/team", "start=" + std::to_string(teams) + "&count=20"), 0u);
    EXPECT_TRUE(WrappersUser::objectFromJSON(call("POST", "apis/search/user", "", "phoneList=" + phones + "&start=0&count=20").text));
}

TEST_F(DemoServerTest, TheFindPageRecommendsFromTheAddressBookAndPagesTheOthers) {
    const json teams = call("POST", "apis/discover/discoverTeam", captain, "start=0&count=10&phoneList=13800138005").body;
    // The contact plays for two teams, but the captain is in one of them, which leaves one to
    // recommend.
    ASSERT_EQ(teams["listRecommend"].size(), 1u) << "the contact's team the viewer is not in";
    EXPECT_EQ(teams["listRecommend"][0]["teamName"], "海风竞技");
    EXPECT_EQ(teams["listRecommend"][0]["fromWhere"], "通讯录");
    EXPECT_TRUE(teams["listNearBy"].empty()) << "the viewer's own teams are left out";

    // The second number belongs to no other user and must add nothing to the recommendations.
    const json userReply =
        call("POST", "apis/discover/discoverUser", captain, "start=0&count=10&phoneList=13800138005|10086").body;
    const auto users = FindTeamListModel::initWithPlayerData(&userReply).value();
    ASSERT_EQ(users.RecommendMarr.size(), 1u);
    EXPECT_EQ(std::get<FindPlayerModel>(users.RecommendMarr[0]).userName, "刘一鸣");
    EXPECT_EQ(std::get<FindPlayerModel>(users.RecommendMarr[0]).isFollow, 1);
    // One contact and six others make seven users besides the viewer.
    EXPECT_EQ(users.NearByMarr.size(), 6u);
    // Without numbers all seven are nearby, so skipping two leaves five.
    EXPECT_EQ(call("POST", "apis/discover/discoverUser", captain, "start=2&count=10&phoneList=").body["listNearBy"].size(), 5u);
    EXPECT_TRUE(call("POST", "apis/discover/discoverUser", captain, "start=10&count=10&phoneList=").body["listNearBy"].empty());

    // The keyword is the percent-encoded UTF-8 of 浩, which stands in the middle of both names
    // found.
    const auto found = WrappersUser::objectFromJSON(call("GET", "apis/search/allUser", captain + "&keyword=%E6%B5%A9&start=0&count=20").text);
    ASSERT_TRUE(found);
    ASSERT_EQ(found->datas.size(), 2u);
    EXPECT_EQ(found->datas[0]->userName, "王浩然");
    EXPECT_EQ(found->datas[1]->userName, "孙浩宇");
}

TEST_F(DemoServerTest, ContactsFindTheirTeamsAndATeamCanBeFollowed) {
    const std::string newcomer = session(1006, "tk-1006-5e21a9");
    // 13800138001 plays for 星河FC, 13800138005 for 青松联队 and 海风竞技; nobody has 13900000000.
    const auto found = WrappersSearchTeamInfo::objectFromJSON(
        call("POST", "apis/search/team", "", newcomer + "&phoneList=13800138001|13900000000|13800138005&start=0&count=20").text);
    ASSERT_TRUE(found);
    std::vector<std::int64_t> ids;
    for (const auto& t : found->datas) ids.push_back(t->teamId);
    EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2, 3})) << "each team once, in the fixtures' order";
    EXPECT_EQ(found->datas[0]->teamName, "星河FC");
    EXPECT_EQ(call("POST", "apis/search/team", "", newcomer + "&phoneList=").body["datas"].size(), 0u);
    // The newcomer has no team.
    EXPECT_EQ(call("GET", "apis/team/getMineTeam", newcomer + "&userId=1006").body["datas"].size(), 0u);

    // Asks the server anew at each call, so the checks below see what was stored and not an
    // earlier reply.
    const auto followed = [&] { return call("GET", "apis/team/getTeamInfoById", newcomer + "&teamId=2").body["isFollow"]; };
    EXPECT_EQ(followed(), 0);
    EXPECT_EQ(call("POST", "apis/team/follow", "", newcomer + "&teamId=2").body["status"], 1);
    EXPECT_EQ(followed(), 1);
    EXPECT_EQ(call("POST", "apis/team/unFollow", "", newcomer + "&teamId=2").body["status"], 1);
    EXPECT_EQ(followed(), 0);
    // A team that does not exist is refused, and so is, below, a request without a session.
    EXPECT_EQ(call("POST", "apis/team/follow", "", newcomer + "&teamId=99").body["status"], -1);
    EXPECT_EQ(call("POST", "apis/team/follow", "", "teamId=2").body["status"], -1);
}

}  // namespace
