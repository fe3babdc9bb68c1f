/*
 * Pins down how server records turn into match, event, message and fee objects. Two routes are
 * compared: the hand-written initWithData, which fills in defaults and converts loosely, and
 * objectFromJSON, which goes through the mapping. The tests feed small JSON literals in and check
 * the fields that come out, mostly at the edges: null, missing keys, text in place of numbers and
 * values of the wrong type. The device time zone is a static setting, so the tests that expect a
 * point in time set it before reading.
 */
#include "kivora/model/ModelMatch.h"

#include <gtest/gtest.h>

#include <chrono>

#include <nlohmann/json.hpp>

#include "base/DeviceSettings.h"
#include "kivora/model/DressesPlayerScoreModel.h"
#include "kivora/model/KivoraFeeListMember.h"
#include "kivora/model/MatchPlayerModel.h"
#include "kivora/model/ModelChampionship.h"
#include "kivora/model/ModelFormation.h"
#include "kivora/model/ModelMessage.h"
#include "kivora/model/ModelMessageContent.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/PlayerBoxScoreModel.h"
#include "kivora/model/historyMatchModel.h"
#include "kivora/model/usersMatchEventUserInstanceModel.h"
#include "testing/core/Fixture.h"

using nlohmann::json;
using namespace std::chrono;

class ModelMatchTest : public uitest::Fixture {};

// A score of -1 stands for one not given, which keeps it apart from a real 0, and the names fall
// back to a placeholder text rather than to an empty string.
TEST_F(ModelMatchTest, AnEmptyDictionaryGivesTheDefaults) {
    json empty = json::object();
    // A null pointer has to give the same result as an object without keys, so both go through the
    // same checks.
    for (const json* data : std::initializer_list<const json*>{&empty, nullptr}) {
        auto m = ModelMatch::initWithData(data);
        EXPECT_EQ(m->teamAScore, -1);
        EXPECT_EQ(m->teamBScore, -1);
        EXPECT_EQ(m->upperLimitOfMember, 0);
        EXPECT_EQ(m->teamAname, "待定");
        EXPECT_EQ(m->teamBname, "待定");
        EXPECT_EQ(m->pitchName, "待定");
        EXPECT_EQ(m->attendRate, "");
        EXPECT_TRUE(m->playerMarr().empty());
        EXPECT_FALSE(m->matchTime);
    }
}

// The rate is a fraction, as a number or as text, and the result is text. It is cut to a whole
// percentage, not rounded (0.456 gives 45.6 and then "45"), and capped at 100 (1.3 gives "100").
// Text that is no number, and null, give "0", unlike a missing key, which leaves the empty string.
TEST_F(ModelMatchTest, AttendanceIsAWholePercentageComputedInSinglePrecision) {
    // 0.29, 0.57 and 0.35 come out one lower in double precision.
    const std::pair<json, const char*> cases[] = {
        {"0.5", "50"}, {1.0, "100"}, {2, "100"}, {0, "0"}, {1.3, "100"}, {0.456, "45"},
        {0.29, "29"}, {"0.57", "57"}, {0.35, "35"}, {"abc", "0"}, {nullptr, "0"},
    };
    // Single precision matters because of the cut: in double precision 0.29 * 100 is
    // 28.999999999999996, which would be cut to 28, while the float product rounds to 29.
    for (const auto& [rate, expected] : cases) {
        json data = {{"attendRate", rate}};
        EXPECT_EQ(ModelMatch::initWithData(&data)->attendRate, expected) << rate.dump();
    }
}

TEST_F(ModelMatchTest, KeysAreRenamedAndConverted) {
    // Several keys differ from their fields: isMemberSignIn fills ismemberSignin, tinkingseCount
    // fills newsRelativeCount and playerList fills playerMarr(). The matchId is larger than 32
    // bits can hold, so a narrower field would fail here.
    json data = {{"matchDescription", "(null)"}, {"isTeamACaptainOrAdmin", 2}, {"isMemberSignIn", "1"},
                 {"tinkingseCount", 4}, {"teamAScore", "3"}, {"teamBScore", nullptr}, {"matchId", 5000000001},
                 {"teamAname", 12}, {"memberList", json::array({{{"usersId", 1}}})},
                 {"playerList", json::array({{{"userName", "a"}, {"usersId", 1}}, {{"userName", "b"}}, {{"usersId", "3"}}})}};
    auto m = ModelMatch::initWithData(&data);
    // The text "(null)" counts as no description, so it never reaches the screen as words.
    EXPECT_EQ(m->matchDescription, "");
    // Only 1 means yes for this flag; 2 is not taken as true, as a plain non-zero test would do.
    EXPECT_FALSE(m->isTeamACaptainOrAdmin);
    EXPECT_EQ(m->ismemberSignin, 1);
    EXPECT_EQ(m->newsRelativeCount, 4);
    EXPECT_EQ(m->teamAScore, 3);
    // A null score is read as 0. The default of -1 applies only when the key is missing
    // altogether.
    EXPECT_EQ(m->teamBScore, 0);
    EXPECT_EQ(m->matchId, 5000000001);
    EXPECT_EQ(m->teamAname, "12");
    // The hand-written reading passes over memberList, even though the data holds one entry for
    // it.
    EXPECT_TRUE(m->memberList.empty());
    // Entries that lack a name or an id are kept, in their order, so the list is as long as the
    // one received.
    ASSERT_EQ(m->playerMarr().size(), 3u);
    EXPECT_EQ(m->playerMarr()[0]->userName, "a");
    EXPECT_EQ(m->playerMarr()[1]->userName, "b");
    EXPECT_EQ(m->playerMarr()[2]->usersId, 3);

    // The counterpart of the cases above: an ordinary description passes unchanged and a flag of 1
    // is true.
    json other = {{"matchDescription", "友谊赛"}, {"isTeamACaptainOrAdmin", 1}};
    auto o = ModelMatch::initWithData(&other);
    EXPECT_EQ(o->matchDescription, "友谊赛");
    EXPECT_TRUE(o->isTeamACaptainOrAdmin);
}

// The same text is read by both routes under two device zones. At GMT+8, 18:00 is 10:00 UTC, and
// the routes agree. At GMT+0 the hand-written reading moves to 18:00 UTC, while the mapping stays
// at 10:00 because it does not follow the device.
TEST_F(ModelMatchTest, TheHandReadingUsesTheDeviceZoneAndTheMappingItsFixedOne) {
    const sys_days day = 2016y / March / 5;
    json data = {{"matchTime", "2016-03-05 18:00:00"}};
    base::DeviceSettings::setTimeZone("GMT+0800");
    EXPECT_EQ(ModelMatch::initWithData(&data)->matchTime, day + 10h);
    auto mapped = ModelMatch::objectFromJSON(data.dump());
    ASSERT_TRUE(mapped);
    EXPECT_EQ(mapped->matchTime, day + 10h);
    base::DeviceSettings::setTimeZone("GMT+0000");
    EXPECT_EQ(ModelMatch::initWithData(&data)->matchTime, day + 18h);
    mapped = ModelMatch::objectFromJSON(data.dump());
    EXPECT_EQ(mapped->matchTime, day + 10h);
    // The mapping gives no defaults.
    EXPECT_EQ(mapped->teamAname, "");
    // Here 0 is the plain field default, so a score of -1 for a missing key can be relied on only
    // after initWithData.
    EXPECT_EQ(mapped->teamAScore, 0);
}

// The zone is set to GMT+0 so that the midnight in timeStart equals the start of that day in UTC.
TEST_F(ModelMatchTest, NestedRecordsAreReadByHand) {
    base::DeviceSettings::setTimeZone("GMT+0000");
    json data = {{"championshipMatchChampionshipInstance",
                  {{"organizer", "足协"}, {"championshipType", "2"}, {"teamCount", 16}, {"isFollow", 1},
                   {"timeStart", "2016-03-05 00:00:00"}, {"timeEnd", "2016-03-06"}, {"status", 9}}},
                 {"formationTeamAFormationInstance", {{"p05", 301}, {"formationId", "7"}}},
                 {"teamTeamAInstance", {{"teamId", 3}, {"teamName", "A"}}}};
    auto m = ModelMatch::initWithData(&data);
    auto c = m->championshipMatchChampionshipInstance;
    ASSERT_TRUE(c);
    EXPECT_EQ(c->organizer, "足协");
    EXPECT_EQ(c->championshipType, 2);
    EXPECT_EQ(c->teamCount, 16);
    EXPECT_EQ(c->isFollow, 1);
    // The data holds a status of 9, yet the field stays 0: this reading does not take the
    // championship's status over.
    EXPECT_EQ(c->status, 0);
    EXPECT_EQ(c->timeStart, sys_days{2016y / March / 5});
    // A date without a time of day does not fit the expected format and gives no value, rather
    // than midnight.
    EXPECT_FALSE(c->timeEnd);
    ASSERT_TRUE(m->formationTeamAFormationInstance);
    EXPECT_EQ(m->formationTeamAFormationInstance->p05, 301);
    EXPECT_EQ(m->formationTeamAFormationInstance->p06, 0);
    EXPECT_EQ(m->formationTeamAFormationInstance->formationId, 7);
    // A nested record whose key is missing leaves a null pointer, not an empty object, so callers
    // have to test it before use.
    EXPECT_FALSE(m->formationTeamBFormationInstance);
    ASSERT_TRUE(m->teamTeamAInstance);
    EXPECT_EQ(m->teamTeamAInstance->teamId, 3);
}

// The event's user arrives under usersMatchEventUserInstance and is held in InstanceModel, which
// stays null when the event carries no user.
TEST_F(ModelMatchTest, EventAndHistoryRows) {
    json e = {{"eventType", 3}, {"matchEventTime", "67"}, {"matchEventUserId", 12},
              {"usersMatchEventUserInstance", {{"userName", "王"}, {"userImage", "u/1.png"}}}};
    auto event = DressesPlayerScoreModel::initWithData(e);
    EXPECT_EQ(event->eventType, 3);
    EXPECT_EQ(event->matchEventTime, 67);
    EXPECT_EQ(event->matchEventUserId, 12);
    ASSERT_TRUE(event->InstanceModel);
    EXPECT_EQ(event->InstanceModel->userName, "王");
    EXPECT_EQ(event->InstanceModel->userImage, "u/1.png");
    EXPECT_FALSE(DressesPlayerScoreModel::initWithData(json{{"eventType", 1}})->InstanceModel);

    historyMatchModel h;
    h.teamAname = "kept";
    // Values are set over an existing object: the null leaves "kept" in place, and the unknown key
    // "nothing" is ignored without an error. Here matchTime remains text, unlike in ModelMatch, so
    // a bare date is accepted.
    h.setValuesForKeys({{"matchId", 9}, {"teamAname", nullptr}, {"teamBname", "B"}, {"nothing", 1},
                        {"matchTime", "2016-03-05"}, {"teamAScore", 2}});
    EXPECT_EQ(h.matchId, 9);
    EXPECT_EQ(h.teamAname, "kept");
    EXPECT_EQ(h.teamBname, "B");
    EXPECT_EQ(h.matchTime, "2016-03-05");
    EXPECT_EQ(h.teamAScore, 2);

    PlayerBoxScoreModel row;
    EXPECT_EQ(row.playerId, "");
    EXPECT_TRUE(row.scoreArr.empty() && row.ownGoalArr.empty() && row.redCardArr.empty());
    // The time in this record is text, and it starts as "0" rather than empty.
    EXPECT_EQ(scoreOrCardOrAssModel().time, "0");
}

// A failed decode is not remembered, so once valid text is assigned the next call succeeds. A
// successful one is: after the text changes to "{}", content() still returns the very same object.
TEST_F(ModelMatchTest, MessageContentIsDecodedOnFirstRead) {
    auto m = ModelMessage::objectFromJSON(R"({"messageId": 4, "messageContent": "not json"})");
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->content());
    m->messageContent = R"({"msg": "邀请", "teamId": 3, "matchId": "15"})";
    auto c = m->content();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->msg, "邀请");
    EXPECT_EQ(c->teamId, 3);
    EXPECT_EQ(c->matchId, 15);
    m->messageContent = "{}";
    EXPECT_EQ(m->content(), c);
}

TEST_F(ModelMatchTest, FeeMemberReadingAndDictionary) {
    // The data gives two spellings for the id and for the image, and the test fixes which one
    // wins: usersId over userId, giving 2, and userImage over userImg, giving "b".
    KivoraFeeListMember m(json{{"userId", 1}, {"usersId", "2"}, {"userName", "李"}, {"amount", 12.5},
                               {"userImg", "a"}, {"userImage", "b"}, {"date", nullptr}, {"state", 1}});
    EXPECT_EQ(m.userId, 2);
    EXPECT_EQ(m.feeListId, 0);
    EXPECT_EQ(m.name, "李");
    // A numeric amount loses its fraction, 12.5 becoming "12", while an amount that arrives as
    // text keeps it, as the "12.5" case below shows.
    EXPECT_EQ(m.amount, "12");
    EXPECT_EQ(m.userImg, "b");
    EXPECT_EQ(m.date, "");
    EXPECT_EQ(KivoraFeeListMember(json{{"amount", "12.5"}, {"name", json::array()}}).amount, "12.5");
    // A name of the wrong type is no name at all, which differs from an empty one.
    EXPECT_FALSE(KivoraFeeListMember(json{{"name", json::array()}}).name);
    // A state is a whole number or its decimal text; anything else is no state.
    const struct {
        json state;
        std::int64_t read;
    } states[] = {{1, 1}, {"1", 1}, {"0", 0}, {0, 0}, {"1a", KivoraFeeListMember::kNoState},
                  {"", KivoraFeeListMember::kNoState}, {1.5, KivoraFeeListMember::kNoState},
                  {nullptr, KivoraFeeListMember::kNoState}, {true, KivoraFeeListMember::kNoState}};
    // kNoState keeps an unreadable state apart from a real 0. Neither 1.5 nor true is rounded or
    // converted to 1, and "1a" is not read up to its first letter.
    for (const auto& s : states)
        EXPECT_EQ(KivoraFeeListMember(json{{"state", s.state}}).state, s.read) << s.state.dump();
    EXPECT_EQ(KivoraFeeListMember(json{{"name", "李"}}).state, KivoraFeeListMember::kNoState);

    // A member with no account id still gives a complete dictionary: the ids are written as 0 and
    // isSelected as false, while the image and date, never set here, are left out.
    KivoraFeeListMember stranger;
    stranger.name = "路人";
    stranger.amount = "30";
    stranger.state = 1;
    EXPECT_EQ(stranger.toDictionary(),
              (json{{"userId", 0}, {"feeListId", 0}, {"name", "路人"}, {"amount", "30"}, {"isSelected", false}, {"state", 1}}));
}
