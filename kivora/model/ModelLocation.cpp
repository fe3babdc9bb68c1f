/*
 * Reads an area from JSON or from a base::Value through one shared key table, so both sources
 * follow the same conversions, and builds its display name by walking up the parents. The walk
 * knows nothing of where areas are stored; it sees them only through the look-up it is given.
 */
#include "kivora/model/ModelLocation.h"

#include "kivora/model/KeyValueRecord.h"
#include "kivora/model/ModelProperties.h"

namespace {

const KeyValueTable<ModelLocation>& locationKeys() {
    static const KeyValueTable<ModelLocation> table{
        KV_PROPERTY(ModelLocation, locationId),
        KV_PROPERTY(ModelLocation, area),
        KV_PROPERTY(ModelLocation, belong),
        KV_PROPERTY(ModelLocation, level),
    };
    return table;
}

}  // namespace

void ModelLocation::initWithData(const nlohmann::json& d) { kv::fill(*this, locationKeys(), d); }

void ModelLocation::initWithData(const base::Value& d) {
    if (const base::Dictionary* dictionary = d.dictionary()) kv::fill(*this, locationKeys(), *dictionary);
}

std::shared_ptr<ModelLocation> ModelLocation::withData(const base::Value& d) {
    auto location = std::make_shared<ModelLocation>();
    location->initWithData(d);
    return location;
}

std::string ModelLocation::areaName(const ParentLookup& parentWithChild) const {
    if (!parentWithChild) return area;
    // The tree is three levels deep; the bound only stops a table whose parents form a loop.
    constexpr int kMaxAncestors = 8;
    std::string name = area;
    auto node = parentWithChild(*this);
    // An ancestor without a name ends the walk, leaving the name as built so far. At most eight
    // ancestors are added, which takes nine look-ups.
    for (int steps = 0; node && !node->area.empty() && steps < kMaxAncestors; ++steps) {
        name = node->area + " " + name;
        // For a street below 南山区 the walk adds 南山区, then 深圳市 because its belong is 440000, and
        // stops at 广东省, whose belong is 0.
        node = parentWithChild(*node);
        // The first parent always counts; further up only areas that are not top level.
        if (!node || node->belong == 0 || node->locationId == 0) break;
    }
    return name;
}

const ModelPropertyTable& ModelLocation::properties() {
    static const ModelPropertyTable table(nullptr, {
        MODEL_PROPERTY(ModelLocation, locationId),
        MODEL_PROPERTY(ModelLocation, area),
        MODEL_PROPERTY(ModelLocation, belong),
        MODEL_PROPERTY(ModelLocation, level),
    });
    return table;
}
