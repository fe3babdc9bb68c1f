#include "FixtureRecords.h"

#include <algorithm>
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

json withOrWithout(const json& ids, std::int64_t n, bool on) {
    json kept = json::array();
    for (const std::int64_t v : idsIn(ids))
        if (v != n) kept.push_back(v);
    if (on) kept.push_back(n);
    return kept;
}

std::vector<std::int64_t> idsIn(const json& ids) {
    std::vector<std::int64_t> out;
    if (!ids.is_array()) return out;
    for (const auto& v : ids)
        if (v.is_number_integer()) out.push_back(v.get<std::int64_t>());
    return out;
}

bool listed(const std::vector<std::int64_t>& ids, std::int64_t n) {
    return std::find(ids.begin(), ids.end(), n) != ids.end();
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

bool played(const json& match) {
    if (!match.is_object()) return false;
    const std::int64_t run = idOf(match, "matchRunState");
    return run >= 2 || (run == 1 && idOf(match, "matchState") == 1);
}

bool counted(const json& match) { return played(match) && idOf(match, "matchType") != 128; }

bool attended(const json& match, std::int64_t userId) { return marked(match, "checkedIn", userId); }

}  // namespace records
