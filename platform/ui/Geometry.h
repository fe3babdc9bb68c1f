#pragma once
// Geometry in points: points, sizes, rectangles, insets, affine transforms and the 4 × 4 transform
// of a layer seen in perspective. Transforms use the row-vector convention of the platform:
// x' = a·x + c·y + tx, y' = b·x + d·y + ty, and t1.concat(t2) applies t1 first.
#include <iosfwd>
#include <optional>

namespace ui {

struct Point {
    double x = 0, y = 0;
    constexpr Point() = default;
    constexpr Point(double x_, double y_) : x(x_), y(y_) {}
    friend constexpr bool operator==(const Point&, const Point&) = default;
    constexpr Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    constexpr Point operator*(double k) const { return {x * k, y * k}; }
};

struct Size {
    double width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(double w, double h) : width(w), height(h) {}
    friend constexpr bool operator==(const Size&, const Size&) = default;
    constexpr Size operator*(double k) const { return {width * k, height * k}; }
    constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
};

struct EdgeInsets {
    double top = 0, left = 0, bottom = 0, right = 0;
    constexpr EdgeInsets() = default;
    constexpr EdgeInsets(double t, double l, double b, double r) : top(t), left(l), bottom(b), right(r) {}
    friend constexpr bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

struct Rect {
    Point origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}
    constexpr Rect(double x, double y, double w, double h) : origin(x, y), size(w, h) {}
    friend constexpr bool operator==(const Rect&, const Rect&) = default;

    constexpr double x() const { return origin.x; }
    constexpr double y() const { return origin.y; }
    constexpr double width() const { return size.width; }
    constexpr double height() const { return size.height; }
    // Edges of the standardized rectangle (negative sizes count from the other edge).
    double minX() const;
    double midX() const;
    double maxX() const;
    double minY() const;
    double midY() const;
    double maxY() const;
    Point center() const { return {midX(), midY()}; }

    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
    Rect standardized() const;
    // Smallest rectangle of whole numbers holding this one.
    Rect integral() const;
    // Half-open on the max edges, as hit testing expects.
    bool contains(Point p) const;
    bool contains(const Rect& r) const;
    bool intersects(const Rect& r) const;
    // Empty rectangle at the origin when they do not meet.
    Rect intersection(const Rect& r) const;
    Rect unionWith(const Rect& r) const;
    Rect offsetBy(double dx, double dy) const;
    Rect insetBy(double dx, double dy) const;
    Rect inset(const EdgeInsets& insets) const;
};

struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    constexpr AffineTransform() = default;
    constexpr AffineTransform(double a_, double b_, double c_, double d_, double tx_, double ty_)
        : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}
    friend constexpr bool operator==(const AffineTransform&, const AffineTransform&) = default;

    static constexpr AffineTransform identity() { return {}; }
    // Positive angles turn clockwise on screen (y grows downwards).
    static AffineTransform rotation(double radians);
    static constexpr AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static constexpr AffineTransform translation(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }

    bool isIdentity() const { return *this == AffineTransform(); }
    // This transform followed by `next`.
    AffineTransform concat(const AffineTransform& next) const;
    // The platform's "rotate/scale/translate a transform": the new step applies first.
    AffineTransform rotated(double radians) const { return rotation(radians).concat(*this); }
    AffineTransform scaled(double sx, double sy) const { return scale(sx, sy).concat(*this); }
    AffineTransform translated(double dx, double dy) const { return translation(dx, dy).concat(*this); }
    // The inverse; a singular transform comes back unchanged, as on the platform.
    AffineTransform inverted() const;
    bool isInvertible() const;

    Point apply(Point p) const;
    Size apply(Size s) const;
    // Bounding box of the transformed corners.
    Rect apply(const Rect& r) const;
};

// 4 × 4 transform, row-vector convention, m34 carries perspective.
struct Transform3D {
    double m11 = 1, m12 = 0, m13 = 0, m14 = 0;
    double m21 = 0, m22 = 1, m23 = 0, m24 = 0;
    double m31 = 0, m32 = 0, m33 = 1, m34 = 0;
    double m41 = 0, m42 = 0, m43 = 0, m44 = 1;
    friend constexpr bool operator==(const Transform3D&, const Transform3D&) = default;

    static Transform3D identity() { return {}; }
    static Transform3D fromAffine(const AffineTransform& t);
    // Rotation by `radians` about the axis (x, y, z); a zero axis gives identity.
    static Transform3D rotation(double radians, double x, double y, double z);
    static Transform3D scale(double sx, double sy, double sz);
    static Transform3D translation(double tx, double ty, double tz);

    bool isIdentity() const { return *this == Transform3D(); }
    // True when it maps the z = 0 plane like an affine transform (no perspective, no z mixing).
    bool isAffine() const;
    // The affine part acting on the z = 0 plane (perspective dropped).
    AffineTransform affine() const;
    Transform3D concat(const Transform3D& next) const;
    // The new rotation applies first, as the platform's rotate-a-transform does.
    Transform3D rotated(double radians, double x, double y, double z) const {
        return rotation(radians, x, y, z).concat(*this);
    }
    // Projects a point of the z = 0 plane; nullopt when it falls behind the viewer (w <= 0).
    std::optional<Point> apply(Point p) const;
};

// "(x, y)", "w × h" and "(x, y, w, h)", for test messages and dumps.
std::ostream& operator<<(std::ostream& os, const Point& p);
std::ostream& operator<<(std::ostream& os, const Size& s);
std::ostream& operator<<(std::ostream& os, const Rect& r);

}  // namespace ui
