// Accounts and sessions: signing in, the SMS codes, registration, password and number changes,
// and what the app reads at launch (the slogan, the banner, the daily clock-in).
#include "FixtureStore.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <openssl/sha.h>

#include "FixtureReply.h"

namespace {

using json = nlohmann::json;

using reply::idOf, reply::ok, reply::refused;

// Gives 40 lower-case hex characters, two per byte with the high half first, so a byte 0xAF
// becomes "af". The case matters: registerUser compares this text exactly, and the password checks
// accept lower-case digits only.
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

// The token follows from the number alone, so nothing is stored between requests: smsToken hands
// it out, and bind and registerUser build it again to compare. reBind spells out the same "sms-"
// prefix itself, so the two must change together.
std::string requestToken(const std::string& phone) { return "sms-" + phone; }

// Takes no lock and returns a pointer into the array, so callers hold the mutex and drop the
// pointer before anything is appended to the users.
const FixtureStore::json* withPhone(const FixtureStore::json& users, const std::string& phone) {
    // A record without "telphone" reads as "", so an empty number would otherwise find such a
    // user.
    if (phone.empty()) return nullptr;
    for (const auto& u : users)
        if (u.value("telphone", "") == phone) return &u;
    return nullptr;
}

}  // namespace

std::int64_t FixtureStore::viewer(const FormParams& params) const {
    const auto uid = params.find("login_user_id");
    const auto token = params.find("login_token");
    // An empty token is turned away before the search, because a user record without a token also
    // reads as "" and would match it.
    if (uid == params.end() || token == params.end() || token->second.empty()) return 0;
    std::lock_guard lock(mutex_);
    // The id is compared as text, so the request must write it exactly as std::to_string does: "7"
    // matches user 7, "07" does not.
    for (const auto& u : users_)
        if (std::to_string(idOf(u, "usersId")) == uid->second && u.value("token", "") == token->second)
            return idOf(u, "usersId");
    return 0;
}

FixtureStore::json FixtureStore::launch(std::int64_t viewer) const {
    std::lock_guard lock(mutex_);
    json reply = ok({{"locations", locations_}});
    // "user" is present only when a record is found; otherwise the reply carries the locations
    // alone.
    if (const json* u = find(users_, "usersId", viewer)) reply["user"] = publicUser(*u);
    return reply;
}

FixtureStore::json FixtureStore::login(const std::string& phone, const std::string& digest) const {
    std::lock_guard lock(mutex_);
    for (const auto& u : users_) {
        if (u.value("telphone", "") != phone) continue;
        // A wrong digest ends the search and falls through to the same refusal an unknown number
        // gets.
        if (u.value("passwordDigest", "") != digest) break;
        // The session travels in "msg" as id, token and rcToken joined by commas, the form bind
        // and registerUser also answer with.
        return {{"status", 1},
                {"msg", std::to_string(idOf(u, "usersId")) + "," + u.value("token", "") + "," +
                            u.value("rcToken", "")}};
    }
    return refused("账号或密码错误");
}

FixtureStore::json FixtureStore::smsToken(const std::string& phone, bool binding) const {
    std::lock_guard lock(mutex_);
    const bool known = std::any_of(users_.begin(), users_.end(),
                                   [&](const json& u) { return u.value("telphone", "") == phone; });
    if (known && !binding) return {{"status", -3}, {"msg", "手机号已注册"}};
    // For number 555 the msg is "sms-555," followed by 40 hex digits. registerUser expects the
    // first part back as "Token" and the second as "MyCode".
    return {{"status", known ? 1 : 0}, {"msg", requestToken(phone) + "," + sha1Hex(kDemoSmsCode + phone)}};
}

FixtureStore::json FixtureStore::bind(const std::string& phone, const std::string& token,
                                      const std::string& code) const {
    std::lock_guard lock(mutex_);
    // Checked before the user search, so a wrong code gets the same answer whether or not the
    // number is known.
    if (token != requestToken(phone) || code != kDemoSmsCode) return refused("验证码错误");
    for (const auto& u : users_) {
        if (u.value("telphone", "") != phone) continue;
        return {{"status", 1},
                {"msg", std::to_string(idOf(u, "usersId")) + "," + u.value("token", "") + "," +
                            u.value("rcToken", "")}};
    }
    return refused("用户不存在");
}

FixtureStore::json FixtureStore::resetToken(const std::string& phone) const {
    std::lock_guard lock(mutex_);
    if (!withPhone(users_, phone)) return {{"status", -3}, {"msg", "该手机号码未注册"}};
    // The "reset-" prefix keeps this token apart from the "sms-" ones, so neither passes for the
    // other. resetPassword compares only the part before the comma.
    return {{"status", 0}, {"msg", "reset-" + phone + ",demo"}};
}

FixtureStore::json FixtureStore::resetPassword(const std::string& phone, const std::string& token,
                                               const std::string& code, const std::string& digest) {
    std::lock_guard lock(mutex_);
    // The helper returns a const pointer, but users_ itself is not const in this method, so
    // writing through the cast is allowed while the lock is held.
    auto* u = const_cast<json*>(withPhone(users_, phone));
    if (!u) return refused("用户不存在");
    if (token != "reset-" + phone || code != kDemoResetCode) return refused("验证码错误");
    // The shape of a SHA-1 in lower-case hex. login compares the stored text exactly, so
    // upper-case digits are refused here.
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
    // The viewer's own present number counts as taken too.
    if (withPhone(users_, newPhone)) return refused("该手机号已被注册");
    if (newPhone.empty() || token != "sms-" + newPhone || code != kDemoResetCode) return refused("验证码错误");
    (*u)["telphone"] = newPhone;
    // The status is the text "1" here, where login and bind send the number 1.
    return {{"status", "1"}, {"msg", "更换成功"}};
}

// Every check comes before the one append to users_, so a refused registration leaves the data as
// it was.
FixtureStore::json FixtureStore::registerUser(const FormParams& form) {
    const auto value = [&](const char* key) {
        const auto it = form.find(key);
        return it == form.end() ? std::string() : it->second;
    };
    const auto number = [&](const char* key) -> std::int64_t {
        const std::string text = value(key);
        // At most 12 digits and nothing else, so std::stoll can neither throw nor overflow; "-5",
        // "1.8" or an empty field all give 0.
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
    // One above the highest id, and at least 3001: with a highest id of 3420 the new user gets
    // 3421. The lock is held until the append, so two registrations cannot take the same id.
    std::int64_t newId = 3000;
    for (const auto& u : users_) newId = std::max(newId, idOf(u, "usersId"));
    ++newId;
    const std::string token = "tk-" + std::to_string(newId) + "-new";
    const std::string rcToken = "rc-" + std::to_string(newId) + "-new";
    const std::string image = value("userImage");
    // "1985-1-01" as the records hold dates: "1985-01-01 00:00:00"; left out when it reads otherwise.
    std::string birthday;
    int year = 0, month = 0;
    // Both numbers must be read and the month lie in 1 to 12; "1985-13-01" leaves the birthday
    // empty.
    if (std::sscanf(value("userBirthday").c_str(), "%4d-%2d-01", &year, &month) == 2 && month >= 1 && month <= 12) {
        char text[24];
        std::snprintf(text, sizeof text, "%04d-%02d-01 00:00:00", year, month);
        birthday = text;
    }
    // Appending may move the whole array, so no pointer to a user may be kept across this line.
    // The image text "NULL" is stored as no picture.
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
    // Without a usable birthday the key stays absent instead of holding an empty text.
    if (!birthday.empty()) users_.back()["userBirthday"] = birthday;
    return {{"status", 0}, {"msg", std::to_string(newId) + "," + token + "," + rcToken}};
}

// Takes no lock: clockState and clockIn already hold the mutex, which is not recursive. The
// clock-in is added on reading and the user's record stays unchanged: 4 days and 20 coins with a
// bonus of 5 read as "5天" and 25.
FixtureStore::json FixtureStore::clockRecord(std::int64_t userId) const {
    const json* u = find(users_, "usersId", userId);
    const json clock = u ? u->value("clock", json::object()) : json::object();
    std::int64_t days = idOf(clock, "clockDays"), coins = idOf(clock, "totalScore");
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
    // A repeated clock-in adds nothing and answers the figures as they stand.
    if (clockedIn_.count(userId)) return {{"status", -3}, {"msg", "今天已经打过卡了"}, {"data", clockRecord(userId)}};
    // Must precede clockRecord below, which counts the new day and the bonus only for users in
    // this set.
    clockedIn_.insert(userId);
    const std::string bonus = std::to_string(app_.value("clockBonus", 0));
    return {{"status", 0}, {"msg", "打卡成功，球币+" + bonus}, {"data", clockRecord(userId)}};
}

FixtureStore::json FixtureStore::slogan(const std::string& origin) const {
    std::lock_guard lock(mutex_);
    // A copy, so the address put in front below never reaches app_ and is not added again on the
    // next call.
    json data = app_.value("slogan", json::object());
    // The launch picture is fetched by its full address.
    if (data.contains("sloganImgSrc") && data["sloganImgSrc"].is_string())
        data["sloganImgSrc"] = origin + "/" + data["sloganImgSrc"].get<std::string>();
    return ok({{"data", data}});
}

// The base and the link are joined with no "/" between them, unlike in slogan, so one of the two
// has to bring it.
FixtureStore::json FixtureStore::discoverBanner(const std::string& pageBase) const {
    std::lock_guard lock(mutex_);
    json data = app_.value("discoverBanner", json::object());
    // The banner's page is opened by its full address; its picture is a path on the image host.
    if (data.contains("webLink") && data["webLink"].is_string())
        data["webLink"] = pageBase + data["webLink"].get<std::string>();
    return ok({{"data", data}});
}
