/*
 * Checks the championship endpoints and the standings page against the server's fixture
 * championships. The schedule and lists are read as JSON or through the client's models, while the
 * standings are picked out of the page's HTML. The follow test changes a record and puts it back,
 * and the standings test moves the demo's clock, so in both the order of steps matters.
 */
#include "DemoServerTest.h"

namespace {

using namespace demotest;

TEST_F(DemoServerTest, AChampionshipsScheduleHasThreeStagesAndAnUndecidedMatch) {
    const auto reply = WrappersMatch::objectFromJSON(call("GET", "apis/championship/getMatches", guest + "&championshipId=801").text);
    ASSERT_TRUE(reply);
    // Collects each stage once, in the order it first appears, so the comparison below also fixes
    // the order of the schedule.
    std::vector<std::int64_t> stages;
    for (const auto& m : reply->datas) {
        if (std::find(stages.begin(), stages.end(), m->matchType) == stages.end()) stages.push_back(m->matchType);
        // Asserted because the next line reads through the team pointer.
        ASSERT_TRUE(m->teamTeamAInstance && m->teamTeamBInstance && m->pitchMatchPitchInstance) << m->matchId;
        EXPECT_FALSE(m->teamTeamAInstance->teamName.empty());
    }
    EXPECT_EQ(stages, (std::vector<std::int64_t>{9, 1, 0}));
    // The server's mark for a time to be decided.
    EXPECT_EQ(call("GET", "apis/championship/getMatches", guest + "&championshipId=801").body["datas"].back()["matchTime"],
              "1970-01-01 08:00:00");
    const json none = call("GET", "apis/championship/getMatches", guest + "&championshipId=9").body;
    EXPECT_TRUE(none["datas"].empty());
}

// Six championships in pages of five: the first page holds 801 to 805 and a start of 5 leaves only
// 806. The follow steps read index 2, which is 803 in that order.
TEST_F(DemoServerTest, ChampionshipListsPageFilterSearchAndFollow) {
    const std::string path = "apis/championship/getChampionshipsByFilter";
    const auto ids = [](const json& body) {
        std::vector<std::int64_t> out;
        for (const auto& c : body["datas"]) out.push_back(c["championshipId"]);
        return out;
    };
    const json all = call("GET", path, captain + "&start=0&count=5&filter=0").body;
    EXPECT_EQ(ids(all), (std::vector<std::int64_t>{801, 802, 803, 804, 805}));
    EXPECT_TRUE(WrappersChampionship::objectFromJSON(all.dump()));
    EXPECT_EQ(all["datas"][0]["isFollow"], 1);
    EXPECT_FALSE(all["datas"][0].contains("matches"));
    EXPECT_EQ(call("GET", path, guest + "&start=0&count=5&filter=0").body["datas"][0]["isFollow"], 0);
    EXPECT_EQ(ids(call("GET", path, captain + "&start=5&count=5&filter=0").body), std::vector<std::int64_t>{806});
    EXPECT_EQ(ids(call("GET", path, captain + "&start=0&count=5&filter=1").body),
              (std::vector<std::int64_t>{801, 802, 805}));
    // No filter is sent, so only membership decides, and 806 appears although it is not in the
    // filtered list above.
    EXPECT_EQ(ids(call("GET", path, captain + "&userId=1001&start=0&count=5").body),
              (std::vector<std::int64_t>{801, 802, 806}));
    // The keyword is the percent-encoded character 杯.
    EXPECT_EQ(ids(call("GET", "apis/search/allChampionship", captain + "&keyword=%E6%9D%AF").body),
              (std::vector<std::int64_t>{802, 804, 805}));

    EXPECT_EQ(call("PUT", "apis/championship/championFollow/803", captain).body["status"], 1);
    EXPECT_EQ(call("GET", path, captain + "&start=0&count=5&filter=0").body["datas"][2]["isFollow"], 1);
    EXPECT_EQ(call("DELETE", "apis/championship/cancelFollow/803", captain).body["status"], 1);
    EXPECT_EQ(call("GET", path, captain + "&start=0&count=5&filter=0").body["datas"][2]["isFollow"], 0);
    // The same request without a signed-in user is refused.
    EXPECT_EQ(call("PUT", "apis/championship/championFollow/803", guest).body["status"], -1);
}

// The championship's ranking tab: its table from the results played by the demo's clock.
TEST_F(DemoServerTest, AChampionshipsStandingsComeFromItsOwnResults) {
    const base::DateFormatter at("yyyy-MM-dd HH:mm", "Asia/Shanghai");
    // Resets the clock in its destructor, so a failed assertion that leaves the test early cannot
    // pass a shifted time on to later tests.
    struct ClockBack {
        ~ClockBack() { base::setNow(std::nullopt); }
    } clockBack;
    // Fetches the page anew on each call and turns every table row into one line of text. It uses
    // EXPECT because the ASSERT macros return without a value and do not compile in a lambda that
    // returns one.
    const auto rows = [&] {
        const auto r = client->Get("/vantor_api/pages/jifen?matchChampionshipId=801");
        EXPECT_TRUE(r && r->status == 200);
        std::vector<std::string> out;
        // Kept as a named string because the regex iterators point into it for the whole loop.
        const std::string body = r ? r->body : "";
        EXPECT_NE(body.find("<title>积分榜</title>"), std::string::npos);
        // Place, team, played, won, drawn, lost, for/against, points.
        const std::regex row("<tr><td>([0-9]+)</td><td>([^<]+)</td><td>([0-9]+)</td><td>([0-9]+)</td><td>([0-9]+)</td>"
                             "<td>([0-9]+)</td><td>([0-9]+/[0-9]+)</td><td class=\"n\">([0-9]+)</td></tr>");
        for (auto it = std::sregex_iterator(body.begin(), body.end(), row); it != std::sregex_iterator(); ++it) {
            std::string line;
            // Group 0 is the whole row, so the cells start at 1.
            for (std::size_t g = 1; g < it->size(); ++g) line += (g > 1 ? " " : "") + (*it)[g].str();
            out.push_back(line);
        }
        return out;
    };
    // By now three matches are played. 星河FC has a win and a draw, 3 + 1 = 4 points with goals 2/1;
    // 海风竞技 also has 4 points but goals 3/1, and stands first.
    base::setNow(at.parse("2026-12-16 20:00"));
    // 星河FC 2:1 青松联队, 海风竞技 0:0 星河FC, 青松联队 1:3 海风竞技; the semi-final is still to come.
    EXPECT_EQ(rows(), (std::vector<std::string>{"1 海风竞技 2 1 1 0 3/1 4", "2 星河FC 2 1 1 0 2/1 4",
                                                "3 青松联队 2 0 0 2 2/5 0"}));
    base::setNow(at.parse("2027-01-17 12:00"));
    EXPECT_EQ(rows().size(), 3u);
    // The draw adds one match and one point, 4 + 1 = 5, and leaves the goals at 2/1.
    EXPECT_EQ(rows()[1], "2 星河FC 3 1 2 0 2/1 5") << "the 0:0 semi-final played";
    const auto none = client->Get("/vantor_api/pages/jifen?matchChampionshipId=999");
    ASSERT_TRUE(none);
    // An id without a championship still gets a page, with the text for no finished matches.
    EXPECT_NE(none->body.find("还没有赛完的比赛"), std::string::npos);
}

}  // namespace
