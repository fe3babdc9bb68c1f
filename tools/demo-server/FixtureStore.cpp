#include "FixtureStore.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <map>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <vector>

#include <openssl/sha.h>

#include "FinanceBook.h"
#include "FixtureCheck.h"
#include "FixtureReply.h"
#include "base/WallClock.h"

namespace {

using json = nlohmann::json;

// The score sheet's kinds of event that count as goals.
constexpr std::int64_t kGoalEvent = 3, kOwnGoalEvent = 6;

using reply::ok;
using reply::refused;

json listEnvelope(json datas) {
    const auto n = static_cast<std::int64_t>(datas.size());
    return ok({{"datas", std::move(datas)}, {"count", n}, {"start", 0}, {"total", n}});
}

std::int64_t id(const json& record, const char* key) {
    const auto it = record.find(key);
    return it != record.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

bool contains(const json& ids, std::int64_t userId) {
    if (!ids.is_array()) return false;
    for (const auto& v : ids)
        if (v.is_number_integer() && v.get<std::int64_t>() == userId) return true;
    return false;
}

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

// A state of `attendance`, 404 ("no answer") when the member has none.
int stateOf(const json& match, std::int64_t userId) {
    const auto& a = match["attendance"];
    const auto it = a.find(std::to_string(userId));
    return it != a.end() && it->is_number_integer() ? it->get<int>() : 404;
}

bool marked(const json& match, const char* list, std::int64_t userId) {
    const auto it = match.find(list);
    return it != match.end() && it->is_object() && it->contains(std::to_string(userId));
}

// Present at the match: checked in, or signed up for a game that has been played. Every count of
// attendance is made from this one rule.
bool attended(const json& match, std::int64_t userId) {
    const auto run = match.find("matchRunState");
    const bool played = run != match.end() && run->is_number_integer() && run->get<std::int64_t>() >= 2;
    return marked(match, "checkedIn", userId) || (stateOf(match, userId) == 0 && played);
}

// The goals of a list of score-sheet events scored by `userId`.
std::int64_t goalsOf(const json& events, std::int64_t userId) {
    std::int64_t goals = 0;
    if (!events.is_array()) return goals;
    for (const auto& e : events)
        goals += e.is_object() && id(e, "matchEventUserId") == userId && id(e, "eventType") == kGoalEvent;
    return goals;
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
        if (record.is_object() && id(record, key) == value) return &record;
    return nullptr;
}

std::int64_t FixtureStore::viewer(const FormParams& params) const {
    const auto uid = params.find("login_user_id");
    const auto token = params.find("login_token");
    if (uid == params.end() || token == params.end() || token->second.empty()) return 0;
    std::lock_guard lock(mutex_);
    for (const auto& u : users_)
        if (std::to_string(id(u, "usersId")) == uid->second && u.value("token", "") == token->second)
            return id(u, "usersId");
    return 0;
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
    json mainTeam = teamRecord(id(user, "userBelongToMainTeam"));
    if (!mainTeam.is_null()) out["teamUserBelongToMainTeamInstance"] = std::move(mainTeam);
    return out;
}

FixtureStore::json FixtureStore::teamRecord(std::int64_t teamId) const {
    const json* team = find(teams_, "teamId", teamId);
    if (!team) return nullptr;
    // Copied without its roster, which a record of the team never carries (and may be long).
    static const std::set<std::string> kRoster = {"leader", "admins", "members", "babies", "stats", "rosterStats"};
    json out = json::object();
    for (const auto& [key, value] : team->items())
        if (!kRoster.count(key)) out[key] = value;
    out["memberCount"] = 1 + (*team)["admins"].size() + (*team)["members"].size();
    if (const json* area = find(locations_, "locationId", id(*team, "teamAreaId")))
        out["locationTeamAreaInstance"] = *area;
    if (const json* pitch = find(pitches_, "pitchId", id(*team, "homeFieldId")))
        out["pitchHomeFieldInstance"] = *pitch;
    return out;
}

bool FixtureStore::belongsToTeam(std::int64_t userId, std::int64_t teamId) const {
    const json* team = find(teams_, "teamId", teamId);
    return team && (id(*team, "leader") == userId || contains((*team)["admins"], userId) ||
                    contains((*team)["members"], userId));
}

bool FixtureStore::managesTeam(std::int64_t userId, std::int64_t teamId) const {
    const json* team = find(teams_, "teamId", teamId);
    return team && (id(*team, "leader") == userId || contains((*team)["admins"], userId));
}

FixtureStore::json FixtureStore::launch(std::int64_t viewer) const {
    std::lock_guard lock(mutex_);
    json reply = ok({{"locations", locations_}});
    if (const json* u = find(users_, "usersId", viewer)) reply["user"] = publicUser(*u);
    return reply;
}

FixtureStore::json FixtureStore::login(const std::string& phone, const std::string& digest) const {
    std::lock_guard lock(mutex_);
    for (const auto& u : users_) {
        if (u.value("telphone", "") != phone) continue;
        if (u.value("passwordDigest", "") != digest) break;
        return {{"status", 1},
                {"msg", std::to_string(id(u, "usersId")) + "," + u.value("token", "") + "," +
                            u.value("rcToken", "")}};
    }
    return refused("账号或密码错误");
}

namespace {

std::string sha1Hex(const std::string& text) {
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char b : digest) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

std::string requestToken(const std::string& phone) { return "sms-" + phone; }

}  // namespace

FixtureStore::json FixtureStore::smsToken(const std::string& phone, bool binding) const {
    std::lock_guard lock(mutex_);
    const bool known = std::any_of(users_.begin(), users_.end(),
                                   [&](const json& u) { return u.value("telphone", "") == phone; });
    if (known && !binding) return {{"status", -3}, {"msg", "手机号已注册"}};
    return {{"status", known ? 1 : 0}, {"msg", requestToken(phone) + "," + sha1Hex(kDemoSmsCode + phone)}};
}

FixtureStore::json FixtureStore::bind(const std::string& phone, const std::string& token,
                                      const std::string& code) const {
    std::lock_guard lock(mutex_);
    if (token != requestToken(phone) || code != kDemoSmsCode) return refused("验证码错误");
    for (const auto& u : users_) {
        if (u.value("telphone", "") != phone) continue;
        return {{"status", 1},
                {"msg", std::to_string(id(u, "usersId")) + "," + u.value("token", "") + "," +
                            u.value("rcToken", "")}};
    }
    return refused("用户不存在");
}

namespace {

const FixtureStore::json* withPhone(const FixtureStore::json& users, const std::string& phone) {
    if (phone.empty()) return nullptr;
    for (const auto& u : users)
        if (u.value("telphone", "") == phone) return &u;
    return nullptr;
}

}  // namespace

FixtureStore::json FixtureStore::resetToken(const std::string& phone) const {
    std::lock_guard lock(mutex_);
    if (!withPhone(users_, phone)) return {{"status", -3}, {"msg", "该手机号码未注册"}};
    return {{"status", 0}, {"msg", "reset-" + phone + ",demo"}};
}

FixtureStore::json FixtureStore::resetPassword(const std::string& phone, const std::string& token,
                                               const std::string& code, const std::string& digest) {
    std::lock_guard lock(mutex_);
    auto* u = const_cast<json*>(withPhone(users_, phone));
    if (!u) return refused("用户不存在");
    if (token != "reset-" + phone || code != kDemoResetCode) return refused("验证码错误");
    const bool isDigest = digest.size() == 40 && digest.find_first_not_of("0123456789abcdef") == std::string::npos;
    if (!isDigest) return refused("密码格式不对");
    (*u)["passwordDigest"] = digest;
    return {{"status", 0}, {"msg", "密码已重置"}};
}

FixtureStore::json FixtureStore::reBind(std::int64_t viewer, const std::string& newPhone, const std::string& code,
                                        const std::string& token) {
    std::lock_guard lock(mutex_);
    auto* u = viewer ? const_cast<json*>(find(users_, "usersId", viewer)) : nullptr;
    if (!u) return refused("请先登录");
    if (withPhone(users_, newPhone)) return refused("该手机号已被注册");
    if (newPhone.empty() || token != "sms-" + newPhone || code != kDemoResetCode) return refused("验证码错误");
    (*u)["telphone"] = newPhone;
    return {{"status", "1"}, {"msg", "更换成功"}};
}

FixtureStore::json FixtureStore::registerUser(const FormParams& form) {
    const auto value = [&](const char* key) {
        const auto it = form.find(key);
        return it == form.end() ? std::string() : it->second;
    };
    const auto number = [&](const char* key) -> std::int64_t {
        const std::string text = value(key);
        if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
        return std::stoll(text);
    };
    const std::string phone = value("telphone");
    const std::string digest = value("userPass");
    std::lock_guard lock(mutex_);
    if (withPhone(users_, phone)) return {{"status", -3}, {"msg", "手机号已注册"}};
    if (phone.empty() || value("Token") != requestToken(phone) || value("code") != kDemoSmsCode ||
        value("MyCode") != sha1Hex(kDemoSmsCode + phone))
        return refused("验证码错误");
    const bool isDigest = digest.size() == 40 && digest.find_first_not_of("0123456789abcdef") == std::string::npos;
    if (!isDigest) return refused("密码格式不对");
    if (value("userName").empty()) return refused("请输入姓名");
    std::int64_t newId = 3000;
    for (const auto& u : users_) newId = std::max(newId, id(u, "usersId"));
    ++newId;
    const std::string token = "tk-" + std::to_string(newId) + "-new";
    const std::string rcToken = "rc-" + std::to_string(newId) + "-new";
    const std::string image = value("userImage");
    // "1985-1-01" as the records hold dates: "1985-01-01 00:00:00"; left out when it reads otherwise.
    std::string birthday;
    int year = 0, month = 0;
    if (std::sscanf(value("userBirthday").c_str(), "%4d-%2d-01", &year, &month) == 2 && month >= 1 && month <= 12) {
        char text[24];
        std::snprintf(text, sizeof text, "%04d-%02d-01 00:00:00", year, month);
        birthday = text;
    }
    users_.push_back({{"usersId", newId},
                      {"userName", value("userName")},
                      {"telphone", phone},
                      {"passwordDigest", digest},
                      {"token", token},
                      {"rcToken", rcToken},
                      {"userGender", number("userGender")},
                      {"position", number("position")},
                      {"userImage", image == "NULL" ? "" : image},
                      {"userHeight", number("userHeight")},
                      {"userWeight", number("userWeight")},
                      {"userAreaId", number("userAreaId")},
                      {"userCategory", 1},
                      {"userBelongToMainTeam", 0},
                      {"follows", json::array()}});
    if (!birthday.empty()) users_.back()["userBirthday"] = birthday;
    return {{"status", 0}, {"msg", std::to_string(newId) + "," + token + "," + rcToken}};
}

FixtureStore::json FixtureStore::user(std::int64_t userId) const {
    std::lock_guard lock(mutex_);
    const json* u = find(users_, "usersId", userId);
    if (!u) return refused("用户不存在");
    return ok({{"data", publicUser(*u)}});
}

FixtureStore::json FixtureStore::advanceUser(std::int64_t userId, std::int64_t viewer) const {
    std::lock_guard lock(mutex_);
    const json* u = find(users_, "usersId", userId);
    if (!u) return refused("用户不存在");
    int followed = 0;
    if (const json* me = find(users_, "usersId", viewer))
        for (const auto& f : me->value("follows", json::array()))
            if (f.is_number_integer() && f.get<std::int64_t>() == userId) followed = 1;
    const std::int64_t mainTeam = id(*u, "userBelongToMainTeam");
    std::int64_t matchCount = 0, signups = 0, attends = 0;
    for (const auto& m : matches_) {
        if (id(m, "teamA") != mainTeam) continue;
        ++matchCount;
        const int state = stateOf(m, userId);
        if (state == 0) ++signups;
        if (state == 0 && id(m, "matchRunState") >= 2) ++attends;
    }
    json reply = ok({{"data", publicUser(*u)}, {"followerCount", 3 + userId % 7},
                     {"followeeCount", 2 + userId % 5}, {"isFollow", followed},
                     {"mainTeamMatchCount", matchCount}, {"mainTeamSignupCount", signups},
                     {"mainTeamAttendCount", attends}});
    if (const json* team = find(teams_, "teamId", mainTeam))
        if (const json* pitch = find(pitches_, "pitchId", id(*team, "homeFieldId"))) reply["pitch"] = *pitch;
    if (u->contains("playerData")) reply["playerData"] = (*u)["playerData"];
    const std::int64_t goals = sessionGoals(userId);
    if (goals != 0) {
        json& figures = reply["playerData"];
        if (!figures.is_object()) figures = {{"goalCount", 0}, {"assists", 0}, {"yellowCard", 0}, {"redCard", 0}};
        figures["goalCount"] = figures.value("goalCount", std::int64_t{0}) + goals;
    }
    reply["data"].erase("playerData");
    return reply;
}

std::int64_t FixtureStore::sessionGoals(std::int64_t userId) const {
    // The goals of the scores recorded this session count in, beyond those the fixtures' own
    // events of that match already counted.
    std::int64_t goals = 0;
    for (const auto& [matchId, events] : events_) {
        goals += goalsOf(events, userId);
        if (const json* m = find(matches_, "matchId", matchId)) goals -= goalsOf(m->value("events", json()), userId);
    }
    return goals;
}

FixtureStore::json FixtureStore::setFollow(std::int64_t viewer, std::int64_t userId, bool follow) {
    std::lock_guard lock(mutex_);
    if (!viewer) return refused("请先登录");
    if (!find(users_, "usersId", userId)) return refused("用户不存在");
    for (auto& me : users_) {
        if (id(me, "usersId") != viewer) continue;
        json kept = json::array();
        for (const auto& f : me.value("follows", json::array()))
            if (!(f.is_number_integer() && f.get<std::int64_t>() == userId)) kept.push_back(f);
        if (follow) kept.push_back(userId);
        me["follows"] = std::move(kept);
    }
    return ok();
}

FixtureStore::json FixtureStore::mineTeams(std::int64_t userId) const {
    std::lock_guard lock(mutex_);
    json datas = json::array();
    for (const auto& t : teams_) {
        const std::int64_t teamId = id(t, "teamId");
        if (!belongsToTeam(userId, teamId)) continue;
        json team = teamRecord(teamId);
        datas.push_back({{"teamMembersId", teamId * 10000 + userId},
                         {"teamMembersTeamId", teamId},
                         {"teamMembersUserId", userId},
                         {"teamMembersType", id(t, "leader") == userId ? 1 : 0},
                         {"teamMembersState", 1},
                         {"isBaby", 0},
                         {"memberCount", team["memberCount"]},
                         {"pitchName", team.contains("pitchHomeFieldInstance")
                                           ? team["pitchHomeFieldInstance"].value("pitchName", "")
                                           : ""},
                         {"teamTeamMembersTeamInstance", team}});
        if (const json* u = find(users_, "usersId", userId))
            datas.back()["usersTeamMembersUserInstance"] = publicUser(*u);
    }
    return listEnvelope(std::move(datas));
}

FixtureStore::json FixtureStore::setMainTeam(std::int64_t viewer, std::int64_t teamId) {
    std::lock_guard lock(mutex_);
    if (!viewer) return refused("请先登录");
    if (!belongsToTeam(viewer, teamId)) return refused("你不是该球队的成员");
    for (auto& u : users_)
        if (id(u, "usersId") == viewer) u["userBelongToMainTeam"] = teamId;
    return ok();
}

FixtureStore::json FixtureStore::clockRecord(std::int64_t userId) const {
    const json* u = find(users_, "usersId", userId);
    const json clock = u ? u->value("clock", json::object()) : json::object();
    std::int64_t days = id(clock, "clockDays"), coins = id(clock, "totalScore");
    if (clockedIn_.count(userId)) {
        ++days;
        coins += app_.value("clockBonus", 0);
    }
    // The run of days travels as the text the bar shows.
    return {{"totalScore", coins}, {"clockDays", std::to_string(days) + "天"}};
}

FixtureStore::json FixtureStore::clockState(std::int64_t userId) const {
    std::lock_guard lock(mutex_);
    if (!find(users_, "usersId", userId)) return refused("用户不存在");
    json reply = {{"status", clockedIn_.count(userId) ? 0 : -1}, {"msg", ""}, {"data", clockRecord(userId)}};
    return reply;
}

FixtureStore::json FixtureStore::clockIn(std::int64_t userId) {
    std::lock_guard lock(mutex_);
    if (!find(users_, "usersId", userId)) return refused("用户不存在");
    if (clockedIn_.count(userId)) return {{"status", -3}, {"msg", "今天已经打过卡了"}, {"data", clockRecord(userId)}};
    clockedIn_.insert(userId);
    const std::string bonus = std::to_string(app_.value("clockBonus", 0));
    return {{"status", 0}, {"msg", "打卡成功，球币+" + bonus}, {"data", clockRecord(userId)}};
}

FixtureStore::json FixtureStore::slogan(const std::string& origin) const {
    std::lock_guard lock(mutex_);
    json data = app_.value("slogan", json::object());
    // The launch picture is fetched by its full address.
    if (data.contains("sloganImgSrc") && data["sloganImgSrc"].is_string())
        data["sloganImgSrc"] = origin + "/" + data["sloganImgSrc"].get<std::string>();
    return ok({{"data", data}});
}

FixtureStore::json FixtureStore::discoverBanner(const std::string& pageBase) const {
    std::lock_guard lock(mutex_);
    json data = app_.value("discoverBanner", json::object());
    // The banner's page is opened by its full address; its picture is a path on the image host.
    if (data.contains("webLink") && data["webLink"].is_string())
        data["webLink"] = pageBase + data["webLink"].get<std::string>();
    return ok({{"data", data}});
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

FixtureStore::json FixtureStore::unreadCount(std::int64_t userId) const {
    std::lock_guard lock(mutex_);
    std::int64_t n = 0;
    for (const auto& m : messages_)
        if (addressedTo(m, userId) && id(m, "messageState") != 1) ++n;
    return ok({{"data", n}});
}

FixtureStore::json FixtureStore::messages(std::int64_t viewer) const {
    std::lock_guard lock(mutex_);
    json datas = json::array();
    for (const auto& m : messages_) {
        if (!addressedTo(m, viewer)) continue;
        json out = m;
        // The details travel as a JSON text inside the record.
        if (out.contains("messageContent") && !out["messageContent"].is_string())
            out["messageContent"] = out["messageContent"].dump();
        datas.push_back(std::move(out));
    }
    return listEnvelope(std::move(datas));
}

FixtureStore::json FixtureStore::readMessage(std::int64_t viewer, std::int64_t messageId) {
    std::lock_guard lock(mutex_);
    for (auto& m : messages_) {
        if (id(m, "messageId") != messageId || !addressedTo(m, viewer)) continue;
        m["messageState"] = 1;
        return ok();
    }
    return refused("消息不存在");
}

FixtureStore::json FixtureStore::readOrDeleteMessages(std::int64_t viewer, const std::string& ids, bool erase) {
    std::set<std::int64_t> wanted;
    std::stringstream parts(ids);
    std::string part;
    while (std::getline(parts, part, ',')) {
        std::size_t used = 0;
        try {
            wanted.insert(std::stoll(part, &used));
        } catch (...) {
            used = 0;
        }
        if (used == 0 || used != part.size()) return refused("参数错误");
    }
    if (wanted.empty()) return refused("参数错误");
    std::lock_guard lock(mutex_);
    json kept = json::array();
    for (auto& m : messages_) {
        const bool hit = addressedTo(m, viewer) && wanted.count(id(m, "messageId"));
        if (hit && !erase) m["messageState"] = 1;
        if (!(hit && erase)) kept.push_back(m);
    }
    messages_ = std::move(kept);
    return ok();
}

bool FixtureStore::addressedTo(const json& message, std::int64_t viewer) const {
    if (!viewer) return false;
    if (id(message, "toType") == 2) return managesTeam(viewer, id(message, "toId"));
    return id(message, "toId") == viewer;
}

FixtureStore::json FixtureStore::followedUsers(std::int64_t viewer) const {
    std::lock_guard lock(mutex_);
    if (!viewer) return refused("请先登录");
    json datas = json::array();
    const json* me = find(users_, "usersId", viewer);
    for (const auto& followed : me ? me->value("follows", json::array()) : json::array()) {
        if (!followed.is_number_integer()) continue;
        if (const json* u = find(users_, "usersId", followed.get<std::int64_t>())) datas.push_back(publicUser(*u));
    }
    return listEnvelope(std::move(datas));
}

FixtureStore::json FixtureStore::followedTeams(std::int64_t viewer) const {
    std::lock_guard lock(mutex_);
    if (!viewer) return refused("请先登录");
    json datas = json::array();
    const json* me = find(users_, "usersId", viewer);
    for (const auto& followed : me ? me->value("followedTeams", json::array()) : json::array()) {
        if (!followed.is_number_integer()) continue;
        json team = teamRecord(followed.get<std::int64_t>());
        if (team.is_null()) continue;
        const std::int64_t captain = id(*find(teams_, "teamId", followed.get<std::int64_t>()), "leader");
        team["captainId"] = captain;
        if (const json* u = find(users_, "usersId", captain)) team["captainName"] = u->value("userName", "");
        datas.push_back(std::move(team));
    }
    return listEnvelope(std::move(datas));
}

FixtureStore::json FixtureStore::teamInfo(std::int64_t teamId, std::int64_t viewer) const {
    std::lock_guard lock(mutex_);
    const json* team = find(teams_, "teamId", teamId);
    if (!team) return refused("球队不存在");
    auto player = [&](std::int64_t userId, bool captain, bool admin) {
        const json* u = find(users_, "usersId", userId);
        json p = u ? publicUser(*u) : json{{"usersId", userId}};
        p["isCaptain"] = captain;
        p["isAdmin"] = admin;
        p["isMembers"] = true;
        p["isBaby"] = false;
        return p;
    };
    json admins = json::array(), members = json::array(), babies = json::array();
    for (const auto& a : (*team)["admins"]) admins.push_back(player(a.get<std::int64_t>(), false, true));
    for (const auto& m : (*team)["members"]) members.push_back(player(m.get<std::int64_t>(), false, false));
    json reply = ok((*team).value("stats", json::object()));
    reply["teamInfo"] = teamRecord(teamId);
    reply["leader"] = player(id(*team, "leader"), true, false);
    reply["admins"] = std::move(admins);
    reply["members"] = std::move(members);
    reply["babies"] = std::move(babies);
    reply["myState"] = belongsToTeam(viewer, teamId) ? 1 : 0;
    reply["isFollow"] = 0;
    if (const json* me = find(users_, "usersId", viewer))
        for (const auto& t : me->value("followedTeams", json::array()))
            if (t.is_number_integer() && t.get<std::int64_t>() == teamId) reply["isFollow"] = 1;
    return reply;
}

FixtureStore::json FixtureStore::setTeamFollow(std::int64_t viewer, std::int64_t teamId, bool follow) {
    std::lock_guard lock(mutex_);
    if (!viewer) return refused("请先登录");
    if (!find(teams_, "teamId", teamId)) return refused("球队不存在");
    for (auto& me : users_) {
        if (id(me, "usersId") != viewer) continue;
        json kept = json::array();
        for (const auto& t : me.value("followedTeams", json::array()))
            if (!(t.is_number_integer() && t.get<std::int64_t>() == teamId)) kept.push_back(t);
        if (follow) kept.push_back(teamId);
        me["followedTeams"] = std::move(kept);
    }
    return ok();
}

FixtureStore::json FixtureStore::manageTeamMember(std::int64_t viewer, std::int64_t teamId, std::int64_t code) const {
    std::lock_guard lock(mutex_);
    if (!viewer) return refused("请先登录");
    if (!find(teams_, "teamId", teamId)) return refused("球队不存在");
    // Quitting is done from 4 up, the captain and manager changes at 3, the rest at 0.
    static const std::map<std::int64_t, std::int64_t> kDone{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {7, 0},
                                                            {9, 0}, {10, 4}, {11, 3}, {12, 3}, {13, 3}};
    const auto done = kDone.find(code);
    if (done == kDone.end()) return refused("未知操作");
    return {{"status", done->second}, {"msg", "操作成功"}};
}

FixtureStore::json FixtureStore::matchRecord(const json& match, std::int64_t viewer) const {
    json out = match;
    out.erase("attendance");
    out.erase("leaveReasons");
    out.erase("checkedIn");
    out.erase("lateMarks");
    out.erase("events");
    int counts[5] = {0, 0, 0, 0, 0};
    for (const auto& state : match["attendance"])
        if (state.is_number_integer() && state.get<int>() >= 0 && state.get<int>() < 5) ++counts[state.get<int>()];
    const std::int64_t teamA = id(match, "teamA"), teamB = id(match, "teamB");
    for (const auto& [key, teamId] : {std::pair{"teamTeamAInstance", teamA}, std::pair{"teamTeamBInstance", teamB}}) {
        json team = teamRecord(teamId);
        if (!team.is_null()) out[key] = team;
    }
    out["teamAname"] = out.contains("teamTeamAInstance") ? out["teamTeamAInstance"].value("teamName", "") : "";
    out["teamAimage"] = out.contains("teamTeamAInstance") ? out["teamTeamAInstance"].value("teamImage", "") : "";
    // A new opponent typed into the game form has a name but no team.
    out["teamBname"] = out.contains("teamTeamBInstance") ? out["teamTeamBInstance"].value("teamName", "")
                                                         : match.value("teamBname", "待定");
    out["teamBimage"] = out.contains("teamTeamBInstance") ? out["teamTeamBInstance"].value("teamImage", "") : "";
    if (const json* pitch = find(pitches_, "pitchId", id(match, "matchPitchId"))) {
        out["pitchMatchPitchInstance"] = *pitch;
        out["pitchName"] = pitch->value("pitchName", "");
    }
    out["signUpCount"] = counts[0];
    out["pendingCount"] = counts[1];
    out["leaveCount"] = counts[2];
    out["playerCount"] = counts[0];
    const int state = stateOf(match, viewer);
    out["userState"] = state;
    out["hasSignUp"] = state == 0 ? 1 : 0;
    out["ismemberSignin"] = state == 0 ? 1 : 0;
    out["isMemberSignIn"] = state == 0 ? 1 : 0;
    out["isTeamACaptainOrAdmin"] = managesTeam(viewer, teamA);
    std::int64_t ahead = 0;
    if (state == 4)
        for (const auto& s : match["attendance"]) ahead += s == 4 ? 1 : 0;
    out["lineBefore"] = state == 4 ? ahead - 1 : 0;
    json members = json::array();
    if (const json* team = find(teams_, "teamId", teamA)) {
        std::vector<std::int64_t> ids{id(*team, "leader")};
        for (const char* k : {"admins", "members"})
            for (const auto& v : (*team)[k]) ids.push_back(v.get<std::int64_t>());
        for (std::int64_t userId : ids) {
            const json* u = find(users_, "usersId", userId);
            if (!u) continue;
            json m = publicUser(*u);
            m["matchState"] = stateOf(match, userId);
            m["hasAttend"] = attended(match, userId) ? 1 : 0;
            m["attendState"] = marked(match, "lateMarks", userId) ? 1 : 0;
            const auto reasons = match.value("leaveReasons", json::object());
            if (reasons.contains(std::to_string(userId))) m["leaveReason"] = reasons[std::to_string(userId)];
            members.push_back(std::move(m));
        }
    }
    // Members without an answer are the team's others, outside the match's own list.
    out["memberList"] = json::array();
    out["otherTeamMembers"] = json::array();
    out["playerList"] = json::array();
    // Present and missing as the hub counts them from its lists: the members who answered, present,
    // against those signed up or queued who are not.
    std::int64_t present = 0, missing = 0;
    for (const auto& m : members) {
        const bool answered = m["matchState"] != 404;
        out[answered ? "memberList" : "otherTeamMembers"].push_back(m);
        if (m["matchState"] == 0) out["playerList"].push_back(m);
        if (answered && m["hasAttend"] == 1) ++present;
        else if (m["matchState"] == 0 || m["matchState"] == 4) ++missing;
    }
    out["attendCount"] = present;
    // The posts about the match, under both names the readings of a match use.
    std::int64_t posts = 0;
    for (const auto& t : tweets_) posts += id(t, "matchId") == id(match, "matchId");
    out["newsRelativeCount"] = posts;
    out["tinkingseCount"] = posts;
    char rate[16];
    std::snprintf(rate, sizeof rate, "%.4f", present + missing ? double(present) / double(present + missing) : 0.0);
    out["attendRate"] = rate;
    return out;
}

FixtureStore::json FixtureStore::match(std::int64_t matchId, std::int64_t viewer) const {
    std::lock_guard lock(mutex_);
    const json* m = find(matches_, "matchId", matchId);
    if (!m) return refused("比赛不存在");
    return ok({{"data", matchRecord(*m, viewer)}});
}

namespace {

bool listsNumber(const json& record, const char* key, std::int64_t n) {
    for (const auto& v : record.value(key, json::array()))
        if (v.is_number_integer() && v.get<std::int64_t>() == n) return true;
    return false;
}

}  // namespace

FixtureStore::json FixtureStore::championshipCard(const json& c, std::int64_t viewer) const {
    json out = json::object();
    for (const auto& [key, value] : c.items())
        if (key != "matches" && key != "followers" && key != "members" && key != "local") out[key] = value;
    out["isFollow"] = viewer && listsNumber(c, "followers", viewer) ? 1 : 0;
    return out;
}

FixtureStore::json FixtureStore::championshipPage(const std::vector<const json*>& found, std::int64_t viewer,
                                                  std::int64_t start, std::int64_t count) const {
    json datas = json::array();
    const auto total = static_cast<std::int64_t>(found.size());
    for (std::int64_t i = std::max<std::int64_t>(start, 0); i < total && (count <= 0 || i < start + count); ++i)
        datas.push_back(championshipCard(*found[static_cast<std::size_t>(i)], viewer));
    const auto n = static_cast<std::int64_t>(datas.size());
    return ok({{"datas", std::move(datas)}, {"count", n}, {"start", start}, {"total", total}});
}

FixtureStore::json FixtureStore::championshipList(std::int64_t viewer, std::int64_t filter, std::int64_t userId,
                                                  std::int64_t start, std::int64_t count) const {
    std::lock_guard lock(mutex_);
    std::vector<const json*> found;
    for (const auto& c : championships_) {
        if (!c.is_object()) continue;
        if (userId && !listsNumber(c, "members", userId)) continue;
        if (filter == 1 && !c.value("local", false)) continue;
        found.push_back(&c);
    }
    return championshipPage(found, viewer, start, count);
}

FixtureStore::json FixtureStore::searchChampionships(std::int64_t viewer, const std::string& keyword,
                                                     std::int64_t start, std::int64_t count) const {
    std::lock_guard lock(mutex_);
    std::vector<const json*> found;
    for (const auto& c : championships_)
        if (c.is_object() && !keyword.empty() && c.value("championshipName", "").find(keyword) != std::string::npos)
            found.push_back(&c);
    return championshipPage(found, viewer, start, count);
}

FixtureStore::json FixtureStore::setChampionshipFollow(std::int64_t viewer, std::int64_t championshipId, bool follow) {
    std::lock_guard lock(mutex_);
    if (!viewer) return refused("请先登录");
    for (auto& c : championships_) {
        if (id(c, "championshipId") != championshipId) continue;
        json kept = json::array();
        for (const auto& f : c.value("followers", json::array()))
            if (!(f.is_number_integer() && f.get<std::int64_t>() == viewer)) kept.push_back(f);
        if (follow) kept.push_back(viewer);
        c["followers"] = std::move(kept);
        return ok();
    }
    return refused("赛事不存在");
}

FixtureStore::json FixtureStore::followedChampionships(std::int64_t viewer) const {
    std::lock_guard lock(mutex_);
    if (!viewer) return refused("请先登录");
    std::vector<const json*> found;
    for (const auto& c : championships_)
        if (c.is_object() && listsNumber(c, "followers", viewer)) found.push_back(&c);
    return championshipPage(found, viewer, 0, 0);
}

FixtureStore::json FixtureStore::championshipMatches(std::int64_t championshipId) const {
    std::lock_guard lock(mutex_);
    json datas = json::array();
    const json* championship = find(championships_, "championshipId", championshipId);
    const json none = json::array();
    const json& matches = championship && championship->contains("matches") && (*championship)["matches"].is_array()
                              ? (*championship)["matches"]
                              : none;
    for (const auto& m : matches) {
        if (!m.is_object()) continue;
        json out = m;
        out["matchChampionshipId"] = championshipId;
        for (const auto& [key, side] : {std::pair{"teamTeamAInstance", "teamA"}, std::pair{"teamTeamBInstance", "teamB"}}) {
            json team = teamRecord(id(m, side));
            if (!team.is_null()) out[key] = std::move(team);
        }
        if (const json* pitch = find(pitches_, "pitchId", id(m, "matchPitchId"))) out["pitchMatchPitchInstance"] = *pitch;
        datas.push_back(std::move(out));
    }
    const auto n = static_cast<std::int64_t>(datas.size());
    return ok({{"datas", std::move(datas)}, {"count", n}, {"start", 0}, {"total", n}});
}

FixtureStore::json FixtureStore::checkIn(std::int64_t matchId, std::int64_t viewer) {
    std::lock_guard lock(mutex_);
    json* m = const_cast<json*>(find(matches_, "matchId", matchId));
    if (!m) return refused("比赛不存在");
    if (!viewer) return refused("请先登录");
    if (!belongsToTeam(viewer, id(*m, "teamA"))) return refused("该用户不是球队成员");
    (*m)["checkedIn"][std::to_string(viewer)] = 1;
    return ok();
}

namespace {

// The figure each board ranks by, and the record key it travels under.
struct Board {
    const char* path;
    bool teams;
    const char* figure;
};
constexpr Board kBoards[] = {
    {"team/ranking/match", true, "matchCount"},      {"team/ranking/goal", true, "goalCount"},
    {"team/ranking/clockScore", true, "clockScore"}, {"player/ranking/attend", false, "attendCount"},
    {"player/ranking/goal", false, "userGoal"},      {"player/ranking/assist", false, "assistCount"},
};

}  // namespace

FixtureStore::json FixtureStore::rankingRow(bool teams, std::int64_t rowId) const {
    if (teams) {
        const json* team = find(teams_, "teamId", rowId);
        if (!team) return nullptr;
        const json record = teamRecord(rowId);
        const json stats = team->value("stats", json::object());
        return {{"teamId", rowId},
                {"teamName", record.value("teamName", json(""))},
                {"teamImage", record.value("teamImage", json(""))},
                {"teamAreaId", id(record, "teamAreaId")},
                {"memberCount", record["memberCount"]},
                {"matchCount", stats.is_object() ? id(stats, "matchNumber") : 0},
                {"goalCount", stats.is_object() ? id(stats, "goal") : 0},
                {"clockScore", id(record, "clockScore")}};
    }
    const json* u = find(users_, "usersId", rowId);
    if (!u) return nullptr;
    const json figures = u->value("playerData", json::object());
    // Attended in every team he plays for, as each team's roster counts it.
    std::int64_t attends = 0;
    for (const auto& team : teams_) {
        const json stats = team.value("rosterStats", json::object());
        const json players = stats.is_object() ? stats.value("players", json::object()) : json::object();
        const auto own = players.is_object() ? players.find(std::to_string(rowId)) : players.end();
        if (players.is_object() && own != players.end() && own->is_object()) attends += id(*own, "attend");
    }
    return {{"usersId", rowId},
            {"userName", u->value("userName", json(""))},
            {"userImage", u->value("userImage", json(""))},
            {"userAreaId", id(*u, "userAreaId")},
            {"attendCount", attends},
            {"userGoal", (figures.is_object() ? id(figures, "goalCount") : 0) + sessionGoals(rowId)},
            {"assistCount", figures.is_object() ? id(figures, "assists") : 0}};
}

FixtureStore::json FixtureStore::ranking(const std::string& path, std::int64_t filter, std::int64_t start,
                                         std::int64_t count, std::int64_t viewer) const {
    std::lock_guard lock(mutex_);
    const json* board = nullptr;
    for (const auto& b : rankings_)
        if (b.is_object() && b.value("path", "") == path) board = &b;
    const Board* kind = nullptr;
    for (const Board& b : kBoards)
        if (path == b.path) kind = &b;
    json datas = json::array();
    if (!board || !kind) return ok({{"datas", datas}, {"myRanking", json::object()}});
    // The board lists who stands on it under which filter (1 all, 2 local, 3 followed); the
    // figures and the order come from the teams' and players' own records.
    std::vector<json> rows, everyone;
    for (const auto& entry : board->value("rows", json::array())) {
        if (!entry.is_object()) continue;
        json row = rankingRow(kind->teams, id(entry, kind->teams ? "teamId" : "usersId"));
        if (row.is_null()) continue;
        everyone.push_back(row);
        if (contains(entry.value("filters", json::array()), filter)) rows.push_back(std::move(row));
    }
    const auto byFigure = [&](const json& a, const json& b) { return id(a, kind->figure) > id(b, kind->figure); };
    std::stable_sort(rows.begin(), rows.end(), byFigure);
    std::stable_sort(everyone.begin(), everyone.end(), byFigure);
    for (std::int64_t i = std::max<std::int64_t>(start, 0); i < static_cast<std::int64_t>(rows.size()) &&
                                                            static_cast<std::int64_t>(datas.size()) < count;
         ++i)
        datas.push_back(rows[static_cast<std::size_t>(i)]);
    // The viewer's own place on the whole board: his main team's, or his own.
    json mine = json::object();
    const json* me = find(users_, "usersId", viewer);
    const std::int64_t ownId = !me ? 0 : kind->teams ? id(*me, "userBelongToMainTeam") : viewer;
    for (std::size_t i = 0; ownId && i < everyone.size(); ++i) {
        const json& row = everyone[i];
        if (id(row, kind->teams ? "teamId" : "usersId") != ownId) continue;
        mine = {{"name", row[kind->teams ? "teamName" : "userName"]},
                {"imageUrl", row[kind->teams ? "teamImage" : "userImage"]},
                {"usersId", ownId},
                {"property", std::to_string(id(row, kind->figure))},
                {"ranking", static_cast<std::int64_t>(i + 1)}};
    }
    return ok({{"datas", std::move(datas)}, {"myRanking", std::move(mine)}});
}

FixtureStore::json FixtureStore::setAttendance(std::int64_t matchId, std::int64_t member, std::int64_t actor,
                                               int state, const std::string& reason) {
    std::lock_guard lock(mutex_);
    json* m = const_cast<json*>(find(matches_, "matchId", matchId));
    if (!m) return refused("比赛不存在");
    if (!actor) return refused("请先登录");
    const std::int64_t team = id(*m, "teamA");
    if (!belongsToTeam(member, team)) return refused("该用户不是球队成员");
    if (member != actor && !managesTeam(actor, team)) return refused("无权操作");
    if (id(*m, "matchRunState") >= 2) return refused("比赛已结束");
    const std::string key = std::to_string(member);
    if (state == 0 && stateOf(*m, member) != 0) {
        const std::int64_t limit = id(*m, "upperLimitOfMember");
        std::int64_t signedUp = 0;
        for (const auto& s : (*m)["attendance"]) signedUp += s == 0 ? 1 : 0;
        if (limit > 0 && signedUp >= limit) state = 4;  // queued beyond the limit
    }
    (*m)["attendance"][key] = state;
    if (state == 2) (*m)["leaveReasons"][key] = reason;
    return ok();
}

FixtureStore::json FixtureStore::setCheckIn(std::int64_t matchId, std::int64_t member, std::int64_t actor, bool cancel) {
    return markAttendance(matchId, member, actor, cancel ? Mark::Undo : Mark::CheckIn);
}

FixtureStore::json FixtureStore::markLate(std::int64_t matchId, std::int64_t member, std::int64_t actor) {
    return markAttendance(matchId, member, actor, Mark::Late);
}

FixtureStore::json FixtureStore::markAttendance(std::int64_t matchId, std::int64_t member, std::int64_t actor, Mark mark) {
    std::lock_guard lock(mutex_);
    json* m = const_cast<json*>(find(matches_, "matchId", matchId));
    if (!m) return refused("比赛不存在");
    if (!actor) return refused("请先登录");
    const std::int64_t team = id(*m, "teamA");
    if (!belongsToTeam(member, team)) return refused("该用户不是球队成员");
    if (member != actor && !managesTeam(actor, team)) return refused("无权操作");
    const std::string key = std::to_string(member);
    if (mark == Mark::Undo) {
        for (const char* list : {"checkedIn", "lateMarks"})
            if (m->contains(list)) (*m)[list].erase(key);
    } else {
        (*m)["checkedIn"][key] = 1;
        if (mark == Mark::Late) (*m)["lateMarks"][key] = 1;
    }
    return ok();
}

FixtureStore::json FixtureStore::cancelAnswer(std::int64_t matchId, std::int64_t member, int state, std::int64_t actor) {
    std::lock_guard lock(mutex_);
    json* m = const_cast<json*>(find(matches_, "matchId", matchId));
    if (!m) return refused("比赛不存在");
    if (!actor) return refused("请先登录");
    if (!managesTeam(actor, id(*m, "teamA"))) return refused("无权操作");
    // A stale list asks for an answer the member has changed since.
    if (stateOf(*m, member) != state) return refused("该球员状态已变化");
    (*m)["attendance"].erase(std::to_string(member));
    return ok();
}

FixtureStore::json FixtureStore::teamIndex(std::int64_t teamId, std::int64_t viewer) const {
    std::lock_guard lock(mutex_);
    if (!find(teams_, "teamId", teamId)) return refused("球队不存在");
    json matches = json::array(), tweets = json::array();
    for (const auto& m : matches_)
        if (id(m, "teamA") == teamId || id(m, "teamB") == teamId) matches.push_back(matchRecord(m, viewer));
    for (const auto& t : tweets_)
        if (id(t, "teamId") == teamId) tweets.push_back(tweetRecord(t, viewer));
    return ok({{"matchdatas", std::move(matches)}, {"tweetdatas", std::move(tweets)}});
}

FixtureStore::json FixtureStore::teamMatches(std::int64_t teamId, std::int64_t viewer, const SchedulePage& page) const {
    std::lock_guard lock(mutex_);
    return schedulePage([&](const json& m) { return id(m, "teamA") == teamId || id(m, "teamB") == teamId; }, viewer,
                        page);
}

FixtureStore::json FixtureStore::userMatches(std::int64_t viewer, const SchedulePage& page) const {
    std::lock_guard lock(mutex_);
    return schedulePage(
        [&](const json& m) { return belongsToTeam(viewer, id(m, "teamA")) || belongsToTeam(viewer, id(m, "teamB")); },
        viewer, page);
}

FixtureStore::json FixtureStore::schedulePage(const std::function<bool(const json&)>& wanted, std::int64_t viewer,
                                              const SchedulePage& page) const {
    std::vector<const json*> picked;
    for (const auto& m : matches_) {
        if (!wanted(m)) continue;
        const bool started = id(m, "matchRunState") != 0;
        if ((page.history == "0" && started) || (page.history == "1" && !started)) continue;
        picked.push_back(&m);
    }
    if (page.history == "0" || page.history == "1") {
        const bool latestFirst = page.history == "1";
        std::stable_sort(picked.begin(), picked.end(), [latestFirst](const json* a, const json* b) {
            const std::string ta = a->value("matchTime", ""), tb = b->value("matchTime", "");
            return latestFirst ? tb < ta : ta < tb;
        });
    }
    const auto total = static_cast<std::int64_t>(picked.size());
    const std::int64_t start = std::clamp<std::int64_t>(page.start, 0, total);
    const std::int64_t end = page.count < 1 ? total : std::min(total, start + page.count);
    json datas = json::array();
    for (std::int64_t i = start; i < end; ++i) datas.push_back(matchRecord(*picked[static_cast<std::size_t>(i)], viewer));
    return ok({{"datas", std::move(datas)}, {"count", end - start}, {"start", start}, {"total", total}});
}

FixtureStore::json FixtureStore::searchTeams(const std::string& keyword, std::int64_t start, std::int64_t count) const {
    std::lock_guard lock(mutex_);
    std::vector<const json*> found;
    for (const auto& t : teams_)
        if (keyword.empty() || t.value("teamName", "").find(keyword) != std::string::npos) found.push_back(&t);
    const auto total = static_cast<std::int64_t>(found.size());
    const std::int64_t from = std::max<std::int64_t>(start, 0);
    const std::int64_t end = count < 0 ? total : std::min(total, from + count);
    json datas = json::array();
    for (std::int64_t i = from; i < end; ++i) datas.push_back(teamRecord(id(*found[static_cast<std::size_t>(i)], "teamId")));
    // Status 0, as the real search answers: the client tells an empty page from a failure by it.
    const auto n = static_cast<std::int64_t>(datas.size());
    return {{"status", 0}, {"msg", ""}, {"datas", std::move(datas)}, {"count", n}, {"start", from}, {"total", total}};
}

FixtureStore::json FixtureStore::tweetRecord(const json& tweet, std::int64_t viewer) const {
    json out = tweet;
    if (const json* u = find(users_, "usersId", id(tweet, "userId"))) {
        out["userName"] = u->value("userName", "");
        out["userImage"] = u->value("userImage", "");
        out["userAreaId"] = id(*u, "userAreaId");
        if (const json* area = find(locations_, "locationId", id(*u, "userAreaId")))
            out["userAreaName"] = area->value("area", "");
        if (const json* team = find(teams_, "teamId", id(*u, "userBelongToMainTeam")))
            out["userMainTeamName"] = team->value("teamName", "");
    }
    if (const json* team = find(teams_, "teamId", id(tweet, "teamId"))) out["teamName"] = team->value("teamName", "");
    if (const json* m = find(matches_, "matchId", id(tweet, "matchId"))) {
        for (const auto& [side, key] : {std::pair{"A", "teamA"}, std::pair{"B", "teamB"}}) {
            const json* team = find(teams_, "teamId", id(*m, key));
            out[std::string("team") + side + "Id"] = id(*m, key);
            out[std::string("team") + side + "Name"] = team ? team->value("teamName", "") : "";
            out[std::string("team") + side + "Image"] = team ? team->value("teamImage", "") : "";
            out[std::string("team") + side + "Score"] = id(*m, (std::string(key) + "Score").c_str());
            // A post may name a side whose team has since been dissolved.
            const std::string state = std::string("isTeam") + side + "State";
            out[state] = id(tweet, state.c_str()) == 1 ? 1 : 0;
        }
        out["isScoreEntered"] = id(*m, "teamAStatus") + id(*m, "teamBStatus") != 0 ? 1 : 0;
    }
    const bool mine = praised_.count({viewer, id(tweet, "tId")}) > 0;
    out["praised"] = mine ? 1 : 0;
    out["praiseCount"] = id(tweet, "praiseCount") + (mine ? 1 : 0);
    out["status"] = 0;
    return out;
}

namespace {

// A post's paging cursor: its creation time as the number yyyyMMddHHmmss.
std::int64_t tweetCursor(const json& tweet) {
    std::int64_t n = 0;
    for (char ch : tweet.value("createTime", std::string()))
        if (ch >= '0' && ch <= '9') n = n * 10 + (ch - '0');
    return n;
}

}  // namespace

FixtureStore::json FixtureStore::tweets(std::int64_t teamId, std::int64_t userId, std::int64_t viewer,
                                        const TweetPage& page) const {
    std::lock_guard lock(mutex_);
    json datas = json::array();
    std::int64_t skipped = 0;
    std::int64_t oldest = 0;
    // Newest first, as the feeds show them.
    for (auto it = tweets_.rbegin(); it != tweets_.rend(); ++it) {
        if (teamId > 0 && id(*it, "teamId") != teamId) continue;
        if (userId > 0 && id(*it, "userId") != userId) continue;
        if (page.olderThan > 0 && tweetCursor(*it) >= page.olderThan) continue;
        if (skipped++ < page.start) continue;
        if (page.count > 0 && static_cast<std::int64_t>(datas.size()) >= page.count) break;
        datas.push_back(tweetRecord(*it, viewer));
        oldest = tweetCursor(*it);
    }
    json reply = listEnvelope(std::move(datas));
    reply["lastUpdateTime"] = oldest;
    return reply;
}

FixtureStore::json FixtureStore::praise(std::int64_t viewer, std::int64_t tweetId, bool praised) {
    std::lock_guard lock(mutex_);
    if (!viewer) return refused("请先登录");
    if (!find(tweets_, "tId", tweetId)) return refused("动态不存在");
    if (praised) praised_.insert({viewer, tweetId});
    else praised_.erase({viewer, tweetId});
    return ok();
}

FixtureStore::json FixtureStore::pitches() const {
    std::lock_guard lock(mutex_);
    return listEnvelope(pitches_);
}

std::set<std::string> FixtureStore::imagePaths() const {
    std::lock_guard lock(mutex_);
    std::set<std::string> out;
    for (const json* list : {&users_, &teams_, &pitches_, &tweets_, &messages_, &app_, &photos_}) collectImages(*list, out);
    return out;
}

// --- Finance ---------------------------------------------------------------------------------

namespace {

// `count` entries of `list` from `start` on, as the paged lists answer.
json page(const json& list, std::int64_t start, std::int64_t count) {
    json out = json::array();
    if (!list.is_array() || start < 0 || count <= 0) return out;
    for (std::size_t i = static_cast<std::size_t>(start); i < list.size() && out.size() < static_cast<std::size_t>(count); ++i)
        out.push_back(list[i]);
    return out;
}

// A member of an object, or null when it has none.
const json& at(const json& object, const char* key) {
    static const json none;
    if (!object.is_object()) return none;
    const auto it = object.find(key);
    return it == object.end() ? none : *it;
}

}  // namespace

const FixtureStore::json* FixtureStore::book(std::int64_t teamId) const {
    return find(at(finance_, "teams"), "teamId", teamId);
}

FixtureStore::json FixtureStore::teamFunds(std::int64_t teamId, std::int64_t viewer, std::int64_t start,
                                           std::int64_t count) const {
    std::lock_guard lock(mutex_);
    if (!belongsToTeam(viewer, teamId)) return refused("没有权限");
    const json* b = book(teamId);
    json units = json::array();
    if (b)
        for (const json& u : page(at(*b, "units"), start, count)) {
            json unit = FinanceBook::withFigures(u);
            if (unit.is_object()) unit.erase("feeList");  // the list carries no people; a unit's detail does
            units.push_back(std::move(unit));
        }
    json reply = ok({{"datas", std::move(units)}, {"start", start}, {"count", count}});
    reply.update(FinanceBook::summary(b ? *b : json::object()));
    reply["mine_balance"] = FinanceBook::ownTotal(at(finance_, "teams"), viewer);
    return reply;
}

FixtureStore::json FixtureStore::teamFund(std::int64_t teamId, std::int64_t fundId, std::int64_t viewer) const {
    std::lock_guard lock(mutex_);
    if (!belongsToTeam(viewer, teamId)) return refused("没有权限");
    const json* b = book(teamId);
    const json* unit = b ? find(at(*b, "units"), "id", fundId) : nullptr;
    if (!unit) return refused("账目不存在");
    return ok({{"data", FinanceBook::withFigures(*unit)}});
}

FixtureStore::json FixtureStore::arrears(std::int64_t teamId, std::int64_t viewer) const {
    std::lock_guard lock(mutex_);
    if (!belongsToTeam(viewer, teamId)) return refused("没有权限");
    const json* b = book(teamId);
    return ok({{"data", b ? FinanceBook::arrears(*b) : json::array()}});
}

FixtureStore::json FixtureStore::userFees(std::int64_t viewer, std::int64_t start, std::int64_t count) const {
    std::lock_guard lock(mutex_);
    if (!viewer) return refused("请先登录");
    // The fees put on the viewer this session come first, newest first.
    const json fees = FinanceBook::ownFees(at(finance_, "teams"), viewer, sessionFees_);
    return ok({{"datas", page(fees, start, count)}, {"start", start}, {"count", count}});
}

namespace {

// The record of `list` whose `key` is `value`, or the end.
FixtureStore::json::iterator recordIn(FixtureStore::json& list, const char* key, std::int64_t value) {
    if (!list.is_array()) return list.end();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->is_object() && it->contains(key) && (*it)[key].is_number_integer() && (*it)[key].get<std::int64_t>() == value)
            return it;
    return list.end();
}

}  // namespace

FixtureStore::json* FixtureStore::book(std::int64_t teamId) {
    return const_cast<json*>(std::as_const(*this).book(teamId));
}

FixtureStore::json FixtureStore::deleteFund(std::int64_t teamId, std::int64_t fundId, std::int64_t viewer) {
    std::lock_guard lock(mutex_);
    if (!managesTeam(viewer, teamId)) return refused("没有权限");
    json* b = book(teamId);
    if (!b || !b->is_object()) return refused("账目不存在");
    json& units = (*b)["units"];
    const auto unit = recordIn(units, "id", fundId);
    if (unit == units.end()) return refused("账目不存在");
    units.erase(unit);
    return ok();
}

FixtureStore::json FixtureStore::changeFee(std::int64_t teamId, std::int64_t fundId, std::int64_t feeId,
                                           std::int64_t viewer, bool confirm) {
    std::lock_guard lock(mutex_);
    if (!managesTeam(viewer, teamId)) return refused("没有权限");
    json* b = book(teamId);
    if (!b || !b->is_object()) return refused("账目不存在");
    json& units = (*b)["units"];
    const auto unit = recordIn(units, "id", fundId);
    if (unit == units.end()) return refused("账目不存在");
    json& people = (*unit)["feeList"];
    const auto person = recordIn(people, "id", feeId);
    if (person == people.end()) return refused("没有这笔收款");
    if (confirm) (*person)["state"] = 0;
    else people.erase(person);
    return ok();
}

FixtureStore::json FixtureStore::remindArrears(std::int64_t teamId, std::int64_t viewer, const std::string& userIds) {
    std::lock_guard lock(mutex_);
    if (!managesTeam(viewer, teamId)) return refused("没有权限");
    if (userIds.empty()) return refused("没有选择球员");
    json* b = book(teamId);
    if (!b || !b->is_object()) return refused("没有欠费队员");
    (*b)["reminded"].push_back(userIds);
    return ok();
}

namespace {

// "2016-3-5" or "2016-03-05" as the book writes dates, "2016-03-05 00:00:00"; else the text.
std::string bookDate(const std::string& text) {
    int y = 0, m = 0, d = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%d%c", &y, &m, &d, &rest) != 3) return text;
    char out[32];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d 00:00:00", y, m, d);
    return out;
}

// The largest `key` of the records of `list`, 0 for none.
std::int64_t largest(const FixtureStore::json& list, const char* key) {
    std::int64_t most = 0;
    if (!list.is_array()) return most;
    for (const auto& r : list)
        if (r.is_object() && r.contains(key) && r[key].is_number_integer()) most = std::max(most, r[key].get<std::int64_t>());
    return most;
}

// The people of a JSON body appended to a unit with new fee ids; other elements are skipped.
void addPeople(FixtureStore::json& units, FixtureStore::json& unit, const std::string& body, const std::string& date,
               std::set<std::int64_t>& added) {
    const auto people = FixtureStore::json::parse(body, nullptr, false);
    if (!people.is_array()) return;
    std::int64_t feeId = 9000;
    for (const auto& u : units) feeId = std::max(feeId, largest(u.value("feeList", FixtureStore::json::array()), "id"));
    if (!unit["feeList"].is_array()) unit["feeList"] = FixtureStore::json::array();
    for (const auto& p : people) {
        if (!p.is_object()) continue;
        const std::string amount = p.value("amount", std::string("0"));
        FixtureStore::json person = {{"id", ++feeId},
                                     {"userId", p.value("userId", std::int64_t{0})},
                                     {"name", p.value("name", std::string())},
                                     {"amount", amount},
                                     {"state", p.value("state", 1) == 0 ? 0 : 1},
                                     {"date", bookDate(date)}};
        if (p.contains("userImg")) person["userImg"] = p["userImg"];
        added.insert(feeId);
        unit["feeList"].push_back(std::move(person));
    }
}

}  // namespace

FixtureStore::json FixtureStore::createFund(std::int64_t teamId, std::int64_t viewer, const FormParams& params,
                                            const std::string& body) {
    std::lock_guard lock(mutex_);
    if (!managesTeam(viewer, teamId)) return refused("没有权限");
    json* b = book(teamId);
    if (!b || !b->is_object()) return refused("没有这个账本");
    const auto value = [&](const char* key) {
        const auto it = params.find(key);
        return it == params.end() ? std::string() : it->second;
    };
    const std::string type = value("type");
    if (type.empty() || type.find_first_not_of("0123456789") != std::string::npos) return refused("类别不对");
    json& units = (*b)["units"];
    if (!units.is_array()) units = json::array();
    if (type.size() > 9) return refused("类别不对");
    // A fee item's amount, counts and what is due follow its people; it keeps the amount per head
    // it was made with for as long as it has nobody.
    const std::int64_t amount = FinanceBook::cents(json(value("amount")));
    json unit = {{"id", largest(units, "id") + 1}, {"description", value("description")}, {"type", std::stoi(type)},
                 {"date", bookDate(value("date"))}, {"amount", FinanceBook::number(amount)}};
    if (type == "0") {
        unit["average"] = FinanceBook::text(amount);
        addPeople(units, unit, body, value("date"), sessionFees_);
    }
    units.insert(units.begin(), std::move(unit));
    return ok();
}

FixtureStore::json FixtureStore::addFees(std::int64_t teamId, std::int64_t fundId, std::int64_t viewer,
                                         const FormParams& params, const std::string& body) {
    std::lock_guard lock(mutex_);
    if (!managesTeam(viewer, teamId)) return refused("没有权限");
    json* b = book(teamId);
    if (!b || !b->is_object()) return refused("账目不存在");
    json& units = (*b)["units"];
    const auto unit = recordIn(units, "id", fundId);
    if (unit == units.end() || unit->value("type", -1) != 0) return refused("账目不存在");
    const auto date = params.find("date");
    addPeople(units, *unit, body, date == params.end() ? std::string() : date->second, sessionFees_);
    return ok();
}

// --- Match results -----------------------------------------------------------------------------

namespace {

// A whole number of 0 or more, written as one or as its digits in a text; nothing for anything else.
std::optional<std::int64_t> wholeNumber(const json& v) {
    if (v.is_number_unsigned()) {
        const auto n = v.get<std::uint64_t>();
        return n <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ? std::optional<std::int64_t>(static_cast<std::int64_t>(n))
                                                          : std::nullopt;
    }
    if (v.is_number_integer()) return v.get<std::int64_t>() >= 0 ? std::optional(v.get<std::int64_t>()) : std::nullopt;
    if (!v.is_string()) return std::nullopt;
    const auto& text = v.get_ref<const std::string&>();
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::stoll(text);
}

// A score as the query carries it: a few digits.
std::optional<std::int64_t> scoreOf(const std::string& text) {
    if (text.size() > 2) return std::nullopt;
    return wholeNumber(json(text));
}

}  // namespace

FixtureStore::json* FixtureStore::recordableMatch(std::int64_t matchId, std::int64_t viewer, json& refusal) {
    json* m = nullptr;
    for (auto& record : matches_)
        if (record.is_object() && id(record, "matchId") == matchId) m = &record;
    if (!m) refusal = {{"status", -2}, {"msg", "比赛不存在"}};
    else if (!viewer || !managesTeam(viewer, id(*m, "teamA"))) refusal = {{"status", -1}, {"msg", "无权操作"}};
    else if (id(*m, "matchRunState") == 0) refusal = {{"status", -3}, {"msg", "比赛还没有开始"}};
    else return m;
    return nullptr;
}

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
    if (!viewer || teamId != id(*m, "teamA") || !managesTeam(viewer, teamId)) return refused("无权操作");
    if (files == 0) return refused("请选择图片");
    const std::string path = "images/uploads/formation-" + std::to_string(matchId) + "-" + std::to_string(++uploads_) + ".png";
    formations_[{matchId, teamId}] = path;
    uploadedPictures_[path] = std::move(picture);
    return ok();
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
    for (const auto& e : it != events_.end() ? it->second : fixtureEvents.is_array() ? fixtureEvents : json::array()) {
        if (!e.is_object()) continue;
        json out = e;
        if (const json* u = find(users_, "usersId", id(e, "matchEventUserId")))
            out["usersMatchEventUserInstance"] = publicUser(*u);
        datas.push_back(std::move(out));
    }
    return listEnvelope(std::move(datas));
}

FixtureStore::json FixtureStore::recordScore(std::int64_t matchId, std::int64_t viewer, const std::string& aScore,
                                             const std::string& bScore) {
    std::lock_guard lock(mutex_);
    json refusal;
    json* m = recordableMatch(matchId, viewer, refusal);
    if (!m) return refusal;
    const auto a = scoreOf(aScore), b = scoreOf(bScore);
    if (!a || !b) return {{"status", -3}, {"msg", "比分不正确"}};
    setResult(*m, *a, *b);
    return ok();
}

FixtureStore::json FixtureStore::recordEvents(std::int64_t matchId, std::int64_t viewer, const std::string& aScore,
                                              const std::string& bScore, const std::string& body) {
    std::lock_guard lock(mutex_);
    json refusal;
    json* m = recordableMatch(matchId, viewer, refusal);
    if (!m) return refusal;
    const auto a = scoreOf(aScore), b = scoreOf(bScore);
    if (!a || !b) return {{"status", -3}, {"msg", "比分不正确"}};
    const json sent = json::parse(body, nullptr, false);
    const json unsound = {{"status", 0}, {"msg", "个人数据不正确"}};
    if (!sent.is_array()) return unsound;
    json events = json::array();
    std::int64_t goals = 0, ownGoals = 0;
    for (const auto& e : sent) {
        if (!e.is_object()) return unsound;
        const auto user = wholeNumber(e.value("matchEventUserId", json()));
        const auto type = wholeNumber(e.value("eventType", json()));
        const auto minute = wholeNumber(e.value("matchEventTime", json()));
        // Only the match's signed-up players score, with a known kind of event.
        if (!user || !type || !minute || *type < 1 || *type > 6 || stateOf(*m, *user) != 0) return unsound;
        goals += *type == kGoalEvent;
        ownGoals += *type == kOwnGoalEvent;
        const json desc = e.value("matchEventDesc", json(""));
        events.push_back({{"matchEventId", matchId * 1000 + static_cast<std::int64_t>(events.size()) + 1},
                          {"matchEventMatchId", matchId},
                          {"matchEventTeamId", id(*m, "teamA")},
                          {"matchEventUserId", *user},
                          {"eventType", *type},
                          {"matchEventTime", *minute},
                          {"matchEventDesc", desc.is_string() ? desc : json("")}});
    }
    if (goals > *a || ownGoals > *b) return unsound;
    setResult(*m, *a, *b);
    events_[matchId] = std::move(events);
    return ok();
}

// --- Photo circle ----------------------------------------------------------------------------

namespace {

constexpr std::size_t kPhotoPageMax = 50;

std::size_t photoPageSize(std::int64_t count) {
    return count < 1 ? 20 : std::min<std::size_t>(static_cast<std::size_t>(count), kPhotoPageMax);
}


json& listAt(json& record, const char* key) {
    if (!record[key].is_array()) record[key] = json::array();
    return record[key];
}

}  // namespace

FixtureStore::json FixtureStore::userRecord(std::int64_t userId) const {
    const json* u = find(users_, "usersId", userId);
    return u ? publicUser(*u) : json(nullptr);
}

FixtureStore::json FixtureStore::photoRecord(const json& post) const {
    json out = post;
    out.erase("likers");
    out.erase("comments");
    const auto size = [&](const char* key) {
        const auto it = post.find(key);
        return it != post.end() && it->is_array() ? static_cast<std::int64_t>(it->size()) : 0;
    };
    out["likeCount"] = size("likers");
    out["commentCount"] = size("comments");
    for (const char* k : {"mediaUrl"})
        if (!out.contains(k)) out[k] = "";
    if (!out.contains("tweetsType")) out["tweetsType"] = 0;
    const json author = userRecord(id(post, "createUserId"));
    if (!author.is_null()) out["usersCreateUserInstance"] = author;
    return out;
}

FixtureStore::json FixtureStore::photoPosts(const PhotoPage& page, std::int64_t follower) const {
    std::lock_guard lock(mutex_);
    std::set<std::int64_t> authors;
    if (follower > 0) {
        authors.insert(follower);
        if (const json* u = find(users_, "usersId", follower))
            for (const auto& f : u->value("follows", json::array()))
                if (f.is_number_integer()) authors.insert(f.get<std::int64_t>());
    }
    std::vector<const json*> picked;
    for (const auto& p : photos_)
        if (id(p, "tweetsId") < page.start && (follower <= 0 || authors.count(id(p, "createUserId")))) picked.push_back(&p);
    std::sort(picked.begin(), picked.end(), [](const json* a, const json* b) { return id(*a, "tweetsId") > id(*b, "tweetsId"); });
    if (picked.size() > photoPageSize(page.count)) picked.resize(photoPageSize(page.count));
    json datas = json::array();
    for (const json* p : picked) datas.push_back(photoRecord(*p));
    const auto n = static_cast<std::int64_t>(datas.size());
    return ok({{"datas", std::move(datas)}, {"count", n}, {"start", page.start}, {"total", static_cast<std::int64_t>(photos_.size())}});
}

FixtureStore::json FixtureStore::photoComments(std::int64_t tweetId, const std::string& type, const PhotoPage& page,
                                               std::int64_t viewer) const {
    std::lock_guard lock(mutex_);
    const json* post = find(photos_, "tweetsId", tweetId);
    if (!post) return refused("动态不存在");
    json datas = json::array();
    const auto record = [&](std::int64_t commentId, std::int64_t writer, const std::string& content,
                            const std::string& time, std::int64_t commentType, std::int64_t good) {
        json c = {{"tweetCommentId", commentId}, {"tweetId", tweetId}, {"tweetCommentUserId", writer},
                  {"tweetCommentContent", content}, {"tweetCommentType", commentType}, {"good", good}};
        if (!time.empty()) c["tweetCommentCreateTime"] = time;
        const json user = userRecord(writer);
        if (!user.is_null()) c["usersTweetCommentUserInstance"] = user;
        return c;
    };
    if (type == "1") {
        const json likers = post->value("likers", json::array());
        const bool mine = viewer > 0 && contains(likers, viewer);
        datas.push_back(record(0, viewer, mine ? "1" : "0", "", 1, mine ? 1 : 0));
        std::int64_t n = 0;
        for (const auto& l : likers)
            if (l.is_number_integer()) {
                datas.push_back(record(0, l.get<std::int64_t>(), "1", "", 1, 1));
                ++n;
            }
        return ok({{"datas", std::move(datas)}, {"count", n}, {"start", 0}, {"total", n}});
    }
    std::vector<const json*> picked;
    const json& comments = (*post)["comments"];
    if (comments.is_array())
        for (const auto& c : comments)
            if (c.is_object() && id(c, "tweetCommentId") < page.start) picked.push_back(&c);
    std::sort(picked.begin(), picked.end(),
              [](const json* a, const json* b) { return id(*a, "tweetCommentId") > id(*b, "tweetCommentId"); });
    const auto total = static_cast<std::int64_t>(comments.is_array() ? comments.size() : 0);
    if (picked.size() > photoPageSize(page.count)) picked.resize(photoPageSize(page.count));
    for (const json* c : picked)
        datas.push_back(record(id(*c, "tweetCommentId"), id(*c, "userId"), c->value("content", ""),
                               c->value("createTime", ""), 0, 0));
    const auto n = static_cast<std::int64_t>(datas.size());
    return ok({{"datas", std::move(datas)}, {"count", n}, {"start", page.start}, {"total", total}});
}

FixtureStore::json FixtureStore::addPhotoComment(std::int64_t viewer, std::int64_t tweetId, std::int64_t writer,
                                                 const std::string& content, const std::string& type) {
    std::lock_guard lock(mutex_);
    if (!viewer) return refused("请先登录");
    if (writer != viewer) return refused("无权操作");
    json* post = nullptr;
    for (auto& p : photos_)
        if (p.is_object() && id(p, "tweetsId") == tweetId) post = &p;
    if (!post) return refused("动态不存在");
    if (type == "1") {
        json& likers = listAt(*post, "likers");
        json kept = json::array();
        for (const auto& l : likers)
            if (!(l.is_number_integer() && l.get<std::int64_t>() == viewer)) kept.push_back(l);
        if (content == "1") kept.push_back(viewer);
        else if (content != "0") return refused("参数错误");
        likers = std::move(kept);
        return ok();
    }
    if (type != "0") return refused("参数错误");
    if (content.empty()) return refused("评论不能为空");
    std::int64_t next = 9000;
    for (const auto& p : photos_)
        if (p.is_object() && p.contains("comments") && p["comments"].is_array())
            for (const auto& c : p["comments"]) next = std::max(next, id(c, "tweetCommentId"));
    listAt(*post, "comments").push_back(
        {{"tweetCommentId", next + 1}, {"userId", viewer}, {"content", content}, {"createTime", recordNow()}});
    return ok({{"data", {{"tweetCommentId", next + 1}}}});
}

FixtureStore::json FixtureStore::publishTweet(std::int64_t viewer, const std::string& content, std::int64_t matchId,
                                              std::int64_t teamId, int visibleRange, std::vector<std::string> photos) {
    std::lock_guard lock(mutex_);
    if (!viewer) return refused("请先登录");
    if (content.empty() && photos.empty()) return refused("请输入文字或者选择照片");
    std::int64_t next = 700;
    for (const auto& t : tweets_) next = std::max(next, id(t, "tId"));
    const std::int64_t tweetId = next + 1;
    std::string images;
    for (std::size_t i = 1; i <= photos.size(); ++i) {
        const std::string path = "images/uploads/tweet-" + std::to_string(tweetId) + "-" + std::to_string(i) + ".png";
        images += (i > 1 ? "," : "") + path;
        uploadedPictures_[path] = std::move(photos[i - 1]);
    }
    tweets_.push_back({{"tId", tweetId}, {"userId", viewer}, {"teamId", std::max<std::int64_t>(teamId, 0)},
                       {"matchId", std::max<std::int64_t>(matchId, 0)}, {"createTime", recordNow()},
                       {"content", content}, {"imgUrl", images}, {"praiseCount", 0}, {"commentCount", 0},
                       {"visibleRange", visibleRange}});
    return {{"status", 2}, {"msg", "发布成功"}, {"data", "pages/tweet/" + std::to_string(tweetId) + "?from=publish"}};
}

FixtureStore::json FixtureStore::addPhotoPost(std::int64_t viewer, std::int64_t author, const std::string& content,
                                              const std::string& imgUrl) {
    std::lock_guard lock(mutex_);
    if (!viewer) return refused("请先登录");
    if (author != viewer) return refused("无权操作");
    if (imgUrl.empty()) return refused("请选择照片");
    std::int64_t next = 800;
    for (const auto& p : photos_) next = std::max(next, id(p, "tweetsId"));
    photos_.push_back({{"tweetsId", next + 1}, {"createUserId", viewer}, {"tweetsCreateTime", recordNow()},
                       {"tweetsContent", content}, {"tweetsImgUrl", imgUrl}, {"likers", json::array()},
                       {"comments", json::array()}});
    return ok({{"data", {{"tweetsId", next + 1}}}});
}

// --- The team form ---------------------------------------------------------------------------

FixtureStore::json FixtureStore::createTeam(std::int64_t viewer, const TeamForm& form) {
    std::lock_guard lock(mutex_);
    if (!viewer) return refused("请先登录");
    if (form.name.empty()) return refused("请填写球队名");
    std::int64_t next = 0;
    for (const auto& t : teams_) next = std::max(next, id(t, "teamId"));
    teams_.push_back({{"teamId", next + 1}, {"teamName", form.name}, {"teamDesc", ""}, {"teamImage", form.imageUrl},
                      {"score", 0}, {"homeFieldId", form.homeFieldId}, {"grade", 0}, {"clockScore", 0},
                      {"teamAreaId", form.areaId}, {"teamState", 0}, {"signature", form.signature},
                      {"leader", viewer}, {"admins", json::array()}, {"members", json::array()},
                      {"babies", json::array()}, {"stats", json::object()}});
    return {{"status", 0}, {"msg", "创建成功"}, {"data", {{"teamId", next + 1}}}};
}

FixtureStore::json FixtureStore::updateTeamInfo(std::int64_t viewer, std::int64_t teamId, const TeamForm& form) {
    std::lock_guard lock(mutex_);
    if (!viewer) return refused("请先登录");
    json* team = nullptr;
    for (auto& t : teams_)
        if (id(t, "teamId") == teamId) team = &t;
    if (!team) return refused("球队不存在");
    if (id(*team, "leader") != viewer) return refused("只有队长可以编辑球队");
    if (form.name.empty()) return refused("请填写球队名");
    (*team)["teamName"] = form.name;
    if (!form.imageUrl.empty()) (*team)["teamImage"] = form.imageUrl;
    (*team)["signature"] = form.signature;
    (*team)["homeFieldId"] = form.homeFieldId;
    return {{"status", 0}, {"msg", "修改成功"}};
}

// --- Team roster ---------------------------------------------------------------------------------

FixtureStore::json FixtureStore::rosterStats(std::int64_t teamId, const std::string& kind) const {
    std::lock_guard lock(mutex_);
    const json* team = find(teams_, "teamId", teamId);
    if (!team) return refused("球队不存在");
    static const std::map<std::string, std::vector<const char*>> kFigures{
        {"attends", {"attend", "signUp"}},
        {"gains", {"goalCount", "assists"}},
        {"cards", {"yellowCards", "redCards"}},
        {"liveness", {"activityCount"}},
    };
    const auto figures = kFigures.find(kind);
    if (figures == kFigures.end()) return refused("未知统计");
    const json stats = (*team).value("rosterStats", json::object());
    json rows = json::array();
    const json players = stats.value("players", json::object());
    for (auto it = players.begin(); it != players.end(); ++it) {
        const std::int64_t userId = std::strtoll(it.key().c_str(), nullptr, 10);
        const json& values = it.value();
        const json* u = find(users_, "usersId", userId);
        json row = u ? publicUser(*u) : json{{"usersId", userId}};
        for (const char* f : figures->second) row[f] = values.is_object() ? values.value(f, 0) : 0;
        rows.push_back(std::move(row));
    }
    json reply = listEnvelope(std::move(rows));
    reply["status"] = 0;
    if (kind == "liveness") reply["matchCount"] = stats.value("matchCount", 0);
    return reply;
}

FixtureStore::json FixtureStore::setJerseyNumber(std::int64_t viewer, std::int64_t teamId, std::int64_t userId,
                                                 std::int64_t number) {
    std::lock_guard lock(mutex_);
    if (!viewer) return refused("请先登录");
    if (!belongsToTeam(userId, teamId)) return refused("不是球队成员");
    if (viewer != userId && !managesTeam(viewer, teamId)) return refused("没有权限");
    if (number < 0 || number > 99) return refused("号码不正确");
    for (auto& u : users_)
        if (u.is_object() && id(u, "usersId") == userId) u["jerseyNumber"] = number;
    return {{"status", 0}, {"msg", "编辑成功"}};
}
