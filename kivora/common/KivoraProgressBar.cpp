/*
 * Draws a fixed progress bar from two rounded views, a full-width track and a fill laid over it
 * from the left edge. The factory sizes both from the width and height that the constructor saved
 * as floats, so a later change of the bar's frame does not reach them here.
 */
#include "kivora/common/KivoraProgressBar.h"

#include "kivora/common/Clipping.h"
#include "kivora/common/WidgetSupport.h"
#include "ui/Make.h"

KivoraProgressBar::KivoraProgressBar(const ui::Rect& frame)
    : ui::View(frame), viewWidth_(static_cast<float>(frame.width())), viewHeight_(static_cast<float>(frame.height())) {}

std::shared_ptr<KivoraProgressBar> KivoraProgressBar::initProgressBarWithFrame(const ui::Rect& frame,
                                                                               const ui::Color& barColor,
                                                                               float progress) {
    auto bar = ui::make<KivoraProgressBar>(frame);
    bar->tintColor_ = barColor;
    // The negated test also catches not-a-number, which progress <= 0 would let through to the
    // fill's width. So -0.2 becomes 0 and 1.4 becomes 1.
    bar->progress_ = !(progress > 0) ? 0 : progress > 1 ? 1 : progress;
    bar->setBackgroundColor(ui::Color::clear());
    // For a 20-point height this is 10 - 1.75 = 8.25.
    const double y = bar->viewHeight_ / 2 - kBarHeight / 2;
    bar->track_ = ui::make<ui::View>(ui::Rect{0, y, bar->viewWidth_, kBarHeight});
    bar->track_->setBackgroundColor(widget::colors::kSecondary);
    kr__makeRounded(*bar->track_);
    bar->addSubview(bar->track_);
    bar->fill_ = ui::make<ui::View>(ui::Rect{0, y, bar->viewWidth_ * bar->progress_, kBarHeight});
    bar->fill_->setBackgroundColor(barColor);
    kr__makeRounded(*bar->fill_);
    bar->addSubview(bar->fill_);
    return bar;
}
