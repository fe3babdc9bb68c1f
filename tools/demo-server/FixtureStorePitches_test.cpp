#include "DemoServerTest.h"

namespace {

using namespace demotest;

TEST_F(DemoServerTest, PitchSearchPagesByKeywordAndPositionAndKeepsFavourites) {
    const auto list = [&](const std::string& query) {
        auto wrapper = WrappersPitch::objectFromJSON(call("GET", "apis/search/pitch", captain + query).text);
        return wrapper ? wrapper->datas : std::vector<std::shared_ptr<ModelPitch>>{};
    };
    // Pages of the whole list, nearest first from the request's position.
    const auto first = list("&keyword=&start=0&count=20&lat=39.9374&lon=116.4789");
    const auto second = list("&keyword=&start=20&count=20&lat=39.9374&lon=116.4789");
    ASSERT_EQ(first.size(), 20u);
    EXPECT_GE(second.size(), 10u);
    EXPECT_EQ(first.front()->pitchId, 301);
    EXPECT_TRUE(list("&keyword=&start=40&count=20").empty());
    // A keyword narrows by name or address, escaped as the client sends it.
    const auto chaoyang = list("&keyword=%E6%9C%9D%E9%98%B3&start=0&count=20");
    ASSERT_FALSE(chaoyang.empty());
    for (const auto& p : chaoyang)
        EXPECT_TRUE(p->pitchName.find("朝阳") != std::string::npos || p->location.find("朝阳") != std::string::npos);

    // A favourite shows in the search and the pick-up page's list; the client counts status 1 as done.
    EXPECT_EQ(call("PUT", "apis/user/favoritePitches/303", captain).body["status"], 1);
    EXPECT_EQ(call("PUT", "apis/user/favoritePitches/999999", captain).body["status"], -1);
    const json favourites = call("GET", "apis/footballHookUp/getByUserId", captain + "&userId=1001").body;
    // The fixture's two pick-up pitches (305, 307) come first, in the list's order.
    ASSERT_EQ(favourites["pitches"].size(), 3u);
    EXPECT_EQ(favourites["pitches"][0]["pitchId"], 303);
    bool marked = false;
    for (const auto& p : list("&keyword=&start=0&count=40"))
        if (p->pitchId == 303) marked = p->isFavorite;
    EXPECT_TRUE(marked);
    EXPECT_EQ(call("DELETE", "apis/user/favoritePitches/303", captain).body["status"], 1);
    EXPECT_EQ(call("GET", "apis/footballHookUp/getByUserId", captain).body["pitches"].size(), 2u);
    // The pick-up picker's add puts the pitch on the same list.
    EXPECT_EQ(call("GET", "apis/user/addFavorPitch", captain + "&priority=0&userId=1001&pitchId=302").body["status"], 1);
    EXPECT_EQ(call("GET", "apis/user/addFavorPitch", captain + "&priority=0&pitchId=999999").body["status"], -1);
    const json picked = call("GET", "apis/footballHookUp/getByUserId", captain).body;
    ASSERT_EQ(picked["pitches"].size(), 3u);
    EXPECT_EQ(picked["pitches"][0]["pitchId"], 302);

    // A proposal needs a name and an address.
    EXPECT_EQ(call("POST", "api/v1/pitches/uploadPitch", captain, "name=%E6%96%B0%E5%9C%BA&location=%E8%B7%AF1").body["status"], 0);
    EXPECT_EQ(call("POST", "api/v1/pitches/uploadPitch", captain, "name=&location=x").body["status"], -1);
}

TEST_F(DemoServerTest, ThePickUpPageCountsSignUpsAndTakesNewOnes) {
    // From 2026-12-16 20:00 in Beijing on: the fixture's sign-ups of tomorrow, not today's 15:00.
    const std::string from = captain + "&userId=1001&timestamp=1797422400000";
    const json page = call("GET", "apis/footballHookUp/getByUserId", from).body;
    const auto decoded = WrapperAdvanceFootballHookUp::objectFromJSON(page.dump());
    ASSERT_NE(decoded, nullptr);
    ASSERT_EQ(decoded->pitches.size(), 2u);
    std::map<std::pair<std::int64_t, std::string>, std::int64_t> counts;
    for (const auto& c : page["counts"]) counts[{c["footballHookUpPitchId"], c["startTime"]}] = c["count"];
    EXPECT_EQ(counts, (std::map<std::pair<std::int64_t, std::string>, std::int64_t>{
                          {{305, "2026-12-17 16:00:00"}, 2}, {{305, "2026-12-17 18:00:00"}, 4},
                          {{307, "2026-12-17 15:00:00"}, 1}, {{307, "2026-12-17 17:00:00"}, 1}}));
    ASSERT_EQ(page["mines"].size(), 1u);
    // Friends are the players the viewer follows (1006 is not one), with their records, no secrets.
    ASSERT_EQ(page["friends"].size(), 6u);
    for (const auto& f : page["friends"]) {
        EXPECT_NE(f["footballHookUpUserId"], 1006);
        EXPECT_FALSE(f["usersFootballHookUpUserInstance"].contains("pickUps"));
        EXPECT_FALSE(f["usersFootballHookUpUserInstance"].contains("token"));
    }

    // Tomorrow 17:00 at 305, then withdrawn again.
    const json attend = call("GET", "apis/footballHookUp/attend", captain + "&pitchId=305&timeSpan=1797498000000").body;
    ASSERT_EQ(attend["status"], 1);
    const std::string id = attend["msg"];
    bool found = false;
    const json mines = call("GET", "apis/footballHookUp/getByUserId", from).body["mines"];
    for (const auto& m : mines)
        found = found || (std::to_string(m["footballHookUpId"].get<std::int64_t>()) == id &&
                          m["startTime"] == "2026-12-17 17:00:00");
    EXPECT_TRUE(found) << mines.dump();
    EXPECT_EQ(call("GET", "apis/footballHookUp/quit", captain + "&hookupId=" + id).body["status"], 1);
    EXPECT_EQ(call("GET", "apis/footballHookUp/quit", captain + "&hookupId=" + id).body["status"], -1);
    EXPECT_EQ(call("GET", "apis/footballHookUp/attend", guest + "&pitchId=305&timeSpan=1797498000000").body["status"], -1);

    // Removing a favourite takes its column away.
    EXPECT_EQ(call("GET", "apis/user/deleteFavorPitch", captain + "&pitchId=307&userId=1001").body["status"], 1);
    EXPECT_EQ(call("GET", "apis/footballHookUp/getByUserId", from).body["pitches"].size(), 1u);
}

}  // namespace
