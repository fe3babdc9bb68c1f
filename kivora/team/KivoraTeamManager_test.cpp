/*
 * Drives KivoraTeamManager against a test server and a history file on disk, covering its three
 * jobs: the paged search, the user's memberships and the remembered opponents. The network tests
 * set a canned reply, call the blocking method, then look at the returned text, the query the
 * server received and the list left behind. The history tests write a seed or a broken file first,
 * then compare what the manager holds with what reached the disk. Replies, the bundle directory
 * and the history file must be in place before the call that reads them, so the order inside a
 * test matters.
 */
#include "kivora/team/KivoraTeamManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "base/PropertyList.h"
#include "base/Sandbox.h"
#include "kivora/model/ModelSearchTeamInfo.h"
#include "kivora/model/ModelTeamMembers.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/net/NetTestFixture.h"

namespace {

using nlohmann::json;
using uitest::Reply;

// Builds a successful search reply whose teams are numbered from first, so a name tells which page
// a record came from: page(20, 20) holds 队20 to 队39.
std::string page(int first, int count) {
    json datas = json::array();
    for (int i = first; i < first + count; ++i) datas.push_back({{"teamId", i}, {"teamName", "队" + std::to_string(i)}});
    return json{{"status", 0}, {"datas", datas}}.dump();
}

// Shared setup and helpers. The search helpers work on the fixture's server; the seed helpers work
// on an environment variable and the sandbox's temporary directory.
class TeamManagerTest : public NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        logIn(7, "tk")->save();
    }
    // The environment belongs to the whole process, so a directory set by useSeed would otherwise
    // still be in force for the next test. Unsetting a variable that was not set does no harm.
    void TearDown() override {
        unsetenv("KIVORA_ASSETS_DIR");
        NetTestFixture::TearDown();
    }
    // Tests call this again to change the answer midway; the latest reply is the one the next
    // search gets.
    void answerSearch(Reply reply) { server().route("GET", api("apis/search/allTeam"), std::move(reply)); }
    // The offset in records, as query text, not the page number: page 2 is asked for with "40".
    std::string lastStart() { return server().lastRequest()->queryValue("start"); }
    std::vector<std::string> searchNames(const KivoraTeamManager& m) {
        std::vector<std::string> out;
        for (int i = 0; i < m.getSearchTeamListCount(); ++i) out.push_back(m.getSearchResultTeamAtIndex(i)->teamName);
        return out;
    }
    // A bundle whose only resource is the given seed text.
    void useSeed(const std::string& plist) {
        // The stream is a temporary, so the seed is flushed and closed at the end of its
        // statement, before a manager can read it.
        const auto dir = base::Sandbox::tmp() / "bundle";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "historyTeamFile.plist") << plist;
        setenv("KIVORA_ASSETS_DIR", dir.c_str(), 1);
    }
    static KRTeam team(std::string id, std::string name, std::string time) {
        return {std::move(id), std::move(name), "", std::move(time)};
    }
    // Reads the file directly instead of asking the manager, so a list that is right in memory but
    // wrong on disk is noticed. A missing or malformed file gives "not a list", which keeps it
    // apart from a saved empty history.
    static std::vector<std::string> savedOrder() {
        auto root = base::PropertyList::readFile(KRTeam::historyPath());
        std::vector<std::string> out;
        if (!root || !root->list()) return {"not a list"};
        for (const auto& e : *root->list()) out.push_back(e.asDictionary()["teamName"].asString());
        return out;
    }
};

// Follows one search through four pages. The offset is the page index times 20, and an empty page
// counts as an arrived page: it adds no records but moves the index on.
TEST_F(TeamManagerTest, SearchPagesUntilAnEmptyPage) {
    KivoraTeamManager m;
    answerSearch(Reply::json(page(0, 20)));
    EXPECT_EQ(m.receiveTeamDataWithKeyWord("星 河"), "0");
    EXPECT_EQ(server().lastRequest()->queryValue("keyword"), "星 河");
    EXPECT_EQ(lastStart(), "0");
    EXPECT_EQ(server().lastRequest()->queryValue("count"), "20");

    // What one load-more is answered with and must lead to; count and pageNum are the state after
    // it.
    struct Step {
        std::string reply;
        const char* result;
        const char* start;
        int count;
        int pageNum;
    };
    const Step steps[] = {
        {page(20, 20), "0", "20", 40, 1},
        {R"({"status":0,"datas":[]})", KivoraTeamManager::kAllLoaded, "40", 40, 2},
        // Another empty page: the page index still moves forward.
        {R"({"status":0})", KivoraTeamManager::kAllLoaded, "60", 40, 3},
    };
    // The steps share one manager, so they build on each other: 20 records grow to 40, then stay
    // there while start goes 20, 40, 60.
    for (const auto& s : steps) {
        answerSearch(Reply::json(s.reply));
        EXPECT_EQ(m.loadMoreSearchResultTeam(), s.result) << s.start;
        EXPECT_EQ(lastStart(), s.start);
        EXPECT_EQ(server().lastRequest()->queryValue("keyword"), "星 河");
        EXPECT_EQ(m.getSearchTeamListCount(), s.count);
        EXPECT_EQ(m.pageNum(), s.pageNum);
    }
    EXPECT_EQ(m.getSearchResultTeamAtIndex(39)->teamName, "队39");
    EXPECT_FALSE(m.getSearchResultTeamAtIndex(40));
    EXPECT_FALSE(m.getSearchResultTeamAtIndex(-1));

    // A new search from page 0 replaces the results.
    m.setPageNum(0);
    // Numbers from 100 cannot be confused with the first search's records; had the results been
    // appended to, 42 names would come back.
    answerSearch(Reply::json(page(100, 2)));
    EXPECT_EQ(m.receiveTeamDataWithKeyWord("晨风"), "0");
    EXPECT_EQ(searchNames(m), (std::vector<std::string>{"队100", "队101"}));
}

// An empty page means something different here than in a load-more: "-1" and a cleared list, not
// kAllLoaded with the list kept. A reply without datas counts as empty, and its status may be the
// text "0".
TEST_F(TeamManagerTest, AnEmptyFirstPageClearsTheResults) {
    KivoraTeamManager m;
    EXPECT_EQ(m.getSearchTeamListCount(), 0);
    answerSearch(Reply::json(page(0, 3)));
    ASSERT_EQ(m.receiveTeamDataWithKeyWord("a"), "0");
    for (const char* empty : {R"({"status":0,"datas":[]})", R"({"status":"0"})"}) {
        answerSearch(Reply::json(empty));
        EXPECT_EQ(m.receiveTeamDataWithKeyWord("无此队"), KivoraTeamManager::kNothingFound) << empty;
        EXPECT_EQ(m.getSearchTeamListCount(), 0);
    }
}

// The failing request is always the second page, so there are 20 results and a page index to lose.
// The message comes from the server's msg, from kSearchFailed when there is no text, or from the
// request controller when the transport failed.
TEST_F(TeamManagerTest, FailuresKeepTheResultsAndTellWhy) {
    struct Case {
        const char* name;
        Reply reply;
        bool emptyFailureText;
        std::string expected;  // empty: the transport text
    };
    const Case cases[] = {
        {"refusal", Reply::json(R"({"status":1,"msg":"关键字太短"})"), false, "关键字太短"},
        {"refusal, no text", Reply::json(R"({"status":1})"), true, KivoraTeamManager::kSearchFailed},
        {"not JSON", Reply::json("<html>portal</html>"), true, KivoraTeamManager::kSearchFailed},
        {"empty body", Reply::json(""), true, KivoraTeamManager::kSearchFailed},
        {"wrong types", Reply::json(R"({"status":[0],"datas":"x"})"), true, KivoraTeamManager::kSearchFailed},
        {"HTTP error", Reply::json("Internal Server Error", 500), false, ""},
        {"dropped", Reply::dropped(), false, ""},
    };
    // A fresh manager for each case keeps the texts and the page index of one failure out of the
    // next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KivoraTeamManager m;
        answerSearch(Reply::json(page(0, 20)));
        ASSERT_EQ(m.receiveTeamDataWithKeyWord("a"), "0");
        answerSearch(c.reply);
        // Blanks the unpacker's failure text after the good first page, so that kSearchFailed is
        // what remains to be returned.
        if (c.emptyFailureText) m.requestController().reponseUnpacker().setServerReturnError("");
        const std::string result = m.loadMoreSearchResultTeam();
        if (c.expected.empty()) {
            EXPECT_EQ(result, m.requestController().requestFailMsg());
            EXPECT_FALSE(result.empty());
            EXPECT_NE(result, "0");
        } else {
            EXPECT_EQ(result, c.expected);
        }
        EXPECT_EQ(m.getSearchTeamListCount(), 20);
        EXPECT_EQ(m.pageNum(), 0) << "a failed page moves nothing";
        // The next load-more asks for the failed page again: none is skipped.
        answerSearch(Reply::json(page(20, 1)));
        // The retry asks for start 20 again, not 40. Its single record lands at index 20, right
        // behind the kept results, and only now does pageNum become 1.
        EXPECT_EQ(m.loadMoreSearchResultTeam(), "0");
        EXPECT_EQ(lastStart(), "20");
        EXPECT_EQ(m.getSearchTeamListCount(), 21);
        EXPECT_EQ(m.getSearchResultTeamAtIndex(20)->teamName, "队20");
        EXPECT_EQ(m.pageNum(), 1);
    }
}

// Both searches must use the same manager: a fresh one would hold no earlier "-1" that could be
// mistaken for the answer to the dropped request.
TEST_F(TeamManagerTest, ADroppedFirstPageIsAFailureEvenAfterAnEmptyPage) {
    KivoraTeamManager m;
    answerSearch(Reply::json(R"({"status":0,"datas":[]})"));
    ASSERT_EQ(m.receiveTeamDataWithKeyWord("a"), KivoraTeamManager::kNothingFound);
    // The status text of the empty page is still in the unpacker.
    answerSearch(Reply::dropped());
    const std::string result = m.receiveTeamDataWithKeyWord("a");
    EXPECT_NE(result, KivoraTeamManager::kNothingFound);
    EXPECT_EQ(result, m.requestController().requestFailMsg());
}

// Unlike in the search, a refusal without datas counts as having no teams: status 1 with a msg
// gives "-1", not the msg. A body that is not JSON and a dropped connection are failures, whose
// text is also kept in requestFailMessage.
TEST_F(TeamManagerTest, UserTeams) {
    struct Case {
        const char* name;
        Reply reply;
        std::string result;  // empty: the transport text
        int count;
    };
    const Case cases[] = {
        {"two teams", Reply::json(R"({"status":0,"datas":[{"teamMembersTeamId":1},{"teamMembersTeamId":2}]})"), "0", 2},
        {"none", Reply::json(R"({"status":0,"datas":[]})"), "-1", 0},
        {"no datas", Reply::json(R"({"status":1,"msg":"无"})"), "-1", 0},
        {"not JSON is a failure", Reply::json("oops"), "", 0},
        {"dropped", Reply::dropped(), "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KivoraTeamManager m;
        server().route("GET", api("apis/team/getMineTeam"), c.reply);
        const std::string result = m.getAllUserTeams("1001");
        EXPECT_EQ(server().lastRequest()->queryValue("userId"), "1001");
        if (c.result.empty()) {
            EXPECT_EQ(result, m.requestController().requestFailMsg());
            EXPECT_EQ(m.requestFailMessage(), result);
            EXPECT_NE(result, "-1");
        } else {
            EXPECT_EQ(result, c.result);
        }
        EXPECT_EQ(m.getUserAllTeamCount(), c.count);
        // The count is the first index past the end, so this covers the empty list as well as the
        // full one.
        EXPECT_FALSE(m.getTeamAtIndex(c.count));
        if (c.count) { EXPECT_EQ(m.getTeamAtIndex(1)->teamMembersTeamId, 2); }
        // The other use of the list reads nothing of it.
        EXPECT_EQ(m.getHistoryTeamListCount(), 0);
        EXPECT_FALSE(m.getHistoryTeamAtIndex(0));
    }
}

// The seed is an array of arrays, and its first inner array becomes the history; the second one
// here must leave no trace.
TEST_F(TeamManagerTest, FirstUseWritesTheSeedsFirstElement) {
    useSeed(R"(<plist version="1.0"><array>
        <array><dict><key>teamID</key><string>8</string><key>teamName</key><string>老对手</string>
                     <key>teamURL</key><string>t/8.png</string><key>lastGameTime</key><string>2016-01-02 03:04:05</string></dict></array>
        <array><dict><key>teamName</key><string>第二个元素</string></dict></array>
    </array></plist>)");
    KivoraTeamManager m;
    // Seeding depends on the history file being absent, so this is the precondition of the whole
    // test.
    ASSERT_FALSE(std::filesystem::exists(KRTeam::historyPath()));
    EXPECT_TRUE(m.readHistroyTeam());
    ASSERT_EQ(m.getHistoryTeamListCount(), 1);
    EXPECT_EQ(m.getHistoryTeamAtIndex(0)->teamName, "老对手");
    EXPECT_EQ(m.getHistoryTeamAtIndex(0)->teamURL, "t/8.png");
    // Nothing was saved explicitly: the read itself wrote the file.
    EXPECT_EQ(savedOrder(), (std::vector<std::string>{"老对手"}));
    EXPECT_FALSE(m.getHistoryTeamAtIndex(1));
    EXPECT_EQ(m.getUserAllTeamCount(), 0);

    // The bundled seed reads too.
    unsetenv("KIVORA_ASSETS_DIR");
    // Without the removal the second manager would read back the file written above, which also
    // holds one record, and the bundled seed would go untested.
    std::filesystem::remove(KRTeam::historyPath());
    KivoraTeamManager bundled;
    bundled.readHistroyTeam();
    EXPECT_EQ(bundled.getHistoryTeamListCount(), 1);
}

// The file must exist even with nothing in it, since its presence is what stops later reads from
// seeding again.
TEST_F(TeamManagerTest, AnEmptySeedGivesAnEmptyHistory) {
    useSeed(R"(<plist version="1.0"><array><array/></array></plist>)");
    KivoraTeamManager m;
    m.readHistroyTeam();
    EXPECT_EQ(m.getHistoryTeamListCount(), 0);
    EXPECT_TRUE(std::filesystem::exists(KRTeam::historyPath()));
}

// Covers broken markup, plain text, a dictionary as the root, a list of strings and a teamID of
// the wrong type. A file that exists but cannot be used gives 0 records and is not replaced by the
// seed, which would give 1.
TEST_F(TeamManagerTest, AnUnreadableHistoryIsEmptyAndReplacedOnSave) {
    const char* files[] = {
        "<plist><array><dict><key>teamID",
        "not a property list at all",
        R"(<plist version="1.0"><dict><key>teamID</key><string>1</string></dict></plist>)",
        R"(<plist version="1.0"><array><string>队</string></array></plist>)",
        R"(<plist version="1.0"><array><dict><key>teamID</key><integer>5</integer></dict></array></plist>)",
    };
    for (const char* text : files) {
        SCOPED_TRACE(text);
        std::ofstream(KRTeam::historyPath(), std::ios::trunc) << text;
        KivoraTeamManager m;
        m.readHistroyTeam();
        EXPECT_EQ(m.getHistoryTeamListCount(), 0);
        m.addNewTeamToList(team("3", "新对手", "2016-05-01 10:00:00"));
        ASSERT_TRUE(m.saveHistoryTeamFile());
        EXPECT_EQ(savedOrder(), (std::vector<std::string>{"新对手"}));
    }
}

TEST_F(TeamManagerTest, AddingKeepsListedTeamsAndEveryTypedName) {
    KivoraTeamManager m;
    m.readHistroyTeam();
    // Counts relative to the bundled seed, so the indexes below hold whatever its length.
    const int seeded = m.getHistoryTeamListCount();
    // Four additions leave three records: the second "42" is dropped and the June time stays,
    // while the two records without an ID are both kept although their names match. The brackets
    // and ampersand must survive being written as XML.
    m.addNewTeamToList(team("42", "星河FC", "2016-06-01 10:00:00"));
    m.addNewTeamToList(team("42", "星河FC", "2016-07-01 10:00:00"));
    m.addNewTeamToList(team("", "手写的 <对手> & 队", "2016-06-02 10:00:00"));
    m.addNewTeamToList(team("", "手写的 <对手> & 队", "2016-06-03 10:00:00"));
    ASSERT_EQ(m.getHistoryTeamListCount(), seeded + 3);
    EXPECT_EQ(m.getHistoryTeamAtIndex(seeded)->lastGameTime, "2016-06-01 10:00:00");
    EXPECT_EQ(m.getHistoryTeamAtIndex(seeded + 2)->teamName, "手写的 <对手> & 队");
    // The chooser changes a picked record in place.
    m.getHistoryTeamAtIndex(seeded)->lastGameTime = "2016-08-01 10:00:00";
    ASSERT_TRUE(m.saveHistoryTeamFile());
    // A second manager reads the saved file, so this checks the round trip and not the first one's
    // memory. The August time set above puts "42" first, ahead of the typed name of 3 June.
    KivoraTeamManager again;
    again.readHistroyTeam();
    ASSERT_EQ(again.getHistoryTeamListCount(), seeded + 3);
    EXPECT_EQ(again.getHistoryTeamAtIndex(0)->teamID, "42");
    EXPECT_EQ(again.getHistoryTeamAtIndex(0)->lastGameTime, "2016-08-01 10:00:00");
    EXPECT_EQ(again.getHistoryTeamAtIndex(1)->teamName, "手写的 <对手> & 队");
}

// Dated records go newest first. An empty time and one that is no date, such as "昨天", both count
// as undated and follow in the order they were added.
TEST_F(TeamManagerTest, ASaveListsNewestFirstWithUndatedLast) {
    // Starts from an empty history so that the saved order consists of just the five records added
    // here.
    useSeed(R"(<plist version="1.0"><array><array/></array></plist>)");
    KivoraTeamManager m;
    m.readHistroyTeam();
    m.addTeamToList(team("1", "六月", "2016-06-01 10:00:00"));
    m.addTeamToList(team("2", "无时间甲", ""));
    m.addTeamToList(team("3", "七月", "2016-07-01 10:00:00"));
    m.addTeamToList(team("4", "无时间乙", "昨天"));
    m.addTeamToList(team("5", "五月", "2016-05-01 10:00:00"));
    ASSERT_TRUE(m.saveHistoryTeamFile());
    EXPECT_EQ(savedOrder(), (std::vector<std::string>{"七月", "六月", "五月", "无时间甲", "无时间乙"}));
    auto root = base::PropertyList::readFile(KRTeam::historyPath());
    const auto first = root->list()->front().asDictionary();
    EXPECT_EQ(first.at("teamID").asString(), "3");
    EXPECT_EQ(first.at("lastGameTime").asString(), "2016-07-01 10:00:00");
    EXPECT_EQ(first.at("teamURL").asString(), "");
}

}  // namespace
