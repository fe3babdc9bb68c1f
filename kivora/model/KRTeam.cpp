/*
 * Keeps a history of opponents in a property-list file and orders such records by last game time.
 * Reading seeds the file if there is none, parses it and checks its entries before building
 * records; writing replaces the content with the list it is given. Neither sorts, so callers that
 * want the newest first call sortByLastGameTime themselves.
 */
#include "kivora/model/KRTeam.h"

#include <algorithm>
#include <optional>

#include "base/DateFormatter.h"
#include "base/PropertyList.h"
#include "base/Sandbox.h"

namespace {

constexpr const char* kTimeFormat = "yyyy-MM-dd HH:mm:ss";

std::optional<base::Date> gameTime(const std::string& text) {
    // A new formatter each time: the device zone may have changed.
    return base::DateFormatter(kTimeFormat).parse(text);
}

std::optional<std::vector<KRTeam>> teamsOf(const std::optional<base::Value>& root) {
    // All or nothing: one entry that is no dictionary, or one value that is no text, rejects the
    // whole list. An empty list is still a valid history and gives an empty vector.
    if (!root || !root->list()) return std::nullopt;
    std::vector<KRTeam> teams;
    teams.reserve(root->list()->size());
    for (const auto& entry : *root->list()) {
        const base::Dictionary* d = entry.dictionary();
        if (!d) return std::nullopt;
        for (const auto& [key, value] : *d)
            if (value.type() != base::Value::Type::Text) return std::nullopt;
        teams.push_back(KRTeam::initWithData(*d));
    }
    return teams;
}

// Newest first, each time parsed once; the undated stay in their order after the dated.
template <class T, class Team>
void sortNewestFirst(std::vector<T>& items, Team team) {
    const base::DateFormatter formatter(kTimeFormat);
    std::vector<std::pair<std::optional<base::Date>, T>> keyed;
    keyed.reserve(items.size());
    for (auto& item : items) keyed.emplace_back(formatter.parse(team(item).lastGameTime), std::move(item));
    // Two undated items compare false both ways, so they are equivalent and the stable sort keeps
    // their order. Testing b first would put each of them before the other, which breaks the
    // ordering std::stable_sort needs.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (!a.first) return false;
        if (!b.first) return true;
        return *a.first > *b.first;
    });
    for (std::size_t i = 0; i < items.size(); ++i) items[i] = std::move(keyed[i].second);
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
    // The operands are swapped for descending order: with this game on 2 May and the other on 1
    // May, the result is less and this record comes first.
    return *theirs <=> *mine;
}

void KRTeam::sortByLastGameTime(std::vector<KRTeam>& teams) {
    sortNewestFirst(teams, [](const KRTeam& t) -> const KRTeam& { return t; });
}

void KRTeam::sortByLastGameTime(std::vector<std::shared_ptr<KRTeam>>& teams) {
    // Null pointers are compared as this blank record, so they are not dereferenced and stay in
    // the list.
    static const KRTeam kNone;
    sortNewestFirst(teams, [](const std::shared_ptr<KRTeam>& t) -> const KRTeam& { return t ? *t : kNone; });
}

std::filesystem::path KRTeam::historyPath() { return base::Sandbox::documents() / "historyTeamFile"; }

void KRTeam::seedHistory() {
    std::error_code ec;
    // A file that exists is left alone even if its content does not read; the error_code form
    // keeps a file-system error from throwing.
    if (std::filesystem::exists(historyPath(), ec)) return;
    const std::filesystem::path seed = base::Bundle::pathForResource("historyTeamFile", "plist");
    if (seed.empty()) return;
    const std::optional<base::Value> root = base::PropertyList::readFile(seed);
    if (!root || !root->list() || root->list()->empty()) return;
    // Only the first element is written, because teamsOf expects the outermost list to hold the
    // teams directly.
    base::PropertyList::writeFile(historyPath(), root->list()->front());
}

std::optional<std::vector<KRTeam>> KRTeam::readHistoryFile() {
    return teamsOf(base::PropertyList::readFile(historyPath()));
}

std::vector<KRTeam> KRTeam::readHistory() {
    seedHistory();
    return readHistoryFile().value_or(std::vector<KRTeam>{});
}

bool KRTeam::writeHistory(const std::vector<KRTeam>& teams, std::string* error) {
    // The keys have to match the names in keyValueTable, and the values have to be texts, or
    // teamsOf rejects the file.
    base::List list(teams.size());
    for (std::size_t i = 0; i < teams.size(); ++i)
        list[i] = base::Dictionary{{"teamID", teams[i].teamID},
                                   {"teamName", teams[i].teamName},
                                   {"teamURL", teams[i].teamURL},
                                   {"lastGameTime", teams[i].lastGameTime}};
    return base::PropertyList::writeFile(historyPath(), base::Value(std::move(list)), error);
}
