#pragma once
// The hand-off to the system's maps application: places as map items (the device's own position,
// or a named point) and the options it opens with. The stand-in records each opening in
// Services::calls() ("maps", "openMaps") for tests and the simulator to read.
#include <string>
#include <vector>

#include "kit/Coordinate.h"

namespace kit {

struct MapItem {
    bool isCurrentLocation = false;
    Coordinate coordinate;
    std::string name;

    static MapItem forCurrentLocation();
    // A placemark at `coordinate` without an address of its own.
    static MapItem withPlacemark(Coordinate coordinate, std::string name = {});
};

enum class DirectionsMode { Driving, Transit, Walking };
enum class MapsMapType { Standard = 0, Satellite = 1, Hybrid = 2 };

struct MapsLaunchOptions {
    DirectionsMode directionsMode = DirectionsMode::Driving;
    MapsMapType mapType = MapsMapType::Standard;
    bool showsTraffic = false;
};

// Opens the maps application with directions between the items in their order; false with no item.
bool openMapsWithItems(const std::vector<MapItem>& items, const MapsLaunchOptions& options);

// The recorded names: "driving", "transit", "walking"; "standard", "satellite", "hybrid".
const char* directionsModeName(DirectionsMode mode);
const char* mapsMapTypeName(MapsMapType type);

}  // namespace kit
