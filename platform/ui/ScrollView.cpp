/*
 * Slides a view's bounds origin over a larger content area and decides where drags, wheel turns
 * and flicks leave it. Finger and wheel share one cycle: beginDrag notes the start offset, dragBy
 * places the content from the total translation, and endDrag picks a resting offset and glides
 * there. Offset changes made here pass through the one-argument setContentOffset, which tells the
 * subclass hook and then the delegate. One timer, endTimer_, holds whichever end is pending, so
 * scheduling a new end drops the earlier one, and stopMotion drops it unreported.
 */
#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "base/RunLoop.h"
#include "ui/Make.h"
#include "ui/RunningAnimations.h"
#include "ui/ScrollPanGestureRecognizer.h"

namespace ui {

namespace {

constexpr double kEpsilon = 1e-9;

// A drag past the edge moves the content half as far as the finger.
double rubberBand(double proposed, double lo, double hi, bool bounces) {
    if (proposed < lo) return bounces ? lo - (lo - proposed) / 2 : lo;
    if (proposed > hi) return bounces ? hi + (proposed - hi) / 2 : hi;
    return proposed;
}

// Picks where one axis comes to rest, with velocity in the content's direction. On 320-point pages
// at offset 60, a flick above 250 gives ceil(0.1875) = 1, so 320, while a slow release rounds back
// to 0. The epsilon keeps a flick from skipping a page when the index is a hair past a whole
// number. Without paging, a speed of 1000 glides 500 points on.
double restingPosition(double offset, double velocity, double page, bool paging, double lo, double hi) {
    double target = offset;
    if (paging && page > kEpsilon) {
        const double index = offset / page;
        const double chosen = velocity > ScrollView::kPagingFlickVelocity    ? std::ceil(index - kEpsilon)
                              : velocity < -ScrollView::kPagingFlickVelocity ? std::floor(index + kEpsilon)
                                                                             : std::round(index);
        target = chosen * page;
    } else if (!paging) {
        target = offset + velocity * ScrollView::kMomentumSeconds;
    }
    // std::clamp needs its low bound not above its high one, hence the max.
    return std::clamp(target, lo, std::max(lo, hi));
}

}  // namespace

ScrollView::ScrollView() { init(); }

ScrollView::ScrollView(const Rect& frame) : View(frame) { init(); }

ScrollView::~ScrollView() {
    if (endTimer_) base::RunLoop::main().cancel(endTimer_);
}

void ScrollView::init() {
    setClipsToBounds(true);
    pan_ = make<ScrollPanGestureRecognizer>();
    addGestureRecognizer(pan_);
}

GestureRecognizer& ScrollView::panGestureRecognizer() const { return *pan_; }

void ScrollView::setContentSize(Size size) {
    if (size.width < 0 || !std::isfinite(size.width)) size.width = 0;
    if (size.height < 0 || !std::isfinite(size.height)) size.height = 0;
    if (contentSize_ == size) return;
    contentSize_ = size;
    setNeedsLayout();
    // An observer may add another.
    for (std::size_t i = 0; i < contentSizeObservers_.size(); ++i) {
        // Called through a copy, since an observer that adds another may reallocate the vector
        // while it runs; the added one is reached in this same pass.
        auto observer = contentSizeObservers_[i];
        observer();
    }
}

void ScrollView::addContentSizeObserver(std::function<void()> observer) {
    if (observer) contentSizeObservers_.push_back(std::move(observer));
}

void ScrollView::setContentInset(const EdgeInsets& given) {
    const auto finite = [](double v) { return std::isfinite(v) ? v : 0.0; };
    const EdgeInsets insets{finite(given.top), finite(given.left), finite(given.bottom), finite(given.right)};
    if (contentInset_ == insets) return;
    contentInset_ = insets;
    setNeedsLayout();
}

void ScrollView::setTopBarInset(double inset) {
    if (!std::isfinite(inset)) inset = 0;
    inset = std::max(0.0, inset);
    if (inset == topBarInset_) return;
    // Measured before the inset changes, because the minimum moves with it: a bar growing from 0
    // to 64 turns a resting offset of 0 into -64, while a list scrolled further down keeps its
    // offset.
    const bool atTop = std::abs(contentOffset().y - minimumContentOffset().y) < kEpsilon;
    EdgeInsets insets = contentInset_;
    insets.top += inset - topBarInset_;
    topBarInset_ = inset;
    setContentInset(insets);
    if (atTop) setContentOffset({contentOffset().x, minimumContentOffset().y});
}

void ScrollView::setScrollEnabled(bool enabled) {
    if (scrollEnabled_ == enabled) return;
    scrollEnabled_ = enabled;
    pan_->setEnabled(enabled);
}

// Adding zero keeps a zero inset from making a negative zero.
Point ScrollView::minimumContentOffset() const { return {0.0 - contentInset_.left + 0.0, 0.0 - contentInset_.top + 0.0}; }

// Content shorter than the view would put the end before the start, so the start wins: without
// insets, 300 points of content in a 480-point view give 0 rather than -180.
Point ScrollView::maximumContentOffset() const {
    const Point lo = minimumContentOffset();
    const Size b = bounds().size;
    return {std::max(lo.x, contentSize_.width + contentInset_.right - b.width),
            std::max(lo.y, contentSize_.height + contentInset_.bottom - b.height)};
}

bool ScrollView::scrollsHorizontally() const {
    if (!scrollEnabled_) return false;
    return maximumContentOffset().x > minimumContentOffset().x + kEpsilon || (bounces_ && alwaysBounceHorizontal_);
}

bool ScrollView::scrollsVertically() const {
    if (!scrollEnabled_) return false;
    return maximumContentOffset().y > minimumContentOffset().y + kEpsilon || (bounces_ && alwaysBounceVertical_);
}

void ScrollView::setContentOffset(Point offset) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y) || offset == contentOffset()) return;
    setBounds({offset, bounds().size});
    contentOffsetDidChange();
    if (auto d = delegate()) d->scrollViewDidScroll(*this);
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    if (!animated) {
        if (animating_) stopMotion();
        return setContentOffset(offset);
    }
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y) || offset == contentOffset()) return;
    stopMotion();
    // Set before the offset changes, so a delegate that answers the scroll with an unanimated
    // two-argument call clears it through stopMotion and no end is scheduled.
    animating_ = true;
    setContentOffset(offset);
    if (animating_) scheduleEnd(kScrollAnimationDuration, &ScrollView::finishScrollingAnimation);
}

void ScrollView::stopMotion() {
    if (endTimer_) base::RunLoop::main().cancel(endTimer_);
    endTimer_ = 0;
    animating_ = false;
    decelerating_ = false;
}

void ScrollView::scheduleEnd(double delay, void (ScrollView::*then)()) {
    if (endTimer_) base::RunLoop::main().cancel(endTimer_);
    std::weak_ptr<Responder> weak = weak_from_this();
    endTimer_ = base::RunLoop::main().schedule(delay, [weak, then, running = RunningAnimations::begin()] {
        if (auto self = std::static_pointer_cast<ScrollView>(weak.lock())) {
            // Cleared before the call, so a follow-up motion started by the delegate keeps its own
            // timer id.
            self->endTimer_ = 0;
            ((*self).*then)();
        }
    });
}

void ScrollView::finishScrollingAnimation() {
    animating_ = false;
    if (auto d = delegate()) d->scrollViewDidEndScrollingAnimation(*this);
}

void ScrollView::finishDeceleration() {
    decelerating_ = false;
    if (auto d = delegate()) d->scrollViewDidEndDecelerating(*this);
}

// --- Dragging ---------------------------------------------------------------------------------

void ScrollView::beginDrag() {
    stopMotion();
    dragging_ = true;
    dragStart_ = contentOffset();
    dragWillBegin();
    if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
}

// Works from the start offset and the whole translation, not step by step, so the halving past an
// edge is not applied again at each move. Starting at 0, a finger 80 points down proposes -80 and
// lands on -40.
void ScrollView::dragBy(Point translation) {
    if (!dragging_) return;
    const Point lo = minimumContentOffset(), hi = maximumContentOffset();
    Point p = dragStart_;
    if (scrollsHorizontally()) p.x = rubberBand(dragStart_.x - translation.x, lo.x, hi.x, bounces_);
    if (scrollsVertically()) p.y = rubberBand(dragStart_.y - translation.y, lo.y, hi.y, bounces_);
    setContentOffset(p);
}

Point ScrollView::restingOffset(Point velocity) const {
    const Point lo = minimumContentOffset(), hi = maximumContentOffset();
    const Point now = contentOffset();
    Point target = now;
    if (scrollsHorizontally())
        target.x = restingPosition(now.x, velocity.x, bounds().width(), pagingEnabled_, lo.x, hi.x);
    if (scrollsVertically())
        target.y = restingPosition(now.y, velocity.y, bounds().height(), pagingEnabled_, lo.y, hi.y);
    return target;
}

void ScrollView::endDrag(Point fingerVelocity) {
    if (!dragging_) return;
    dragging_ = false;
    // The content moves against the finger.
    const Point target = restingOffset(fingerVelocity * -1.0);
    const bool willDecelerate = target != contentOffset();
    if (auto d = delegate()) d->scrollViewDidEndDragging(*this, willDecelerate);
    if (!willDecelerate || dragging_) return;
    decelerating_ = true;
    if (auto d = delegate()) d->scrollViewWillBeginDecelerating(*this);
    // Cleared when the delegate starts an animated scroll in that call, whose offset must not be
    // overwritten by target.
    if (!decelerating_) return;
    setContentOffset(target);
    if (decelerating_) scheduleEnd(kDecelerationDuration, &ScrollView::finishDeceleration);
}

void ScrollView::scrollByWheel(Point delta) {
    if (!scrollEnabled_ || (dragging_ && !wheeling_)) return;
    if (!wheeling_) {
        beginDrag();
        wheeling_ = true;
        wheelTranslation_ = {};
    }
    // The content follows the wheel; a finger moves against the content it reveals.
    wheelTranslation_ = wheelTranslation_ - delta;
    // Two turns of 40 make a translation of -80, which dragBy subtracts from the start offset to
    // reach 80.
    dragBy(wheelTranslation_);
    scheduleEnd(kWheelRestDelay, &ScrollView::endWheel);
}

void ScrollView::endWheel() {
    wheeling_ = false;
    // No speed, so endDrag only pulls the content inside or rounds it to the nearest page.
    endDrag({});
}

}  // namespace ui
