#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kivora/model/DataWrapper.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelPlayerData.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/ModelLocation.h"
#include "kivora/model/WrapperAdvanceUser.h"
#include "kivora/model/WrapperLaunchData.h"
#include "kivora/model/WrappersUser.h"

using nlohmann::json;

TEST(MappedModelReading, MissingAndNullKeysLeaveEmptyValuesAndStillBuild) {
    auto user = ModelUser::objectFromJSON(R"({"usersId": null, "userName": null, "unknownKey": {"a": 1}})");
    ASSERT_TRUE(user);
    EXPECT_EQ(user->usersId, 0);
    EXPECT_EQ(user->userName, "");
    EXPECT_FALSE(user->userBirthday);

    auto wrapper = WrapperUser::objectFromJSON(R"({"status": 1, "data": null})");
    ASSERT_TRUE(wrapper);
    EXPECT_EQ(wrapper->status, 1);
    EXPECT_EQ(wrapper->msg, "");
    EXPECT_FALSE(wrapper->data);
}

TEST(MappedModelReading, ConvertsNumbersAndTextsByTheDeclaredKind) {
    struct Case {
        const char* reply;
        std::int64_t status;
        const char* msg;
    } cases[] = {
        {R"({"status": "1"})", 1, ""},
        {R"({"status": " -3x"})", -3, ""},
        {R"({"status": 2.9})", 2, ""},
        {R"({"status": true, "msg": 42})", 1, "42"},
        {R"({"msg": 2.5})", 0, "2.5"},
        {R"({"msg": false})", 0, "0"},
        {R"({"msg": 12345678901234})", 0, "12345678901234"},
        {R"({"status": 18446744073709551615})", INT64_MAX, ""},  // saturates, never wraps negative
    };
    for (const auto& c : cases) {
        auto w = DataWrapper::objectFromJSON(c.reply);
        ASSERT_TRUE(w) << c.reply;
        EXPECT_EQ(w->status, c.status) << c.reply;
        EXPECT_EQ(w->msg, c.msg) << c.reply;
    }
}

TEST(MappedModelReading, ValuesThatCannotBeConvertedGiveNoModel) {
    const char* profileReplies[] = {
        R"({"msg": {"text": "x"}})",                // object where text is declared
        R"({"status": [1]})",                       // list where a number is declared
        R"({"status": "abc"})",                     // a status that holds no number is no success
        R"({"status": "", "data": {"usersId": 3}})",
        R"({"data": "someone"})",                   // text where a record is declared
        R"({"data": {"usersId": {}}})",             // nested record that cannot be built
        R"({"data": {"userBirthday": {"y": 1}}})",  // object where a date is declared
        R"({"pitch": [{"pitchId": 1}]})",
        "not json", "", "[1, 2]", "null", R"("text")",
    };
    for (const char* r : profileReplies) EXPECT_FALSE(WrapperAdvanceUser::objectFromJSON(r)) << r;
    const char* listReplies[] = {
        R"({"datas": {"usersId": 1}})",       // object where a list is declared
        R"({"datas": [{"usersId": 1}, 7]})",  // an element that is not a record
        R"({"datas": [{"usersId": 1}, null]})",
        R"({"datas": [{"usersId": [1]}]})",
    };
    for (const char* r : listReplies) EXPECT_FALSE(WrappersUser::objectFromJSON(r)) << r;
}

TEST(MappedModelReading, BuildsNestedRecordsAndListsByDeclaredClass) {
    auto reply = R"({"status": 0, "msg": "", "count": 20, "start": 40, "total": 41, "datas": [
        {"usersId": 7, "userName": "张三", "teamUserBelongToMainTeamInstance": {"teamId": "4", "teamName": "雄鹰",
            "pitchHomeFieldInstance": {"pitchId": 9, "latitude": "31.5"}}},
        {"usersId": 8, "unPayedAmount": "12.5"}]})";
    auto list = WrappersUser::objectFromJSON(reply);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->count, 20);
    EXPECT_EQ(list->start, 40);
    EXPECT_EQ(list->total, 41);
    ASSERT_EQ(list->datas.size(), 2u);
    EXPECT_EQ(list->datas[0]->userName, "张三");
    auto team = list->datas[0]->teamUserBelongToMainTeamInstance();
    EXPECT_EQ(team->teamId, 4);
    EXPECT_EQ(team->teamName, "雄鹰");
    ASSERT_TRUE(team->pitchHomeFieldInstance);
    EXPECT_EQ(team->pitchHomeFieldInstance->latitude, 31.5);
    EXPECT_FALSE(team->pitchHomeFieldInstance->longtitude);
    EXPECT_FLOAT_EQ(list->datas[1]->unPayedAmount, 12.5f);
}

// A long list's records take the memory its parsed elements give back: each element goes as soon as
// its record is read, not with the whole reply (the hub's thousands of members read in a
// working set of half the size).
TEST(MappedModelReading, EachElementOfAListGoesOnceItsRecordIsRead) {
    json reply = json::parse(R"({"datas": [{"usersId": 7, "userName": "张三"}, {"usersId": 8}], "count": 2})");
    WrappersUser list;
    // Read in place: the reply is what the reading leaves of it.
    ASSERT_TRUE(list.initWithDictionary(static_cast<json&&>(reply)));
    ASSERT_EQ(list.datas.size(), 2u);
    EXPECT_EQ(list.datas[0]->userName, "张三");
    EXPECT_EQ(list.datas[1]->usersId, 8);
    ASSERT_EQ(reply["datas"].size(), 2u);
    EXPECT_TRUE(reply["datas"][0].is_null());
    EXPECT_TRUE(reply["datas"][1].is_null());
    EXPECT_EQ(reply["count"], 2);
}

TEST(MappedModelReading, InheritedPropertiesOfEnvelopesAreRead) {
    auto w = WrapperAdvanceUser::objectFromJSON(
        R"({"status": 1, "msg": "ok", "data": {"usersId": 3}, "isFollow": 1, "followerCount": 12,
            "playerData": {"goalCount": 5, "userInstance": {"usersId": 3}}, "pitch": {"pitchName": "体育场"}})");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->status, 1);
    EXPECT_EQ(w->msg, "ok");
    ASSERT_TRUE(w->data);
    EXPECT_EQ(w->data->usersId, 3);
    EXPECT_EQ(w->isFollow, 1);
    EXPECT_EQ(w->followerCount, 12);
    EXPECT_EQ(w->playerData->goalCount, 5);
    EXPECT_EQ(w->pitch->pitchName, "体育场");
}

TEST(MappedModelReading, EnvelopesWithTheirFieldsAtTheTopLevel) {
    auto launch = WrapperLaunchData::objectFromJSON(
        R"({"status": 1, "user": {"usersId": 9}, "locations": [{"locationId": 310000, "area": "上海", "belong": 0},
            {"locationId": 310100, "area": "上海市", "belong": "310000", "level": 2}]})");
    ASSERT_TRUE(launch);
    ASSERT_TRUE(launch->user);
    EXPECT_EQ(launch->user->usersId, 9);
    ASSERT_EQ(launch->locations.size(), 2u);
    EXPECT_EQ(launch->locations[1]->belong, 310000);
    EXPECT_EQ(launch->locations[1]->area, "上海市");
    EXPECT_FALSE(WrapperLaunchData::objectFromJSON(R"({"locations": [{"area": ["x"]}]})"));
}

// A number a 32-bit field cannot hold leaves it as it was (42 marks "left alone"); the record
// still builds.
TEST(MappedModelReading, ANumberPastA32BitFieldsRangeLeavesTheField) {
    const struct {
        const char* value;
        std::int32_t isFollow;
    } cases[] = {
        {"2147483647", 2147483647},         // 2^31 - 1
        {"-2147483648", -2147483647 - 1},   // -2^31
        {"2147483648", 42},                 // 2^31
        {"-2147483649", 42},                // -2^31 - 1
        {"9007199254740992", 42},           // 2^53
        {"-9007199254740992", 42},
        {"18446744073709551615", 42},       // past 64 bits
        {"2147483648.0", 42},
        {"1.9", 1},                         // a fraction is cut off, as the key tables do
        {"-1.9", -1},
        {"2147483647.5", 2147483647},
        {"\"4294967297\"", 42},           // a numeric text reads as its number
        {"\"7\"", 7},
    };
    for (const auto& c : cases) {
        WrapperAdvanceUser reply;
        reply.isFollow = 42;
        ASSERT_TRUE(reply.initWithString(std::string(R"({"status": 1, "isFollow": )") + c.value + "}")) << c.value;
        EXPECT_EQ(reply.isFollow, c.isFollow) << c.value;
        EXPECT_EQ(reply.status, 1) << c.value;
    }
}

TEST(MappedModelReading, MainTeamIsCreatedEmptyOnFirstReadAndKept) {
    ModelUser user;
    auto first = user.teamUserBelongToMainTeamInstance();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->teamId, 0);
    EXPECT_EQ(user.teamUserBelongToMainTeamInstance(), first);
}

TEST(MappedModelWriting, LeavesOutEmptyTextsButWritesZeros) {
    ModelUser user;
    user.userName = "李四";
    json written = json::parse(user.toJSONString());
    EXPECT_FALSE(written.contains("userNickName"));
    EXPECT_FALSE(written.contains("userBirthday"));
    EXPECT_FALSE(written.contains("teamUserBelongToMainTeamInstance"));
    EXPECT_EQ(written.at("usersId"), 0);
    EXPECT_EQ(written.at("unPayedAmount"), 0);
    EXPECT_EQ(written.at("userName"), "李四");

    ModelPitch pitch;
    pitch.latitude = 31.25;
    json p = pitch.toDictionary();
    EXPECT_EQ(p.at("latitude"), 31.25);
    EXPECT_FALSE(p.contains("longtitude"));
    EXPECT_EQ(p.at("isFavorite"), false);
}

TEST(MappedModelWriting, WritesNestedRecordsAndListsAndReadsThemBack) {
    WrappersUser list;
    list.total = 2;
    for (int id : {5, 6}) {
        auto u = std::make_shared<ModelUser>();
        u->usersId = id;
        u->unPayedAmount = 0.1f;
        auto team = std::make_shared<ModelTeam>();
        team->teamId = 40 + id;
        u->setTeamUserBelongToMainTeamInstance(team);
        list.datas.push_back(u);
    }
    json written = list.toDictionary();
    EXPECT_EQ(written.at("datas").at(1).at("teamUserBelongToMainTeamInstance").at("teamId"), 46);
    EXPECT_EQ(written.at("datas").at(0).at("unPayedAmount").dump(), "0.1");

    auto back = WrappersUser::objectFromJSON(list.toJSONString());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->datas.size(), 2u);
    EXPECT_EQ(back->datas[1]->teamUserBelongToMainTeamInstance()->teamId, 46);
    EXPECT_EQ(back->toJSONString(), list.toJSONString());
}

TEST(MappedModelWriting, StoredFormHoldsNoSecret) {
    ModelUser user;
    user.usersId = 7;
    user.userPass = "pass-word";
    user.userToken = "tok-en";
    user.userRCToken = "rc";
    user.accessToken = user.accessToken0 = user.accessToken1 = "sms";
    json stored = json::parse(user.storedJSONString());
    EXPECT_EQ(stored.at("usersId"), 7);
    for (const auto& field : ModelUser::secretFields()) EXPECT_FALSE(stored.contains(field.name)) << field.name;
    EXPECT_EQ(user.storedJSONString().find("tok-en"), std::string::npos);
}

TEST(ModelUserLogin, LoginNeedsAnIdAndATokenOfMoreThanOneCharacter) {
    struct Case {
        std::int64_t id;
        const char* token;
        bool logined;
    } cases[] = {{7, "x", false}, {7, "xy", true}, {0, "token", false}, {7, "", false}, {-2, "ab", true}};
    for (const auto& c : cases) {
        ModelUser u;
        u.usersId = c.id;
        u.userToken = c.token;
        EXPECT_EQ(u.isLogined(), c.logined) << c.id << " " << c.token;
    }
    ModelUser big;
    big.usersId = 5000000000;
    EXPECT_EQ(big.userId(), "5000000000");
}
