#pragma once
// What the store's resources read alike from the fixtures' records: id lists, and a member's
// answer and marks in a match.
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

namespace records {

// The score sheet's kinds of event that count as goals.
constexpr std::int64_t kGoalEvent = 3, kOwnGoalEvent = 6;

// Whether the list holds the whole number `n`; false for anything but a list.
bool contains(const nlohmann::json& ids, std::int64_t n);
// The list without `n`, and with it at the end when `on`; anything but a list reads as empty.
nlohmann::json withOrWithout(const nlohmann::json& ids, std::int64_t n, bool on);
// The whole numbers of a list, in its order; anything else in it, or anything but a list, is skipped.
std::vector<std::int64_t> idsIn(const nlohmann::json& ids);
// Whether `ids` holds `n`.
bool listed(const std::vector<std::int64_t>& ids, std::int64_t n);
// A state of `attendance`, 404 ("no answer") when the member has none.
int stateOf(const nlohmann::json& match, std::int64_t userId);
// Whether the match's object `list` ("checkedIn", "lateMarks") names the member.
bool marked(const nlohmann::json& match, const char* list, std::int64_t userId);
// A game that has been played: over, or begun with its result recorded.
bool played(const nlohmann::json& match);
// A played game against an opponent: what every count of games, goals and attendance is made
// from. A training or an activity (type 128) is no game, and has no result to ring up.
bool counted(const nlohmann::json& match);
// Present at the match: checked in (a played game's record lists who came; entering a score
// checks nobody in). Every count of attendance is made from this one rule.
bool attended(const nlohmann::json& match, std::int64_t userId);

}  // namespace records
