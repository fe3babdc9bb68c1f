#pragma once
// A bezier path in points: sub-paths of lines and cubic curves; arcs, ovals and rounded corners are
// stored as cubic curves so bounds, transforms and partial strokes treat every shape alike.
#include <optional>
#include <vector>

#include "ui/Geometry.h"

namespace ui {

class Path {
public:
    enum class ElementType { MoveTo, LineTo, CurveTo, Close };
    struct Element {
        ElementType type;
        // MoveTo/LineTo: points[0]; CurveTo: control 1, control 2, end.
        Point points[3];
    };

    Path() = default;
    static Path rect(const Rect& r);
    static Path roundedRect(const Rect& r, double cornerRadius);
    static Path oval(const Rect& r);
    // Open polyline through the points; `closed` joins the last to the first.
    static Path polygon(const std::vector<Point>& points, bool closed = true);
    // Arc starting a new sub-path; `clockwise` turns by growing angle (clockwise on screen).
    static Path arc(Point center, double radius, double startAngle, double endAngle, bool clockwise);

    void moveTo(Point p);
    // A line or curve without a current point starts at its own start, as moveTo.
    void lineTo(Point p);
    void curveTo(Point control1, Point control2, Point end);
    void quadCurveTo(Point control, Point end);
    // Lines from the current point (if any) to the arc's start, then the arc.
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
    void addRect(const Rect& r);
    void addPath(const Path& other);
    void close();

    const std::vector<Element>& elements() const { return elements_; }
    bool isEmpty() const { return elements_.empty(); }
    std::optional<Point> currentPoint() const;
    // Bounds of every point, control points excluded where they bulge (curves are sampled).
    Rect bounds() const;
    Path applying(const AffineTransform& t) const;
    // Curves replaced by line segments no further than `tolerance` points from the curve.
    Path flattened(double tolerance = 0.1) const;
    // Total length of the flattened path.
    double length() const;
    // The part between fractions `start` and `end` (0–1) of the length, as a partial stroke draws it.
    Path trimmed(double start, double end) const;
    // Even-odd or non-zero containment of a closed shape (used for hit testing shapes).
    bool contains(Point p, bool evenOdd = false) const;

    friend bool operator==(const Path& a, const Path& b);

private:
    std::vector<Element> elements_;
    std::optional<Point> subpathStart_;
};

}  // namespace ui
