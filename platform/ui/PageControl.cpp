#include "ui/PageControl.h"

#include <algorithm>

#include "ui/GraphicsContext.h"
#include "ui/Layer.h"
#include "ui/Touch.h"

namespace ui {

PageControl::PageControl() { init(); }

PageControl::PageControl(const Rect& frame) : Control(frame) { init(); }

PageControl::~PageControl() { layer().setDrawFunction({}); }

void PageControl::init() {
    layer().setDrawFunction([this](GraphicsContext& context, const Rect& bounds) { draw(context, bounds); });
}

void PageControl::setNumberOfPages(int pages) {
    pages = std::max(0, pages);
    if (pages_ == pages) return;
    pages_ = pages;
    current_ = std::clamp(current_, 0, std::max(0, pages_ - 1));
    setNeedsDisplay();
}

void PageControl::setCurrentPage(int page) {
    page = std::clamp(page, 0, std::max(0, pages_ - 1));
    if (current_ == page) return;
    current_ = page;
    setNeedsDisplay();
}

void PageControl::setHidesForSinglePage(bool hides) {
    if (hidesForSinglePage_ == hides) return;
    hidesForSinglePage_ = hides;
    setNeedsDisplay();
}

void PageControl::setPageIndicatorTintColor(const Color& color) {
    if (pageTint_ == color) return;
    pageTint_ = color;
    setNeedsDisplay();
}

void PageControl::setCurrentPageIndicatorTintColor(const Color& color) {
    if (currentTint_ == color) return;
    currentTint_ = color;
    setNeedsDisplay();
}

Size PageControl::sizeForNumberOfPages(int pages) { return {std::max(0, pages) * kDotPitch, kHeight}; }

bool PageControl::acceptsTouches() const { return showsDots() && Control::acceptsTouches(); }

void PageControl::tapEndedInside(const Touch& touch) {
    const int before = current_;
    setCurrentPage(touch.locationInView(this).x < bounds().midX() ? current_ - 1 : current_ + 1);
    if (current_ != before) sendActionsForControlEvents(ControlEvents::ValueChanged);
}

void PageControl::draw(GraphicsContext& context, const Rect& bounds) const {
    if (!showsDots() || pages_ == 0) return;
    const double width = (pages_ - 1) * kDotPitch + kDotDiameter;
    const double x0 = bounds.midX() - width / 2;
    const double y = bounds.midY() - kDotDiameter / 2;
    for (int i = 0; i < pages_; ++i) {
        context.setFillColor(i == current_ ? currentTint_ : pageTint_);
        context.fillEllipse({x0 + i * kDotPitch, y, kDotDiameter, kDotDiameter});
    }
}

}  // namespace ui
