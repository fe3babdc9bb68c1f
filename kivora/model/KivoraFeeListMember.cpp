#include "kivora/model/KivoraFeeListMember.h"

#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "kivora/model/KeyValueRecord.h"
#include "kivora/model/ManualReading.h"

using nlohmann::json;

std::optional<std::string> KivoraFeeListMember::checkNullAndNil(const json& value) {
    if (value.is_null()) return std::string();
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number() || value.is_boolean()) return std::to_string(manual_reading::integerValue(value));
    return std::nullopt;
}

std::optional<std::string> KivoraFeeListMember::checkNullAndNil(json&& value) {
    if (value.is_string()) return std::move(value.get_ref<std::string&>());
    return checkNullAndNil(std::as_const(value));
}

namespace {

// Paid or not decides money: only a whole number, or its decimal text as every model reads it, is
// a state, never a default or a guess.
std::int64_t stateOf(const json& data) {
    if (!data.is_object()) return KivoraFeeListMember::kNoState;
    return kv::wholeNumberIn(data, "state").value_or(KivoraFeeListMember::kNoState);
}

// `Json` is `const json` to copy the texts, `json` to move them out.
template <class Json>
void fill(KivoraFeeListMember& m, Json& data) {
    m.state = stateOf(data);
    if (!data.is_object()) return;
    auto integer = [&](const char* key, std::int64_t& field) {
        if (const auto it = data.find(key); it != data.end()) field = manual_reading::integerValue(*it);
    };
    auto text = [&](const char* key, std::optional<std::string>& field) {
        if (const auto it = data.find(key); it != data.end()) {
            if constexpr (std::is_const_v<Json>)
                field = KivoraFeeListMember::checkNullAndNil(*it);
            else
                field = KivoraFeeListMember::checkNullAndNil(std::move(*it));
        }
    };
    integer("userId", m.userId);
    integer("usersId", m.userId);
    integer("id", m.feeListId);
    text("name", m.name);
    text("userName", m.name);
    text("date", m.date);
    text("amount", m.amount);
    text("userImg", m.userImg);
    text("userImage", m.userImg);
}

}  // namespace

KivoraFeeListMember::KivoraFeeListMember(const json& data) { fill(*this, data); }
KivoraFeeListMember::KivoraFeeListMember(json&& data) { fill(*this, data); }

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
