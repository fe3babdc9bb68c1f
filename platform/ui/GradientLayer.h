#pragma once
// A layer filled with a linear gradient between two points given in unit coordinates of the bounds.
#include <vector>

#include "ui/Layer.h"

namespace ui {

class GradientLayer : public Layer {
public:
    const std::vector<Color>& colors() const { return colors_; }
    void setColors(const std::vector<Color>& c);
    // Empty: spread evenly.
    const std::vector<double>& locations() const { return locations_; }
    void setLocations(const std::vector<double>& l);
    // (0.5, 0) to (0.5, 1) by default: top to bottom.
    Point startPoint() const { return start_; }
    void setStartPoint(Point p);
    Point endPoint() const { return end_; }
    void setEndPoint(Point p);

    void drawInContext(GraphicsContext& context) override;

private:
    std::vector<Color> colors_;
    std::vector<double> locations_;
    Point start_{0.5, 0};
    Point end_{0.5, 1};
};

}  // namespace ui
