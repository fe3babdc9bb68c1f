/*
 * Stacks views by a running y cursor that each placement reads and then moves on, so views must be
 * added in the order they appear from top to bottom. Both placement methods leave the cursor kGap
 * below the bottom of the view just placed.
 */
#include "kivora/common/KivoraScrollView.h"

#include "ui/Color.h"

namespace {
constexpr double kTabBarHeight = 49;
}

KivoraScrollView::KivoraScrollView() : KivoraScrollView(ui::Rect{}) {}

KivoraScrollView::KivoraScrollView(const ui::Rect& frame) : ui::ScrollView(frame) {
    setContentSize({frame.width(), frame.height() - kTabBarHeight + 1});
    setShowsVerticalScrollIndicator(false);
    setBackgroundColor(ui::Color::rgb(20, 20, 20));
}

void KivoraScrollView::addKRFirstSubViewwithPoint(const std::shared_ptr<ui::View>& view, ui::Point point) {
    currentXcord_ = tempXcord_ = static_cast<float>(point.x);
    currentYcord_ = static_cast<float>(point.y);
    double height = 0;
    if (view) {
        view->setFrame({tempXcord_, currentYcord_, view->frame().width(), view->frame().height()});
        addSubview(view);
        // Read back after the view is framed and added, so the cursor moves by the height the view
        // really has then.
        height = view->frame().height();
    }
    currentYcord_ += static_cast<float>(height) + kGap;
}

void KivoraScrollView::addKRSubView(const std::shared_ptr<ui::View>& view, float leftPadding, float topPadding) {
    double height = 0;
    if (view) {
        // With the cursor at 55 the view above ends at 50: a top padding of 5 puts this one at 55,
        // a padding of 0 at 50.
        view->setFrame({leftPadding, currentYcord_ - kGap + topPadding, view->frame().width(), view->frame().height()});
        addSubview(view);
        height = view->frame().height();
    }
    currentYcord_ += topPadding + static_cast<float>(height);
}

void KivoraScrollView::updateCurrentYcord(float delta) { currentYcord_ += delta; }

void KivoraScrollView::fitsToSizeForScroll() {
    const ui::Size size = frame().size;
    // A cursor exactly at the frame height takes the other branch, so 100 in a frame of 100 gives
    // content of 101.
    if (size.height < currentYcord_)
        setContentSize({size.width, currentYcord_});
    else
        setContentSize({size.width, size.height + 1});
}
