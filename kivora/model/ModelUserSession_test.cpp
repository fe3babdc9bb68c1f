/*
 * Checks the life of the stored session: saving, reading back, updating and clearing, with the
 * plain fields in the key-value store and the secrets in the credential store. The tests look into
 * both stores directly, then compare with what shareUser() rebuilds from them. A sample user with
 * one secret left empty serves most tests as the starting point.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/UserDefaults.h"
#include "kit/CredentialStore.h"
#include "kit/KitTestFixture.h"
#include "kit/Services.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelUser.h"

// Adds to the kit fixture a sample user and direct readers for the two halves of the stored
// session.
class ModelUserSession : public kit::KitTestFixture {
protected:
    void SetUp() override {
        KitTestFixture::SetUp();
        // This drops the shared store object but not what was flushed to it, which is why the save
        // test can call it again to act out a restart.
        base::UserDefaults::resetStandardForTesting();
    }
    // accessToken0 is left empty on purpose, so that save() also goes through its branch for a
    // secret without a value.
    static std::shared_ptr<ModelUser> sampleUser() {
        auto u = std::make_shared<ModelUser>();
        u->usersId = 7;
        u->userName = "王五";
        u->userPass = "p@ss word";
        u->userToken = "session-token";
        u->userRCToken = "rc-token";
        u->accessToken = "a0";
        u->accessToken1 = "a1";
        auto team = std::make_shared<ModelTeam>();
        team->teamId = 4;
        team->teamName = "雄鹰";
        u->setTeamUserBelongToMainTeamInstance(team);
        return u;
    }
    static std::string storedText() { return base::UserDefaults::standard().stringForKey("user"); }
    // Uses the same service name as the session code; an empty optional means that the item does
    // not exist.
    static std::optional<std::string> secret(const char* field) {
        return kit::Services::credentials().read("com.kivora.client.session", field);
    }
};

TEST_F(ModelUserSession, SaveKeepsSecretsOnlyInTheSecureStore) {
    sampleUser()->save();
    const std::string text = storedText();
    ASSERT_FALSE(text.empty());
    // Looks for secret values and for key names. Since find() matches parts of words,
    // "accessToken" also rules out accessToken0 and accessToken1.
    for (const char* s : {"p@ss word", "session-token", "rc-token", "userPass", "userToken", "accessToken"})
        EXPECT_EQ(text.find(s), std::string::npos) << s;
    auto stored = nlohmann::json::parse(text);
    EXPECT_EQ(stored.at("usersId"), 7);
    // The team is stored inside the user's text under its mapped name, so it comes back without a
    // request to the server.
    EXPECT_EQ(stored.at("teamUserBelongToMainTeamInstance").at("teamId"), 4);

    EXPECT_EQ(secret("userPass"), "p@ss word");
    EXPECT_EQ(secret("userToken"), "session-token");
    EXPECT_EQ(secret("userRCToken"), "rc-token");
    EXPECT_EQ(secret("accessToken"), "a0");
    EXPECT_FALSE(secret("accessToken0"));  // a field without a value has no item
    EXPECT_EQ(secret("accessToken1"), "a1");

    // The store survives a restart.
    base::UserDefaults::resetStandardForTesting();
    // Joins the two halves again: name and team come from the JSON text, token and password from
    // the credential store.
    auto back = ModelUser::shareUser();
    EXPECT_EQ(back->userName, "王五");
    EXPECT_EQ(back->userToken, "session-token");
    EXPECT_EQ(back->userPass, "p@ss word");
    EXPECT_EQ(back->teamUserBelongToMainTeamInstance()->teamName, "雄鹰");
    EXPECT_TRUE(back->isLogined());
}

// Shows that shareUser() parses anew on each call, so its results share neither the user object
// nor the nested team.
TEST_F(ModelUserSession, ShareUserGivesAFreshCopyEachTime) {
    auto live = sampleUser();
    live->save();
    auto a = ModelUser::shareUser();
    auto b = ModelUser::shareUser();
    // Comparing shared pointers compares addresses; the equal JSON below shows that the contents
    // still agree.
    EXPECT_NE(a, b);
    EXPECT_NE(a, live);
    EXPECT_EQ(a->toJSONString(), b->toJSONString());
    a->userName = "changed";
    // Changing the team inside one copy would show in the other if the copy were shallow; b still
    // reads 4.
    a->teamUserBelongToMainTeamInstance()->teamId = 99;
    // A change reaches the store only through save(), so the next read gives the old name.
    EXPECT_EQ(ModelUser::shareUser()->userName, "王五");
    EXPECT_EQ(b->teamUserBelongToMainTeamInstance()->teamId, 4);
    EXPECT_EQ(live->userName, "王五");
}

// A second save must undo the first for a secret that was emptied; a leftover item would bring the
// old password back at the next read. The token, unchanged, must survive.
TEST_F(ModelUserSession, SavingAnEmptiedSecretRemovesItsItem) {
    auto u = sampleUser();
    u->save();
    u->userPass.clear();
    u->save();
    EXPECT_FALSE(secret("userPass"));
    EXPECT_EQ(ModelUser::shareUser()->userPass, "");
    EXPECT_EQ(ModelUser::shareUser()->userToken, "session-token");
}

TEST_F(ModelUserSession, ClearForgetsTheSessionAndItsSecrets) {
    sampleUser()->save();
    // The role flags are set by hand, because save() does not write them but clear() must remove
    // them.
    base::UserDefaults::standard().setString("isCaptain", "1");
    base::UserDefaults::standard().setInteger("isAdmin", 1);
    ModelUser::clear();
    EXPECT_TRUE(base::UserDefaults::standard().objectForKey("isCaptain").isNull());
    EXPECT_TRUE(base::UserDefaults::standard().objectForKey("isAdmin").isNull());
    // An empty temporary user is enough here, as the role flags are read from the store and not
    // from the record.
    EXPECT_FALSE(ModelUser().isCaptainOrAdmin());
    EXPECT_TRUE(base::UserDefaults::standard().objectForKey("user").isNull());
    // Walks the same list that save() and clear() use, so a secret added there is checked here
    // too.
    for (const auto& field : ModelUser::secretFields()) EXPECT_FALSE(secret(field.name)) << field.name;
    auto empty = ModelUser::shareUser();
    EXPECT_EQ(empty->usersId, 0);
    EXPECT_EQ(empty->userName, "");
    EXPECT_FALSE(empty->isLogined());
}

// A token without a readable user record must not produce a half-filled session.
TEST_F(ModelUserSession, UnreadableStoredTextIsNoUser) {
    // With this item present, an empty userToken below proves that shareUser() returned before it
    // read the secrets.
    kit::Services::credentials().set("com.kivora.client.session", "userToken", "orphan");
    // Four ways to fail: broken JSON, an object where the id should be a number, a stored number
    // instead of a text, and valid JSON that is not an object.
    for (base::Value stored : {base::Value("{broken"), base::Value(R"({"usersId": {}})"), base::Value(12), base::Value("[]")}) {
        base::UserDefaults::standard().setObject("user", stored);
        auto u = ModelUser::shareUser();
        EXPECT_EQ(u->usersId, 0) << stored.asString();
        EXPECT_EQ(u->userToken, "") << stored.asString();
    }
}
