/*
 * Reads pitches from dictionaries and orders them by distance. There are two separate key tables:
 * pitchKeys() serves the hand-written initWithData, and properties() serves the general mapping,
 * so a new field has to be added to both to be seen by both. Ordering goes through
 * nearestFirstKey(), which turns a pitch into one number; the comparison and the sort share it and
 * therefore agree. The overloads without an origin take it from the shared location holder.
 */
#include "kivora/model/ModelPitch.h"

#include "kivora/model/ModelLocation.h"
#include "kivora/model/KeyValueRecord.h"
#include "kivora/model/ModelProperties.h"
#include "kivora/location/CLocationUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

const KeyValueTable<ModelPitch>& pitchKeys() {
    using P = ModelPitch;
    // Plain fields bind directly. The last two entries need their own code: the area is a nested
    // record, and isFavorite is compared with 1, so a value of 2 gives false.
    static const KeyValueTable<P> table{
        KV_PROPERTY(P, pitchId),    KV_PROPERTY(P, pitchAreaId), KV_PROPERTY(P, fieldCount),
        KV_PROPERTY(P, fieldType),  KV_PROPERTY(P, pitchState),  KV_PROPERTY(P, index),
        KV_PROPERTY(P, pitchName),  KV_PROPERTY(P, pitchDesc),   KV_PROPERTY(P, location),
        KV_PROPERTY(P, openTime),   KV_PROPERTY(P, pitchImage),  KV_PROPERTY(P, contacts),
        KV_PROPERTY(P, priceInfo),  KV_PROPERTY(P, contactTel),  KV_PROPERTY(P, longtitude),
        KV_PROPERTY(P, latitude),
        {"locationPitchAreaInstance",
         [](P& p, const base::Value& v) { p.locationPitchAreaInstance = ModelLocation::withData(v); }},
        {"isFavorite", [](P& p, const base::Value& v) { p.isFavorite = v.asInteger() == 1; }},
    };
    return table;
}

// Read afresh on each call, so two calls may differ if the holder's position changes in between.
kit::Coordinate currentOrigin() {
    const CLocationUtil& holder = CLocationUtil::sharedInstance();
    return {holder.latitude(), holder.longtitude()};
}

}  // namespace

void ModelPitch::initWithData(const nlohmann::json& d) { kv::fill(*this, pitchKeys(), d); }
void ModelPitch::initWithData(const base::Dictionary& d) { kv::fill(*this, pitchKeys(), d); }

double ModelPitch::distanceFrom(const kit::Coordinate& origin) const {
    // A missing coordinate counts as 0 here, which gives a number but not a true distance;
    // nearestFirstKey() checks for missing ones before it calls this.
    double d = kit::distance(origin, {latitude.value_or(0), longtitude.value_or(0)});
    // NaN compares false with everything, which would break the ordering a sort requires, so it
    // becomes infinity and lands at the end.
    return std::isnan(d) ? std::numeric_limits<double>::infinity() : d;
}

std::weak_ordering ModelPitch::compareDistance(const ModelPitch& other) const {
    return compareDistance(other, currentOrigin());
}

std::weak_ordering ModelPitch::compareDistance(const ModelPitch& other, const kit::Coordinate& origin) const {
    // Both keys are never NaN, so this is a total order a sort can rely on.
    return std::weak_order(nearestFirstKey(this, origin), nearestFirstKey(&other, origin));
}

double ModelPitch::nearestFirstKey(const ModelPitch* pitch, const kit::Coordinate& origin) {
    // Pitches without a position after every real distance, empty entries (and positions that
    // have no distance) after those.
    if (!pitch) return std::numeric_limits<double>::infinity();
    // One missing coordinate is enough to count as having no position. The largest finite double
    // is still below infinity, which gives three groups: keys of 1200, max, infinity and 300 sort
    // as 300, 1200, max, infinity.
    if (!pitch->latitude || !pitch->longtitude) return std::numeric_limits<double>::max();
    return pitch->distanceFrom(origin);
}

void ModelPitch::sortByDistance(std::vector<std::shared_ptr<ModelPitch>>& pitches) {
    // The position is fetched once here, so it cannot shift between comparisons in the middle of a
    // sort.
    sortByDistance(pitches, currentOrigin());
}

void ModelPitch::sortByDistance(std::vector<std::shared_ptr<ModelPitch>>& pitches, const kit::Coordinate& origin) {
    std::vector<std::pair<double, std::shared_ptr<ModelPitch>>> keyed;
    keyed.reserve(pitches.size());
    // Taking the key and moving the pointer in one call is sound: std::move is only a cast, and
    // the pointer leaves `pitches` when the pair is built, after the key has been computed. Until
    // the last loop puts them back, the entries of `pitches` are null.
    for (auto& p : pitches) keyed.emplace_back(nearestFirstKey(p.get(), origin), std::move(p));
    // Only the key is compared. Comparing whole pairs would order ties by pointer address and lose
    // their original order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) pitches[i] = std::move(keyed[i].second);
}

const ModelPropertyTable& ModelPitch::properties() {
    // Reading locationPitchAreaInstance through this table creates a ModelLocation, so its full
    // definition has to be included here.
    static const ModelPropertyTable table(nullptr, {
        MODEL_PROPERTY(ModelPitch, contactTel),
        MODEL_PROPERTY(ModelPitch, pitchId),
        MODEL_PROPERTY(ModelPitch, pitchName),
        MODEL_PROPERTY(ModelPitch, pitchDesc),
        MODEL_PROPERTY(ModelPitch, pitchAreaId),
        MODEL_PROPERTY(ModelPitch, location),
        MODEL_PROPERTY(ModelPitch, openTime),
        MODEL_PROPERTY(ModelPitch, fieldCount),
        MODEL_PROPERTY(ModelPitch, pitchImage),
        MODEL_PROPERTY(ModelPitch, fieldType),
        MODEL_PROPERTY(ModelPitch, contacts),
        MODEL_PROPERTY(ModelPitch, longtitude),
        MODEL_PROPERTY(ModelPitch, latitude),
        MODEL_PROPERTY(ModelPitch, priceInfo),
        MODEL_PROPERTY(ModelPitch, pitchState),
        MODEL_PROPERTY(ModelPitch, index),
        MODEL_PROPERTY(ModelPitch, isFavorite),
        MODEL_PROPERTY(ModelPitch, locationPitchAreaInstance),
    });
    return table;
}
