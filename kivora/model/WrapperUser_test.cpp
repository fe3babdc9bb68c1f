#include "kivora/model/WrapperUser.h"

#include <gtest/gtest.h>

#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelUser.h"

namespace {

// A used sandbox's user: a main team with its name and home pitch.
ModelUser storedUser() {
    ModelUser user;
    user.usersId = 7;
    user.userName = "王队";
    user.userBelongToMainTeam = 1;
    auto team = std::make_shared<ModelTeam>();
    team->teamId = 1;
    team->teamName = "星河FC";
    team->memberCount = 12;
    team->pitchHomeFieldInstance = std::make_shared<ModelPitch>();
    team->pitchHomeFieldInstance->pitchName = "工体南场";
    user.setTeamUserBelongToMainTeamInstance(team);
    return user;
}

std::string reply(const std::string& data) { return R"({"status":1,"data":)" + data + "}"; }

}  // namespace

// What a reply leaves out or sends as null keeps the stored value, in the main team as at the top.
TEST(StoredUserUpdate, NullOrMissingKeysKeepTheStoredValuesOfTheMainTeam) {
    const struct {
        const char* what;
        const char* data;
        const char* name;
        std::int64_t teamId;
        const char* teamName;
        std::int64_t members;
    } cases[] = {
        {"null values", R"({"userName":null,"teamUserBelongToMainTeamInstance":{"teamId":null,"teamName":null}})",
         "王队", 1, "星河FC", 12},
        {"dropped keys", R"({"teamUserBelongToMainTeamInstance":{"memberCount":13}})", "王队", 1, "星河FC", 13},
        {"an empty main team", R"({"userName":"新名","teamUserBelongToMainTeamInstance":{}})", "新名", 1, "星河FC", 12},
        {"a null main team", R"({"teamUserBelongToMainTeamInstance":null})", "王队", 1, "星河FC", 12},
        {"a new team", R"({"teamUserBelongToMainTeamInstance":{"teamId":2,"teamName":"北风"}})", "王队", 2, "北风", 12},
        {"the home pitch emptied", R"({"teamUserBelongToMainTeamInstance":{"pitchHomeFieldInstance":{}}})", "王队", 1,
         "星河FC", 12},
    };
    for (const auto& c : cases) {
        ModelUser stored = storedUser();
        auto user = WrapperUser::storedUserUpdatedBy(reply(c.data), stored);
        ASSERT_TRUE(user) << c.what;
        EXPECT_EQ(user->userName, c.name) << c.what;
        EXPECT_EQ(user->userBelongToMainTeam, 1) << c.what;
        auto team = user->teamUserBelongToMainTeamInstance();
        EXPECT_EQ(team->teamId, c.teamId) << c.what;
        EXPECT_EQ(team->teamName, c.teamName) << c.what;
        EXPECT_EQ(team->memberCount, c.members) << c.what;
        ASSERT_TRUE(team->pitchHomeFieldInstance) << c.what;
        EXPECT_EQ(team->pitchHomeFieldInstance->pitchName, "工体南场") << c.what;
        // The stored record, whose team the copy shared, is not changed by the reading.
        auto before = stored.teamUserBelongToMainTeamInstance();
        EXPECT_EQ(before->teamId, 1) << c.what;
        EXPECT_EQ(before->teamName, "星河FC") << c.what;
        EXPECT_EQ(before->memberCount, 12) << c.what;
    }
}

// A reply that does not map changes nothing: no record comes back to store.
TEST(StoredUserUpdate, AReplyThatDoesNotMapGivesNoRecord) {
    const char* replies[] = {
        R"({"status":1,"data":{"teamUserBelongToMainTeamInstance":{"teamId":[1]}}})",
        R"({"status":1,"data":{"teamUserBelongToMainTeamInstance":"星河FC"}})",
        R"({"status":1,"data":{"userName":"别人","userBelongToMainTeam":{}}})",
        R"({"status":1,"data":null})",
        R"({"status":1})",
        "not json",
    };
    const ModelUser stored = storedUser();
    for (const char* r : replies) EXPECT_FALSE(WrapperUser::storedUserUpdatedBy(r, stored)) << r;
}
