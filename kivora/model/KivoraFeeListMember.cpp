#include "kivora/model/KivoraFeeListMember.h"

#include <nlohmann/json.hpp>

#include "kivora/model/ManualReading.h"

using nlohmann::json;

std::optional<std::string> KivoraFeeListMember::checkNullAndNil(const json& value) {
    if (value.is_null()) return std::string();
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number() || value.is_boolean()) return std::to_string(manual_reading::integerValue(value));
    return std::nullopt;
}

KivoraFeeListMember::KivoraFeeListMember(const json& data) {
    using manual_reading::member;
    auto integer = [&](const char* key, std::int64_t& field) {
        if (const json* v = member(&data, key)) field = manual_reading::integerValue(*v);
    };
    auto text = [&](const char* key, std::optional<std::string>& field) {
        if (const json* v = member(&data, key)) field = checkNullAndNil(*v);
    };
    integer("userId", userId);
    integer("usersId", userId);
    integer("id", feeListId);
    text("name", name);
    text("userName", name);
    text("date", date);
    text("amount", amount);
    text("userImg", userImg);
    text("userImage", userImg);
    integer("state", state);
}

json KivoraFeeListMember::toDictionary() const {
    json out = json::object();
    out["userId"] = userId;
    out["feeListId"] = feeListId;
    if (name) out["name"] = *name;
    if (date) out["date"] = *date;
    if (amount) out["amount"] = *amount;
    if (userImg) out["userImg"] = *userImg;
    out["isSelected"] = isSelected;
    out["state"] = state;
    return out;
}
