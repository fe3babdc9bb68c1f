#pragma once
// A point of a route on the pitch map: a transit step's entrance or a driving route's way point,
// titled with its instruction or name.
#include "kit/MapAnnotation.h"

class RouteAnnotation : public kit::PointAnnotation {
public:
    static constexpr int kTransitStep = 3;
    static constexpr int kWayPoint = 5;

    using kit::PointAnnotation::PointAnnotation;

    int type() const { return type_; }
    void setType(int type) { type_ = type; }
    // A direction in degrees.
    int degree() const { return degree_; }
    void setDegree(int degree) { degree_ = degree; }

private:
    int type_ = 0;
    int degree_ = 0;
};
