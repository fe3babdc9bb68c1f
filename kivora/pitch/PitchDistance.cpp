#include "kivora/pitch/PitchDistance.h"

#include <cmath>

#include "kivora/location/CLocationUtil.h"
#include "kivora/model/ModelPitch.h"

std::string pitchDistanceText(const ModelPitch& pitch, const kit::Coordinate& origin) {
    if (!pitch.latitude || !pitch.longtitude || CLocationUtil::isPlaceholder(origin)) return {};
    const double metres = pitch.distanceFrom(origin);
    return std::isfinite(metres) ? CLocationUtil::distanceString(metres) : std::string();
}
