#pragma once
// A rectangle on screen that owns one layer: geometry (kept by the layer), look, subviews in
// back-to-front order, hit testing, gesture recognisers, layout and the responder chain. Views
// are shared objects; a parent owns its children and a child's superview() is a plain pointer the
// parent clears when it lets the child go.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/Color.h"
#include "ui/Geometry.h"
#include "ui/Responder.h"
#include "ui/ViewAnimation.h"

namespace ui {

class GestureRecognizer;
class Layer;
class Window;

// How a view shows content of another size (images mostly).
enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// Which of a subview's margins and sizes follow a change of its superview's size.
enum class AutoresizingMask : unsigned {
    None = 0,
    FlexibleLeftMargin = 1 << 0,
    FlexibleWidth = 1 << 1,
    FlexibleRightMargin = 1 << 2,
    FlexibleTopMargin = 1 << 3,
    FlexibleHeight = 1 << 4,
    FlexibleBottomMargin = 1 << 5,
};
constexpr AutoresizingMask operator|(AutoresizingMask a, AutoresizingMask b) {
    return static_cast<AutoresizingMask>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

class View : public Responder {
public:
    View();
    explicit View(const Rect& frame);
    ~View() override;

    Layer& layer() const { return *layer_; }
    const std::shared_ptr<Layer>& layerPointer() const { return layer_; }

    // --- Geometry (points) -------------------------------------------------------------------
    Rect frame() const;
    void setFrame(const Rect& frame);
    const Rect& bounds() const;
    void setBounds(const Rect& bounds);
    // The centre of the frame in the superview's coordinates.
    Point center() const;
    void setCenter(Point center);
    const AffineTransform& transform() const;
    void setTransform(const AffineTransform& transform);

    // Conversions between this view's coordinates and another view's; nullptr stands for the
    // root of this view's tree (the window once it has one).
    Point convertPointTo(Point p, const View* view) const;
    Point convertPointFrom(Point p, const View* view) const;
    Rect convertRectTo(const Rect& r, const View* view) const;
    Rect convertRectFrom(const Rect& r, const View* view) const;

    // --- Look ------------------------------------------------------------------------------
    double alpha() const;
    void setAlpha(double alpha);
    bool isHidden() const;
    // Hiding ends the editing of a field in it, as removing it from its parent does.
    void setHidden(bool hidden);
    std::optional<Color> backgroundColor() const;
    void setBackgroundColor(const std::optional<Color>& color);
    bool clipsToBounds() const;
    void setClipsToBounds(bool clips);
    ContentMode contentMode() const { return contentMode_; }
    virtual void setContentMode(ContentMode mode);
    // The tint in effect: the view's own, else its superview's, else the system blue.
    Color tintColor() const;
    void setTintColor(const std::optional<Color>& color);
    // Called on the view and every descendant whose effective tint changed.
    virtual void tintColorDidChange() {}
    // The content must be drawn again.
    void setNeedsDisplay();

    // --- Identity and input ----------------------------------------------------------------
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // This view when its tag matches, else the first match depth-first among its subviews.
    View* viewWithTag(int tag);
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    // While it tracks a touch, no other view gets one, and it gets none while others track.
    bool isExclusiveTouch() const { return exclusiveTouch_; }
    void setExclusiveTouch(bool exclusive) { exclusiveTouch_ = exclusive; }

    // --- Hierarchy -------------------------------------------------------------------------
    View* superview() const { return superview_; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    // Adding takes the view from its old superview first; adding an ancestor or itself is refused.
    void addSubview(std::shared_ptr<View> view);
    // The index is clamped to the number of subviews.
    void insertSubview(std::shared_ptr<View> view, std::size_t index);
    void insertSubviewAbove(std::shared_ptr<View> view, const View* sibling);
    void insertSubviewBelow(std::shared_ptr<View> view, const View* sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    bool isDescendantOf(const View* ancestor) const;
    // The topmost ancestor (this view when it has no superview).
    View* rootView();
    const View* rootView() const;
    // The window this view is in, or nullptr.
    Window* window() const;
    // A window answers itself here.
    virtual Window* asWindow() const { return nullptr; }

    // Hooks around moves in the tree; the defaults do nothing.
    virtual void willMoveToSuperview(View* /*newSuperview*/) {}
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(Window* /*newWindow*/) {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(View* /*subview*/) {}
    virtual void willRemoveSubview(View* /*subview*/) {}

    // --- Hit testing -----------------------------------------------------------------------
    // The deepest view under `p` (this view's coordinates) that takes touches: hidden, nearly
    // transparent and non-interactive views take none, and neither do their subviews; later
    // subviews are asked first; a point no subview takes falls to this view.
    virtual View* hitTest(Point p);
    virtual bool pointInside(Point p) const;
    // Whether this view itself may take touches now (controls also ask whether they are enabled).
    virtual bool acceptsTouches() const;

    // --- Gestures --------------------------------------------------------------------------
    void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }
    // Asked for each recogniser of an ancestor before it sees a touch that went down here.
    virtual bool allowsAncestorGesture(const GestureRecognizer& /*recognizer*/) const { return true; }

    // --- Layout ----------------------------------------------------------------------------
    // When this view's size changes, subviews with a mask share the change among their flexible
    // margins and sizes, in proportion to their current lengths.
    AutoresizingMask autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(AutoresizingMask mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool resizes) { autoresizesSubviews_ = resizes; }

    // Lays out the subviews; the default does nothing.
    virtual void layoutSubviews() {}
    // Marks the view for layout; the main run loop lays out what is marked on its next turn.
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    // Lays out now what is marked, this view first, then its subviews.
    void layoutIfNeeded();
    // The size that best fits within `size`; a plain view keeps its current size.
    virtual Size sizeThatFits(Size size) const;
    // Resizes the view to sizeThatFits(its size), keeping its frame's origin.
    void sizeToFit();

    // Makes this view or a descendant give up the input focus; with `force` even when it would
    // refuse. True when no view inside holds the focus afterwards.
    bool endEditing(bool force);

    // --- Responder chain -------------------------------------------------------------------
    // The view controller whose view this is answers after it; otherwise the superview.
    Responder* nextResponder() const override;
    Responder* viewController() const { return viewController_.lock().get(); }
    // Set by the controller that owns this view as its view; held weakly.
    void setViewController(std::weak_ptr<Responder> controller) { viewController_ = std::move(controller); }

    // --- Animation -------------------------------------------------------------------------
    using Animations = std::function<void()>;
    using Completion = std::function<void(bool finished)>;
    // Runs `animations` at once (the values they set are final straight away) and calls
    // `completion` on the main run loop once `delay + duration` seconds have passed on its clock.
    static void animate(double duration, double delay, AnimationOptions options, const Animations& animations,
                        Completion completion = {});
    static void animate(double duration, const Animations& animations, Completion completion = {});
    // The same for a change of `view`'s content as a whole (a cross-dissolve, a flip).
    static void transitionWithView(View& view, double duration, AnimationOptions options,
                                   const Animations& animations, Completion completion = {});
    // Runs `changes` so that none of them is animated, even inside an animation block.
    static void performWithoutAnimation(const Animations& changes);
    // True while an animation block's changes run.
    static bool isInAnimationBlock();

protected:
    explicit View(std::shared_ptr<Layer> layer);

private:
    void init();
    void insertSubviewAt(std::shared_ptr<View> view, std::size_t index);
    void placeLayerOf(std::size_t index);
    void notifyWindowChange(Window* newWindow, bool before);
    void notifyTintChange();
    std::size_t indexOf(const View* view) const;
    // Bounds space to the root's bounds space.
    AffineTransform transformToRoot() const;
    void sizeChanged(Size oldSize);
    void resizeWithOldSuperviewSize(Size oldSize);
    static void scheduleLayout(View& view);
    void markSubtreeNeedsLayout();
    static void runLayoutPass();

    std::shared_ptr<Layer> layer_;
    View* superview_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    std::weak_ptr<Responder> viewController_;
    std::optional<Color> tintColor_;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    AutoresizingMask autoresizingMask_ = AutoresizingMask::None;
    bool autoresizesSubviews_ = true;
    int tag_ = 0;
    bool userInteractionEnabled_ = true;
    bool exclusiveTouch_ = false;
    bool needsLayout_ = true;
    // This view or one below it needs layout: a pass skips the subtrees that don't.
    bool subtreeNeedsLayout_ = true;
    bool layoutScheduled_ = false;
};

}  // namespace ui
