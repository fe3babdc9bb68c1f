/*
 * Computes rectangle edges and overlaps, then 2D and 4 × 4 transforms, all as pure functions that
 * return new values. Most rectangle tests go through the min and max edges, so a negative size is
 * read from its other edge, though isEmpty still counts it as empty. Both transform types multiply
 * in row-vector order, which fixes the layout of the rotation matrices and the order of each
 * concat.
 */
#include "ui/Geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>

namespace ui {

// With origin 10 and width -4 the edges are 6 and 10.
double Rect::minX() const { return std::min(origin.x, origin.x + size.width); }
double Rect::maxX() const { return std::max(origin.x, origin.x + size.width); }
double Rect::midX() const { return origin.x + size.width / 2; }
double Rect::minY() const { return std::min(origin.y, origin.y + size.height); }
double Rect::maxY() const { return std::max(origin.y, origin.y + size.height); }
double Rect::midY() const { return origin.y + size.height / 2; }

Rect Rect::standardized() const { return {minX(), minY(), maxX() - minX(), maxY() - minY()}; }

// Rounds the edges outwards, not the size: x 0.5 with width 1 spans 0.5 to 1.5 and becomes x 0
// with width 2. Rounding the width alone would leave part uncovered.
Rect Rect::integral() const {
    const double x0 = std::floor(minX()), y0 = std::floor(minY());
    return {x0, y0, std::ceil(maxX()) - x0, std::ceil(maxY()) - y0};
}

bool Rect::contains(Point p) const {
    // The isEmpty test also turns away negative sizes, whose edges would otherwise enclose points.
    return !isEmpty() && p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
}

bool Rect::contains(const Rect& r) const {
    return !isEmpty() && r.minX() >= minX() && r.maxX() <= maxX() && r.minY() >= minY() && r.maxY() <= maxY();
}

bool Rect::intersects(const Rect& r) const { return !intersection(r).isEmpty(); }

Rect Rect::intersection(const Rect& r) const {
    const double x0 = std::max(minX(), r.minX()), x1 = std::min(maxX(), r.maxX());
    const double y0 = std::max(minY(), r.minY()), y1 = std::min(maxY(), r.maxY());
    // Rectangles that only share an edge, such as 0 to 10 and 10 to 20, do not meet.
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::unionWith(const Rect& r) const {
    // An empty rectangle adds nothing, so its origin cannot stretch the result. When both are
    // empty the argument comes back.
    if (isEmpty()) return r;
    if (r.isEmpty()) return *this;
    const double x0 = std::min(minX(), r.minX()), x1 = std::max(maxX(), r.maxX());
    const double y0 = std::min(minY(), r.minY()), y1 = std::max(maxY(), r.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::offsetBy(double dx, double dy) const { return {origin.x + dx, origin.y + dy, size.width, size.height}; }

// Negative amounts grow the rectangle. Too large an inset is not clamped: width 10 inset by 6
// becomes -2, which isEmpty reports.
Rect Rect::insetBy(double dx, double dy) const {
    Rect s = standardized();
    return {s.origin.x + dx, s.origin.y + dy, s.size.width - 2 * dx, s.size.height - 2 * dy};
}

// Unlike insetBy this works on the origin and size as stored, without standardizing them first.
Rect Rect::inset(const EdgeInsets& i) const {
    return {origin.x + i.left, origin.y + i.top, size.width - i.left - i.right, size.height - i.top - i.bottom};
}

AffineTransform AffineTransform::rotation(double radians) {
    const double c = std::cos(radians), s = std::sin(radians);
    // A quarter turn sends (1, 0) to (0, 1), which is clockwise with y growing downwards.
    return {c, s, -s, c, 0, 0};
}

// The matrix product of this and n, in that order. Moving by 10 and then doubling gives tx = 20;
// doubling first and then moving leaves it at 10.
AffineTransform AffineTransform::concat(const AffineTransform& n) const {
    return {a * n.a + b * n.c,        a * n.b + b * n.d,        c * n.a + d * n.c,
            c * n.b + d * n.d,        tx * n.a + ty * n.c + n.tx, tx * n.b + ty * n.d + n.ty};
}

bool AffineTransform::isInvertible() const {
    const double det = a * d - b * c;
    // The finite test catches NaN and infinite entries. Very small scales count as singular too:
    // 1e-7 both ways has a determinant of 1e-14.
    return std::isfinite(det) && std::abs(det) > 1e-12;
}

AffineTransform AffineTransform::inverted() const {
    if (!isInvertible()) return *this;
    const double det = a * d - b * c;
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The offset is taken back through the inverted linear part and negated. For a scale of 2 with
    // tx = 10 it is -5, so 3 goes to 16 and back to 3.
    return {ia, ib, ic, id, -(tx * ia + ty * ic), -(tx * ib + ty * id)};
}

Point AffineTransform::apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

// A size has no position, so the translation is left out. A rotation can make a side negative.
Size AffineTransform::apply(Size s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }

Rect AffineTransform::apply(const Rect& r) const {
    const Point corners[4] = {apply(Point{r.minX(), r.minY()}), apply(Point{r.maxX(), r.minY()}),
                              apply(Point{r.minX(), r.maxY()}), apply(Point{r.maxX(), r.maxY()})};
    // Starting from a real corner keeps the origin out of the box. A quarter turn of {0, 0, 4, 2}
    // gives {-2, 0, 2, 4}.
    double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Point& p : corners) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Transform3D Transform3D::fromAffine(const AffineTransform& t) {
    Transform3D m;
    m.m11 = t.a, m.m12 = t.b, m.m21 = t.c, m.m22 = t.d, m.m41 = t.tx, m.m42 = t.ty;
    return m;
}

Transform3D Transform3D::rotation(double radians, double x, double y, double z) {
    const double len = std::sqrt(x * x + y * y + z * z);
    // Written as a negation so that a NaN length gives identity as well.
    if (!(len > 0)) return {};
    // The formula below needs a unit axis; (0, 0, 2) then turns just as (0, 0, 1) does.
    x /= len, y /= len, z /= len;
    const double c = std::cos(radians), s = std::sin(radians), k = 1 - c;
    // Rodrigues' matrix, transposed for row vectors.
    Transform3D m;
    m.m11 = c + x * x * k, m.m12 = y * x * k + z * s, m.m13 = z * x * k - y * s;
    m.m21 = x * y * k - z * s, m.m22 = c + y * y * k, m.m23 = z * y * k + x * s;
    m.m31 = x * z * k + y * s, m.m32 = y * z * k - x * s, m.m33 = c + z * z * k;
    return m;
}

Transform3D Transform3D::scale(double sx, double sy, double sz) {
    Transform3D m;
    m.m11 = sx, m.m22 = sy, m.m33 = sz;
    return m;
}

Transform3D Transform3D::translation(double tx, double ty, double tz) {
    Transform3D m;
    m.m41 = tx, m.m42 = ty, m.m43 = tz;
    return m;
}

bool Transform3D::isAffine() const {
    // The third row is not tested, because on the z = 0 plane it is multiplied by zero.
    return m13 == 0 && m14 == 0 && m23 == 0 && m24 == 0 && m43 == 0 && m44 == 1;
}

AffineTransform Transform3D::affine() const { return {m11, m12, m21, m22, m41, m42}; }

Transform3D Transform3D::concat(const Transform3D& n) const {
    using Row = std::array<double, 4>;
    const std::array<Row, 4> A = {Row{m11, m12, m13, m14}, Row{m21, m22, m23, m24}, Row{m31, m32, m33, m34},
                                  Row{m41, m42, m43, m44}};
    const std::array<Row, 4> B = {Row{n.m11, n.m12, n.m13, n.m14}, Row{n.m21, n.m22, n.m23, n.m24},
                                  Row{n.m31, n.m32, n.m33, n.m34}, Row{n.m41, n.m42, n.m43, n.m44}};
    // Must start at zero, as the loop adds to each cell.
    std::array<Row, 4> C{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k) C[i][j] += A[i][k] * B[k][j];
    Transform3D r;
    r.m11 = C[0][0], r.m12 = C[0][1], r.m13 = C[0][2], r.m14 = C[0][3];
    r.m21 = C[1][0], r.m22 = C[1][1], r.m23 = C[1][2], r.m24 = C[1][3];
    r.m31 = C[2][0], r.m32 = C[2][1], r.m33 = C[2][2], r.m34 = C[2][3];
    r.m41 = C[3][0], r.m42 = C[3][1], r.m43 = C[3][2], r.m44 = C[3][3];
    return r;
}

std::optional<Point> Transform3D::apply(Point p) const {
    const double w = p.x * m14 + p.y * m24 + m44;
    // The points are divided by w, so values at or near zero are refused, and the negated test
    // refuses NaN too. After moving 100 in z and then applying m34 = -0.002, w is 0.8 and x = 8
    // lands at 10.
    if (!(w > 1e-9)) return std::nullopt;
    return Point{(p.x * m11 + p.y * m21 + m41) / w, (p.x * m12 + p.y * m22 + m42) / w};
}

std::ostream& operator<<(std::ostream& os, const Point& p) { return os << "(" << p.x << ", " << p.y << ")"; }
std::ostream& operator<<(std::ostream& os, const Size& s) { return os << s.width << " × " << s.height; }
std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}

}  // namespace ui
