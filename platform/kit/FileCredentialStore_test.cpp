/*
 * Checks a credential store that keeps its items in one JSON file under the user's Library folder.
 * The tests write through one store object and often read back through a fresh one, so that the
 * answer has to come from the file. Around that they inspect the folder directly: modes, leftover
 * files, damaged content and what the call log recorded.
 */
#include "kit/FileCredentialStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "kit/CallLog.h"
#include "kit/KitTestFixture.h"

namespace kit {
namespace {

namespace fs = std::filesystem;

mode_t modeOf(const fs::path& p) {
    struct stat st {};
    // A failed stat is reported but doesn't stop the test; the zeroed struct then gives mode 0,
    // which matches none of the expected modes.
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class CredentialStoreTest : public KitTestFixture {};

TEST_F(CredentialStoreTest, FileIsTheUsersAloneAndSurvivesAReload) {
    FileCredentialStore store;
    EXPECT_EQ(store.folder(), home() / "Library" / "Keychain");
    ASSERT_TRUE(store.set("app", "userToken", "t0ken"));
    ASSERT_TRUE(store.set("app", "userPass", "pässwörd"));
    EXPECT_EQ(modeOf(store.folder()), 0700u);
    EXPECT_EQ(modeOf(store.file()), 0600u);
    ASSERT_TRUE(store.set("app", "userToken", "t1ken")) << "replacing keeps the mode";
    EXPECT_EQ(modeOf(store.file()), 0600u);

    FileCredentialStore reloaded;
    EXPECT_EQ(reloaded.read("app", "userToken"), "t1ken");
    EXPECT_EQ(reloaded.read("app", "userPass"), "pässwörd");
    EXPECT_EQ(reloaded.read("app", "accessToken"), std::nullopt);
    EXPECT_EQ(reloaded.read("other", "userToken"), std::nullopt) << "items are per service";

    // The second removal answers false because the item is already gone.
    EXPECT_TRUE(reloaded.remove("app", "userPass"));
    EXPECT_FALSE(reloaded.remove("app", "userPass"));
    EXPECT_EQ(FileCredentialStore().read("app", "userPass"), std::nullopt);
    EXPECT_EQ(FileCredentialStore().read("app", "userToken"), "t1ken");

    for (const auto& entry : fs::directory_iterator(store.folder()))
        EXPECT_EQ(entry.path().filename(), "items.json") << "no temporary file left behind";
}

TEST_F(CredentialStoreTest, TemporaryFilesOfAKilledWriteAreRemovedOnTheNextUse) {
    FileCredentialStore store;
    ASSERT_TRUE(store.set("app", "userToken", "t0ken"));
    // What a write killed before its rename leaves: secrets in a file nothing else removes.
    const fs::path stale = store.folder() / ".items-a1B2c3";
    // The unnamed stream closes at the end of the statement, so the content is on disk before the
    // store looks at the folder.
    std::ofstream(stale) << R"({"items":[{"service":"app","account":"userToken","secret":"czNjcjN0"}]})";
    // Names that are not the store's temporaries stay.
    const fs::path others[] = {store.folder() / ".items-toolong1", store.folder() / "notes.txt"};
    for (const auto& p : others) std::ofstream(p) << "x";

    EXPECT_EQ(FileCredentialStore().read("app", "userToken"), "t0ken");
    EXPECT_FALSE(fs::exists(stale));
    for (const auto& p : others) EXPECT_TRUE(fs::exists(p)) << p;
}

TEST_F(CredentialStoreTest, AnyBytesRoundTripAndNeverShowInTheRecords) {
    FileCredentialStore store;
    // The explicit length 7 keeps the leading NUL, which would otherwise end the literal at once.
    // The quote and brace would break JSON if written unescaped.
    const std::string secrets[] = {"", "a", "ab", "abc", std::string("\0\xff\x80 \"}\n", 7), "令牌🔑"};
    for (const auto& secret : secrets) {
        ASSERT_TRUE(store.set("app", "item", secret));
        EXPECT_EQ(FileCredentialStore().read("app", "item"), secret);
    }
    ASSERT_TRUE(store.set("app", "userPass", "hunter2-secret"));
    EXPECT_EQ(contents(store.file()).find("hunter2-secret"), std::string::npos) << "not greppable in the file";
    for (const auto& call : Services::calls().calls("credentials")) {
        EXPECT_EQ(call.args.count("secret"), 0u);
        EXPECT_EQ(call.text().find("hunter2"), std::string::npos);
    }
}

TEST_F(CredentialStoreTest, WidenedPermissionsAreNarrowedAgain) {
    FileCredentialStore store;
    ASSERT_TRUE(store.set("app", "userToken", "x"));
    fs::permissions(store.folder(), fs::perms::all);
    fs::permissions(store.file(), fs::perms::all);
    // A read alone has to narrow the modes, so it comes before the two checks.
    EXPECT_EQ(store.read("app", "userToken"), "x");
    EXPECT_EQ(modeOf(store.folder()), 0700u);
    EXPECT_EQ(modeOf(store.file()), 0600u);
}

TEST_F(CredentialStoreTest, DamagedFileIsKeptAsideNotOverwritten) {
    FileCredentialStore store;
    fs::create_directories(store.folder());
    // Three kinds of damage: text that doesn't parse, a top level that is no object, and "items"
    // that is no array. Each round replaces the file set aside by the round before.
    for (const char* damaged : {"{not json", "[1, 2]", "{\"items\": 3}"}) {
        std::ofstream(store.file()) << damaged;
        EXPECT_EQ(store.read("app", "userToken"), std::nullopt);
        ASSERT_TRUE(store.set("app", "userToken", "fresh")) << damaged;
        EXPECT_EQ(store.read("app", "userToken"), "fresh");
        EXPECT_EQ(contents(store.folder() / "items.damaged.json"), damaged);
    }
}

TEST_F(CredentialStoreTest, ConcurrentWritersLoseNothing) {
    FileCredentialStore store;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 10; ++i)
                store.set("app", "item" + std::to_string(t * 10 + i), std::to_string(i));
        });
    for (auto& th : threads) th.join();
    for (int k = 0; k < 40; ++k) EXPECT_EQ(store.read("app", "item" + std::to_string(k)), std::to_string(k % 10));
}

}  // namespace
}  // namespace kit
