#pragma once
// A layer that draws a path: filled, stroked, or stroked only between two fractions of its length.
#include <optional>
#include <vector>

#include "ui/GraphicsContext.h"
#include "ui/Layer.h"

namespace ui {

class ShapeLayer : public Layer {
public:
    const std::optional<Path>& path() const { return path_; }
    void setPath(const std::optional<Path>& p);
    // Black by default, as on the platform; nullopt fills nothing.
    const std::optional<Color>& fillColor() const { return fillColor_; }
    void setFillColor(const std::optional<Color>& c);
    // Nothing by default.
    const std::optional<Color>& strokeColor() const { return strokeColor_; }
    void setStrokeColor(const std::optional<Color>& c);
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double w);
    LineCap lineCap() const { return lineCap_; }
    void setLineCap(LineCap c);
    LineJoin lineJoin() const { return lineJoin_; }
    void setLineJoin(LineJoin j);
    double miterLimit() const { return miterLimit_; }
    void setMiterLimit(double m);
    const std::vector<double>& lineDashPattern() const { return dash_; }
    void setLineDashPattern(const std::vector<double>& d);
    double lineDashPhase() const { return dashPhase_; }
    void setLineDashPhase(double p);
    // Fractions 0–1 of the path's length the stroke covers; animations of "strokeStart" and
    // "strokeEnd" show through while they run or fill forwards.
    double strokeStart() const { return strokeStart_; }
    void setStrokeStart(double s);
    double strokeEnd() const { return strokeEnd_; }
    void setStrokeEnd(double e);
    bool evenOddFill() const { return evenOdd_; }
    void setEvenOddFill(bool e);

    void drawInContext(GraphicsContext& context) override;

private:
    std::optional<Path> path_;
    std::optional<Color> fillColor_ = Color::black();
    std::optional<Color> strokeColor_;
    double lineWidth_ = 1;
    LineCap lineCap_ = LineCap::Butt;
    LineJoin lineJoin_ = LineJoin::Miter;
    double miterLimit_ = 10;
    std::vector<double> dash_;
    double dashPhase_ = 0;
    double strokeStart_ = 0;
    double strokeEnd_ = 1;
    bool evenOdd_ = false;
};

}  // namespace ui
