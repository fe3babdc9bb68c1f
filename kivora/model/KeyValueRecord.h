#pragma once
// Records filled by key-value assignment from one dictionary: each key that names a property sets
// it with the platform's reading conversions (a text read as a number is its leading integer, a
// number read as text its decimal text); keys that name no property, null entries, and a value an
// integer field cannot hold (past its range, or no number or text) change nothing. A record class
// lists its properties once:
//
//   const KeyValueTable<memberModel>& memberModel::keyValueTable() {
//       static const KeyValueTable<memberModel> table{KV_PROPERTY(memberModel, usersId), ...};
//       return table;
//   }
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/Value.h"
#include "kivora/model/MappedModel.h"

template <class R>
struct KeyValueProperty {
    std::string_view name;
    void (*set)(R& record, const base::Value& value);
};

template <class R>
using KeyValueTable = std::vector<KeyValueProperty<R>>;

namespace kv {

void assign(std::string& out, const base::Value& v);
void assign(std::int32_t& out, const base::Value& v);
void assign(std::int64_t& out, const base::Value& v);
void assign(double& out, const base::Value& v);
void assign(std::optional<double>& out, const base::Value& v);

// The dictionary of a parsed JSON object; empty for anything else.
base::Dictionary dictionaryOf(const nlohmann::json& json);
template <class R>
void fill(R& record, const KeyValueTable<R>& table, const base::Dictionary& d) {
    for (const auto& property : table) {
        auto it = d.find(std::string(property.name));
        if (it != d.end() && !it->second.isNull()) property.set(record, it->second);
    }
}

// The whole number `element[key]` holds, however the server writes it: an integer, a number
// without a fraction (901.0) or the decimal text of one; nothing for anything else (a missing key,
// null, 1.5, "abc", "") or a value past 64 bits.
std::optional<std::int64_t> wholeNumberIn(const nlohmann::json& element, const char* key);
// Whether `element` is an object whose `key` holds a whole number (a record that cannot be
// without that value, as an event without its type).
bool wholeNumberAt(const nlohmann::json& element, const char* key);
// The id `element[key]` holds: a whole number above zero. A record without one is no row and no
// request is made for it (it would act on record 0).
std::optional<std::int64_t> idAt(const nlohmann::json& element, const char* key);
bool numberedRow(const nlohmann::json& element, const char* idKey);
// A 0/1 flag: a whole number, or true and false as 1 and 0.
std::optional<std::int64_t> flagAt(const nlohmann::json& element, const char* key);

// The value under `key` of a JSON object, converted alone; null for a missing key or a non-object.
base::Value memberOf(const nlohmann::json& json, std::string_view key);

// As the dictionary's fill, converting only the members the table names (a long list of records
// is read without turning each whole object into a dictionary first).
template <class R>
void fill(R& record, const KeyValueTable<R>& table, const nlohmann::json& d) {
    for (const auto& property : table) {
        const base::Value value = memberOf(d, property.name);
        if (!value.isNull()) property.set(record, value);
    }
}

// A list of dictionaries as records of a key-value class; elements that are not dictionaries
// are skipped.
template <class R>
void assign(std::vector<R>& out, const base::Value& v) {
    const base::List* list = v.list();
    if (!list) return;
    std::vector<R> records;
    for (const auto& element : *list) {
        const base::Dictionary* d = element.dictionary();
        if (!d) continue;
        R r;
        fill(r, R::keyValueTable(), *d);
        records.push_back(std::move(r));
    }
    out = std::move(records);
}

template <class>
struct MemberOf;
template <class C, class T>
struct MemberOf<T C::*> {
    using Class = C;
};

}  // namespace kv

template <auto Member>
KeyValueProperty<typename kv::MemberOf<decltype(Member)>::Class> keyValueProperty(std::string_view name) {
    using Class = typename kv::MemberOf<decltype(Member)>::Class;
    return {name, [](Class& r, const base::Value& v) { kv::assign(r.*Member, v); }};
}

#define KV_PROPERTY(Class, field) keyValueProperty<&Class::field>(#field)
