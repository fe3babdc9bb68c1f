/*
 * Drives the standard store against real files under the fixture's home. The usual path is write,
 * restart(), read: the restart drops the values in memory, so what comes back can only have come
 * from the file. Other tests plant broken or leftover files before a load, switch the sandbox
 * home, or write from several threads. Those about warnings capture standard error around the
 * calls that should log.
 */
#include "base/UserDefaults.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "base/PropertyList.h"
#include "base/Sandbox.h"
#include "testing/core/Fixture.h"

namespace {

using base::Dictionary;
using base::List;
using base::UserDefaults;
using base::Value;

class UserDefaultsTest : public uitest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        // The store lives as long as the process, so without this reset values from an earlier
        // test could remain.
        UserDefaults::resetStandardForTesting();
    }
    static UserDefaults& store() { return UserDefaults::standard(); }
    static void restart() { UserDefaults::resetStandardForTesting(); }
};

TEST_F(UserDefaultsTest, KeepsEveryValueTypeAcrossARestart) {
    const auto launch = base::Date(std::chrono::seconds(1450137600));
    // Several entries break if the file format loses detail: 9007199254740993 is 2^53 + 1, which a
    // double cannot hold, 2.0 must not return as the integer 2, the text with & and < needs XML
    // escaping, and the data ends in a zero byte.
    const Dictionary values{
        {"launchImageName", "启动图 & <1>"},
        {"teamCount", 12},
        {"bigId", 9007199254740993LL},
        {"ratio", 2.0},
        {"isAdmin", true},
        {"launchImageData", base::Bytes{0x89, 'P', 'N', 'G', 0}},
        {"USER_DEFAULTS_KEY_LAUNCHTIME", launch},
        {"goalKeeperArray7", List{"a", 1, List{}}},
        {"user", Dictionary{{"name", "张三"}, {"id", 5}}},
    };
    for (const auto& [key, value] : values) store().setObject(key, value);
    store().setString("isCaptain", "1");
    store().setInteger("LASTUPDATETIME1", -3);
    store().setDouble("d", 0.25);
    store().setBool("flag", false);
    store().setData("bytes", {1, 2});
    store().setDate("when", launch);
    EXPECT_TRUE(store().synchronize());

    restart();
    for (const auto& [key, value] : values) {
        EXPECT_EQ(store().objectForKey(key), value) << key;
        EXPECT_EQ(store().objectForKey(key).type(), value.type()) << key;
    }
    EXPECT_EQ(store().objectForKey("isCaptain"), Value("1"));
    EXPECT_EQ(store().objectForKey("LASTUPDATETIME1"), Value(-3));
    EXPECT_EQ(store().objectForKey("d"), Value(0.25));
    EXPECT_EQ(store().objectForKey("flag"), Value(false));
    EXPECT_EQ(store().dataForKey("bytes"), (base::Bytes{1, 2}));
    EXPECT_EQ(store().dateForKey("when"), launch);
}

TEST_F(UserDefaultsTest, ChangesPersistWithoutSynchronize) {
    store().setString("teamChanged", "1");
    restart();
    EXPECT_EQ(store().stringForKey("teamChanged"), "1");
}

TEST_F(UserDefaultsTest, ReadsConvertLikeThePlatform) {
    store().setString("text1", "1");
    store().setString("textNo", "no");
    store().setString("text42", "42abc");
    store().setBool("yes", true);
    store().setInteger("n", 7);
    store().setDouble("x", 2.5);
    store().setData("data", {1});

    EXPECT_TRUE(store().boolForKey("text1"));
    // The first character after blanks, sign and zeros decides: n is neither Y, T nor a digit from
    // 1 to 9.
    EXPECT_FALSE(store().boolForKey("textNo"));
    EXPECT_EQ(store().integerForKey("text42"), 42);
    EXPECT_EQ(store().integerForKey("yes"), 1);
    EXPECT_EQ(store().stringForKey("yes"), "1");
    EXPECT_EQ(store().stringForKey("n"), "7");
    EXPECT_EQ(store().stringForKey("x"), "2.5");
    EXPECT_EQ(store().integerForKey("x"), 2);
    EXPECT_DOUBLE_EQ(store().doubleForKey("n"), 7.0);
    // Kinds that do not convert, and missing keys, give the empty value.
    EXPECT_EQ(store().stringForKey("data"), "");
    EXPECT_TRUE(store().dataForKey("n").empty());
    EXPECT_TRUE(store().objectForKey("missing").isNull());
    EXPECT_EQ(store().stringForKey("missing"), "");
    EXPECT_EQ(store().integerForKey("missing"), 0);
    EXPECT_FALSE(store().boolForKey("missing"));
    EXPECT_EQ(store().dateForKey("missing"), base::Date{});
    EXPECT_TRUE(store().arrayForKey("n").empty());
    EXPECT_TRUE(store().dictionaryForKey("missing").empty());
}

TEST_F(UserDefaultsTest, RemovesAndRefusesNullInsideValues) {
    store().setString("lauchImageRedirectUrl", "http://x/");
    store().removeObjectForKey("lauchImageRedirectUrl");
    store().setObject("k", List{1});
    store().setObject("k", Value());  // a null removes too
    store().setObject("kept", "old");
    // The null sits inside the list, so this is a refused value and not a removal; the old text
    // has to survive in memory and, after the restart, in the file.
    store().setObject("kept", List{1, Value()});
    EXPECT_EQ(store().objectForKey("kept"), Value("old"));
    restart();
    EXPECT_TRUE(store().objectForKey("lauchImageRedirectUrl").isNull());
    EXPECT_TRUE(store().objectForKey("k").isNull());
    EXPECT_EQ(store().objectForKey("kept"), Value("old"));
}

TEST_F(UserDefaultsTest, AValueWithANulIsRefusedAndTheNextStartKeepsTheSession) {
    const Dictionary user{{"uid", 7}, {"nickname", "陈志远"}};
    store().setObject("user", user);
    const auto level = base::log::level();
    base::log::setLevel(base::log::Level::Warning);
    testing::internal::CaptureStderr();
    // A server text decoded from "\u0000" reaches the store as a NUL character.
    store().setObject("user", Dictionary{{"uid", 7}, {"nickname", std::string("陈\0志远", 10)}});
    store().setString("launchImageName", std::string("a\0", 2));
    const std::string log = testing::internal::GetCapturedStderr();
    base::log::setLevel(level);
    EXPECT_NE(log.find("refused the value for \"user\""), std::string::npos) << log;
    EXPECT_EQ(store().objectForKey("user"), Value(user));
    // Writing another key saves the whole dictionary again, so a refused value left in memory
    // would spoil the file here.
    store().setString("isCaptain", "1");

    restart();
    EXPECT_EQ(store().objectForKey("user"), Value(user));
    EXPECT_EQ(store().stringForKey("isCaptain"), "1");
    EXPECT_TRUE(store().objectForKey("launchImageName").isNull());
    // No .corrupt file means that the restart could parse what was saved.
    EXPECT_FALSE(std::filesystem::exists(UserDefaults::filePath().string() + ".corrupt"));
}

TEST_F(UserDefaultsTest, OpeningTheStoreRemovesTemporaryFilesOfKilledWrites) {
    store().setString("user", "kept");
    const auto folder = UserDefaults::filePath().parent_path();
    const std::string prefix = std::string(".") + UserDefaults::kFileName + ".";
    const auto stale = folder / (prefix + "Xy12Zq");
    // Half a document, as a write killed midway would leave it; it sits beside the real file and
    // must not be read as the store.
    std::ofstream(stale) << "<?xml version=\"1.0\"?><plist><dict><key>user</key>";
    // Carries the same prefix but is not a temporary file, so the prefix alone must not be enough
    // for deletion.
    const auto unrelated = folder / (prefix + "bak");
    std::ofstream(unrelated) << "x";

    restart();
    EXPECT_EQ(store().stringForKey("user"), "kept");
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(unrelated));
}

TEST_F(UserDefaultsTest, CorruptFileIsReportedOnceMovedAsideAndReplaced) {
    const auto path = UserDefaults::filePath();
    {
        std::ofstream out(path, std::ios::binary);
        const char bytes[] = "\x00\xff\x89PNG<plist><dict><key>half";
        // sizeof counts the terminating zero, hence the - 1; the explicit length also keeps the
        // zero byte at the start from ending the string.
        const std::string garbage(bytes, sizeof bytes - 1);
        out << garbage;
    }
    restart();
    const auto level = base::log::level();
    base::log::setLevel(base::log::Level::Warning);
    testing::internal::CaptureStderr();
    // This read loads the file, moves it aside and logs; the next one finds the store loaded and
    // logs nothing.
    EXPECT_TRUE(store().objectForKey("half").isNull());
    EXPECT_EQ(store().stringForKey("other"), "");
    store().setString("isCaptain", "0");
    restart();
    EXPECT_EQ(store().stringForKey("isCaptain"), "0");
    std::string log = testing::internal::GetCapturedStderr();
    base::log::setLevel(level);

    std::size_t reports = 0;
    // Counts the reports over both loads: the second one reads the file written by setString() and
    // must stay silent.
    for (std::size_t at = log.find("unreadable"); at != std::string::npos; at = log.find("unreadable", at + 1))
        ++reports;
    EXPECT_EQ(reports, 1u) << log;
    EXPECT_TRUE(std::filesystem::exists(path.string() + ".corrupt"));
    EXPECT_TRUE(base::PropertyList::readFile(path));
}

TEST_F(UserDefaultsTest, RootThatIsNotADictionaryCountsAsCorrupt) {
    // A well-formed file, so parsing succeeds and only the check of the root's type can reject it.
    ASSERT_TRUE(base::PropertyList::writeFile(UserDefaults::filePath(), List{1, 2}));
    restart();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(store().objectForKey("0").isNull());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not a dictionary"), std::string::npos);
}

TEST_F(UserDefaultsTest, FollowsTheSandbox) {
    store().setString("who", "first");
    auto other = home() / "other-home";
    base::Sandbox::setHome(other);
    // No restart() here: the changed home alone must make the store load again, from a folder that
    // has no file yet.
    EXPECT_TRUE(store().objectForKey("who").isNull());
    store().setString("who", "second");
    base::Sandbox::setHome(home());
    EXPECT_EQ(store().stringForKey("who"), "first");
}

TEST_F(UserDefaultsTest, ConcurrentWritersDoNotCorruptTheStore) {
    constexpr int kThreads = 6, kWrites = 40;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kWrites; ++i) {
                std::string key = "k" + std::to_string(t) + "_" + std::to_string(i);
                UserDefaults::standard().setObject(key, List{t, i, "值"});
                UserDefaults::standard().setInteger("shared", i);
                EXPECT_EQ(UserDefaults::standard().arrayForKey(key).size(), 3u);
            }
        });
    for (auto& th : threads) th.join();

    restart();
    auto root = base::PropertyList::readFile(UserDefaults::filePath());
    ASSERT_TRUE(root && root->dictionary());
    // 6 * 40 = 240 keys of the threads' own plus the one they share: 241.
    EXPECT_EQ(root->dictionary()->size(), std::size_t(kThreads * kWrites + 1));
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kWrites; ++i)
            EXPECT_EQ(store().objectForKey("k" + std::to_string(t) + "_" + std::to_string(i)), Value(List{t, i, "值"}));
    // The order of the threads is open, but each ends by writing 39, so the last write to the
    // shared key is 39 in any order.
    EXPECT_EQ(store().integerForKey("shared"), kWrites - 1);
}

}  // namespace
