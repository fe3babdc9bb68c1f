/*
 * Keeps a tree of layers, maps points and rectangles between their spaces, hit-tests them and
 * times their animations. Parents hold sublayers and masks by shared pointer; the links back up
 * are raw pointers that attach, detach, setMask and the destructor keep in step. Setters that
 * alter what is shown go through invalidate, which raises the layer's own count and the global
 * one. An added animation gets a serial and two run-loop timers: the stop timer leads to
 * finishAnimation, early removal to a posted stop message. Meanwhile presentationValue works out
 * from the clock what the animation shows.
 */
#include "ui/Layer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "base/Dispatch.h"
#include "base/RunLoop.h"
#include "ui/GraphicsContext.h"
#include "ui/Image.h"
#include "ui/LayerAnimation.h"
#include "ui/RunningAnimations.h"
#include "ui/Transition.h"

namespace ui {

Rect contentsRect(ContentsGravity gravity, Size content, const Rect& bounds) {
    const double bw = bounds.width(), bh = bounds.height();
    const double cw = content.width, ch = content.height;
    const double x0 = bounds.x(), y0 = bounds.y();
    // Empty content has no proportions to keep, and the divisions below would be by zero, so it
    // gets the full bounds.
    if (gravity == ContentsGravity::Resize || cw <= 0 || ch <= 0) return bounds;
    if (gravity == ContentsGravity::ResizeAspect || gravity == ContentsGravity::ResizeAspectFill) {
        const double sx = bw / cw, sy = bh / ch;
        // The smaller ratio fits the content inside, the larger one covers the bounds. Content of
        // 100×50 in 100×100 has ratios 1 and 2: fitting gives 100×50 at y 25, filling gives
        // 200×100 at x −50.
        const double s = gravity == ContentsGravity::ResizeAspect ? std::min(sx, sy) : std::max(sx, sy);
        const double w = cw * s, h = ch * s;
        return {x0 + (bw - w) / 2, y0 + (bh - h) / 2, w, h};
    }
    // Unscaled: place by the gravity's horizontal and vertical side (0 start, 0.5 middle, 1 end).
    struct Place {
        ContentsGravity g;
        double fx, fy;
    };
    // Vertical fractions follow the screen (y down): "top" is the top edge.
    static constexpr Place places[] = {
        {ContentsGravity::Center, 0.5, 0.5},  {ContentsGravity::Top, 0.5, 0},       {ContentsGravity::Bottom, 0.5, 1},
        {ContentsGravity::Left, 0, 0.5},      {ContentsGravity::Right, 1, 0.5},     {ContentsGravity::TopLeft, 0, 0},
        {ContentsGravity::TopRight, 1, 0},    {ContentsGravity::BottomLeft, 0, 1},  {ContentsGravity::BottomRight, 1, 1},
    };
    // The fraction divides up the spare room. Content of 40×20 in 100×100 at the bottom right
    // lands at (60, 80). Content larger than the bounds has negative room and hangs over: 140 wide
    // and centred, it starts at −20.
    for (const Place& p : places)
        if (p.g == gravity) return {x0 + (bw - cw) * p.fx, y0 + (bh - ch) * p.fy, cw, ch};
    return bounds;
}

// Bookkeeping for one added animation. The serial tells it from a later one under the same key,
// which timer callbacks check before touching it. A timer id of 0 means nothing is left to cancel,
// and finished marks one that ran to its end but may still be kept.
struct Layer::RunningAnimation {
    std::shared_ptr<Animation> animation;
    double addedAt = 0;
    std::uint64_t serial = 0;
    base::RunLoop::TimerId startTimer = 0;
    base::RunLoop::TimerId stopTimer = 0;
    bool finished = false;
};

// The initial values here double as what the getters report for a layer without this part, so
// changing one changes every plain layer.
struct Layer::Rare {
    std::optional<Transform3D> transform3D;
    double zPosition = 0;
    Color shadowColor = Color::black();
    Size shadowOffset{0, -3};
    double shadowOpacity = 0;
    double shadowRadius = 3;
    std::optional<Path> shadowPath;
    std::map<std::string, std::shared_ptr<RunningAnimation>> animations;
    std::uint64_t animationSerial = 0;
    std::string name;
};

const Layer::Rare& Layer::rareDefaults() {
    static const Rare defaults;
    return defaults;
}

// Creates the part when it is missing, so code that just reads should go through rareDefaults
// instead and leave plain layers small.
Layer::Rare& Layer::rare() {
    if (!rare_) rare_ = std::make_unique<Rare>();
    return *rare_;
}

// A default value on a layer without the rare part is no change, as it would be with one.
template <class T>
void Layer::changeRare(T Rare::*field, const T& value) {
    if (!rare_ && rareDefaults().*field == value) return;
    change(rare().*field, value);
}

// Null when no 3D transform is set; callers then use the plain transform_.
const Transform3D* Layer::transform3DPointer() const {
    return rare_ && rare_->transform3D ? &*rare_->transform3D : nullptr;
}

Layer::Layer() = default;

// Sublayers and the mask may be held elsewhere and outlive this layer, so their raw pointers to it
// are cleared first. The timers have to be cancelled too: the start callback notifies its delegate
// even when the layer is gone.
Layer::~Layer() {
    for (auto& child : sublayers_) child->superlayer_ = nullptr;
    if (mask_) mask_->maskOwner_ = nullptr;
    if (!rare_) return;
    for (auto& [key, running] : rare_->animations) {
        if (running->startTimer) base::RunLoop::main().cancel(running->startTimer);
        if (running->stopTimer) base::RunLoop::main().cancel(running->stopTimer);
    }
}

// These getters can return references because the defaults are a static object that outlives the
// layers' use of it.
const std::optional<Transform3D>& Layer::transform3D() const { return (rare_ ? *rare_ : rareDefaults()).transform3D; }
double Layer::zPosition() const { return (rare_ ? *rare_ : rareDefaults()).zPosition; }
const Color& Layer::shadowColor() const { return (rare_ ? *rare_ : rareDefaults()).shadowColor; }
Size Layer::shadowOffset() const { return (rare_ ? *rare_ : rareDefaults()).shadowOffset; }
double Layer::shadowOpacity() const { return (rare_ ? *rare_ : rareDefaults()).shadowOpacity; }
double Layer::shadowRadius() const { return (rare_ ? *rare_ : rareDefaults()).shadowRadius; }
const std::optional<Path>& Layer::shadowPath() const { return (rare_ ? *rare_ : rareDefaults()).shadowPath; }
const std::string& Layer::name() const { return (rare_ ? *rare_ : rareDefaults()).name; }

// The name isn't drawn, so setting it doesn't invalidate. An empty name on a plain layer creates
// no rare part.
void Layer::setName(const std::string& n) {
    if (rare_ || !n.empty()) rare().name = n;
}

namespace {
std::atomic<std::uint64_t> everyChange{0};
}  // namespace

// Relaxed order is enough for a bare counter; it promises nothing about when other data written by
// the changing thread becomes visible.
std::uint64_t Layer::changesEverywhere() { return everyChange.load(std::memory_order_relaxed); }

void Layer::invalidate() {
    needsDisplay_ = true;
    ++changeCount_;
    everyChange.fetch_add(1, std::memory_order_relaxed);
}

void Layer::setBounds(const Rect& value) { change(bounds_, value); }
void Layer::setPosition(Point value) { change(position_, value); }
void Layer::setAnchorPoint(Point value) { change(anchorPoint_, value); }
void Layer::setTransform(const AffineTransform& value) { change(transform_, value); }
void Layer::setTransform3D(const std::optional<Transform3D>& value) { changeRare(&Rare::transform3D, value); }
void Layer::setZPosition(double value) { changeRare(&Rare::zPosition, value); }
void Layer::setHidden(bool value) { change(hidden_, value); }
void Layer::setBackgroundColor(const std::optional<Color>& value) { change(backgroundColor_, value); }
void Layer::setMasksToBounds(bool value) { change(masksToBounds_, value); }
void Layer::setBorderColor(const Color& value) { change(borderColor_, value); }
void Layer::setShadowColor(const Color& value) { changeRare(&Rare::shadowColor, value); }
void Layer::setShadowOffset(Size value) { changeRare(&Rare::shadowOffset, value); }
void Layer::setShadowPath(const std::optional<Path>& value) { changeRare(&Rare::shadowPath, value); }
void Layer::setContentsGravity(ContentsGravity value) { change(contentsGravity_, value); }

// A NaN or infinite value is ignored and the old opacity stays. NaN would pass through the clamp
// and differ from itself, so each repeated call would count as a change. Finite values are
// clamped: 1.7 becomes 1.
void Layer::setOpacity(double o) {
    if (std::isfinite(o)) change(opacity_, std::clamp(o, 0.0, 1.0));
}

void Layer::setCornerRadius(double r) {
    if (std::isfinite(r)) change(cornerRadius_, std::max(0.0, r));
}

void Layer::setBorderWidth(double w) {
    if (std::isfinite(w)) change(borderWidth_, std::max(0.0, w));
}

void Layer::setShadowOpacity(double o) {
    if (std::isfinite(o)) changeRare(&Rare::shadowOpacity, std::clamp(o, 0.0, 1.0));
}

void Layer::setShadowRadius(double r) {
    if (std::isfinite(r)) changeRare(&Rare::shadowRadius, std::max(0.0, r));
}

// Zero and negative scales are ignored rather than clamped, as there is no nearest valid scale to
// use.
void Layer::setContentsScale(double s) {
    if (std::isfinite(s) && s > 0) change(contentsScale_, s);
}

void Layer::setContents(std::shared_ptr<Image> image) {
    // Images are compared by pointer, so another image with the same pixels still counts as a
    // change.
    if (contents_ == image) return;
    contents_ = std::move(image);
    invalidate();
}

void Layer::setDrawFunction(DrawFunction f) {
    // Functions can't be compared with each other, so setting one invalidates even if it is the
    // same one again.
    drawFunction_ = std::move(f);
    invalidate();
}

void Layer::drawInContext(GraphicsContext& context) {
    if (!drawFunction_) return;
    // Custom drawing lands in the layer's own backing, which ends at the bounds.
    context.save();
    context.clipToRect(bounds_);
    drawFunction_(context, bounds_);
    // Drops the clip and whatever state the function changed, so later drawing doesn't inherit
    // them.
    context.restore();
}

void Layer::setMask(std::shared_ptr<Layer> m) {
    // A mask drawn inside what it masks would never end.
    if (mask_ == m || (m && isDescendantOf(m.get()))) return;
    if (m) {
        // A layer is either a sublayer or a mask, so it leaves its parent before it becomes one.
        m->removeFromSuperlayer();
        // This must come before the new owner is stored: the nested call sets maskOwner_ back to
        // null. The parameter keeps the layer alive while its old owner lets go.
        if (m->maskOwner_) m->maskOwner_->setMask(nullptr);
        m->maskOwner_ = this;
    }
    if (mask_) mask_->maskOwner_ = nullptr;
    mask_ = std::move(m);
    invalidate();
}

AffineTransform Layer::transformToSuperlayer() const {
    const Transform3D* t3 = transform3DPointer();
    const AffineTransform t = t3 ? t3->affine() : transform_;
    // The anchor is a fraction of the bounds. It is moved to zero, the transform is applied around
    // it, and it then lands on the position. Bounds of 100×50 with anchor (0.5, 0.5) put it at
    // (50, 25); with position (200, 100) and no transform, corner (0, 0) maps to (150, 75).
    const Point anchor{bounds_.x() + anchorPoint_.x * bounds_.width(), bounds_.y() + anchorPoint_.y * bounds_.height()};
    return AffineTransform::translation(-anchor.x, -anchor.y).concat(t).concat(
        AffineTransform::translation(position_.x, position_.y));
}

Rect Layer::frame() const {
    const Transform3D* t3 = transform3DPointer();
    if (!t3 || t3->isAffine()) return transformToSuperlayer().apply(bounds_);
    // Perspective: bounding box of the projected corners around the anchor.
    const Point anchor{bounds_.x() + anchorPoint_.x * bounds_.width(), bounds_.y() + anchorPoint_.y * bounds_.height()};
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (Point corner : {Point{bounds_.minX(), bounds_.minY()}, Point{bounds_.maxX(), bounds_.minY()},
                         Point{bounds_.minX(), bounds_.maxY()}, Point{bounds_.maxX(), bounds_.maxY()}}) {
        const auto p = t3->apply(corner - anchor);
        // A corner that the perspective can't project has no place on the plane, so the box is
        // built from the remaining ones.
        if (!p) continue;
        const Point q = *p + position_;
        // The first projected corner starts the box; otherwise the initial zeros would stretch it
        // to the origin.
        if (!any) {
            x0 = x1 = q.x, y0 = y1 = q.y, any = true;
        } else {
            x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
        }
    }
    // With no corner projected, the result is an empty box at the position.
    return any ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{position_, Size{}};
}

void Layer::setFrame(const Rect& rect) {
    const Transform3D* t3 = transform3DPointer();
    const Rect r = rect.standardized();
    const bool plain = t3 ? t3->isIdentity() : transform_.isIdentity();
    if (plain) {
        // Only the size changes; the bounds origin, which shifts the content, is kept.
        setBounds({bounds_.origin, r.size});
        // Puts the anchor where it falls in the new frame: for (10, 20, 100, 40) and the centre
        // anchor, the position becomes (60, 40).
        setPosition({r.x() + anchorPoint_.x * r.width(), r.y() + anchorPoint_.y * r.height()});
        return;
    }
    // Transformed: size the bounds so the transformed box matches where the transform allows,
    // then move the position by the difference of the boxes.
    const AffineTransform t = t3 ? t3->affine() : transform_;
    // The transformed unit square shows how much the transform scales: at scale 2 it is 2 wide, so
    // a frame 100 wide needs bounds 50 wide.
    const Rect unit = t.apply(Rect{0, 0, 1, 1});
    // A rotation or skew (b or c not zero) mixes width and height, so the size is then left alone
    // and only the position moves. The tiny lower limit avoids dividing by a collapsed scale.
    if (unit.width() > 1e-9 && unit.height() > 1e-9 && std::abs(t.b) < 1e-12 && std::abs(t.c) < 1e-12)
        setBounds({bounds_.origin, Size{r.width() / unit.width(), r.height() / unit.height()}});
    // Read after the bounds change, because resizing around the anchor moves the frame's origin as
    // well.
    const Rect current = frame();
    setPosition({position_.x + r.x() - current.x(), position_.y + r.y() - current.y()});
}

// Composes the steps from this layer outwards, including the root's own, so the result is in the
// root's superlayer space. It follows superlayers alone, so for a mask the walk ends at the mask's
// own topmost layer.
static AffineTransform toRoot(const Layer* layer) {
    AffineTransform t;
    for (const Layer* l = layer; l; l = l->superlayer()) t = t.concat(l->transformToSuperlayer());
    return t;
}

Point Layer::convertPointTo(Point p, const Layer* other) const {
    const Point inRoot = toRoot(this).apply(p);
    return other ? toRoot(other).inverted().apply(inRoot) : inRoot;
}

Point Layer::convertPointFrom(Point p, const Layer* other) const {
    const Point inRoot = other ? toRoot(other).apply(p) : p;
    return toRoot(this).inverted().apply(inRoot);
}

Rect Layer::convertRectTo(const Rect& r, const Layer* other) const {
    const AffineTransform t = toRoot(this);
    // Both steps are joined into one transform before it is applied. Going through the root would
    // take a bounding box twice: a 10×10 square turned by 45° and back would come out as 20×20.
    return other ? t.concat(toRoot(other).inverted()).apply(r) : t.apply(r);
}

Rect Layer::convertRectFrom(const Rect& r, const Layer* other) const {
    const AffineTransform from = other ? toRoot(other) : AffineTransform{};
    return from.concat(toRoot(this).inverted()).apply(r);
}

bool Layer::containsPoint(Point p) const {
    return bounds_.contains(transformToSuperlayer().inverted().apply(p));
}

Layer* Layer::hitTest(Point p) {
    // A hidden or fully transparent layer takes its whole subtree out of hit testing.
    if (hidden_ || opacity_ <= 0) return nullptr;
    const Point local = transformToSuperlayer().inverted().apply(p);
    const bool inside = bounds_.contains(local);
    // Sublayers that stick out of the bounds can still be hit unless this layer clips them.
    if (masksToBounds_ && !inside) return nullptr;
    // Back-to-front order is walked in reverse, so the sublayer added on top gets the first
    // chance.
    for (auto it = sublayers_.rbegin(); it != sublayers_.rend(); ++it)
        if (Layer* hit = (*it)->hitTest(local)) return hit;
    return inside ? this : nullptr;
}

// A layer counts as its own descendant, so setMask also refuses a layer as its own mask.
bool Layer::isDescendantOf(const Layer* ancestor) const {
    // Through superlayers and through the layers masked, which draw their masks inside them.
    for (const Layer* l = this; l; l = l->superlayer_ ? l->superlayer_ : l->maskOwner_)
        if (l == ancestor) return true;
    return false;
}

void Layer::detach(const Layer* child) {
    // From the top: the layers let go most often are the last ones added.
    auto it = std::find_if(sublayers_.rbegin(), sublayers_.rend(), [&](const auto& l) { return l.get() == child; });
    if (it == sublayers_.rend()) return;
    (*it)->superlayer_ = nullptr;
    // A reverse iterator's base is one past its element, so the step forward makes the base point
    // at the child itself. Erasing may drop the last reference, and child must not be used after
    // it.
    sublayers_.erase(std::next(it).base());
    invalidate();
}

void Layer::attach(std::shared_ptr<Layer> layer, std::size_t index) {
    // Only a layer with sublayers or a mask can hold this one.
    if (!layer || layer.get() == this ||
        ((!layer->sublayers_.empty() || layer->mask_) && isDescendantOf(layer.get())))
        return;
    if (layer->superlayer_ == this) {
        // Re-inserting a sublayer moves it; the index counts without it.
        detach(layer.get());
    } else {
        layer->removeFromSuperlayer();
    }
    // Taking a mask as a sublayer ends its masking, so it isn't owned in both roles.
    if (layer->maskOwner_) layer->maskOwner_->setMask(nullptr);
    // Clamped here, after the detach above may have shortened the list. Positions past the end
    // mean the top.
    index = std::min(index, sublayers_.size());
    // Room for a few at once: most layers that take sublayers take several.
    if (sublayers_.capacity() == 0) sublayers_.reserve(4);
    // Set before the insert, which moves the pointer away and leaves layer empty.
    layer->superlayer_ = this;
    sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), std::move(layer));
    invalidate();
}

// One past the end is enough, as attach clamps it to the top.
void Layer::addSublayer(std::shared_ptr<Layer> layer) { attach(std::move(layer), sublayers_.size() + 1); }

void Layer::insertSublayer(std::shared_ptr<Layer> layer, std::size_t index) { attach(std::move(layer), index); }

static std::size_t indexOf(const std::vector<std::shared_ptr<Layer>>& list, const Layer* l, std::size_t fallback) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == l) return i;
    return fallback;
}

void Layer::insertSublayerBelow(std::shared_ptr<Layer> layer, const Layer* sibling) {
    if (!layer || layer.get() == sibling) return;
    // Index without the moved layer, so moving within the same parent lands in the right place.
    if (layer->superlayer_ == this) detach(layer.get());
    // Moving A below C in [A, B, C]: without A, C has index 1, giving [B, A, C]. Index 2, taken
    // earlier, would put A above C. An unknown sibling sends the layer to the bottom.
    attach(std::move(layer), indexOf(sublayers_, sibling, 0));
}

void Layer::insertSublayerAbove(std::shared_ptr<Layer> layer, const Layer* sibling) {
    if (!layer || layer.get() == sibling) return;
    if (layer->superlayer_ == this) detach(layer.get());
    // An unknown sibling yields the list's size, so the layer goes on top instead of one place
    // above a match.
    const std::size_t i = indexOf(sublayers_, sibling, sublayers_.size());
    attach(std::move(layer), i == sublayers_.size() ? i : i + 1);
}

void Layer::replaceSublayer(const Layer* old, std::shared_ptr<Layer> replacement) {
    // The position is looked up first, since old can't be found once it is detached and may even
    // be destroyed.
    const std::size_t i = indexOf(sublayers_, old, sublayers_.size());
    if (i == sublayers_.size() || !replacement || replacement.get() == old) return;
    detach(old);
    attach(std::move(replacement), i);
}

void Layer::removeFromSuperlayer() {
    if (!superlayer_) return;
    // Keep ourselves alive while the parent lets go.
    auto self = weak_from_this().lock();
    superlayer_->detach(this);
}

void Layer::setNeedsDisplay() { invalidate(); }

// Just lowers the flag and draws nothing. The change counts stay as they are, so callers comparing
// counts still see the change.
void Layer::displayIfNeeded() { needsDisplay_ = false; }

// Animations -------------------------------------------------------------------------------------

void Layer::addAnimation(const Animation& animation, const std::string& requestedKey) {
    Rare& r = rare();
    // Transitions always go under "transition", as on the platform.
    std::string key = dynamic_cast<const Transition*>(&animation) ? "transition" : requestedKey;
    // Uses the serial this animation is about to get, so on a fresh layer the first unnamed one
    // becomes "animation-1".
    if (key.empty()) key = "animation-" + std::to_string(r.animationSerial + 1);
    // An animation already under this key has its timers cancelled and is reported as stopped
    // unfinished before the new one takes its place.
    removeAnimationForKey(key);

    auto running = std::make_shared<RunningAnimation>();
    // A copy, so later changes to the caller's object don't reach the running animation.
    running->animation = animation.clone();
    running->addedAt = base::RunLoop::main().now();
    running->serial = ++r.animationSerial;
    r.animations[key] = running;
    invalidate();

    // The timers hold the layer weakly, so a pending animation doesn't keep it alive.
    std::weak_ptr<Layer> weak = weak_from_this();
    const std::uint64_t serial = running->serial;
    const double begin = std::max(0.0, running->animation->beginTime);
    // Times count from now. A beginTime of 0.5 with duration 2 starts at 0.5 and stops at 2.5; a
    // beginTime of −1 with duration 3 is already one second in, so it starts at once and stops
    // after 2.
    const double end = std::max(0.0, running->animation->beginTime + std::max(0.0, running->animation->duration));
    std::shared_ptr<Animation> anim = running->animation;
    running->startTimer = base::RunLoop::main().schedule(begin, [anim, weak, key, serial] {
        if (auto layer = weak.lock()) {
            auto it = layer->rare().animations.find(key);
            // The serial check leaves a replacement under the same key alone. Zeroing the id
            // records that this timer has fired, so removal won't try to cancel it.
            if (it != layer->rare().animations.end() && it->second->serial == serial) it->second->startTimer = 0;
        }
        if (auto d = anim->delegate.lock()) d->animationDidStart(*anim);
    });
    // The token belongs to the closure, so it is held for as long as the run loop keeps the
    // closure.
    running->stopTimer = base::RunLoop::main().schedule(end, [weak, key, serial, token = RunningAnimations::begin()] {
        if (auto layer = weak.lock()) layer->finishAnimation(key, serial, true);
    });
}

void Layer::finishAnimation(const std::string& key, std::uint64_t serial, bool finished) {
    if (!rare_) return;
    auto& animations = rare_->animations;
    auto it = animations.find(key);
    // The animation was removed, or replaced by a newer one under this key, so this end no longer
    // concerns the layer.
    if (it == animations.end() || it->second->serial != serial) return;
    // The shared copy keeps the animation alive through the erase and the delegate call.
    auto running = it->second;
    running->stopTimer = 0;
    running->finished = true;
    if (running->animation->removedOnCompletion) {
        animations.erase(it);
        invalidate();
    }
    // Called last, when the map is no longer being used here, because the delegate may add or
    // remove animations itself.
    if (auto d = running->animation->delegate.lock()) d->animationDidStop(*running->animation, finished);
}

void Layer::removeAnimationForKey(const std::string& key) {
    if (!rare_) return;
    auto& animations = rare_->animations;
    auto it = animations.find(key);
    if (it == animations.end()) return;
    auto running = it->second;
    animations.erase(it);
    invalidate();
    auto& loop = base::RunLoop::main();
    if (running->startTimer) loop.cancel(running->startTimer);
    if (running->stopTimer) loop.cancel(running->stopTimer);
    // Already reported when it ran to its end and was kept.
    if (running->finished) return;
    std::shared_ptr<Animation> anim = running->animation;
    // Posted instead of called directly, so the delegate can't alter the animations while a caller
    // such as addAnimation is still at work. The closure keeps the animation alive until then.
    base::dispatch::main([anim] {
        if (auto d = anim->delegate.lock()) d->animationDidStop(*anim, false);
    });
}

void Layer::removeAllAnimations() {
    // Loops over a separate list of keys, as each removal erases from the map.
    for (const std::string& key : animationKeys()) removeAnimationForKey(key);
}

std::shared_ptr<const Animation> Layer::animationForKey(const std::string& key) const {
    const auto& animations = (rare_ ? *rare_ : rareDefaults()).animations;
    auto it = animations.find(key);
    return it == animations.end() ? nullptr : it->second->animation;
}

std::vector<std::string> Layer::animationKeys() const {
    const auto& animations = (rare_ ? *rare_ : rareDefaults()).animations;
    std::vector<std::pair<std::uint64_t, std::string>> ordered;
    for (const auto& [key, running] : animations) ordered.emplace_back(running->serial, key);
    // The map is sorted by key; sorting the pairs by serial gives the order in which the
    // animations were added.
    std::sort(ordered.begin(), ordered.end());
    std::vector<std::string> keys;
    for (auto& [serial, key] : ordered) keys.push_back(key);
    return keys;
}

std::optional<double> Layer::animationElapsed(const std::string& key) const {
    const auto& animations = (rare_ ? *rare_ : rareDefaults()).animations;
    auto it = animations.find(key);
    if (it == animations.end()) return std::nullopt;
    // Keeps growing past the duration for an animation that is kept after it ends.
    return base::RunLoop::main().now() - it->second->addedAt;
}

AnimationValue Layer::presentationValue(const std::string& keyPath) const {
    const auto& animations = (rare_ ? *rare_ : rareDefaults()).animations;
    AnimationValue result;
    std::uint64_t latest = 0;
    const double now = base::RunLoop::main().now();
    for (const auto& [key, running] : animations) {
        const auto* basic = dynamic_cast<const BasicAnimation*>(running->animation.get());
        // The map's order says nothing about age, so the serial decides: whatever was added before
        // the current best is skipped.
        if (!basic || basic->keyPath != keyPath || running->serial < latest) continue;
        const double elapsed = now - running->addedAt;
        const bool before = elapsed < basic->beginTime;
        // The end is exclusive: with beginTime 0.5 and duration 2, an elapsed time of 2.5 is
        // already after, and shows a value only when filling forwards.
        const bool after = elapsed >= basic->beginTime + std::max(0.0, basic->duration);
        const FillMode fill = basic->fillMode;
        const bool fillsForwards = fill == FillMode::Forwards || fill == FillMode::Both;
        const bool fillsBackwards = fill == FillMode::Backwards || fill == FillMode::Both;
        if ((before && !fillsBackwards) || (after && !fillsForwards)) continue;
        AnimationValue v = basic->valueAt(basic->progressAt(elapsed));
        // An animation without a value to show is passed over before it counts as latest, so it
        // doesn't hide an older one that has a value.
        if (std::holds_alternative<std::monostate>(v)) continue;
        result = std::move(v);
        latest = running->serial;
    }
    return result;
}

std::optional<double> Layer::presentationNumber(const std::string& keyPath) const {
    const AnimationValue v = presentationValue(keyPath);
    // A value of another type, such as a point, gives no number.
    if (const double* d = std::get_if<double>(&v)) return *d;
    return std::nullopt;
}

std::optional<Point> Layer::presentationPoint(const std::string& keyPath) const {
    const AnimationValue v = presentationValue(keyPath);
    if (const Point* p = std::get_if<Point>(&v)) return *p;
    return std::nullopt;
}

}  // namespace ui
