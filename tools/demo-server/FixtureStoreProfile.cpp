// The own profile as the profile editor saves it: the signed-in user's record changes in memory
// until the server stops.
#include <cstdio>

#include "FixtureStore.h"

namespace {

using json = nlohmann::json;

// A whole decimal number of a few digits, else nothing.
std::optional<std::int64_t> number(const std::string& text) {
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoll(text);
}

}  // namespace

FixtureStore::json FixtureStore::updateProfile(std::int64_t viewer, std::int64_t userId, const FormParams& form) {
    const auto value = [&](const char* key) -> const std::string* {
        const auto it = form.find(key);
        return it == form.end() ? nullptr : &it->second;
    };
    std::lock_guard lock(mutex_);
    if (!viewer) return {{"status", -1}, {"msg", "请先登录"}};
    if (viewer != userId) return {{"status", -1}, {"msg", "只能修改自己的资料"}};
    json* u = nullptr;
    for (auto& candidate : users_)
        if (candidate.value("usersId", std::int64_t{0}) == userId) u = &candidate;
    if (!u) return {{"status", -1}, {"msg", "用户不存在"}};
    const std::string* name = value("userName");
    if (!name || name->empty()) return {{"status", -1}, {"msg", "请输入姓名"}};
    // The number and the main team change through their own operations only.
    for (const char* key : {"userName", "userNickName", "userImage", "userSignature"})
        if (const std::string* v = value(key)) (*u)[key] = *v;
    for (const char* key : {"userGender", "userCategory", "position", "userHeight", "userWeight", "userAreaId"})
        if (const std::string* v = value(key))
            if (auto n = number(*v)) (*u)[key] = *n;
    int year = 0, month = 0, day = 0;
    if (const std::string* v = value("userBirthday"))
        if (std::sscanf(v->c_str(), "%4d-%2d-%2d", &year, &month, &day) == 3 && month >= 1 && month <= 12 && day >= 1 &&
            day <= 31) {
            char text[32];
            std::snprintf(text, sizeof text, "%04d-%02d-%02d 00:00:00", year, month, day);
            (*u)["userBirthday"] = text;
        }
    return {{"status", 1}, {"msg", "修改成功"}};
}
