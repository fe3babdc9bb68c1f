// The data set as a whole: loading the fixture files, the records every resource shares (a user, a
// team, membership) and the pictures they name or were uploaded.
#include "FixtureStore.h"

#include <ctime>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FixtureCheck.h"
#include "FixtureRecords.h"
#include "FixtureReply.h"
#include "base/WallClock.h"

namespace {

using json = nlohmann::json;

using records::contains, reply::idOf, reply::ok;

void collectImages(const json& value, std::set<std::string>& into) {
    if (value.is_object() || value.is_array()) {
        for (const auto& v : value) collectImages(v, into);
    } else if (value.is_string()) {
        std::stringstream parts(value.get<std::string>());
        std::string part;
        while (std::getline(parts, part, ','))
            if (part.rfind("images/", 0) == 0) into.insert(part);
    }
}

}  // namespace

bool FixtureStore::load(const std::string& dir, std::string& error) {
    const std::pair<const char*, json*> files[] = {
        {"users.json", &users_},     {"teams.json", &teams_},       {"pitches.json", &pitches_},
        {"locations.json", &locations_}, {"matches.json", &matches_}, {"tweets.json", &tweets_},
        {"messages.json", &messages_}, {"app.json", &app_}, {"finance.json", &finance_},
        {"photos.json", &photos_}, {"championships.json", &championships_},
        {"groups.json", &groups_},  {"rankings.json", &rankings_},
    };
    std::lock_guard lock(mutex_);
    problems_.clear();
    for (const auto& [name, target] : files) {
        const std::string path = dir + "/" + name;
        std::ifstream in(path);
        if (!in) {
            error = "cannot read " + path;
            return false;
        }
        // Broken data is served as far as it can be, so the app can be tried on it.
        std::string unreadable;
        auto read = FixtureCheck::parse(name, in, unreadable);
        json parsed = read ? std::move(*read) : json();
        const bool wantsObject = FixtureCheck::wantsObject(name);
        if (!read || (wantsObject ? !parsed.is_object() : !parsed.is_array())) {
            problems_.push_back((!unreadable.empty() ? unreadable
                                                     : std::string(name) + ": not " +
                                                           (wantsObject ? "a JSON object" : "a JSON list")) +
                                "; served as empty");
            parsed = wantsObject ? json::object() : json::array();
        }
        for (auto& problem : FixtureCheck::apply(name, parsed)) problems_.push_back(std::move(problem));
        *target = std::move(parsed);
    }
    for (auto& problem : boundReplies()) problems_.push_back(std::move(problem));
    seedPickUps();
    return true;
}

std::string FixtureStore::recordNow() {
    const std::time_t t = std::chrono::system_clock::to_time_t(base::now()) + 8 * 3600;
    std::tm parts{};
    gmtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

std::vector<std::string> FixtureStore::problems() const {
    std::lock_guard lock(mutex_);
    return problems_;
}

const FixtureStore::json* FixtureStore::find(const json& list, const char* key, std::int64_t value) const {
    for (const auto& record : list)
        if (record.is_object() && idOf(record, key) == value) return &record;
    return nullptr;
}

FixtureStore::json FixtureStore::publicUser(const json& user) const {
    json out = user;
    // The server's own secrets never travel in a record.
    out.erase("passwordDigest");
    out.erase("token");
    out.erase("rcToken");
    out.erase("follows");
    out.erase("followedTeams");
    out.erase("clock");
    out.erase("pickUpPitches");
    out.erase("pickUps");
    // The main team travels as its record too, as the screens that tell one's own team apart read it.
    json mainTeam = teamRecord(idOf(user, "userBelongToMainTeam"));
    if (!mainTeam.is_null()) out["teamUserBelongToMainTeamInstance"] = std::move(mainTeam);
    return out;
}

FixtureStore::json FixtureStore::teamRecord(std::int64_t teamId) const {
    const json* team = find(teams_, "teamId", teamId);
    if (!team) return nullptr;
    // Copied without its roster, which a record of the team never carries (and may be long).
    static const std::set<std::string> kRoster = {"leader", "admins", "members", "babies"};
    json out = json::object();
    for (const auto& [key, value] : team->items())
        if (!kRoster.count(key)) out[key] = value;
    out["memberCount"] = 1 + (*team)["admins"].size() + (*team)["members"].size();
    if (const json* area = find(locations_, "locationId", idOf(*team, "teamAreaId")))
        out["locationTeamAreaInstance"] = *area;
    if (const json* pitch = find(pitches_, "pitchId", idOf(*team, "homeFieldId")))
        out["pitchHomeFieldInstance"] = *pitch;
    return out;
}

bool FixtureStore::belongsToTeam(std::int64_t userId, std::int64_t teamId) const {
    const json* team = find(teams_, "teamId", teamId);
    return team && (idOf(*team, "leader") == userId || contains((*team)["admins"], userId) ||
                    contains((*team)["members"], userId));
}

bool FixtureStore::managesTeam(std::int64_t userId, std::int64_t teamId) const {
    const json* team = find(teams_, "teamId", teamId);
    return team && (idOf(*team, "leader") == userId || contains((*team)["admins"], userId));
}

FixtureStore::json FixtureStore::userRecord(std::int64_t userId) const {
    const json* u = find(users_, "usersId", userId);
    return u ? publicUser(*u) : json(nullptr);
}

std::set<std::string> FixtureStore::imagePaths() const {
    std::lock_guard lock(mutex_);
    std::set<std::string> out;
    for (const json* list : {&users_, &teams_, &pitches_, &tweets_, &messages_, &app_, &photos_}) collectImages(*list, out);
    return out;
}

FixtureStore::json FixtureStore::upload(std::int64_t viewer, std::string picture) {
    std::lock_guard lock(mutex_);
    const std::string folder = app_.value("uploadFolder", "images/uploads");
    // The registration uploads its avatar before the account exists.
    const std::string owner = viewer ? std::to_string(viewer) : "new";
    const std::string path = folder + "/" + owner + "-" + std::to_string(++uploads_) + ".png";
    uploadedPictures_[path] = std::move(picture);
    return ok({{"data", {{"url", path}}}});
}

std::optional<std::string> FixtureStore::uploadedPicture(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto it = uploadedPictures_.find(path);
    if (it == uploadedPictures_.end()) return std::nullopt;
    const std::string& bytes = it->second;
    const bool jpeg = bytes.starts_with("\xFF\xD8\xFF");
    const bool png = bytes.starts_with("\x89PNG\r\n\x1A\n");
    if (!jpeg && !png) return std::nullopt;
    return bytes;
}
