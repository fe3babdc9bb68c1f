#include "ui/View.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <unordered_set>
#include <utility>

#include "base/Log.h"
#include "base/RunLoop.h"
#include "ui/BlockPool.h"
#include "ui/GestureRecognizer.h"
#include "ui/Layer.h"

namespace ui {

namespace {

// Views marked for layout since the last pass; the pass runs once per run-loop turn.
std::vector<std::weak_ptr<View>>& pendingLayout() {
    static std::vector<std::weak_ptr<View>> pending;
    return pending;
}
// Alive while a posted layout pass waits; a run loop that drops its queue drops the pass too.
std::weak_ptr<int> gLayoutPassToken;

constexpr Color kSystemTint = Color::rgb(0, 122, 255);

// Plain views' layers are the most common blocks of all.
std::shared_ptr<Layer> makePlainLayer() { return std::allocate_shared<Layer>(detail::PoolAllocator<Layer>{}); }

// Walks a snapshot of `views`, each kept alive for the walk, so a step may change the list. The
// snapshots share one stack: walks (nested ones too) allocate nothing once it has grown.
std::vector<std::shared_ptr<View>>& snapshotStack() {
    static std::vector<std::shared_ptr<View>> stack;
    return stack;
}

template <class Step>
void forEachOf(const std::vector<std::shared_ptr<View>>& views, Step&& step) {
    if (views.empty()) return;
    auto& stack = snapshotStack();
    const std::size_t base = stack.size();
    stack.insert(stack.end(), views.begin(), views.end());
    const std::size_t end = stack.size();
    struct Pop {
        std::size_t base;
        ~Pop() {
            auto& stack = snapshotStack();
            // One at a time: a view let go here may itself walk the stack as it goes.
            while (stack.size() > base) {
                auto last = std::move(stack.back());
                stack.pop_back();
            }
        }
    } pop{base};
    // By index: nested walks may move the stack's storage, never its entries below their base.
    for (std::size_t i = base; i < end; ++i) step(*stack[i]);
}

ContentsGravity gravityFor(ContentMode mode) {
    static constexpr std::pair<ContentMode, ContentsGravity> table[] = {
        {ContentMode::ScaleToFill, ContentsGravity::Resize},
        {ContentMode::ScaleAspectFit, ContentsGravity::ResizeAspect},
        {ContentMode::ScaleAspectFill, ContentsGravity::ResizeAspectFill},
        {ContentMode::Redraw, ContentsGravity::Resize},
        {ContentMode::Center, ContentsGravity::Center},
        {ContentMode::Top, ContentsGravity::Top},
        {ContentMode::Bottom, ContentsGravity::Bottom},
        {ContentMode::Left, ContentsGravity::Left},
        {ContentMode::Right, ContentsGravity::Right},
        {ContentMode::TopLeft, ContentsGravity::TopLeft},
        {ContentMode::TopRight, ContentsGravity::TopRight},
        {ContentMode::BottomLeft, ContentsGravity::BottomLeft},
        {ContentMode::BottomRight, ContentsGravity::BottomRight},
    };
    for (const auto& [m, g] : table)
        if (m == mode) return g;
    return ContentsGravity::Resize;
}

}  // namespace

View::View() : layer_(makePlainLayer()) { init(); }

// While it is made, a view has no subviews, already needs layout and cannot be listed for a pass
// yet: placing its layer is all that setFrame would do.
View::View(const Rect& frame) : View() { layer_->setFrame(frame); }

View::View(std::shared_ptr<Layer> layer) : layer_(layer ? std::move(layer) : makePlainLayer()) { init(); }

// Views belong to the main thread.
#define UI_ASSERT_MAIN_THREAD() assert(base::RunLoop::isMainThread())

void View::init() {
    UI_ASSERT_MAIN_THREAD();
    layer_->owner = this;
}

View::~View() {
    for (auto& r : recognizers_) r->attach(nullptr);
    // When this layer dies with this view, a child that dies too keeps its layer in it: the
    // layer's end lets go of them all at once.
    const bool layerDies = layer_.use_count() == 1;
    // Back to front: each child's layer is then the last sublayer, let go without a search.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        View& child = **it;
        child.superview_ = nullptr;
        if (!layerDies || it->use_count() > 1) child.layer_->removeFromSuperlayer();
        // A child someone else keeps is a root now; what it still has to lay out gets its pass.
        if (child.subtreeNeedsLayout_ && it->use_count() > 1) scheduleLayout(child);
    }
    if (layer_->owner == this) layer_->owner = nullptr;
}

// --- Geometry ---------------------------------------------------------------------------------

Rect View::frame() const { return layer_->frame(); }

void View::setFrame(const Rect& frame) {
    const Size old = bounds().size;
    layer_->setFrame(frame);
    if (bounds().size != old) sizeChanged(old);
}

const Rect& View::bounds() const { return layer_->bounds(); }

void View::setBounds(const Rect& b) {
    const Size old = bounds().size;
    layer_->setBounds(b);
    if (b.size != old) sizeChanged(old);
}

void View::sizeChanged(Size oldSize) {
    if (autoresizesSubviews_)
        forEachOf(subviews_, [&](View& child) {
            if (child.autoresizingMask_ != AutoresizingMask::None) child.resizeWithOldSuperviewSize(oldSize);
        });
    setNeedsLayout();
}

namespace {

// Shares `delta` among the flexible ones of (leading margin, length, trailing margin).
void share(double delta, double (&parts)[3], const bool (&flexible)[3]) {
    double total = 0;
    int count = 0;
    for (int i = 0; i < 3; ++i)
        if (flexible[i]) {
            total += std::max(0.0, parts[i]);
            ++count;
        }
    if (count == 0) return;
    for (int i = 0; i < 3; ++i)
        if (flexible[i]) parts[i] += total > 0 ? delta * std::max(0.0, parts[i]) / total : delta / count;
}

}  // namespace

void View::resizeWithOldSuperviewSize(Size oldSize) {
    const Size now = superview_->bounds().size;
    const auto has = [this](AutoresizingMask m) {
        return (static_cast<unsigned>(autoresizingMask_) & static_cast<unsigned>(m)) != 0;
    };
    const Rect f = frame();
    double h[3] = {f.x(), f.width(), oldSize.width - f.maxX()};
    double v[3] = {f.y(), f.height(), oldSize.height - f.maxY()};
    share(now.width - oldSize.width, h,
          {has(AutoresizingMask::FlexibleLeftMargin), has(AutoresizingMask::FlexibleWidth),
           has(AutoresizingMask::FlexibleRightMargin)});
    share(now.height - oldSize.height, v,
          {has(AutoresizingMask::FlexibleTopMargin), has(AutoresizingMask::FlexibleHeight),
           has(AutoresizingMask::FlexibleBottomMargin)});
    setFrame({h[0], v[0], std::max(0.0, h[1]), std::max(0.0, v[1])});
}

Point View::center() const { return layer_->position(); }

void View::setCenter(Point c) { layer_->setPosition(c); }

const AffineTransform& View::transform() const { return layer_->transform(); }

void View::setTransform(const AffineTransform& t) { layer_->setTransform(t); }

AffineTransform View::transformToRoot() const {
    AffineTransform t;
    for (const View* v = this; v->superview_; v = v->superview_) t = t.concat(v->layer_->transformToSuperlayer());
    return t;
}

Point View::convertPointTo(Point p, const View* view) const {
    const AffineTransform toRoot = transformToRoot();
    if (!view) return toRoot.apply(p);
    return toRoot.concat(view->transformToRoot().inverted()).apply(p);
}

Point View::convertPointFrom(Point p, const View* view) const {
    const AffineTransform fromRoot = transformToRoot().inverted();
    if (!view) return fromRoot.apply(p);
    return view->transformToRoot().concat(fromRoot).apply(p);
}

Rect View::convertRectTo(const Rect& r, const View* view) const {
    const AffineTransform toRoot = transformToRoot();
    if (!view) return toRoot.apply(r);
    return toRoot.concat(view->transformToRoot().inverted()).apply(r);
}

Rect View::convertRectFrom(const Rect& r, const View* view) const {
    const AffineTransform fromRoot = transformToRoot().inverted();
    if (!view) return fromRoot.apply(r);
    return view->transformToRoot().concat(fromRoot).apply(r);
}

// --- Look -------------------------------------------------------------------------------------

double View::alpha() const { return layer_->opacity(); }

void View::setAlpha(double alpha) {
    if (std::isnan(alpha)) return;  // a bad computation keeps the alpha it had
    layer_->setOpacity(std::clamp(alpha, 0.0, 1.0));
}

bool View::isHidden() const { return layer_->isHidden(); }

void View::setHidden(bool hidden) {
    // A field nobody can see keeps no focus, and so no keyboard over the screen.
    if (hidden) endEditing(true);
    layer_->setHidden(hidden);
}

std::optional<Color> View::backgroundColor() const { return layer_->backgroundColor(); }

void View::setBackgroundColor(const std::optional<Color>& color) { layer_->setBackgroundColor(color); }

bool View::clipsToBounds() const { return layer_->masksToBounds(); }

void View::setClipsToBounds(bool clips) { layer_->setMasksToBounds(clips); }

void View::setContentMode(ContentMode mode) {
    if (contentMode_ == mode) return;
    contentMode_ = mode;
    layer_->setContentsGravity(gravityFor(mode));
}

Color View::tintColor() const {
    for (const View* v = this; v; v = v->superview_)
        if (v->tintColor_) return *v->tintColor_;
    return kSystemTint;
}

void View::setTintColor(const std::optional<Color>& color) {
    if (tintColor_ == color) return;
    const Color before = tintColor();
    tintColor_ = color;
    if (tintColor() != before) notifyTintChange();
}

void View::notifyTintChange() {
    tintColorDidChange();
    forEachOf(subviews_, [](View& child) {
        if (!child.tintColor_) child.notifyTintChange();
    });
}

void View::setNeedsDisplay() { layer_->setNeedsDisplay(); }

// --- Identity ---------------------------------------------------------------------------------

View* View::viewWithTag(int tag) {
    if (tag_ == tag) return this;
    for (auto& child : subviews_)
        if (View* found = child->viewWithTag(tag)) return found;
    return nullptr;
}

// --- Hierarchy --------------------------------------------------------------------------------

std::size_t View::indexOf(const View* view) const {
    for (std::size_t i = 0; i < subviews_.size(); ++i)
        if (subviews_[i].get() == view) return i;
    return subviews_.size();
}

bool View::isDescendantOf(const View* ancestor) const {
    for (const View* v = this; v; v = v->superview_)
        if (v == ancestor) return true;
    return false;
}

View* View::rootView() {
    View* v = this;
    while (v->superview_) v = v->superview_;
    return v;
}

const View* View::rootView() const { return const_cast<View*>(this)->rootView(); }

Window* View::window() const { return rootView()->asWindow(); }

void View::addSubview(std::shared_ptr<View> view) {
    const std::size_t end = subviews_.size() - (view && view->superview_ == this ? 1 : 0);
    insertSubviewAt(std::move(view), end);
}

void View::insertSubview(std::shared_ptr<View> view, std::size_t index) { insertSubviewAt(std::move(view), index); }

void View::insertSubviewAbove(std::shared_ptr<View> view, const View* sibling) {
    std::size_t i = indexOf(sibling);
    if (i == subviews_.size()) return addSubview(std::move(view));
    // Counted once the moving view has left its place.
    if (view && view->superview_ == this && indexOf(view.get()) < i) --i;
    insertSubviewAt(std::move(view), i + 1);
}

void View::insertSubviewBelow(std::shared_ptr<View> view, const View* sibling) {
    std::size_t i = indexOf(sibling);
    if (i == subviews_.size()) return addSubview(std::move(view));
    if (view && view->superview_ == this && indexOf(view.get()) < i) --i;
    insertSubviewAt(std::move(view), i);
}

void View::placeLayerOf(std::size_t index) {
    // Below the next subview's layer, or on top of every sublayer for the last subview.
    if (index + 1 < subviews_.size())
        layer_->insertSublayerBelow(subviews_[index]->layer_, subviews_[index + 1]->layer_.get());
    else
        layer_->addSublayer(subviews_[index]->layer_);
}

void View::insertSubviewAt(std::shared_ptr<View> view, std::size_t index) {
    UI_ASSERT_MAIN_THREAD();
    // Only a view with subviews can hold this one.
    if (!view || view.get() == this || (!view->subviews_.empty() && isDescendantOf(view.get()))) {
        base::log::warning("ui::View: refused to add a view to itself or to its own subtree");
        return;
    }
    if (view->superview_ == this) {
        // A move among siblings: no hooks, only the order changes.
        const std::size_t from = indexOf(view.get());
        subviews_.erase(subviews_.begin() + static_cast<std::ptrdiff_t>(from));
        index = std::min(index, subviews_.size());
        subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
        placeLayerOf(index);
        return;
    }
    Window* oldWindow = view->window();
    Window* newWindow = window();
    // The subtree hears of a tint change only when the colour it inherits really changes.
    const std::optional<Color> tintBefore = view->tintColor_ ? std::nullopt : std::optional(view->tintColor());
    view->willMoveToSuperview(this);
    if (oldWindow != newWindow) view->notifyWindowChange(newWindow, true);
    // The views listed for layout last are those just made and set up, this one and its own: once
    // it joins a tree, the pass asked for below reaches them, so they leave the list. Left listed,
    // an entry would hold its view's memory until the pass though the view may go long before
    // (rows built and dropped within one run-loop turn). A view still being made asks for no pass.
    if (!weak_from_this().expired())
        for (auto& pending = pendingLayout(); !pending.empty(); pending.pop_back()) {
            const auto listed = pending.back().lock();
            if (listed && !listed->isDescendantOf(view.get())) break;
            if (listed) listed->layoutScheduled_ = false;
        }
    if (View* old = view->superview_) {
        old->willRemoveSubview(view.get());
        old->subviews_.erase(old->subviews_.begin() + static_cast<std::ptrdiff_t>(old->indexOf(view.get())));
        view->superview_ = nullptr;
    }
    index = std::min(index, subviews_.size());
    // Room for a few at once: most views that take subviews take several.
    if (subviews_.capacity() == 0) subviews_.reserve(4);
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
    view->superview_ = this;
    placeLayerOf(index);
    view->didMoveToSuperview();
    if (oldWindow != newWindow) view->notifyWindowChange(newWindow, false);
    if (!view->tintColor_ && (!tintBefore || view->tintColor() != *tintBefore)) view->notifyTintChange();
    didAddSubview(view.get());
    // The parent's pass reaches the child and what it holds: its root is found at the pass.
    setNeedsLayout();
}

void View::removeFromSuperview() {
    UI_ASSERT_MAIN_THREAD();
    View* parent = superview_;
    if (!parent) return;
    // Keeps this view alive until the hooks have run, whoever else holds it.
    const std::shared_ptr<View> keep = parent->subviews_[parent->indexOf(this)];
    if (auto* focused = dynamic_cast<View*>(Responder::firstResponder()); focused && focused->isDescendantOf(this))
        endEditing(true);
    Window* oldWindow = window();
    const Color tintBefore = tintColor();
    willMoveToSuperview(nullptr);
    if (oldWindow) notifyWindowChange(nullptr, true);
    parent->willRemoveSubview(this);
    parent->subviews_.erase(parent->subviews_.begin() + static_cast<std::ptrdiff_t>(parent->indexOf(this)));
    superview_ = nullptr;
    layer_->removeFromSuperlayer();
    // A root now: what it still has to lay out gets a pass of its own.
    if (subtreeNeedsLayout_) scheduleLayout(*this);
    didMoveToSuperview();
    if (oldWindow) notifyWindowChange(nullptr, false);
    if (!tintColor_ && tintColor() != tintBefore) notifyTintChange();
}

void View::bringSubviewToFront(const View* view) {
    const std::size_t i = indexOf(view);
    if (i == subviews_.size()) return;
    auto moving = subviews_[i];
    subviews_.erase(subviews_.begin() + static_cast<std::ptrdiff_t>(i));
    subviews_.push_back(moving);
    layer_->addSublayer(moving->layer_);
}

void View::sendSubviewToBack(const View* view) {
    const std::size_t i = indexOf(view);
    if (i == subviews_.size()) return;
    auto moving = subviews_[i];
    subviews_.erase(subviews_.begin() + static_cast<std::ptrdiff_t>(i));
    subviews_.insert(subviews_.begin(), moving);
    layer_->insertSublayer(moving->layer_, 0);
}

void View::notifyWindowChange(Window* newWindow, bool before) {
    if (before)
        willMoveToWindow(newWindow);
    else
        didMoveToWindow();
    forEachOf(subviews_, [&](View& child) { child.notifyWindowChange(newWindow, before); });
}

// --- Hit testing ------------------------------------------------------------------------------

bool View::acceptsTouches() const { return userInteractionEnabled_; }

bool View::pointInside(Point p) const { return bounds().contains(p); }

View* View::hitTest(Point p) {
    if (isHidden() || alpha() < 0.01 || !acceptsTouches() || !pointInside(p)) return nullptr;
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        View& child = **it;
        const Point inChild = child.layer_->transformToSuperlayer().inverted().apply(p);
        if (View* hit = child.hitTest(inChild)) return hit;
    }
    return this;
}

// --- Gestures ---------------------------------------------------------------------------------

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer) {
    if (!recognizer) return;
    if (View* old = recognizer->view()) {
        if (old == this) return;
        old->removeGestureRecognizer(recognizer.get());
    }
    recognizer->attach(this);
    recognizers_.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
    auto it = std::find_if(recognizers_.begin(), recognizers_.end(),
                           [&](const auto& r) { return r.get() == recognizer; });
    if (it == recognizers_.end()) return;
    (*it)->attach(nullptr);
    recognizers_.erase(it);
}

// --- Layout -----------------------------------------------------------------------------------

void View::setNeedsLayout() {
    UI_ASSERT_MAIN_THREAD();
    needsLayout_ = true;
    markSubtreeNeedsLayout();
    scheduleLayout(*this);
}

void View::markSubtreeNeedsLayout() {
    // A marked view's ancestors are marked: the walk up stops at the first.
    for (View* v = this; v && !v->subtreeNeedsLayout_; v = v->superview_) v->subtreeNeedsLayout_ = true;
}

void View::scheduleLayout(View& marked) {
    // The pass lays out whole trees from their roots, so one listed view per tree is enough: a
    // listed view above this one, else the root, stands in for it (while the root is not shared
    // yet, this view itself).
    View* above = &marked;
    while (!above->layoutScheduled_ && above->superview_) above = above->superview_;
    View& view = above != &marked && (above->layoutScheduled_ || !above->weak_from_this().expired()) ? *above : marked;
    if (!view.layoutScheduled_) {
        auto self = view.weak_from_this().lock();
        if (!self) return;  // not shared yet (being made): laid out when it joins a tree
        view.layoutScheduled_ = true;
        pendingLayout().push_back(std::static_pointer_cast<View>(self));
    }
    if (gLayoutPassToken.expired()) {
        auto token = std::make_shared<int>(0);
        gLayoutPassToken = token;
        base::RunLoop::main().post([token] { runLayoutPass(); });
    }
}

void View::runLayoutPass() {
    // Layout asked for from here on goes to the next pass.
    gLayoutPassToken.reset();
    // A pass after many rows were built has thousands of views under as many roots: the roots
    // are told apart by a set, in the order they were first seen.
    std::vector<std::shared_ptr<View>> roots;
    std::unordered_set<const View*> seen;
    for (auto& weak : std::exchange(pendingLayout(), {})) {
        auto view = weak.lock();
        if (!view) continue;
        view->layoutScheduled_ = false;
        auto root = std::static_pointer_cast<View>(view->rootView()->weak_from_this().lock());
        if (root && seen.insert(root.get()).second) roots.push_back(std::move(root));
    }
    for (auto& root : roots) root->layoutIfNeeded();
}

void View::layoutIfNeeded() {
    if (!subtreeNeedsLayout_) return;
    if (needsLayout_) {
        needsLayout_ = false;
        layoutSubviews();
    }
    forEachOf(subviews_, [](View& child) { child.layoutIfNeeded(); });
    // Clean only when nothing below asked again meanwhile.
    if (needsLayout_) return;
    for (const auto& child : subviews_)
        if (child->subtreeNeedsLayout_) return;
    subtreeNeedsLayout_ = false;
}

Size View::sizeThatFits(Size) const { return bounds().size; }

void View::sizeToFit() {
    const Rect f = frame();
    setFrame({f.origin, sizeThatFits(bounds().size)});
}

bool View::endEditing(bool force) {
    auto* focused = dynamic_cast<View*>(Responder::firstResponder());
    if (!focused || !focused->isDescendantOf(this)) return true;
    const bool saved = forcingResign_;
    forcingResign_ = force;
    focused->resignFirstResponder();
    forcingResign_ = saved;
    focused = dynamic_cast<View*>(Responder::firstResponder());
    return !focused || !focused->isDescendantOf(this);
}

// --- Responder chain --------------------------------------------------------------------------

Responder* View::nextResponder() const {
    if (auto controller = viewController_.lock()) return controller.get();
    return superview_;
}

}  // namespace ui
