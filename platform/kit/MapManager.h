#pragma once
// The map kit: started once with the app's map key; makes route searches and user-location
// services. (The map view lives with the views.)
#include <memory>
#include <string>

#include "kit/RouteSearch.h"
#include "kit/UserLocationService.h"

namespace kit {

class MapManager {
public:
    virtual ~MapManager() = default;
    // False for a key the kit refuses; the key is kept, never logged.
    virtual bool start(const std::string& key) = 0;
    virtual bool isStarted() const = 0;
    virtual std::shared_ptr<RouteSearch> makeRouteSearch(TravelMode mode) = 0;
    virtual std::shared_ptr<UserLocationService> makeUserLocationService() = 0;
};

}  // namespace kit
