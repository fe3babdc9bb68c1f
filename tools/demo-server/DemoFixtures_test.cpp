// The demo data tells one story: the order the home page keeps, one figure for a team's games,
// and records that agree with each other, from the bundled fixtures and the server's replies.
#include "DemoServerTest.h"

namespace {

using namespace demotest;

// Parses with exceptions turned off: a file that is absent or not JSON gives a discarded value
// instead of a throw.
json fixture(const std::string& name) {
    std::ifstream in(std::string(fixtures) + "/" + name);
    return json::parse(in, nullptr, false);
}

// Being a set, it counts a leader once even if the lists name him again, which matters where a
// team's size is checked.
std::set<std::int64_t> membersOf(const json& team) {
    std::set<std::int64_t> ids{team["leader"].get<std::int64_t>()};
    for (const char* list : {"admins", "members"})
        for (const auto& id : team[list]) ids.insert(id.get<std::int64_t>());
    return ids;
}

// A later record with the same key replaces an earlier one. The tests look ids up with at(), so a
// reference to a record that does not exist throws and fails the test.
std::map<std::int64_t, json> byId(const json& records, const char* key) {
    std::map<std::int64_t, json> out;
    for (const auto& r : records) out[r[key].get<std::int64_t>()] = r;
    return out;
}

// The day the simulator pins as today, as the records write times.
constexpr const char* kToday = "2026-12-16 20:00:00";

// Clears the set time when the test's scope ends, also when an ASSERT returns early, so it cannot
// reach the next test.
struct ClockBack {
    ~ClockBack() { base::setNow(std::nullopt); }
};

TEST_F(DemoServerTest, TheHomeIndexSendsTheBegunMatchesThenTheComingOnesAndTheNewestPostFirst) {
    ClockBack clockBack;
    const base::DateFormatter at("yyyy-MM-dd HH:mm", "Asia/Shanghai");
    // Three hours before the game made below, which therefore still counts as coming.
    base::setNow(at.parse("2026-12-16 18:00"));
    // The time goes out with a "Z" but is expected back as 21:00:00: its digits are taken as the
    // records' local time, without a shift.
    const std::string game = "&teamAId=1&teamBId=3&teamBName=&pitchId=301&pitchName=&time=2026-12-16T21:00Z&desc="
                             "&teamAColor=&matchType=7&title=&upperLimitOfMember=";
    const Reply made = call("POST", "apis/matches/warmUp", "", captain + game);
    ASSERT_EQ(made.body["status"], 0) << made.text;

    for (int teamId : {1, 2, 3}) {
        const json index = call("GET", "apis/team/index", captain + "&teamId=" + std::to_string(teamId)).body;
        const json& matches = index["matchdatas"];
        ASSERT_FALSE(matches.empty()) << teamId;
        std::vector<std::string> begun, coming;
        for (const auto& m : matches) {
            // Begun means that the match's run state, or the sum of the two teams' states, is
            // other than 0.
            const bool started = m["matchRunState"] != 0 || m["teamAStatus"].get<int>() + m["teamBStatus"].get<int>() != 0;
            // Since coming fills up as the loop goes, a begun match met after the first coming one
            // breaks the order.
            ASSERT_TRUE(!started || coming.empty()) << "a begun match " << m["matchId"] << " after a coming one";
            (started ? begun : coming).push_back(m["matchTime"]);
        }
        // Times are written year first with fixed widths, so sorting them as text sorts them by
        // time.
        EXPECT_TRUE(std::is_sorted(begun.begin(), begun.end())) << teamId;
        EXPECT_TRUE(std::is_sorted(coming.begin(), coming.end())) << teamId;
        std::vector<std::string> posted;
        for (const auto& t : index["tweetdatas"]) posted.push_back(t["createTime"]);
        // Read from the back the times must rise, which means newest first; equal times are
        // allowed.
        EXPECT_TRUE(std::is_sorted(posted.rbegin(), posted.rend())) << teamId;
        // Team 1 is the home side of the game made above, so only its index is asked for that
        // game.
        if (teamId == 1) {
            ASSERT_FALSE(coming.empty());
            EXPECT_EQ(coming.front(), "2026-12-16 21:00:00") << "tonight's new game comes first";
            EXPECT_GE(posted.size(), 5u);
        }
    }
}

TEST(DemoFixtures, TheNextGameIsWithinTheComingDaysOfThePinnedToday) {
    // Ends up as the earliest match of team 1 at home that has not begun, leaving out type 128. If
    // no match fits, the first check below fails.
    std::string next;
    for (const auto& m : fixture("matches.json"))
        if (m["teamA"] == 1 && m["matchRunState"] == 0 && m["matchType"] != 128 && (next.empty() || m["matchTime"] < next))
            next = m["matchTime"];
    EXPECT_GT(next, kToday);
    // Seven days after the pinned time; both bounds are exclusive.
    EXPECT_LT(next, "2026-12-23 20:00:00");
}

TEST_F(DemoServerTest, ATeamsGamesAreOneFigureOnItsPageTheRankingAndTheAttendance) {
    const json board = call("GET", "apis/discover/team/ranking/match", captain + "&filter=1&start=0&count=20").body;
    ASSERT_EQ(board["datas"].size(), 3u);
    for (const auto& row : board["datas"]) {
        const std::string team = "&teamId=" + std::to_string(row["teamId"].get<int>());
        const json info = call("GET", "apis/team/getTeamInfoById", captain + team).body;
        const std::int64_t games = info["matchNumber"];
        // Figures that were all 0 would agree as well, so the comparison counts only with games
        // played.
        EXPECT_GT(games, 0) << team;
        // Every game is won, tied or lost, so the three must add up to the same figure.
        EXPECT_EQ(info["scoreWin"].get<std::int64_t>() + info["scoreTie"].get<std::int64_t>() +
                      info["scoreLoss"].get<std::int64_t>(),
                  games)
            << team;
        EXPECT_EQ(row["matchCount"], games) << team;
        EXPECT_EQ(call("GET", "apis/team/getLivenessByTeamId", captain + team + "&year=2026").body["matchCount"], games)
            << team;
    }
}

// Every answer of every member carries its time, the day before the pinned today or earlier for
// an answer given so far; an answer given now gets the clock's time.
TEST_F(DemoServerTest, EveryMembersAnswerTimeIsSent) {
    const base::DateFormatter records("yyyy-MM-dd HH:mm:ss", "GMT+0800");
    // Totals over all matches; the checks after the loop make sure it really saw answers and did
    // not pass on empty lists.
    std::size_t answers = 0, overdue = 0;
    for (const auto& record : fixture("matches.json")) {
        // The fixture supplies only the id; the members checked are those in the server's reply to
        // the captain.
        const json m = match(record["matchId"].get<int>(), captain)["data"];
        for (const auto& entry : m["memberList"]) {
            // Goes through the app's own model too, so a time the server sends in a form the model
            // cannot read fails here.
            ModelUser user;
            ASSERT_TRUE(user.initWithDictionary(entry));
            ASSERT_TRUE(user.matchStateTime) << m["matchId"] << " " << entry["userName"];
            EXPECT_LE(entry["matchStateTime"].get<std::string>(), kToday) << m["matchId"];
            ++answers;
            // Adds one for an answer of state 2 given at or after the deadline; both times are
            // text in the same order as time.
            overdue += entry["matchState"] == 2 && entry["matchStateTime"] >= m["deadline"];
        }
        // The opponents' entries must lack the field altogether.
        for (const auto& entry : m["otherTeamMembers"]) EXPECT_FALSE(entry.contains("matchStateTime"));
    }
    EXPECT_GT(answers, 100u);
    EXPECT_GE(overdue, 1u) << "the hub shows an overdue leave somewhere";

    ClockBack clockBack;
    // Five minutes past the pinned today, so the new time cannot be mistaken for a stored one,
    // none of which is later than kToday.
    base::setNow(records.parse("2026-12-16 20:05:00"));
    ASSERT_EQ(call("POST", "apis/matches/607/users/1004", otherTeamCaptain).body["status"], 1);
    // Fetched again, and by the other captain, so the time must have been stored and not just
    // echoed to the one who answered.
    for (const auto& entry : match(607, captain)["data"]["memberList"])
        if (entry["usersId"] == 1004) {
            EXPECT_EQ(entry["matchStateTime"], "2026-12-16 20:05:00");
        }
}

TEST_F(DemoServerTest, AMatchWithoutAnOpponentSendsNoOpponentName) {
    // The key itself must be absent, not merely empty; match 501 shows that it is there when an
    // opponent is known.
    for (int id : {502, 604}) EXPECT_FALSE(match(id, captain)["data"].contains("teamBname")) << id;
    EXPECT_EQ(match(501, captain)["data"]["teamBname"], "青松联队");
}

TEST(DemoFixtures, NoPostSaysAPlayingTeamHasDissolvedAndEveryPostsTeamAndAuthorAgree) {
    const auto teams = byId(fixture("teams.json"), "teamId");
    const auto matches = byId(fixture("matches.json"), "matchId");
    for (const auto& t : fixture("tweets.json")) {
        const std::int64_t teamId = t["teamId"];
        // A team id of 0 marks a post without a team, and a match id of 0 below one without a
        // match; those checks are then skipped.
        if (teamId) {
            EXPECT_TRUE(membersOf(teams.at(teamId)).count(t["userId"].get<std::int64_t>())) << t["tId"];
        }
        if (const std::int64_t matchId = t["matchId"]) {
            const json& m = matches.at(matchId);
            EXPECT_TRUE(m["teamA"] == teamId || m["teamB"] == teamId) << t["tId"];
            // A post without the field counts as 0. With 1, the match's second team must not have
            // state 0, the state of a team that still plays.
            if (t.value("isTeamBState", 0) == 1) {
                EXPECT_NE(teams.at(m["teamB"].get<std::int64_t>())["teamState"], 0) << t["tId"] << ": the team still plays";
            }
        }
        // Counts the commas between addresses, so two commas mean three photos. An empty field has
        // no comma either and is taken as 0 apart, not as 1.
        std::size_t photos = 0;
        for (const std::string urls = t["imgUrl"]; const char c : urls) photos += c == ',';
        EXPECT_LE(t["imgUrl"] == "" ? std::size_t{0} : photos + 1, 9u) << t["tId"];
    }
}

TEST(DemoFixtures, EveryMatchsAnswersEventsAndCaptainBelongToItsTeams) {
    const auto teams = byId(fixture("teams.json"), "teamId");
    for (const auto& m : fixture("matches.json")) {
        // Answers are checked against the first team alone; the second team's players have no
        // place in a match's attendance.
        const auto home = membersOf(teams.at(m["teamA"].get<std::int64_t>()));
        EXPECT_EQ(m["teamACaptainId"], teams.at(m["teamA"].get<std::int64_t>())["leader"]) << m["matchId"];
        // State 0 is a player who signed up, state 4 one who waits in the queue.
        std::int64_t signedUp = 0, queued = 0;
        for (const auto& [key, state] : m["attendance"].items()) {
            EXPECT_TRUE(home.count(std::stoll(key))) << m["matchId"] << " " << key;
            signedUp += state == 0;
            queued += state == 4;
        }
        const std::int64_t limit = m["upperLimitOfMember"];
        // A queue needs a limit above 0 that is already reached: with a limit of 12, twelve
        // sign-ups allow one and eleven do not. Without a limit nobody may queue.
        EXPECT_TRUE(queued == 0 || (limit > 0 && signedUp >= limit)) << m["matchId"] << ": queued below the limit";
        for (const char* list : {"checkedIn", "answerTimes"}) {
            // Kept in a variable because items() only refers to the object; called on the
            // temporary itself, it would outlive what it walks over.
            const json named = m.value(list, json::object());
            for (const auto& [key, value] : named.items())
                EXPECT_TRUE(m["attendance"].contains(key)) << m["matchId"] << " " << list << " " << key;
        }
        for (const auto& e : m.value("events", json::array())) {
            EXPECT_TRUE(e["matchEventTeamId"] == m["teamA"] || e["matchEventTeamId"] == m["teamB"]) << m["matchId"];
            // Check-ins must be among the attendance, which holds first-team players only, so an
            // event of the second team has nothing to be held against.
            if (e["matchEventTeamId"] == m["teamA"]) {
                EXPECT_TRUE(m.value("checkedIn", json::object()).contains(std::to_string(e["matchEventUserId"].get<int>())))
                    << m["matchId"] << ": an event of a player who was not there";
            }
        }
    }
}

// A team lives where its home pitch is, its players where their team plays, and its captain has
// played its games; a pitch's district is the one its address names.
TEST(DemoFixtures, PeopleTeamsAndPitchesAgreeOnWhereTheyAre) {
    const auto places = byId(fixture("locations.json"), "locationId");
    const auto pitches = byId(fixture("pitches.json"), "pitchId");
    // Climbs the "belong" links to the area of level 1 and returns its name, or "?" when a link
    // leads out of the table. The links must not form a circle, or the climb does not end.
    const auto cityOf = [&](std::int64_t areaId) {
        while (places.count(areaId) && places.at(areaId)["level"] != 1) areaId = places.at(areaId)["belong"].get<std::int64_t>();
        return places.count(areaId) ? places.at(areaId)["area"].get<std::string>() : std::string("?");
    };
    for (const auto& [id, p] : pitches) {
        const std::int64_t area = p["pitchAreaId"].get<std::int64_t>();
        // Stops the test here, as the lookups below would throw on an unknown area.
        ASSERT_TRUE(places.count(area)) << id;
        const std::string address = p["location"];
        // The address must begin with the city's name and go straight on with the district's; a
        // find result of 0 means exactly that.
        EXPECT_EQ(address.rfind(cityOf(area) + places.at(area)["area"].get<std::string>(), 0), 0u) << id << " " << address;
        EXPECT_EQ(p["priceInfo"].get<std::string>().find("元"), std::string::npos) << id;
    }
    const auto teams = byId(fixture("teams.json"), "teamId");
    const auto users = byId(fixture("users.json"), "usersId");
    const json matches = fixture("matches.json");
    for (const auto& [id, t] : teams) {
        const std::string city = cityOf(t["teamAreaId"].get<std::int64_t>());
        // Two ways to the same city: through the team's own area and through the area of its home
        // pitch.
        EXPECT_EQ(city, cityOf(pitches.at(t["homeFieldId"].get<std::int64_t>())["pitchAreaId"].get<std::int64_t>())) << id;
        EXPECT_GE(membersOf(t).size(), 3u) << id;
        for (const std::int64_t member : membersOf(t))
            EXPECT_EQ(cityOf(users.at(member)["userAreaId"].get<std::int64_t>()), city) << id << " " << member;
        const std::string leader = std::to_string(t["leader"].get<int>());
        // Becomes true with one match whose check-ins name the leader; the keys there are ids
        // written as text.
        bool played = false;
        for (const auto& m : matches) played = played || m.value("checkedIn", json::object()).contains(leader);
        EXPECT_TRUE(played) << id << ": a captain who has played none of his team's games";
    }
    for (const auto& [id, u] : users) {
        EXPECT_TRUE(places.count(u["userAreaId"].get<std::int64_t>())) << id;
        // These are bare pitch ids, while the entries of "pickUps" below are records that carry
        // the id in a field. Either way the pitch must have an image.
        for (const auto& pitch : u.value("pickUpPitches", json::array()))
            EXPECT_NE(pitches.at(pitch.get<std::int64_t>())["pitchImage"], "") << id << " " << pitch;
        for (const auto& pickUp : u.value("pickUps", json::array()))
            EXPECT_NE(pitches.at(pickUp["pitchId"].get<std::int64_t>())["pitchImage"], "") << id;
    }
    // The banner's cup is played on a pitch of its kind.
    const json banner = fixture("app.json")["discoverBanner"];
    const std::string title = banner["title"], subtitle = banner["subtitle"];
    // The venue is the part of the subtitle before the dot, or the whole subtitle if it has none.
    const std::string venue = subtitle.substr(0, subtitle.find(" · "));
    std::size_t found = 0;
    for (const auto& [id, p] : pitches) {
        if (p["pitchName"].get<std::string>().rfind(venue, 0) != 0) continue;
        ++found;
        // Holds both ways: a title with 五人制 needs a pitch of field type 5, and any other title a
        // pitch of another type.
        EXPECT_EQ(title.find("五人制") != std::string::npos, p["fieldType"] == 5) << id << " " << title;
    }
    // None would mean the check above never ran, and two would leave open which pitch is meant.
    EXPECT_EQ(found, 1u) << venue;
}

}  // namespace
