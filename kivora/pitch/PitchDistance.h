#pragma once
// The distance text of a pitch row, "1.2km  " and the like, measured from `origin`; empty for a
// pitch without a position, which has no distance to show.
#include <string>

#include "kit/Coordinate.h"

class ModelPitch;

std::string pitchDistanceText(const ModelPitch& pitch, const kit::Coordinate& origin);
