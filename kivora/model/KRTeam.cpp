#include "kivora/model/KRTeam.h"

#include <algorithm>
#include <optional>

#include "base/DateFormatter.h"
#include "base/PropertyList.h"
#include "base/Sandbox.h"

namespace {

std::optional<base::Date> gameTime(const std::string& text) {
    // A new formatter each time: the device zone may have changed.
    return base::DateFormatter("yyyy-MM-dd HH:mm:ss").parse(text);
}

std::vector<KRTeam> teamsOf(const std::optional<base::Value>& root) {
    std::vector<KRTeam> teams;
    if (!root || !root->list()) return teams;
    for (const auto& entry : *root->list())
        if (const base::Dictionary* d = entry.dictionary()) teams.push_back(KRTeam::initWithData(*d));
    return teams;
}

}  // namespace

const KeyValueTable<KRTeam>& KRTeam::keyValueTable() {
    static const KeyValueTable<KRTeam> table{
        KV_PROPERTY(KRTeam, teamID),
        KV_PROPERTY(KRTeam, teamName),
        KV_PROPERTY(KRTeam, teamURL),
        KV_PROPERTY(KRTeam, lastGameTime),
    };
    return table;
}

KRTeam KRTeam::initWithData(const nlohmann::json& d) {
    KRTeam t;
    kv::fill(t, keyValueTable(), d);
    return t;
}

KRTeam KRTeam::initWithData(const base::Dictionary& d) {
    KRTeam t;
    kv::fill(t, keyValueTable(), d);
    return t;
}

std::weak_ordering KRTeam::compareWithLastGameTime(const KRTeam& other) const {
    std::optional<base::Date> mine = gameTime(lastGameTime), theirs = gameTime(other.lastGameTime);
    if (!theirs && !mine) return std::weak_ordering::equivalent;
    // An unreadable time sorts last, so a total order holds for any list.
    if (!theirs) return std::weak_ordering::less;
    if (!mine) return std::weak_ordering::greater;
    return *theirs <=> *mine;
}

void KRTeam::sortByLastGameTime(std::vector<KRTeam>& teams) {
    std::stable_sort(teams.begin(), teams.end(),
                     [](const KRTeam& a, const KRTeam& b) { return a.compareWithLastGameTime(b) < 0; });
}

std::filesystem::path KRTeam::historyPath() { return base::Sandbox::documents() / "historyTeamFile"; }

std::vector<KRTeam> KRTeam::readHistory() {
    std::error_code ec;
    if (std::filesystem::exists(historyPath(), ec)) return teamsOf(base::PropertyList::readFile(historyPath()));
    std::filesystem::path seed = base::Bundle::pathForResource("historyTeamFile", "plist");
    if (seed.empty()) return {};
    return teamsOf(base::PropertyList::readFile(seed));
}

bool KRTeam::writeHistory(const std::vector<KRTeam>& teams, std::string* error) {
    base::List list;
    for (const auto& t : teams)
        list.push_back(base::Dictionary{{"teamID", t.teamID},
                                        {"teamName", t.teamName},
                                        {"teamURL", t.teamURL},
                                        {"lastGameTime", t.lastGameTime}});
    return base::PropertyList::writeFile(historyPath(), base::Value(std::move(list)), error);
}
