#pragma once
// Reverse geocoding from the device data's table of places: the nearest place within
// kMatchRadius of the position, or no result.
#include "kit/Geocoder.h"

namespace kit {

class StandInGeocoder : public Geocoder {
public:
    static constexpr double kMatchRadius = 2000;  // metres
    void reverseGeocode(const Location& location, Completion completion) override;
};

}  // namespace kit
