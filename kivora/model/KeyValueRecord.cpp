#include "kivora/model/KeyValueRecord.h"

#include <nlohmann/json.hpp>

#include "base/Json.h"

namespace kv {

void assign(std::string& out, const base::Value& v) {
    // A list or dictionary has no text: the property keeps what it had.
    if (v.type() == base::Value::Type::List || v.type() == base::Value::Type::Dictionary) return;
    out = v.asString();
}

void assign(std::int32_t& out, const base::Value& v) { out = static_cast<std::int32_t>(v.asInteger()); }
void assign(std::int64_t& out, const base::Value& v) { out = v.asInteger(); }
void assign(double& out, const base::Value& v) { out = v.asDouble(); }

void assign(std::optional<double>& out, const base::Value& v) {
    if (v.isNumber() || v.type() == base::Value::Type::Text) out = v.asDouble();
}

base::Dictionary dictionaryOf(const nlohmann::json& json) {
    if (!json.is_object()) return {};
    return base::valueFromJson(json).asDictionary();
}

}  // namespace kv
