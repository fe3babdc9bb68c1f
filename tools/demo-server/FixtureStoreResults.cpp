// A played game's result and formation, recorded by its home team's captain or managers.
#include "FixtureStore.h"

#include <limits>
#include <optional>
#include <string>

#include "FixtureRecords.h"
#include "FixtureReply.h"

namespace {

using json = nlohmann::json;

using records::kOwnGoalEvent, records::kGoalEvent, records::stateOf, reply::idOf, reply::listEnvelope, reply::ok,
      reply::refused;

// A whole number of 0 or more, written as one or as its digits in a text; nothing for anything else.
std::optional<std::int64_t> wholeNumber(const json& v) {
    // Unsigned values come first because is_number_integer is true for them too, and one above the
    // int64 maximum would not survive the plain conversion below.
    if (v.is_number_unsigned()) {
        const auto n = v.get<std::uint64_t>();
        return n <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ? std::optional<std::int64_t>(static_cast<std::int64_t>(n))
                                                          : std::nullopt;
    }
    if (v.is_number_integer()) return v.get<std::int64_t>() >= 0 ? std::optional(v.get<std::int64_t>()) : std::nullopt;
    if (!v.is_string()) return std::nullopt;
    const auto& text = v.get_ref<const std::string&>();
    // Eighteen digits always fit an int64, whose maximum has nineteen, so stoll cannot overflow.
    // The digit check also refuses signs, spaces and decimals.
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::stoll(text);
}

// A score as the query carries it: a few digits.
std::optional<std::int64_t> scoreOf(const std::string& text) {
    // Two characters at most, so scores run from 0 to 99; wholeNumber refuses the empty text.
    if (text.size() > 2) return std::nullopt;
    return wholeNumber(json(text));
}

}  // namespace

// The common gate of recordScore and recordEvents. Either it returns the match with score filled
// in, or null with refusal filled in. The pointer leads into matches_, so the caller must hold
// mutex_ from before the call until it is done with the match.
FixtureStore::json* FixtureStore::recordableMatch(std::int64_t matchId, std::int64_t viewer, const std::string& aScore,
                                                  const std::string& bScore, Score& score, json& refusal) {
    json* m = nullptr;
    for (auto& record : matches_)
        if (record.is_object() && idOf(record, "matchId") == matchId) m = &record;
    // The order decides which refusal is given: unknown match, missing rights, game not started,
    // then a malformed score. Rights come from managing teamA alone.
    if (!m) refusal = {{"status", -2}, {"msg", "比赛不存在"}};
    else if (!viewer || !managesTeam(viewer, idOf(*m, "teamA"))) refusal = {{"status", -1}, {"msg", "无权操作"}};
    else if (idOf(*m, "matchRunState") == 0) refusal = {{"status", -3}, {"msg", "比赛还没有开始"}};
    else if (!scoreOf(aScore) || !scoreOf(bScore)) refusal = {{"status", -3}, {"msg", "比分不正确"}};
    else {
        // Both scores passed the check in the branch above, so neither optional is empty here.
        score = {*scoreOf(aScore), *scoreOf(bScore)};
        return m;
    }
    return nullptr;
}

// The result text is seen from teamA's side: 2 to 1 gives "胜", 1 to 1 "平" and 0 to 3 "负". Callers
// validate first, as nothing is checked here.
void FixtureStore::setResult(json& match, std::int64_t aScore, std::int64_t bScore) {
    match["teamAScore"] = aScore;
    match["teamBScore"] = bScore;
    match["teamAStatus"] = 1;
    match["matchState"] = 1;
    match["resultMsg"] = aScore > bScore ? "胜" : aScore == bScore ? "平" : "负";
}

FixtureStore::json FixtureStore::uploadFormation(std::int64_t matchId, std::int64_t teamId, std::int64_t viewer,
                                                 std::size_t files, std::string picture) {
    std::lock_guard lock(mutex_);
    const json* m = find(matches_, "matchId", matchId);
    if (!m) return refused("比赛不存在");
    // Only teamA's formation can be uploaded; the right to manage the other team does not help.
    if (!viewer || teamId != idOf(*m, "teamA") || !managesTeam(viewer, teamId)) return refused("无权操作");
    if (files == 0) return refused("请选择图片");
    // The running number gives a repeated upload a path of its own, for example
    // formation-501-3.png and later formation-501-4.png, so a picture cached under the old path is
    // not taken for the new one.
    const std::string path = "images/uploads/formation-" + std::to_string(matchId) + "-" + std::to_string(++uploads_) + ".png";
    // Points the match and team at the latest upload, replacing the path formationInfo gave
    // before.
    formations_[{matchId, teamId}] = path;
    uploadedPictures_[path] = std::move(picture);
    return ok();
}

// No formation is not an error: the answer is ok with null as its data.
FixtureStore::json FixtureStore::formationInfo(std::int64_t matchId, std::int64_t teamId) const {
    std::lock_guard lock(mutex_);
    const auto it = formations_.find({matchId, teamId});
    return ok({{"data", it == formations_.end() ? json(nullptr) : json(it->second)}});
}

FixtureStore::json FixtureStore::matchEvents(std::int64_t matchId) const {
    std::lock_guard lock(mutex_);
    const json* m = find(matches_, "matchId", matchId);
    if (!m) return refused("比赛不存在");
    // What the score sheet recorded this session, else the played game's own events.
    const auto it = events_.find(matchId);
    const json fixtureEvents = m->value("events", json::array());
    json datas = json::array();
    // Recorded events replace the game's own rather than adding to them, and even an empty
    // recorded list hides them. Events that are no array read as none. The choice yields a
    // temporary, which the range-for keeps alive for the whole loop.
    for (const auto& e : it != events_.end() ? it->second : fixtureEvents.is_array() ? fixtureEvents : json::array()) {
        if (!e.is_object()) continue;
        json out = e;
        // Only the public form of the user is attached; an event whose user is unknown is still
        // listed, without this key.
        if (const json* u = find(users_, "usersId", idOf(e, "matchEventUserId")))
            out["usersMatchEventUserInstance"] = publicUser(*u);
        datas.push_back(std::move(out));
    }
    return listEnvelope(std::move(datas));
}

// Changes the result only; events recorded earlier stay as they are.
FixtureStore::json FixtureStore::recordScore(std::int64_t matchId, std::int64_t viewer, const std::string& aScore,
                                             const std::string& bScore) {
    std::lock_guard lock(mutex_);
    json refusal;
    Score score;
    json* m = recordableMatch(matchId, viewer, aScore, bScore, score, refusal);
    if (!m) return refusal;
    setResult(*m, score.a, score.b);
    return ok();
}

// Checks the whole sheet before it changes anything: an unsound event, even the last one, leaves
// the match's result and its earlier events untouched.
FixtureStore::json FixtureStore::recordEvents(std::int64_t matchId, std::int64_t viewer, const std::string& aScore,
                                              const std::string& bScore, const std::string& body) {
    std::lock_guard lock(mutex_);
    json refusal;
    Score score;
    json* m = recordableMatch(matchId, viewer, aScore, bScore, score, refusal);
    if (!m) return refusal;
    // With exceptions switched off, malformed text gives a discarded value, which is no array and
    // so is refused below.
    const json sent = json::parse(body, nullptr, false);
    const json unsound = {{"status", 0}, {"msg", "个人数据不正确"}};
    if (!sent.is_array()) return unsound;
    json events = json::array();
    std::int64_t goals = 0, ownGoals = 0;
    for (const auto& e : sent) {
        // Must precede the value() calls, which throw on anything but an object.
        if (!e.is_object()) return unsound;
        // A missing key becomes null, for which wholeNumber gives nothing, so all three fields are
        // required.
        const auto user = wholeNumber(e.value("matchEventUserId", json()));
        const auto type = wholeNumber(e.value("eventType", json()));
        const auto minute = wholeNumber(e.value("matchEventTime", json()));
        // Only the match's signed-up players score, with a known kind of event.
        if (!user || !type || !minute || *type < 1 || *type > 6 || stateOf(*m, *user) != 0) return unsound;
        goals += *type == kGoalEvent;
        ownGoals += *type == kOwnGoalEvent;
        const json desc = e.value("matchEventDesc", json(""));
        // The id comes from the match and the event's position: match 501 gets 501001, then
        // 501002. The size is read before this event is added, hence the 1.
        events.push_back({{"matchEventId", matchId * 1000 + static_cast<std::int64_t>(events.size()) + 1},
                          {"matchEventMatchId", matchId},
                          {"matchEventTeamId", idOf(*m, "teamA")},
                          {"matchEventUserId", *user},
                          {"eventType", *type},
                          {"matchEventTime", *minute},
                          {"matchEventDesc", desc.is_string() ? desc : json("")}});
    }
    // Own goals count for the other side, so they are held against its score. At 2 to 1 up to two
    // goals and one own goal pass; fewer are fine, so a goal may go without a named scorer.
    if (goals > score.a || ownGoals > score.b) return unsound;
    setResult(*m, score.a, score.b);
    // Replaces the match's earlier list, so sending a corrected sheet does not pile up events.
    events_[matchId] = std::move(events);
    return ok();
}
