#include "ui/Path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {

namespace {

Point bezier(Point p0, Point p1, Point p2, Point p3, double t) {
    const double u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

Path Path::rect(const Rect& r) {
    Path p;
    p.addRect(r);
    return p;
}

Path Path::roundedRect(const Rect& rect, double radius) {
    const Rect r = rect.standardized();
    radius = std::clamp(radius, 0.0, std::min(r.width(), r.height()) / 2);
    if (radius <= 0) return Path::rect(r);
    constexpr double pi = std::numbers::pi;
    Path p;
    p.moveTo({r.minX() + radius, r.minY()});
    p.addArc({r.maxX() - radius, r.minY() + radius}, radius, -pi / 2, 0, true);
    p.addArc({r.maxX() - radius, r.maxY() - radius}, radius, 0, pi / 2, true);
    p.addArc({r.minX() + radius, r.maxY() - radius}, radius, pi / 2, pi, true);
    p.addArc({r.minX() + radius, r.minY() + radius}, radius, pi, 3 * pi / 2, true);
    p.close();
    return p;
}

Path Path::oval(const Rect& rect) {
    const Rect r = rect.standardized();
    Path p;
    if (r.isEmpty()) return p;
    // A unit circle scaled into the rectangle.
    Path unit = arc({0, 0}, 1, 0, 2 * std::numbers::pi, true);
    unit.close();
    return unit.applying(AffineTransform::scale(r.width() / 2, r.height() / 2).concat(
        AffineTransform::translation(r.midX(), r.midY())));
}

Path Path::polygon(const std::vector<Point>& points, bool closed) {
    Path p;
    for (std::size_t i = 0; i < points.size(); ++i) i == 0 ? p.moveTo(points[i]) : p.lineTo(points[i]);
    if (closed && !points.empty()) p.close();
    return p;
}

Path Path::arc(Point center, double radius, double startAngle, double endAngle, bool clockwise) {
    Path p;
    p.moveTo({center.x + radius * std::cos(startAngle), center.y + radius * std::sin(startAngle)});
    p.addArc(center, radius, startAngle, endAngle, clockwise);
    return p;
}

void Path::moveTo(Point p) {
    elements_.push_back({ElementType::MoveTo, {p, {}, {}}});
    subpathStart_ = p;
}

void Path::lineTo(Point p) {
    if (!currentPoint()) return moveTo(p);
    elements_.push_back({ElementType::LineTo, {p, {}, {}}});
}

void Path::curveTo(Point c1, Point c2, Point end) {
    if (!currentPoint()) moveTo(c1);
    elements_.push_back({ElementType::CurveTo, {c1, c2, end}});
}

void Path::quadCurveTo(Point control, Point end) {
    const auto start = currentPoint();
    if (!start) moveTo(control);
    const Point s = start.value_or(control);
    curveTo(s + (control - s) * (2.0 / 3), end + (control - end) * (2.0 / 3), end);
}

void Path::addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise) {
    if (!std::isfinite(startAngle) || !std::isfinite(endAngle) || !std::isfinite(radius)) return;
    constexpr double twoPi = 2 * std::numbers::pi;
    radius = std::abs(radius);
    // Sweep in the drawing direction: clockwise grows the angle, within one full turn.
    double sweep = endAngle - startAngle;
    if (clockwise) {
        if (sweep < 0) sweep = std::fmod(sweep, twoPi) + twoPi;
        if (sweep > twoPi) sweep = twoPi;
    } else {
        if (sweep > 0) sweep = std::fmod(sweep, twoPi) - twoPi;
        if (sweep < -twoPi) sweep = -twoPi;
    }
    const Point start{center.x + radius * std::cos(startAngle), center.y + radius * std::sin(startAngle)};
    if (currentPoint()) {
        if (distance(*currentPoint(), start) > 1e-9) lineTo(start);
    } else {
        moveTo(start);
    }
    if (sweep == 0) return;
    const int segments = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (std::numbers::pi / 2) - 1e-9)));
    const double step = sweep / segments;
    const double k = 4.0 / 3.0 * std::tan(step / 4) * radius;
    double a0 = startAngle;
    for (int i = 0; i < segments; ++i) {
        const double a1 = a0 + step;
        const Point p0{center.x + radius * std::cos(a0), center.y + radius * std::sin(a0)};
        const Point p3{center.x + radius * std::cos(a1), center.y + radius * std::sin(a1)};
        const Point c1{p0.x - k * std::sin(a0), p0.y + k * std::cos(a0)};
        const Point c2{p3.x + k * std::sin(a1), p3.y - k * std::cos(a1)};
        elements_.push_back({ElementType::CurveTo, {c1, c2, p3}});
        a0 = a1;
    }
}

void Path::addRect(const Rect& rect) {
    const Rect r = rect.standardized();
    moveTo({r.minX(), r.minY()});
    lineTo({r.maxX(), r.minY()});
    lineTo({r.maxX(), r.maxY()});
    lineTo({r.minX(), r.maxY()});
    close();
}

void Path::addPath(const Path& other) {
    for (const Element& e : other.elements_) {
        elements_.push_back(e);
        if (e.type == ElementType::MoveTo) subpathStart_ = e.points[0];
    }
    if (!other.elements_.empty()) subpathStart_ = other.subpathStart_;
}

void Path::close() {
    if (!elements_.empty() && elements_.back().type != ElementType::Close)
        elements_.push_back({ElementType::Close, {}});
}

std::optional<Point> Path::currentPoint() const {
    if (elements_.empty()) return std::nullopt;
    const Element& e = elements_.back();
    switch (e.type) {
        case ElementType::MoveTo:
        case ElementType::LineTo: return e.points[0];
        case ElementType::CurveTo: return e.points[2];
        case ElementType::Close: return subpathStart_;
    }
    return std::nullopt;
}

Rect Path::bounds() const {
    const Path flat = flattened(0.01);
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const Element& e : flat.elements_) {
        if (e.type == ElementType::Close) continue;
        const Point p = e.points[0];
        if (!any) {
            x0 = x1 = p.x, y0 = y1 = p.y, any = true;
        } else {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
    }
    return any ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

Path Path::applying(const AffineTransform& t) const {
    Path out = *this;
    for (Element& e : out.elements_)
        for (Point& p : e.points) p = t.apply(p);
    if (out.subpathStart_) out.subpathStart_ = t.apply(*out.subpathStart_);
    return out;
}

Path Path::flattened(double tolerance) const {
    Path out;
    Point current{}, start{};
    tolerance = std::max(tolerance, 1e-4);
    for (const Element& e : elements_) {
        switch (e.type) {
            case ElementType::MoveTo:
                out.moveTo(e.points[0]);
                current = start = e.points[0];
                break;
            case ElementType::LineTo:
                out.lineTo(e.points[0]);
                current = e.points[0];
                break;
            case ElementType::CurveTo: {
                const double hull = distance(current, e.points[0]) + distance(e.points[0], e.points[1]) +
                                    distance(e.points[1], e.points[2]);
                const int n = std::clamp(static_cast<int>(std::ceil(std::sqrt(hull / tolerance))), 1, 1000);
                for (int i = 1; i <= n; ++i)
                    out.lineTo(bezier(current, e.points[0], e.points[1], e.points[2], static_cast<double>(i) / n));
                current = e.points[2];
                break;
            }
            case ElementType::Close:
                out.close();
                current = start;
                break;
        }
    }
    return out;
}

double Path::length() const {
    double total = 0;
    Point current{}, start{};
    for (const Element& e : flattened().elements_) {
        if (e.type == ElementType::MoveTo) {
            current = start = e.points[0];
        } else if (e.type == ElementType::LineTo) {
            total += distance(current, e.points[0]);
            current = e.points[0];
        } else if (e.type == ElementType::Close) {
            total += distance(current, start);
            current = start;
        }
    }
    return total;
}

Path Path::trimmed(double startFraction, double endFraction) const {
    startFraction = std::clamp(startFraction, 0.0, 1.0);
    endFraction = std::clamp(endFraction, 0.0, 1.0);
    Path out;
    const double total = length();
    if (total <= 0 || endFraction <= startFraction) return out;
    if (startFraction == 0 && endFraction == 1) return *this;
    const double from = startFraction * total, to = endFraction * total;
    double walked = 0;
    Point current{}, start{};
    bool drawing = false;
    auto segment = [&](Point a, Point b) {
        const double len = distance(a, b);
        const double s0 = walked, s1 = walked + len;
        walked = s1;
        if (len <= 0 || s1 < from || s0 > to) {
            drawing = drawing && s0 <= to && len <= 0;
            return;
        }
        const double t0 = std::max(0.0, (from - s0) / len), t1 = std::min(1.0, (to - s0) / len);
        const Point p0 = a + (b - a) * t0, p1 = a + (b - a) * t1;
        if (!drawing) out.moveTo(p0);
        out.lineTo(p1);
        drawing = t1 >= 1;
    };
    for (const Element& e : flattened().elements_) {
        if (e.type == ElementType::MoveTo) {
            current = start = e.points[0];
            drawing = false;
        } else if (e.type == ElementType::LineTo) {
            segment(current, e.points[0]);
            current = e.points[0];
        } else if (e.type == ElementType::Close) {
            segment(current, start);
            current = start;
        }
    }
    return out;
}

bool Path::contains(Point p, bool evenOdd) const {
    int winding = 0, crossings = 0;
    Point current{}, start{};
    auto edge = [&](Point a, Point b) {
        if ((a.y <= p.y) != (b.y <= p.y)) {
            const double x = a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x);
            if (x > p.x) {
                ++crossings;
                winding += b.y > a.y ? 1 : -1;
            }
        }
    };
    for (const Element& e : flattened().elements_) {
        if (e.type == ElementType::MoveTo) {
            if (current != start) edge(current, start);
            current = start = e.points[0];
        } else if (e.type == ElementType::LineTo) {
            edge(current, e.points[0]);
            current = e.points[0];
        } else {
            edge(current, start);
            current = start;
        }
    }
    if (current != start) edge(current, start);
    return evenOdd ? (crossings % 2 == 1) : winding != 0;
}

bool operator==(const Path& a, const Path& b) {
    if (a.elements_.size() != b.elements_.size()) return false;
    for (std::size_t i = 0; i < a.elements_.size(); ++i) {
        const auto& x = a.elements_[i];
        const auto& y = b.elements_[i];
        if (x.type != y.type) return false;
        for (int k = 0; k < 3; ++k)
            if (x.points[k] != y.points[k]) return false;
    }
    return true;
}

}  // namespace ui
