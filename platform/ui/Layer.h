#pragma once
// A node of the layer tree: geometry (bounds, position, anchor point, transform) and what it shows
// (background, border, corner radius, shadow, contents image, custom drawing, mask), with its
// sublayers in back-to-front order. Setters compare, assign and invalidate: an equal value changes
// nothing. Layers belong to the main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/Color.h"
#include "ui/Geometry.h"
#include "ui/LayerAnimation.h"
#include "ui/Path.h"

namespace ui {

class GraphicsContext;
class Image;

enum class ContentsGravity {
    Resize,
    ResizeAspect,
    ResizeAspectFill,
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

// Where an image of `contentSize` is drawn inside `bounds` for a gravity.
Rect contentsRect(ContentsGravity gravity, Size contentSize, const Rect& bounds);

class Layer : public std::enable_shared_from_this<Layer> {
public:
    using DrawFunction = std::function<void(GraphicsContext&, const Rect& bounds)>;

    Layer();
    virtual ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // The box in the superlayer's space: bounds placed by position, anchor point and transform.
    Rect frame() const;
    // With an identity transform: bounds size and position from the rectangle. Otherwise keeps
    // the transform and places the layer so that frame() becomes `r` where it can.
    void setFrame(const Rect& r);
    const Rect& bounds() const { return bounds_; }
    void setBounds(const Rect& r);
    const Point& position() const { return position_; }
    void setPosition(Point p);
    // Fractions of the bounds; (0.5, 0.5) is the centre.
    const Point& anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(Point p);
    const AffineTransform& transform() const { return transform_; }
    void setTransform(const AffineTransform& t);
    // A perspective transform used instead of `transform` when set.
    const std::optional<Transform3D>& transform3D() const;
    void setTransform3D(const std::optional<Transform3D>& t);
    double zPosition() const;
    void setZPosition(double z);

    // Bounds space → superlayer space (the full 3D transform's affine part when one is set).
    AffineTransform transformToSuperlayer() const;
    // Conversions between this layer's bounds space and another layer's of the same tree
    // (nullptr = the root's superlayer space).
    Point convertPointTo(Point p, const Layer* other) const;
    Point convertPointFrom(Point p, const Layer* other) const;
    Rect convertRectTo(const Rect& r, const Layer* other) const;
    Rect convertRectFrom(const Rect& r, const Layer* other) const;
    // Is `p` (superlayer space) inside the bounds?
    bool containsPoint(Point p) const;
    // Deepest visible layer under `p` (superlayer space), or nullptr.
    Layer* hitTest(Point p);

    double opacity() const { return opacity_; }
    void setOpacity(double o);
    bool isHidden() const { return hidden_; }
    void setHidden(bool h);
    const std::optional<Color>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const std::optional<Color>& c);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double r);
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool m);
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double w);
    const Color& borderColor() const { return borderColor_; }
    void setBorderColor(const Color& c);

    const Color& shadowColor() const;
    void setShadowColor(const Color& c);
    // The platform's default is (0, −3).
    Size shadowOffset() const;
    void setShadowOffset(Size s);
    double shadowOpacity() const;
    void setShadowOpacity(double o);
    double shadowRadius() const;
    void setShadowRadius(double r);
    const std::optional<Path>& shadowPath() const;
    void setShadowPath(const std::optional<Path>& p);

    const std::shared_ptr<Image>& contents() const { return contents_; }
    void setContents(std::shared_ptr<Image> image);
    ContentsGravity contentsGravity() const { return contentsGravity_; }
    void setContentsGravity(ContentsGravity g);
    // Recorded for callers; images carry their own scale, which sizes them under any gravity.
    double contentsScale() const { return contentsScale_; }
    void setContentsScale(double s);

    // Drawn inside the bounds after background and contents, before sublayers.
    void setDrawFunction(DrawFunction f);
    const DrawFunction& drawFunction() const { return drawFunction_; }
    // What the renderer calls for the layer's own content; subclasses draw their shape or text.
    virtual void drawInContext(GraphicsContext& context);

    // A layer whose alpha masks this one (in this layer's bounds space); it has no superlayer,
    // and a layer masks one layer at most. One that holds this layer is refused.
    const std::shared_ptr<Layer>& mask() const { return mask_; }
    void setMask(std::shared_ptr<Layer> m);

    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
    Layer* superlayer() const { return superlayer_; }
    // Adding a layer takes it from its old superlayer first; adding an ancestor is refused.
    void addSublayer(std::shared_ptr<Layer> layer);
    void insertSublayer(std::shared_ptr<Layer> layer, std::size_t index);
    void insertSublayerBelow(std::shared_ptr<Layer> layer, const Layer* sibling);
    void insertSublayerAbove(std::shared_ptr<Layer> layer, const Layer* sibling);
    void replaceSublayer(const Layer* old, std::shared_ptr<Layer> replacement);
    void removeFromSuperlayer();
    // Within `ancestor`'s tree (a mask counts as inside the layer it masks).
    bool isDescendantOf(const Layer* ancestor) const;

    // Content must be redrawn; the renderer draws every layer anyway, the flag tells who asked.
    void setNeedsDisplay();
    bool needsDisplay() const { return needsDisplay_; }
    void displayIfNeeded();
    // Bumped by every change of this layer; the tree's total lets callers cache renderings.
    std::uint64_t changeCount() const { return changeCount_; }
    // Bumped by every change of any layer: a screen drawn at one count needs no new frame until
    // the count moves (or an animation runs).
    static std::uint64_t changesEverywhere();

    // Named animations, a copy of each kept under its key; a key of "" gets a unique one, and a
    // transition always goes under "transition". An animation under a taken key replaces it.
    void addAnimation(const Animation& animation, const std::string& key);
    std::shared_ptr<const Animation> animationForKey(const std::string& key) const;
    void removeAnimationForKey(const std::string& key);
    void removeAllAnimations();
    std::vector<std::string> animationKeys() const;
    // Seconds since the animation under `key` was added (on the run loop's clock).
    std::optional<double> animationElapsed(const std::string& key) const;
    // The value a running (or finished and kept, filling forwards) animation of `keyPath` shows
    // now, the latest added winning; nullopt when none does and the model value shows.
    std::optional<double> presentationNumber(const std::string& keyPath) const;
    std::optional<Point> presentationPoint(const std::string& keyPath) const;
    AnimationValue presentationValue(const std::string& keyPath) const;

    const std::string& name() const;
    void setName(const std::string& n);
    // The view that owns this layer, set by the view; not owned.
    void* owner = nullptr;

protected:
    void invalidate();
    // Compare, assign, invalidate; true when the value changed.
    template <class T>
    bool change(T& field, const T& value) {
        if (field == value) return false;
        field = value;
        invalidate();
        return true;
    }

private:
    struct RunningAnimation;
    // What few layers set (a 3D transform, a depth, a shadow, animations, a name), kept apart so
    // that the many plain layers stay small; made on the first change away from the defaults.
    struct Rare;
    static const Rare& rareDefaults();
    Rare& rare();
    template <class T>
    void changeRare(T Rare::*field, const T& value);
    const Transform3D* transform3DPointer() const;
    void attach(std::shared_ptr<Layer> layer, std::size_t index);
    void detach(const Layer* child);
    void finishAnimation(const std::string& key, std::uint64_t serial, bool finished);

    Rect bounds_;
    Point position_;
    Point anchorPoint_{0.5, 0.5};
    AffineTransform transform_;
    double opacity_ = 1;
    bool hidden_ = false;
    std::optional<Color> backgroundColor_;
    double cornerRadius_ = 0;
    bool masksToBounds_ = false;
    double borderWidth_ = 0;
    Color borderColor_ = Color::black();
    std::shared_ptr<Image> contents_;
    ContentsGravity contentsGravity_ = ContentsGravity::Resize;
    double contentsScale_ = 1;
    DrawFunction drawFunction_;
    std::shared_ptr<Layer> mask_;
    std::vector<std::shared_ptr<Layer>> sublayers_;
    Layer* superlayer_ = nullptr;
    Layer* maskOwner_ = nullptr;  // the layer this one masks
    bool needsDisplay_ = true;
    std::uint64_t changeCount_ = 0;
    std::unique_ptr<Rare> rare_;
};

}  // namespace ui
