#pragma once
// Reverse geocoding: the places at a position, answered on the main queue.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kit/Coordinate.h"

namespace kit {

struct Placemark {
    Coordinate coordinate;
    std::map<std::string, std::string> addressDictionary;  // "Name", "City", ...

    std::string field(const std::string& key) const;
};

// Error codes of a failed reverse geocoding.
enum class GeocodeError { None = 0, Network = 2, NoResult = 8 };

class Geocoder {
public:
    using Completion = std::function<void(const std::vector<Placemark>&, GeocodeError)>;
    virtual ~Geocoder() = default;
    virtual void reverseGeocode(const Location& location, Completion completion) = 0;
};

}  // namespace kit
