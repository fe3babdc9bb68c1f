/*
 * Describes places as map items and logs a request to open the maps application with them, in the
 * order given. The mode and map type are logged as names, looked up by enum value.
 */
#include "kit/SystemMaps.h"

#include <array>

#include "kit/CallLog.h"
#include "kit/Services.h"

namespace kit {

MapItem MapItem::forCurrentLocation() { return {true, {}, {}}; }

MapItem MapItem::withPlacemark(Coordinate coordinate, std::string name) { return {false, coordinate, std::move(name)}; }

const char* directionsModeName(DirectionsMode mode) {
    // The order must follow the enum: Transit is 1 and gives "transit". A value past the end makes
    // at() throw.
    static constexpr std::array<const char*, 3> names{"driving", "transit", "walking"};
    return names.at(static_cast<std::size_t>(mode));
}

const char* mapsMapTypeName(MapsMapType type) {
    static constexpr std::array<const char*, 3> names{"standard", "satellite", "hybrid"};
    return names.at(static_cast<std::size_t>(type));
}

bool openMapsWithItems(const std::vector<MapItem>& items, const MapsLaunchOptions& options) {
    // Leaves before logging, so an empty request adds no entry.
    if (items.empty()) return false;
    base::List recorded;
    // The device's own position is logged as a flag without coordinates, since its item holds just
    // the default ones.
    for (const auto& item : items)
        recorded.emplace_back(item.isCurrentLocation ? base::Dictionary{{"currentLocation", true}}
                                                     : base::Dictionary{{"name", item.name},
                                                                        {"latitude", item.coordinate.latitude},
                                                                        {"longitude", item.coordinate.longitude}});
    Services::calls().record("maps", "openMaps",
                             {{"items", std::move(recorded)},
                              {"directionsMode", directionsModeName(options.directionsMode)},
                              {"mapType", mapsMapTypeName(options.mapType)},
                              {"showsTraffic", options.showsTraffic}});
    return true;
}

}  // namespace kit
