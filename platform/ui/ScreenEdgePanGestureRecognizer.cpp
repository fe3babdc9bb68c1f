#include "ui/ScreenEdgePanGestureRecognizer.h"

#include <cmath>

#include "ui/Touch.h"
#include "ui/View.h"

namespace ui {

namespace {

// Inward distance and sideways drift of a move `d` for a drag from `edge`.
struct Move {
    double inward, across;
};
Move moveFrom(RectEdge edge, Point d) {
    switch (edge) {
        case RectEdge::Left: return {d.x, d.y};
        case RectEdge::Right: return {-d.x, d.y};
        case RectEdge::Top: return {d.y, d.x};
        case RectEdge::Bottom: return {-d.y, d.x};
        default: return {0, 0};
    }
}

}  // namespace

void ScreenEdgePanGestureRecognizer::touchesBegan(const Touches& changed, const Event&) {
    if (touches().size() > 1) return;
    const Touch& touch = *changed.front();
    const Point p = touch.locationInView(nullptr);
    const Rect b = touch.root() ? touch.root()->bounds() : Rect{};
    const struct {
        RectEdge edge;
        double distance;
    } edges[] = {
        {RectEdge::Left, p.x - b.minX()},
        {RectEdge::Right, b.maxX() - p.x},
        {RectEdge::Top, p.y - b.minY()},
        {RectEdge::Bottom, b.maxY() - p.y},
    };
    startEdge_ = RectEdge::None;
    for (const auto& e : edges)
        if (contains(edges_, e.edge) && e.distance >= 0 && e.distance <= kEdgeMargin) {
            startEdge_ = e.edge;
            break;
        }
    if (startEdge_ == RectEdge::None) return setState(GestureState::Failed);
    start_ = p;
}

void ScreenEdgePanGestureRecognizer::touchesMoved(const Touches& changed, const Event&) {
    if (state() == GestureState::Began || state() == GestureState::Changed) return setState(GestureState::Changed);
    const Move m = moveFrom(startEdge_, changed.front()->locationInView(nullptr) - start_);
    if (m.inward >= kHysteresis && std::abs(m.across) <= m.inward)
        setState(GestureState::Began);
    else if (std::abs(m.across) > kHysteresis && std::abs(m.across) > m.inward)
        setState(GestureState::Failed);
}

void ScreenEdgePanGestureRecognizer::touchesEnded(const Touches&, const Event&) {
    if (state() == GestureState::Began || state() == GestureState::Changed)
        setState(GestureState::Ended);
    else if (state() == GestureState::Possible)
        setState(GestureState::Failed);
}

void ScreenEdgePanGestureRecognizer::touchesCancelled(const Touches& touches, const Event& event) {
    GestureRecognizer::touchesCancelled(touches, event);
}

Point ScreenEdgePanGestureRecognizer::translationInView(const View* view) const {
    if (touches().empty()) return {};
    const Touch& touch = *touches().front();
    const View* root = touch.root();
    const Point now = touch.locationInView(view);
    const Point start = view && root ? view->convertPointFrom(start_, root) : start_;
    return now - start;
}

void ScreenEdgePanGestureRecognizer::setTranslation(Point translation, const View* view) {
    if (touches().empty()) return;
    const Touch& touch = *touches().front();
    const View* root = touch.root();
    const Point start = touch.locationInView(view) - translation;
    start_ = view && root ? view->convertPointTo(start, root) : start;
}

}  // namespace ui
