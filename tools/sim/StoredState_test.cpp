/*
 * Saves a user and two settings under a temporary home, then checks the snapshot taken from them
 * and the file written from it.
 */
#include "StoredState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/Sandbox.h"
#include "base/UserDefaults.h"
#include "kivora/model/ModelUser.h"

namespace {

namespace fs = std::filesystem;

class StoredStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kivora-stored-XXXXXX").string();
        // mkdtemp fills in the X's in place, so the pattern has to be a writable string.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // Set before the test saves anything, since both the saving and the snapshot work under
        // this home.
        base::Sandbox::setHome(dir);
    }
    void TearDown() override {
        std::error_code ec;
        // With an error code, a failed removal does not throw out of the teardown.
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

TEST_F(StoredStateTest, SettingsAndTheUsersFieldsOneByOneWithSecretsAsDigests) {
    auto user = std::make_shared<ModelUser>();
    user->usersId = 1001;
    user->userName = "陈志远";
    user->userPass = "qiuchang88";
    user->userToken = "tk-1001";
    user->save();
    base::UserDefaults::standard().setString("isCaptain", "1");
    base::UserDefaults::standard().setObject("area", base::Dictionary{{"id", base::Value(7LL)}, {"name", base::Value("朝阳区")}});

    const auto state = storedState();
    EXPECT_EQ(state["user.usersId"], "1001");
    EXPECT_EQ(state["user.userName"], "\"陈志远\"");
    EXPECT_EQ(state["isCaptain"], "\"1\"");
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(state["secret.userPass"].get<std::string>().rfind("sha1:", 0), 0u);
    // Never set above, so it comes out empty and without the "sha1:" prefix.
    EXPECT_EQ(state["secret.userRCToken"], "");
    // A record inside is compared field by field.
    EXPECT_EQ(state["area.id"], "7");
    EXPECT_EQ(state["area.name"], "\"朝阳区\"");
    // A secret is never written in the clear.
    const fs::path file = dir / "stored.json";
    ASSERT_TRUE(writeStoredStates(file, state, storedState()));
    std::ifstream in(file);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The search covers the whole file, so a secret left inside the user record would fail here
    // too.
    for (const char* secret : {"qiuchang88", "tk-1001"}) EXPECT_EQ(written.find(secret), std::string::npos) << secret;
    EXPECT_NE(written.find("\"before\""), std::string::npos);
    EXPECT_NE(written.find("\"after\""), std::string::npos);
}

}  // namespace
