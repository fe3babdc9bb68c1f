#pragma once
// One node of the administrative-area tree.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "base/Value.h"
#include "kivora/model/MappedModel.h"

class ModelLocation : public Mapped<ModelLocation> {
public:
    // The area whose locationId is the child's belong, or nothing. The area database sits above
    // the records, so whoever asks for a name hands its look-up in.
    using ParentLookup = std::function<std::shared_ptr<ModelLocation>(const ModelLocation& child)>;

    std::int64_t locationId = 0;
    std::string area;         // the area's name
    std::int64_t belong = 0;  // the parent's locationId; 0 for a top-level area
    std::int64_t level = 0;   // the depth code the server sends

    // The hand-written reading of an area nested in another record: each of the four keys the
    // dictionary holds is set (integers by their integer value), a wrong-typed one as well as it
    // converts; anything but a dictionary sets nothing.
    void initWithData(const nlohmann::json& d);
    void initWithData(const base::Value& d);
    // A new area read that way: an empty area, never nothing, for a value that is no dictionary.
    static std::shared_ptr<ModelLocation> withData(const base::Value& d);

    // The area's name after those of its parent and of the further ancestors that are not top
    // level, one blank between: a city "广东省 深圳市", a district "深圳市 南山区", a province
    // alone. Without a look-up, the area's own name.
    std::string areaName(const ParentLookup& parentWithChild) const;

    static const ModelPropertyTable& properties();
};
