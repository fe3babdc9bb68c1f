#pragma once
// A pitch.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <compare>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/Value.h"
#include "kit/Coordinate.h"
#include "kivora/model/MappedModel.h"

class ModelLocation;

class ModelPitch : public Mapped<ModelPitch> {
public:
    std::string contactTel;
    std::int64_t pitchId = 0;
    std::string pitchName;
    std::string pitchDesc;
    std::int64_t pitchAreaId = 0;
    std::string location;  // address
    std::string openTime;
    std::int64_t fieldCount = 0;
    std::string pitchImage;  // a server image path
    std::int64_t fieldType = 0;
    std::string contacts;
    std::optional<double> longtitude;  // degrees; may be missing
    std::optional<double> latitude;
    std::string priceInfo;
    std::int64_t pitchState = 0;
    std::int64_t index = 0;
    bool isFavorite = false;
    std::shared_ptr<ModelLocation> locationPitchAreaInstance;

    // The hand-written reading of a dictionary: only the keys it holds (and that are not null)
    // are set; isFavorite is yes exactly when its integer value is 1.
    void initWithData(const nlohmann::json& d);
    void initWithData(const base::Dictionary& d);

    // Metres from `origin`; a pitch without coordinates lies at (0, 0). Infinite for a position
    // that has no distance (out of range), so such a pitch sorts last.
    double distanceFrom(const kit::Coordinate& origin) const;
    // Nearest first, measured from the map screens' position (read on each call); a pitch
    // without a position after every pitch with one.
    std::weak_ordering compareDistance(const ModelPitch& other) const;
    std::weak_ordering compareDistance(const ModelPitch& other, const kit::Coordinate& origin) const;
    // Nearest first from the map screens' position, read once for the whole sort.
    static void sortByDistance(std::vector<std::shared_ptr<ModelPitch>>& pitches);
    // Nearest first from `origin`, each distance worked out once, ties in their order; a pitch
    // without a position goes after every pitch with one, an empty entry last.
    static void sortByDistance(std::vector<std::shared_ptr<ModelPitch>>& pitches, const kit::Coordinate& origin);

    static const ModelPropertyTable& properties();

private:
    // What nearest-first orders by: the distance, then pitches without a position, then empty
    // entries and positions that have no distance.
    static double nearestFirstKey(const ModelPitch* pitch, const kit::Coordinate& origin);
};
