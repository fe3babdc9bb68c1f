#include "kit/ProgressOverlay.h"

#include <algorithm>
#include <utility>

#include "base/Dispatch.h"
#include "base/Timer.h"
#include "ui/ActivityIndicator.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"

namespace kit {

namespace {
constexpr double kPadding = 4;
const ui::Color kDefaultFill = ui::Color::grey(0, 0.8);
}  // namespace

ProgressOverlay::ProgressOverlay() { build(); }

ProgressOverlay::ProgressOverlay(const ui::View& parent) : View(parent.bounds()) { build(); }

ProgressOverlay::~ProgressOverlay() {
    if (delayedHide_) delayedHide_->invalidate();
}

void ProgressOverlay::build() {
    setBackgroundColor(ui::Color::clear());
    setAlpha(0);
    setHidden(true);
    box_ = ui::make<ui::View>();
    box_->setUserInteractionEnabled(false);
    box_->setBackgroundColor(kDefaultFill);
    box_->layer().setCornerRadius(cornerRadius_);
    addSubview(box_);

    indicator_ = ui::make<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::WhiteLarge);
    indicator_->setHidesWhenStopped(false);
    box_->addSubview(indicator_);

    label_ = ui::make<ui::Label>();
    label_->setFont(ui::Font::boldSystemFont(16));
    label_->setTextColor(ui::Color::white());
    label_->setTextAlignment(ui::TextAlignment::Center);
    box_->addSubview(label_);

    detailsLabel_ = ui::make<ui::Label>();
    detailsLabel_->setFont(ui::Font::boldSystemFont(12));
    detailsLabel_->setTextColor(ui::Color::white());
    detailsLabel_->setTextAlignment(ui::TextAlignment::Center);
    detailsLabel_->setNumberOfLines(0);
    box_->addSubview(detailsLabel_);
}

std::shared_ptr<ProgressOverlay> ProgressOverlay::self() {
    return std::static_pointer_cast<ProgressOverlay>(shared_from_this());
}

// --- Look ---------------------------------------------------------------------------------------

void ProgressOverlay::setMode(ProgressOverlayMode mode) {
    if (mode_ == mode) return;
    mode_ = mode;
    setNeedsLayout();
}

const std::string& ProgressOverlay::labelText() const { return label_->text(); }

void ProgressOverlay::setLabelText(const std::string& text) {
    label_->setText(text);
    setNeedsLayout();
}

const std::string& ProgressOverlay::detailsLabelText() const { return detailsLabel_->text(); }

void ProgressOverlay::setDetailsLabelText(const std::string& text) {
    detailsLabel_->setText(text);
    setNeedsLayout();
}

void ProgressOverlay::setColor(const std::optional<ui::Color>& color) {
    color_ = color;
    box_->setBackgroundColor(color.value_or(kDefaultFill));
}

void ProgressOverlay::setMargin(double margin) {
    if (margin_ == margin) return;
    margin_ = margin;
    setNeedsLayout();
}

void ProgressOverlay::setCornerRadius(double radius) {
    cornerRadius_ = radius;
    box_->layer().setCornerRadius(radius);
}

void ProgressOverlay::setXOffset(double offset) {
    if (xOffset_ == offset) return;
    xOffset_ = offset;
    setNeedsLayout();
}

void ProgressOverlay::setYOffset(double offset) {
    if (yOffset_ == offset) return;
    yOffset_ = offset;
    setNeedsLayout();
}

// --- Layout -------------------------------------------------------------------------------------

void ProgressOverlay::coverParent() {
    if (superview()) setFrame(superview()->bounds());
}

void ProgressOverlay::didMoveToSuperview() { coverParent(); }

void ProgressOverlay::layoutSubviews() {
    const ui::Rect area = bounds();
    const double maxWidth = std::max(0.0, area.width() - 4 * margin_);

    const bool spinner = mode_ == ProgressOverlayMode::Spinner;
    indicator_->setHidden(!spinner);
    ui::Size spin = spinner ? indicator_->sizeThatFits({}) : ui::Size{};
    ui::Size title = label_->text().empty() ? ui::Size{} : label_->sizeThatFits({0, 0});
    title.width = std::min(title.width, maxWidth);
    ui::Size detail = detailsLabel_->text().empty() ? ui::Size{} : detailsLabel_->sizeThatFits({maxWidth, 0});
    label_->setHidden(title.isEmpty());
    detailsLabel_->setHidden(detail.isEmpty());

    // Spinner, title and detail stacked and centred, with a little space between those shown.
    const ui::Size parts[] = {spin, title, detail};
    double width = 0, height = 0;
    int shown = 0;
    for (const auto& s : parts) {
        if (s.isEmpty()) continue;
        width = std::max(width, s.width);
        height += s.height;
        ++shown;
    }
    if (shown > 1) height += kPadding * (shown - 1);

    const ui::Size boxSize{width + 2 * margin_, height + 2 * margin_};
    const ui::Point centre{area.midX() + xOffset_, area.midY() + yOffset_};
    box_->setFrame({centre.x - boxSize.width / 2, centre.y - boxSize.height / 2, boxSize.width, boxSize.height});

    ui::View* views[] = {indicator_.get(), label_.get(), detailsLabel_.get()};
    double y = margin_;
    for (std::size_t i = 0; i < 3; ++i) {
        if (parts[i].isEmpty()) continue;
        views[i]->setFrame({(boxSize.width - parts[i].width) / 2, y, parts[i].width, parts[i].height});
        y += parts[i].height + kPadding;
    }
}

// --- Showing and hiding -------------------------------------------------------------------------

void ProgressOverlay::show(bool animated) {
    if (delayedHide_) {
        delayedHide_->invalidate();
        delayedHide_.reset();
    }
    if (showing_) return;
    showing_ = true;
    ++generation_;
    coverParent();
    setNeedsLayout();
    if (mode_ == ProgressOverlayMode::Spinner) indicator_->startAnimating();
    setHidden(false);
    if (!animated) {
        setAlpha(1);
        return;
    }
    setAlpha(0);
    animate(kFadeDuration, [this] { setAlpha(1); });
}

void ProgressOverlay::hide(bool animated) {
    if (delayedHide_) {
        delayedHide_->invalidate();
        delayedHide_.reset();
    }
    if (!showing_) {
        // Already hidden, or fading out: a waiting completion runs when that fade ends.
        if (!fading_) runTaskCompletion();
        return;
    }
    showing_ = false;
    const unsigned generation = ++generation_;
    if (!animated) {
        finishHide();
        runTaskCompletion();
        return;
    }
    fading_ = true;
    // Held until the fade ends: an overlay nobody keeps must still finish its task.
    animate(kFadeDuration, [this] { setAlpha(0); }, [overlay = self(), generation](bool) {
        overlay->fading_ = false;
        // Shown again during the fade: it stays, but the finished hide still ends the task.
        if (overlay->generation_ == generation) overlay->finishHide();
        overlay->runTaskCompletion();
    });
}

void ProgressOverlay::hide(bool animated, double afterDelay) {
    if (delayedHide_) delayedHide_->invalidate();
    std::weak_ptr<ProgressOverlay> weak = self();
    delayedHide_ = base::Timer::scheduled(afterDelay, false, [weak, animated](base::Timer&) {
        auto overlay = weak.lock();
        if (!overlay) return;
        overlay->delayedHide_.reset();
        overlay->hide(animated);
    });
}

void ProgressOverlay::finishHide() {
    setAlpha(0);
    setHidden(true);
    indicator_->stopAnimating();
    if (removeOnHide_) removeFromSuperview();
}

void ProgressOverlay::runTaskCompletion() {
    if (tasks_ > 0) return;
    for (auto& completion : std::exchange(completions_, {}))
        if (completion) completion();
}

void ProgressOverlay::showWhileExecuting(Work work, Completion completion, bool animated, Queue queue) {
    if (!queue) queue = [](std::function<void()> block) { base::dispatch::global(std::move(block)); };
    ++tasks_;
    completions_.push_back(std::move(completion));
    show(animated);
    // The task holds the overlay until its completion has run, as a caller may drop it at once.
    auto keep = self();
    queue([keep, work = std::move(work), animated] {
        if (work) work();
        base::dispatch::main([keep, animated] {
            // The last task to return hides; the completions wait for that hide.
            if (--keep->tasks_ == 0) keep->hide(animated);
        });
    });
}

}  // namespace kit
