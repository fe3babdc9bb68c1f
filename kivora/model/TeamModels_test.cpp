#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "base/PropertyList.h"
#include "base/Sandbox.h"
#include "kivora/model/AttentionRecords.h"
#include "kivora/model/KRTeam.h"
#include "kivora/model/ModelLocation.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/PickUpRecords.h"
#include "kivora/model/WrapperTeamAllInfo.h"
#include "testing/core/Fixture.h"

using nlohmann::json;

class TeamModelsTest : public uitest::Fixture {};

TEST_F(TeamModelsTest, TeamFromDataSetsOnlyTheKeysItHolds) {
    ModelTeam t;
    t.teamName = "旧名";
    t.initWithData(json::parse(R"({"score":12,"teamId":"9000000001","clockScore":7.9,"signature":5,
        "locationTeamAreaInstance":{"locationId":110000,"area":"北京"},
        "pitchHomeFieldInstance":{"pitchId":4,"pitchName":"东场","isFavorite":"1"},"nobody":1})"));
    EXPECT_EQ(t.score, 12);
    EXPECT_EQ(t.teamId, 9000000001);
    EXPECT_EQ(t.clockScore, 7);
    EXPECT_EQ(t.signature, "5");
    EXPECT_EQ(t.teamName, "旧名");  // no key, no change
    ASSERT_TRUE(t.locationTeamAreaInstance);
    EXPECT_EQ(t.locationTeamAreaInstance->area, "北京");
    ASSERT_TRUE(t.pitchHomeFieldInstance);
    EXPECT_EQ(t.pitchHomeFieldInstance->pitchName, "东场");
    EXPECT_TRUE(t.pitchHomeFieldInstance->isFavorite);

    ModelTeam fresh;
    fresh.initWithData(json::parse(R"({"teamName":null,"score":null,"locationTeamAreaInstance":"x"})"));
    EXPECT_EQ(fresh.teamName, "");
    EXPECT_EQ(fresh.score, 0);
    ASSERT_TRUE(fresh.locationTeamAreaInstance);  // not a dictionary: an empty area
    EXPECT_EQ(fresh.locationTeamAreaInstance->area, "");
    fresh.initWithData(json::parse("[1,2]"));  // not a dictionary: nothing happens
    EXPECT_EQ(fresh.teamId, 0);
}

TEST_F(TeamModelsTest, TeamAllInfoWithoutSupportersReadsZeros) {
    auto info = WrapperTeamAllInfo::objectFromJSON(R"({"status":0,"leader":{"usersId":5,"isCaptain":true},
        "members":[{"usersId":6},{"usersId":7,"isAdmin":1}],"teamInfo":{"teamName":"队"},"myState":2,
        "maxAttendRate":0.75})");
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->babies.empty());
    ASSERT_EQ(info->members.size(), 2u);
    EXPECT_TRUE(info->members[1]->isAdmin);
    ASSERT_TRUE(info->leader);
    EXPECT_TRUE(info->leader->isCaptain);
    EXPECT_EQ(info->teamInfo->teamName, "队");
    EXPECT_EQ(info->myState, 2);
    EXPECT_FLOAT_EQ(info->maxAttendRate, 0.75f);
    EXPECT_EQ(info->goal, 0);
    EXPECT_EQ(info->scoreWin, 0);
    EXPECT_EQ(info->isFollow, 0);
}

TEST_F(TeamModelsTest, FollowedRecordsTakeTheirKeysAndConvert) {
    MyAttentionTeamModel team;
    team.setValuesForKeysWithDictionary(json::parse(
        R"({"teamId":"123","captainName":"赵","memberCount":18.0,"teamImage":null,"whatever":{"a":1}})"));
    EXPECT_EQ(team.teamId, 123);
    EXPECT_EQ(team.captainName, "赵");
    EXPECT_EQ(team.memberCount, 18);
    EXPECT_EQ(team.teamImage, "");
    MyAttentionPlayerModel player;
    player.setValuesForKeysWithDictionary(json::parse(R"({"usersId":8000000000,"userBirthday":"1990-01-01","position":true})"));
    EXPECT_EQ(player.usersId, 8000000000);
    EXPECT_EQ(player.userBirthday, "1990-01-01");
    EXPECT_EQ(player.position, 1);
}

TEST_F(TeamModelsTest, OpponentsSortMostRecentFirst) {
    std::vector<KRTeam> teams = {
        KRTeam::initWithData(json::parse(R"({"teamID":"1","lastGameTime":"2016-06-01 10:00:00"})")),
        KRTeam::initWithData(json::parse(R"({"teamID":"2","lastGameTime":"2016-07-01 10:00:00"})")),
        KRTeam::initWithData(json::parse(R"({"teamID":"3","lastGameTime":"not a time"})")),
        KRTeam::initWithData(json::parse(R"({"teamID":"4","lastGameTime":"2016-05-01 10:00:00","x":1})")),
    };
    EXPECT_EQ(teams[0].compareWithLastGameTime(teams[1]), std::weak_ordering::greater);  // other is newer
    EXPECT_EQ(teams[0].compareWithLastGameTime(teams[3]), std::weak_ordering::less);
    EXPECT_EQ(teams[0].compareWithLastGameTime(teams[2]), std::weak_ordering::less);
    KRTeam::sortByLastGameTime(teams);
    std::string order;
    for (const auto& t : teams) order += t.teamID;
    EXPECT_EQ(order, "2143");  // July, June, May, then the unreadable time
}

TEST_F(TeamModelsTest, HistoryStartsFromTheSeedAndRoundTrips) {
    std::vector<KRTeam> seeded = KRTeam::readHistory();
    ASSERT_FALSE(seeded.empty());
    EXPECT_FALSE(seeded[0].teamName.empty());

    std::vector<KRTeam> teams = {
        {"42", "蓝 & 白 <联队>", "img/42.png", "2016-07-01 10:00:00"},
        {"", "手写的对手", "", "2016-06-01 09:30:00"},
    };
    ASSERT_TRUE(KRTeam::writeHistory(teams));
    auto root = base::PropertyList::readFile(KRTeam::historyPath());
    ASSERT_TRUE(root && root->list());
    EXPECT_EQ(root->list()->at(0).asDictionary().at("teamURL").asString(), "img/42.png");
    std::vector<KRTeam> back = KRTeam::readHistory();
    ASSERT_EQ(back.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back[i].teamID, teams[i].teamID);
        EXPECT_EQ(back[i].teamName, teams[i].teamName);
        EXPECT_EQ(back[i].teamURL, teams[i].teamURL);
        EXPECT_EQ(back[i].lastGameTime, teams[i].lastGameTime);
    }

    // A damaged file reads as an empty history rather than failing.
    std::ofstream(KRTeam::historyPath()) << "<plist><array><dict><key>teamID";
    EXPECT_TRUE(KRTeam::readHistory().empty());
}

TEST_F(TeamModelsTest, PickUpPageMapsItsTopLevelLists) {
    auto page = WrapperAdvanceFootballHookUp::objectFromJSON(R"({"status":0,
        "pitches":[{"pitchId":4,"pitchName":"东场"}],
        "counts":[{"count":3,"startTime":"2016-07-01 19:00:00","footballHookUpPitchId":4}],
        "mines":[{"footballHookUpId":9000000000,"pitchFootballHookUpPitchInstance":{"pitchId":4},
                  "usersFootballHookUpUserInstance":{"usersId":5}}]})");
    ASSERT_TRUE(page);
    ASSERT_EQ(page->pitches.size(), 1u);
    EXPECT_EQ(page->pitches[0]->pitchName, "东场");
    ASSERT_EQ(page->counts.size(), 1u);
    EXPECT_EQ(page->counts[0]->count, 3);
    EXPECT_TRUE(page->counts[0]->startTime);
    ASSERT_EQ(page->mines.size(), 1u);
    EXPECT_EQ(page->mines[0]->footballHookUpId, 9000000000);
    EXPECT_EQ(page->mines[0]->pitchFootballHookUpPitchInstance->pitchId, 4);
    EXPECT_TRUE(page->friends.empty());
}
