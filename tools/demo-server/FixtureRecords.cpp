#include "FixtureRecords.h"

#include <string>

#include "FixtureReply.h"

namespace records {

using json = nlohmann::json;
using reply::idOf;

bool contains(const json& ids, std::int64_t n) {
    if (!ids.is_array()) return false;
    for (const auto& v : ids)
        if (v.is_number_integer() && v.get<std::int64_t>() == n) return true;
    return false;
}

int stateOf(const json& match, std::int64_t userId) {
    const auto a = match.find("attendance");
    if (a == match.end() || !a->is_object()) return 404;
    const auto it = a->find(std::to_string(userId));
    return it != a->end() && it->is_number_integer() ? it->get<int>() : 404;
}

bool marked(const json& match, const char* list, std::int64_t userId) {
    const auto it = match.find(list);
    return it != match.end() && it->is_object() && it->contains(std::to_string(userId));
}

bool attended(const json& match, std::int64_t userId) {
    const auto run = match.find("matchRunState");
    const bool played = run != match.end() && run->is_number_integer() && run->get<std::int64_t>() >= 2;
    return marked(match, "checkedIn", userId) || (stateOf(match, userId) == 0 && played);
}

std::int64_t goalsOf(const json& events, std::int64_t userId) {
    std::int64_t goals = 0;
    if (!events.is_array()) return goals;
    for (const auto& e : events)
        goals += e.is_object() && idOf(e, "matchEventUserId") == userId && idOf(e, "eventType") == kGoalEvent;
    return goals;
}

}  // namespace records
