#include "ui/PageControl.h"

#include <algorithm>

#include "ui/Path.h"
#include "ui/ShapeLayer.h"
#include "ui/Touch.h"

namespace ui {

PageControl::PageControl() { init(); }

PageControl::PageControl(const Rect& frame) : Control(frame) { init(); }

PageControl::~PageControl() = default;

void PageControl::init() {
    otherDots_ = std::make_shared<ShapeLayer>();
    currentDot_ = std::make_shared<ShapeLayer>();
    layer().addSublayer(otherDots_);
    layer().addSublayer(currentDot_);
    refreshDots();
}

void PageControl::layoutSubviews() {
    Control::layoutSubviews();
    refreshDots();
}

void PageControl::didMoveToSuperview() {
    Control::didMoveToSuperview();
    refreshDots();
}

double PageControl::dotPitch() const {
    if (pages_ <= 0) return kDotPitch;
    // A slot of one pitch per dot, all inside the frame.
    const double room = bounds().width();
    return room > 0 ? std::min(kDotPitch, room / pages_) : kDotPitch;
}

double PageControl::dotDiameter() const {
    return std::clamp(dotPitch() - kMinimumGap, 1.0, kDotDiameter);
}

void PageControl::refreshDots() {
    Path others, current;
    if (showsDots() && pages_ > 0) {
        const Rect b = bounds();
        const double pitch = dotPitch(), diameter = dotDiameter();
        const double x0 = b.midX() - ((pages_ - 1) * pitch + diameter) / 2;
        const double y = b.midY() - diameter / 2;
        for (int i = 0; i < pages_; ++i)
            (i == current_ ? current : others).addPath(Path::oval({x0 + i * pitch, y, diameter, diameter}));
    }
    otherDots_->setFrame(bounds());
    currentDot_->setFrame(bounds());
    otherDots_->setPath(others);
    otherDots_->setFillColor(pageTint_);
    currentDot_->setPath(current);
    currentDot_->setFillColor(currentTint_);
}

void PageControl::setNumberOfPages(int pages) {
    pages = std::max(0, pages);
    if (pages_ == pages) return;
    pages_ = pages;
    current_ = std::clamp(current_, 0, std::max(0, pages_ - 1));
    refreshDots();
}

void PageControl::setCurrentPage(int page) {
    page = std::clamp(page, 0, std::max(0, pages_ - 1));
    if (current_ == page) return;
    current_ = page;
    refreshDots();
}

void PageControl::setHidesForSinglePage(bool hides) {
    if (hidesForSinglePage_ == hides) return;
    hidesForSinglePage_ = hides;
    refreshDots();
}

void PageControl::setPageIndicatorTintColor(const Color& color) {
    if (pageTint_ == color) return;
    pageTint_ = color;
    refreshDots();
}

void PageControl::setCurrentPageIndicatorTintColor(const Color& color) {
    if (currentTint_ == color) return;
    currentTint_ = color;
    refreshDots();
}

Size PageControl::sizeForNumberOfPages(int pages) { return {std::max(0, pages) * kDotPitch, kHeight}; }

bool PageControl::acceptsTouches() const { return showsDots() && Control::acceptsTouches(); }

void PageControl::tapEndedInside(const Touch& touch) {
    const int before = current_;
    setCurrentPage(touch.locationInView(this).x < bounds().midX() ? current_ - 1 : current_ + 1);
    if (current_ != before) sendActionsForControlEvents(ControlEvents::ValueChanged);
}

}  // namespace ui
