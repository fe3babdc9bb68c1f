#pragma once
// Recognises a drag that starts at an edge of the screen (the touch's root view) and moves
// inwards: Began once it has moved far enough, Changed as it goes on, Ended when the finger lifts.
#include "ui/GestureRecognizer.h"

namespace ui {

enum class RectEdge : unsigned { None = 0, Top = 1 << 0, Left = 1 << 1, Bottom = 1 << 2, Right = 1 << 3, All = 15 };
constexpr RectEdge operator|(RectEdge a, RectEdge b) {
    return static_cast<RectEdge>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool contains(RectEdge set, RectEdge e) { return (static_cast<unsigned>(set) & static_cast<unsigned>(e)) != 0; }

class ScreenEdgePanGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    RectEdge edges() const { return edges_; }
    void setEdges(RectEdge edges) { edges_ = edges; }

    // How far the finger has moved since the gesture's start (or the last setTranslation), in
    // `view`'s coordinates; nullptr means the root's.
    Point translationInView(const View* view) const;
    void setTranslation(Point translation, const View* view);

    // A touch starting this close to an edge counts as starting on it.
    static constexpr double kEdgeMargin = 20;
    // The inward move that begins the gesture.
    static constexpr double kHysteresis = 10;

protected:
    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesMoved(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void touchesCancelled(const Touches& touches, const Event& event) override;

private:
    RectEdge edges_ = RectEdge::None;
    RectEdge startEdge_ = RectEdge::None;
    Point start_;  // root coordinates
};

}  // namespace ui
