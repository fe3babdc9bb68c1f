/*
 * Finds the nearest stored place and reports it later on the main queue. An invalid position skips
 * the search and ends in NoResult, as does one with no place near it.
 */
#include "kit/StandInGeocoder.h"

#include "base/Dispatch.h"
#include "kit/DeviceData.h"
#include "kit/CallLog.h"
#include "kit/Services.h"

namespace kit {

std::string Placemark::field(const std::string& key) const {
    auto it = addressDictionary.find(key);
    return it == addressDictionary.end() ? std::string() : it->second;
}

void StandInGeocoder::reverseGeocode(const Location& location, Completion completion) {
    const Coordinate at = location.coordinate;
    Services::calls().record("geocoder", "reverseGeocode", {{"latitude", at.latitude}, {"longitude", at.longitude}});
    std::vector<Placemark> found;
    if (at.isValid()) {
        const Place* nearest = nullptr;
        double best = kMatchRadius;
        // A local list that nearest points into, so it must live until the match is copied into
        // found.
        auto places = DeviceData::places();
        // Starting best at the radius makes one test do both jobs: 2000 m exactly still matches,
        // and of two equal distances the later place wins.
        for (const auto& p : places)
            if (double d = distance(at, p.coordinate); d <= best) best = d, nearest = &p;
        if (nearest) found.push_back({nearest->coordinate, nearest->address});
    }
    if (!completion) return;
    base::dispatch::main([completion = std::move(completion), found = std::move(found)] {
        completion(found, found.empty() ? GeocodeError::NoResult : GeocodeError::None);
    });
}

}  // namespace kit
