/*
 * Watches a scroll view's pan gesture and turns a pull past the content's edge into one run of the
 * owner's action. The shared base keeps the state, the label and the spinner; header and footer
 * supply the geometry, the texts and the inset that makes room for the strip. A drag reaches
 * dragChanged(), which asks overscroll() how far the content is pulled and, on release, either
 * goes idle or calls refresh(). That queues the action on the main queue, and the strip stays in
 * Refreshing until the owner ends it or removes it.
 */
#include "kit/RefreshControl.h"

#include <algorithm>

#include "base/Dispatch.h"
#include "kit/ImageManager.h"
#include "ui/ActivityIndicator.h"
#include "ui/Font.h"
#include "ui/GestureRecognizer.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/ScrollView.h"

namespace kit {

namespace {

// A list has one header and one footer: attaching another replaces the one it had, so a screen
// that sets its list up again does not run its action twice.
template <class Control>
void removeExisting(ui::ScrollView& scroll) {
    // The loop runs over a copy because remove() takes the strip out of the very list being
    // walked.
    for (const auto& view : std::vector(scroll.subviews()))
        if (auto* old = dynamic_cast<Control*>(view.get())) old->remove();
}

// One text per RefreshState in the enum's order, as textFor() indexes with the state's number;
// reordering the enum means reordering both tables.
const char* const kHeaderTexts[] = {"下拉刷新", "松开刷新", "正在刷新…", ""};
const char* const kFooterTexts[] = {"上拉加载更多", "松开加载更多", "正在加载…", "没有更多了"};
}  // namespace

RefreshControl::~RefreshControl() = default;

// Needs an object already held by a shared_ptr, because it uses shared_from_this(); the static
// attach() functions see to that. It also calls the virtual place() and textFor(), so it cannot
// move into the base constructor.
void RefreshControl::attach(ui::ScrollView& scroll, Action action) {
    scroll_ = &scroll;
    action_ = std::move(action);
    setBackgroundColor(ui::Color::clear());
    label_ = ui::make<ui::Label>();
    label_->setFont(ui::Font::systemFont(13));
    label_->setTextColor(ui::Color::grey(0.5));
    label_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(label_);
    spinner_ = ui::make<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::Gray);
    addSubview(spinner_);
    // Comes after both views are made, since setState() writes to the label and the spinner.
    setState(RefreshState::Idle);
    scroll.addSubview(std::static_pointer_cast<ui::View>(shared_from_this()));
    place();

    // The recogniser keeps its targets; a removed control's just does nothing.
    std::weak_ptr<RefreshControl> weak = std::static_pointer_cast<RefreshControl>(shared_from_this());
    // A list filled after the strip was attached (a reload) moves its end: the footer follows it
    // rather than lying over the first rows.
    scroll.addContentSizeObserver([weak] {
        if (auto self = weak.lock(); self && self->scroll_) self->place();
    });
    scroll.panGestureRecognizer().addTarget([weak](ui::GestureRecognizer& pan) {
        auto self = weak.lock();
        if (!self || !self->scroll_) return;
        const auto s = pan.state();
        if (s == ui::GestureState::Began || s == ui::GestureState::Changed) self->dragChanged(false);
        if (s == ui::GestureState::Ended || s == ui::GestureState::Cancelled) self->dragChanged(true);
    });
}

// The state changes only here, so text, spinner and state cannot drift apart.
void RefreshControl::setState(RefreshState state) {
    state_ = state;
    label_->setText(textFor(state));
    if (state == RefreshState::Refreshing)
        spinner_->startAnimating();
    else
        spinner_->stopAnimating();
    setNeedsLayout();
}

void RefreshControl::layoutSubviews() {
    const ui::Rect b = bounds();
    label_->setFrame({0, 0, b.width(), b.height()});
    // The spinner sits 70 points left of the middle: in a strip 375 wide its centre is at x 117.5,
    // y 27.
    spinner_->setCenter({b.width() / 2 - 70, b.height() / 2});
}

// Follows one drag. While the finger moves, the label shows the present pull; on release the
// furthest pull of the drag decides, so 60 points pulled and then eased back to 20 still
// refreshes, as 60 is past kHeight (54).
void RefreshControl::dragChanged(bool ended) {
    place();
    // A running load or an exhausted list ignores pulls, though place() above has still updated
    // the frame.
    if (state_ == RefreshState::Refreshing || state_ == RefreshState::NoMoreData) return;
    const double now = overscroll();
    pulled_ = std::max(pulled_, now);
    if (!ended) {
        setState(now >= kHeight ? RefreshState::Pulling : RefreshState::Idle);
        return;
    }
    const bool past = pulled_ >= kHeight;
    pulled_ = 0;
    if (past)
        refresh();
    else
        setState(RefreshState::Idle);
}

void RefreshControl::beginRefreshing() {
    if (!scroll_ || state_ == RefreshState::Refreshing) return;
    refresh();
}

// Enters Refreshing at once but queues the action. The queued call checks again when it runs, so a
// strip removed or ended in the meantime runs nothing.
void RefreshControl::refresh() {
    place();
    setState(RefreshState::Refreshing);
    showWhileRefreshing(true);
    std::weak_ptr<RefreshControl> weak = std::static_pointer_cast<RefreshControl>(shared_from_this());
    base::dispatch::main([weak] {
        auto self = weak.lock();
        if (self && self->scroll_ && self->isRefreshing() && self->action_) self->action_();
    });
}

void RefreshControl::endRefreshing() {
    if (state_ != RefreshState::Refreshing) return;
    showWhileRefreshing(false);
    setState(RefreshState::Idle);
    place();
}

// Gives the inset back while scroll_ is still set, as showWhileRefreshing() uses it unchecked.
// Clearing scroll_ then silences the observers left on the scroll view, and a second call returns
// at the top.
void RefreshControl::remove() {
    if (!scroll_) return;
    if (isRefreshing()) showWhileRefreshing(false);
    setState(RefreshState::Idle);
    removeFromSuperview();
    scroll_ = nullptr;
    action_ = nullptr;
}

// --- Header -------------------------------------------------------------------------------------

std::shared_ptr<RefreshHeader> RefreshHeader::attach(ui::ScrollView& scroll, Action action) {
    // The old header must go first: if it is refreshing it returns its 54 points before the new
    // one adds its own.
    removeExisting<RefreshHeader>(scroll);
    auto header = std::shared_ptr<RefreshHeader>(new RefreshHeader);
    // The qualified name is needed because the static attach() hides the base's.
    header->RefreshControl::attach(scroll, std::move(action));
    return header;
}

double RefreshHeader::overscroll() const {
    if (!scroll_) return 0;
    // Discounts the strip's own inset, so the pull is measured from the list's usual top. With an
    // inset of 64 and an offset of -100 the pull is 36, short of 54.
    return std::max(0.0, -(scroll_->contentOffset().y + scroll_->contentInset().top - insetAdded_));
}

void RefreshHeader::place() {
    if (!scroll_) return;
    setFrame({0, -kHeight, scroll_->bounds().width(), kHeight});
}

void RefreshHeader::showWhileRefreshing(bool show) {
    // A pull-down asks again for the pictures that failed.
    if (show) ImageManager::shared().forgetFailures();
    ui::EdgeInsets inset = scroll_->contentInset();
    // insetAdded_ records what this strip added, so showing twice adds once and hiding subtracts
    // just that, leaving the rest of the inset alone.
    if (show && insetAdded_ == 0) {
        insetAdded_ = kHeight;
        inset.top += kHeight;
        scroll_->setContentInset(inset);
        scroll_->setContentOffset({scroll_->contentOffset().x, -inset.top}, true);
    } else if (!show && insetAdded_ > 0) {
        inset.top -= insetAdded_;
        insetAdded_ = 0;
        scroll_->setContentInset(inset);
        // Scrolls back only when the content rests above its new top; a user who has moved down
        // the list keeps the position.
        if (scroll_->contentOffset().y < -inset.top)
            scroll_->setContentOffset({scroll_->contentOffset().x, -inset.top}, true);
    }
}

std::string RefreshHeader::textFor(RefreshState state) const { return kHeaderTexts[static_cast<int>(state)]; }

// --- Footer -------------------------------------------------------------------------------------

std::shared_ptr<LoadMoreFooter> LoadMoreFooter::attach(ui::ScrollView& scroll, Action action) {
    removeExisting<LoadMoreFooter>(scroll);
    auto footer = std::shared_ptr<LoadMoreFooter>(new LoadMoreFooter);
    footer->RefreshControl::attach(scroll, std::move(action));
    return footer;
}

double LoadMoreFooter::overscroll() const {
    if (!scroll_) return 0;
    // Past the end of the content, or past the bottom of a list too short to fill the view.
    const ui::EdgeInsets inset = scroll_->contentInset();
    // With 2000 points of content in a 603 point view and no insets, the end is 2000 and an offset
    // of 1451 is a pull of 54. With 120 points of content the end is 603, so an offset of 54 gives
    // the same pull.
    const double end = std::max(scroll_->contentSize().height + inset.bottom - insetAdded_,
                                scroll_->bounds().height() - inset.top);
    return std::max(0.0, scroll_->contentOffset().y + scroll_->bounds().height() - end);
}

void LoadMoreFooter::place() {
    if (!scroll_) return;
    setFrame({0, scroll_->contentSize().height, scroll_->bounds().width(), kHeight});
}

void LoadMoreFooter::showWhileRefreshing(bool show) {
    ui::EdgeInsets inset = scroll_->contentInset();
    if (show && insetAdded_ == 0) {
        insetAdded_ = kHeight;
        inset.bottom += kHeight;
        scroll_->setContentInset(inset);
    } else if (!show && insetAdded_ > 0) {
        inset.bottom -= insetAdded_;
        insetAdded_ = 0;
        scroll_->setContentInset(inset);
    }
}

std::string LoadMoreFooter::textFor(RefreshState state) const { return kFooterTexts[static_cast<int>(state)]; }

void LoadMoreFooter::endRefreshingWithNoMoreData() {
    if (isRefreshing()) showWhileRefreshing(false);
    setState(RefreshState::NoMoreData);
    place();
}

void LoadMoreFooter::resetNoMoreData() {
    // Acts only on NoMoreData, so a load under way is not cut short.
    if (state() == RefreshState::NoMoreData) setState(RefreshState::Idle);
}

}  // namespace kit
