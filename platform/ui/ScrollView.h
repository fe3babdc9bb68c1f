#pragma once
// A view whose bounds origin is a movable window onto a larger content area: content size,
// offset and insets, paging, bouncing, and the drag-and-decelerate cycle reported to a weak
// delegate. Headless like the rest of the toolkit: an animated offset or a deceleration sets the
// final offset at once and reports its end after its duration on the run loop's clock.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ui/View.h"

namespace ui {

class GestureRecognizer;
class ScrollPanGestureRecognizer;
class ScrollView;

// Every operation is optional.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    // After every change of the content offset, by code or by a finger.
    virtual void scrollViewDidScroll(ScrollView& /*scrollView*/) {}
    virtual void scrollViewWillBeginDragging(ScrollView& /*scrollView*/) {}
    virtual void scrollViewDidEndDragging(ScrollView& /*scrollView*/, bool /*willDecelerate*/) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView& /*scrollView*/) {}
    virtual void scrollViewDidEndDecelerating(ScrollView& /*scrollView*/) {}
    // After an animated setContentOffset (or scroll to a row) has run its course.
    virtual void scrollViewDidEndScrollingAnimation(ScrollView& /*scrollView*/) {}
};

enum class ScrollIndicatorStyle { Default, Black, White };

class ScrollView : public View {
public:
    ScrollView();
    explicit ScrollView(const Rect& frame);
    ~ScrollView() override;

    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size);
    // Runs after every change of the content size, so views placed against the content's end
    // (a load-more strip) follow a list that was filled or emptied. Kept for the view's life.
    void addContentSizeObserver(std::function<void()> observer);
    Point contentOffset() const { return bounds().origin; }
    // Code may place the offset anywhere; only drags are kept to the content's range.
    void setContentOffset(Point offset);
    void setContentOffset(Point offset, bool animated);
    EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(const EdgeInsets& insets);
    // How far a bar lies over its top, as the screen's container last measured it: that much of
    // contentInset().top is the bar's. A change moves the top inset by the difference, and an
    // offset resting at the top stays there, so the first row starts below the bar.
    double topBarInset() const { return topBarInset_; }
    void setTopBarInset(double inset);
    // The offsets a drag comes to rest between (insets included).
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;

    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    // Lets a drag move (and bounce) along an axis even when the content fits.
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool b) { alwaysBounceVertical_ = b; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool b) { alwaysBounceHorizontal_ = b; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);

    // Indicators are not drawn; the flags are kept for whoever reads them.
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontal_ = shows; }
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool shows) { showsVertical_ = shows; }
    ScrollIndicatorStyle indicatorStyle() const { return indicatorStyle_; }
    void setIndicatorStyle(ScrollIndicatorStyle style) { indicatorStyle_ = style; }

    // A finger is down on it / it moves with a finger / it glides after one lifted.
    bool isTracking() const { return tracking_; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }

    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // The recogniser that turns drags into offsets.
    GestureRecognizer& panGestureRecognizer() const;
    // Whether a drag along the axis would move the content.
    bool scrollsHorizontally() const;
    bool scrollsVertically() const;

    // A mouse wheel or a touchpad's two fingers: the content moves by `delta` points as under a
    // dragging finger (held back past the edges when it bounces), and comes to rest as a finger
    // lifted without a flick leaves it (back inside, onto a page) once no turn came for
    // kWheelRestDelay. Ignored while a finger drags it.
    void scrollByWheel(Point delta);
    static constexpr double kWheelRestDelay = 0.15;

    static constexpr double kScrollAnimationDuration = 0.3;
    static constexpr double kDecelerationDuration = 0.5;
    // A release faster than this (points per second) turns the page; slower settles on the nearest.
    static constexpr double kPagingFlickVelocity = 250;
    // How far a released drag glides per point-per-second of speed.
    static constexpr double kMomentumSeconds = 0.5;

protected:
    // After every offset change, before the delegate hears of it.
    virtual void contentOffsetDidChange() {}
    // When a finger starts to move the content.
    virtual void dragWillBegin() {}

private:
    friend class ScrollPanGestureRecognizer;
    void init();
    void beginDrag();
    void dragBy(Point translation);
    void endDrag(Point velocity);
    void setTracking(bool tracking) { tracking_ = tracking; }
    void stopMotion();
    Point restingOffset(Point velocity) const;
    // Runs `then` after `delay` unless stopMotion comes first.
    void scheduleEnd(double delay, void (ScrollView::*then)());
    void finishScrollingAnimation();
    void finishDeceleration();
    void endWheel();

    Size contentSize_;
    std::vector<std::function<void()>> contentSizeObservers_;
    EdgeInsets contentInset_;
    double topBarInset_ = 0;
    std::weak_ptr<ScrollViewDelegate> delegate_;
    std::shared_ptr<ScrollPanGestureRecognizer> pan_;
    Point dragStart_;
    Point wheelTranslation_;
    std::uint64_t endTimer_ = 0;
    bool pagingEnabled_ = false;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool scrollEnabled_ = true;
    bool showsHorizontal_ = true;
    bool showsVertical_ = true;
    ScrollIndicatorStyle indicatorStyle_ = ScrollIndicatorStyle::Default;
    bool tracking_ = false;
    bool dragging_ = false;
    bool decelerating_ = false;
    bool animating_ = false;
    bool wheeling_ = false;
};

}  // namespace ui
