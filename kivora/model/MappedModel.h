#pragma once
// The base of every JSON-mapped server record. A property's JSON key is its name; every property
// is optional (a missing or null key leaves it empty); keys that name no property are ignored; a
// value that cannot be converted to its property's kind makes the whole decoding give no model.
// Each class declares its properties once, in a table (ModelProperties.h) that reading and
// writing share.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

class ModelPropertyTable;

class MappedModel {
public:
    virtual ~MappedModel() = default;

    // Fill this (fresh) model; false when the text is not a JSON object or holds a value that
    // cannot be converted. Never throws.
    bool initWithString(const std::string& text);
    bool initWithDictionary(const nlohmann::json& dictionary);
    // Takes the texts out of `dictionary` instead of copying them.
    bool initWithDictionary(nlohmann::json&& dictionary);

    // Every property that has a value under its name; integers and floats always.
    nlohmann::json toDictionary() const;
    std::string toJSONString() const;

    static bool propertyIsOptional(const std::string&) { return true; }

    virtual const ModelPropertyTable& propertyTable() const = 0;

protected:
    MappedModel() = default;
    MappedModel(const MappedModel&) = default;
    MappedModel& operator=(const MappedModel&) = default;
};

// Gives a model class its table and its `objectFromJSON`; `Base` is the class it extends.
template <class Self, class Base = MappedModel>
class Mapped : public Base {
public:
    // A new model from a reply text, or nothing when it cannot be decoded.
    static std::shared_ptr<Self> objectFromJSON(const std::string& text) {
        auto model = std::make_shared<Self>();
        if (!model->initWithString(text)) return nullptr;
        return model;
    }
    const ModelPropertyTable& propertyTable() const override { return Self::properties(); }
};
