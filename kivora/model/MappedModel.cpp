#include "kivora/model/MappedModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "base/Json.h"
#include "base/Log.h"
#include "kivora/model/ModelDates.h"
#include "kivora/model/ModelProperties.h"

using nlohmann::json;

ModelPropertyTable::ModelPropertyTable(const ModelPropertyTable* parent, std::vector<ModelProperty> own) {
    if (parent) all_ = parent->all();
    for (auto& p : own) {
        // A subclass may redeclare a property of its parent with another kind.
        auto same = std::find_if(all_.begin(), all_.end(), [&](const ModelProperty& e) { return e.name == p.name; });
        if (same != all_.end())
            *same = p;
        else
            all_.push_back(p);
    }
    index_.reserve(all_.size() * 2);
    for (std::size_t i = 0; i < all_.size(); ++i) index_.emplace(all_[i].name, i);
}

const ModelProperty* ModelPropertyTable::find(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &all_[it->second];
}

namespace model_io {

namespace {

// The shortest decimal that reads back as the same float, so 0.1f is written 0.1.
double floatAsWritten(float f) {
    if (!std::isfinite(f)) return 0.0;
    char buf[32];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    return std::strtod(buf, nullptr);
}

std::int64_t truncated(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
    if (d <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

// The value of a number or a numeric text for a number property; nothing for other kinds.
template <class Out, class FromText>
bool readNumber(Out& out, const json& v, FromText fromText) {
    switch (v.type()) {
    case json::value_t::number_integer: out = static_cast<Out>(v.get_ref<const json::number_integer_t&>()); return true;
    case json::value_t::number_unsigned: {
        // Beyond the signed range the value saturates rather than wraps to a negative number.
        const auto u = v.get_ref<const json::number_unsigned_t&>();
        if constexpr (std::is_integral_v<Out>)
            out = static_cast<Out>(std::min<json::number_unsigned_t>(u, std::numeric_limits<std::int64_t>::max()));
        else
            out = static_cast<Out>(u);
        return true;
    }
    case json::value_t::number_float:
        if constexpr (std::is_integral_v<Out>)
            out = static_cast<Out>(truncated(v.get_ref<const json::number_float_t&>()));
        else
            out = static_cast<Out>(v.get_ref<const json::number_float_t&>());
        return true;
    case json::value_t::boolean: out = v.get_ref<const json::boolean_t&>() ? Out(1) : Out(0); return true;
    case json::value_t::string: out = static_cast<Out>(fromText(v.get_ref<const std::string&>())); return true;
    default: return false;
    }
}

}  // namespace

bool read(std::string& out, json& v) {
    switch (v.type()) {
    case json::value_t::string: out = std::move(v.get_ref<std::string&>()); return true;
    case json::value_t::number_integer: out = std::to_string(v.get_ref<const json::number_integer_t&>()); return true;
    case json::value_t::number_unsigned: out = std::to_string(v.get_ref<const json::number_unsigned_t&>()); return true;
    case json::value_t::number_float: out = base::numberText(v.get_ref<const json::number_float_t&>()); return true;
    case json::value_t::boolean: out.assign(1, v.get_ref<const json::boolean_t&>() ? '1' : '0'); return true;
    default: return false;
    }
}

bool read(std::int64_t& out, json& v) { return readNumber(out, v, base::integerValueOfText); }
bool readStatus(std::int64_t& out, json& v) {
    if (v.is_string() && !base::textHoldsInteger(v.get_ref<const std::string&>())) return false;
    return read(out, v);
}
bool read(std::int32_t& out, json& v) {
    std::int64_t wide = 0;
    if (!read(wide, v)) return false;
    // Past the field's range the number would read as another one (2^32 + 1 as 1, 2^31 as
    // negative): the field keeps what it has, and the record still builds.
    if (wide >= std::numeric_limits<std::int32_t>::min() && wide <= std::numeric_limits<std::int32_t>::max())
        out = static_cast<std::int32_t>(wide);
    return true;
}
bool read(double& out, json& v) { return readNumber(out, v, base::doubleValueOfText); }
bool read(float& out, json& v) { return readNumber(out, v, base::doubleValueOfText); }

bool read(bool& out, json& v) {
    if (v.is_string()) {
        out = base::boolValueOfText(v.get_ref<const std::string&>());
        return true;
    }
    double d = 0;
    if (!readNumber(d, v, base::doubleValueOfText)) return false;
    out = d != 0;
    return true;
}

bool read(std::optional<double>& out, json& v) {
    double d = 0;
    if (!read(d, v)) return false;
    out = d;
    return true;
}

bool read(std::optional<base::Date>& out, json& v) {
    if (v.is_string()) {
        out = parseModelDate(v.get_ref<const std::string&>());
        return true;
    }
    // A number or a flag is no date text: the property stays empty, the model is still built.
    if (v.is_number() || v.is_boolean()) return true;
    return false;
}

bool read(JsonValue& out, json& v) {
    if (!v.is_array() && !v.is_object()) return false;
    out = std::make_shared<const json>(std::move(v));
    return true;
}

bool readObject(MappedModel& into, json& v) {
    const ModelPropertyTable& table = into.propertyTable();
    for (auto& [key, value] : v.get_ref<json::object_t&>()) {
        if (value.is_null()) continue;
        const ModelProperty* p = table.find(key);
        if (p && !p->read(into, value)) return false;
    }
    return true;
}

void write(const std::string& v, std::string_view name, json& out) {
    if (!v.empty()) out[std::string(name)] = v;
}
void write(std::int64_t v, std::string_view name, json& out) { out[std::string(name)] = v; }
void write(std::int32_t v, std::string_view name, json& out) { out[std::string(name)] = v; }
void write(double v, std::string_view name, json& out) { out[std::string(name)] = std::isfinite(v) ? v : 0.0; }
void write(float v, std::string_view name, json& out) { out[std::string(name)] = floatAsWritten(v); }
void write(bool v, std::string_view name, json& out) { out[std::string(name)] = v; }
void write(const std::optional<double>& v, std::string_view name, json& out) {
    if (v) write(*v, name, out);
}
void write(const std::optional<base::Date>& v, std::string_view name, json& out) {
    if (v) out[std::string(name)] = formatModelDate(*v);
}
void write(const JsonValue& v, std::string_view name, json& out) {
    if (v) out[std::string(name)] = *v;
}

}  // namespace model_io

bool MappedModel::initWithString(const std::string& text) {
    try {
        std::optional<json> parsed = base::parseJson(text);
        if (!parsed || !parsed->is_object()) return false;
        return model_io::readObject(*this, *parsed);
    } catch (const std::exception& e) {
        base::log::warning(std::string("model decoding failed: ") + e.what());
        return false;
    }
}

bool MappedModel::initWithDictionary(const json& dictionary) {
    json copy = dictionary;
    return initWithDictionary(std::move(copy));
}

bool MappedModel::initWithDictionary(json&& dictionary) {
    try {
        if (!dictionary.is_object()) return false;
        return model_io::readObject(*this, dictionary);
    } catch (const std::exception& e) {
        base::log::warning(std::string("model decoding failed: ") + e.what());
        return false;
    }
}

json MappedModel::toDictionary() const {
    json out = json::object();
    for (const auto& p : propertyTable().all()) p.write(*this, p.name, out);
    return out;
}

std::string MappedModel::toJSONString() const {
    return base::dumpJson(toDictionary());
}
