#pragma once
// The property tables of mapped models: one entry per property, naming it and binding the member
// that holds it. Included only by the models' sources.
//
//   const ModelPropertyTable& ModelUploadDTO::properties() {
//       static const ModelPropertyTable table(nullptr, {MODEL_PROPERTY(ModelUploadDTO, url)});
//       return table;
//   }
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Value.h"
#include "kivora/model/MappedModel.h"

struct ModelProperty {
    std::string_view name;
    // Reads a non-null JSON value into the property; false when it cannot be converted.
    bool (*read)(MappedModel& model, nlohmann::json& value);
    // Adds the property to `out` under its name when it has a value.
    void (*write)(const MappedModel& model, std::string_view name, nlohmann::json& out);
};

class ModelPropertyTable {
public:
    // `parent`: the table of the class this one extends, or nullptr.
    ModelPropertyTable(const ModelPropertyTable* parent, std::vector<ModelProperty> own);
    const ModelProperty* find(std::string_view key) const;
    // Parents' properties first, in declaration order.
    const std::vector<ModelProperty>& all() const { return all_; }

private:
    std::vector<ModelProperty> all_;
    std::unordered_map<std::string_view, std::size_t> index_;
};

// A plain list or dictionary property, kept as parsed.
using JsonValue = std::shared_ptr<const nlohmann::json>;

namespace model_io {

bool read(std::string& out, nlohmann::json& v);
bool read(std::int64_t& out, nlohmann::json& v);
bool read(std::int32_t& out, nlohmann::json& v);
bool read(double& out, nlohmann::json& v);
bool read(float& out, nlohmann::json& v);
bool read(bool& out, nlohmann::json& v);
bool read(std::optional<double>& out, nlohmann::json& v);
bool read(std::optional<base::Date>& out, nlohmann::json& v);
bool read(JsonValue& out, nlohmann::json& v);
// A reply's status: as an integer, except that a text holding no number is no status at all
// (read as 0 it would pass for success).
bool readStatus(std::int64_t& out, nlohmann::json& v);

void write(const std::string& v, std::string_view name, nlohmann::json& out);
void write(std::int64_t v, std::string_view name, nlohmann::json& out);
void write(std::int32_t v, std::string_view name, nlohmann::json& out);
void write(double v, std::string_view name, nlohmann::json& out);
void write(float v, std::string_view name, nlohmann::json& out);
void write(bool v, std::string_view name, nlohmann::json& out);
void write(const std::optional<double>& v, std::string_view name, nlohmann::json& out);
void write(const std::optional<base::Date>& v, std::string_view name, nlohmann::json& out);
void write(const JsonValue& v, std::string_view name, nlohmann::json& out);

// Nested models and lists of models, by their declared class.
bool readObject(MappedModel& into, nlohmann::json& v);

// A nested record is read over a copy of the one the property holds, so a key that is missing or
// null keeps its value there as it does at the top (a stored user's main team read over by a
// reply); the record held is never changed, since other copies may share it.
template <class M>
bool read(std::shared_ptr<M>& out, nlohmann::json& v) {
    static_assert(std::is_base_of_v<MappedModel, M>);
    if (!v.is_object()) return false;
    auto m = out ? std::make_shared<M>(*out) : std::make_shared<M>();
    if (!readObject(*m, v)) return false;
    out = std::move(m);
    return true;
}

template <class M>
bool read(std::vector<std::shared_ptr<M>>& out, nlohmann::json& v) {
    if (!v.is_array()) return false;
    std::vector<std::shared_ptr<M>> list;
    list.reserve(v.size());
    for (auto& element : v) {
        std::shared_ptr<M> m;
        if (element.is_null() || !read(m, element)) return false;
        list.push_back(std::move(m));
        // What is left of the element goes now, not with the whole reply: a long list's records
        // then take the memory its parsed elements give back, and the reading stays in the cache.
        element = nullptr;
    }
    out = std::move(list);
    return true;
}

template <class M>
void write(const std::shared_ptr<M>& v, std::string_view name, nlohmann::json& out) {
    if (v) out[std::string(name)] = v->toDictionary();
}

template <class M>
void write(const std::vector<std::shared_ptr<M>>& v, std::string_view name, nlohmann::json& out) {
    if (v.empty()) return;
    auto list = nlohmann::json::array();
    for (const auto& m : v)
        if (m) list.push_back(m->toDictionary());
    out[std::string(name)] = std::move(list);
}

template <class>
struct MemberOf;
template <class C, class T>
struct MemberOf<T C::*> {
    using Class = C;
    using Type = T;
};

}  // namespace model_io

template <auto Member>
ModelProperty modelProperty(std::string_view name) {
    using Class = typename model_io::MemberOf<decltype(Member)>::Class;
    return ModelProperty{
        name,
        [](MappedModel& m, nlohmann::json& v) { return model_io::read(static_cast<Class&>(m).*Member, v); },
        [](const MappedModel& m, std::string_view n, nlohmann::json& out) {
            model_io::write(static_cast<const Class&>(m).*Member, n, out);
        }};
}

#define MODEL_PROPERTY(Class, field) modelProperty<&Class::field>(#field)

// The "status" of a reply envelope.
template <auto Member>
ModelProperty statusProperty() {
    using Class = typename model_io::MemberOf<decltype(Member)>::Class;
    return ModelProperty{
        "status", [](MappedModel& m, nlohmann::json& v) { return model_io::readStatus(static_cast<Class&>(m).*Member, v); },
        [](const MappedModel& m, std::string_view n, nlohmann::json& out) {
            model_io::write(static_cast<const Class&>(m).*Member, n, out);
        }};
}
