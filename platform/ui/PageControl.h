#pragma once
// A row of dots, one per page, the current one marked. A tap on the right half moves one page on,
// on the left half one page back, and sends ValueChanged when the page changed. The dots are
// centred inside the control's own frame; when they would not fit its width, their pitch shrinks
// (and the dots with it) so that every dot stays inside.
#include <memory>
#include <optional>

#include "ui/Control.h"

namespace ui {

class ShapeLayer;

class PageControl : public Control {
public:
    PageControl();
    explicit PageControl(const Rect& frame);
    ~PageControl() override;

    int numberOfPages() const { return pages_; }
    // Negative counts are 0; the current page stays within the pages.
    void setNumberOfPages(int pages);
    int currentPage() const { return current_; }
    // Clamped to 0 … numberOfPages − 1.
    void setCurrentPage(int page);
    // With one page or none, nothing is shown and taps go through.
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool hides);

    Color pageIndicatorTintColor() const { return pageTint_; }
    void setPageIndicatorTintColor(const Color& color);
    Color currentPageIndicatorTintColor() const { return currentTint_; }
    void setCurrentPageIndicatorTintColor(const Color& color);

    // The size the dots of `pages` pages take.
    static Size sizeForNumberOfPages(int pages);
    Size sizeThatFits(Size) const override { return sizeForNumberOfPages(pages_); }
    bool acceptsTouches() const override;
    void layoutSubviews() override;
    void didMoveToSuperview() override;

    // Centre-to-centre distance of the dots as drawn now: kDotPitch, or less when they don't fit
    // the control's width.
    double dotPitch() const;
    double dotDiameter() const;

    static constexpr double kDotDiameter = 7;
    static constexpr double kDotPitch = 16;  // centre to centre
    static constexpr double kHeight = 37;
    // The least space left between two shrunk dots.
    static constexpr double kMinimumGap = 2;

protected:
    void tapEndedInside(const Touch& touch) override;

private:
    void init();
    bool showsDots() const { return !(hidesForSinglePage_ && pages_ <= 1); }
    void refreshDots();

    int pages_ = 0;
    int current_ = 0;
    bool hidesForSinglePage_ = false;
    Color pageTint_ = Color::white().withAlpha(0.2);
    Color currentTint_ = Color::white();
    std::shared_ptr<ShapeLayer> otherDots_, currentDot_;
};

}  // namespace ui
