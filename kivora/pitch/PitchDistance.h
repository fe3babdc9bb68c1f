#pragma once
// The distance text of a pitch row, "1.2km  " and the like, measured from `origin`; empty for a
// pitch without a position, and while the device has no fix (`origin` is the holder's stand-in).
#include <string>

#include "kit/Coordinate.h"

class ModelPitch;

std::string pitchDistanceText(const ModelPitch& pitch, const kit::Coordinate& origin);
