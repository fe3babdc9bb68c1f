#pragma once
// A box over its parent view that says work is going on: a spinner or text alone, a title and a
// multi-line detail text. Shown and hidden with a fade on the run loop's clock. It covers the whole
// parent and takes its touches while shown. An overlay in no view does all the same, invisibly, so
// callers may use it only to run work in the background.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/View.h"

namespace base {
class Timer;
}

namespace ui {
class ActivityIndicator;
class Label;
}  // namespace ui

namespace kit {

enum class ProgressOverlayMode { Spinner, Text };

class ProgressOverlay : public ui::View {
public:
    using Work = std::function<void()>;
    using Completion = std::function<void()>;
    // Where the work runs: something that runs the block it is given, on some thread.
    using Queue = std::function<void(std::function<void()>)>;

    ProgressOverlay();
    // Sized to cover `parent` (not added to it).
    explicit ProgressOverlay(const ui::View& parent);
    ~ProgressOverlay() override;

    ProgressOverlayMode mode() const { return mode_; }
    void setMode(ProgressOverlayMode mode);
    const std::string& labelText() const;
    void setLabelText(const std::string& text);
    const std::string& detailsLabelText() const;
    void setDetailsLabelText(const std::string& text);
    // The box's fill; a dark translucent grey when unset.
    std::optional<ui::Color> color() const { return color_; }
    void setColor(const std::optional<ui::Color>& color);
    // Space between the box's edge and its content, and between the box and the parent's edge.
    double margin() const { return margin_; }
    void setMargin(double margin);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    // The box's centre, from the parent's centre.
    double xOffset() const { return xOffset_; }
    void setXOffset(double offset);
    double yOffset() const { return yOffset_; }
    void setYOffset(double offset);
    bool removeFromSuperViewOnHide() const { return removeOnHide_; }
    void setRemoveFromSuperViewOnHide(bool remove) { removeOnHide_ = remove; }

    // A show cancels a hide still waiting for its delay.
    void show(bool animated);
    void hide(bool animated);
    void hide(bool animated, double afterDelay);
    // Shows, runs `work` on `queue` (the global pool by default), hides on the main queue once it
    // returns, then runs `completion` once, on the main thread, when the hide has finished. With
    // several tasks at once, the last to return hides.
    void showWhileExecuting(Work work, Completion completion, bool animated = true, Queue queue = {});

    bool isShowing() const { return showing_; }
    bool isTaskInProgress() const { return tasks_ > 0; }

    // The parts, for their look and for tests.
    ui::View& box() const { return *box_; }
    ui::Label& label() const { return *label_; }
    ui::Label& detailsLabel() const { return *detailsLabel_; }
    ui::ActivityIndicator& indicator() const { return *indicator_; }

    void layoutSubviews() override;
    void didMoveToSuperview() override;

    static constexpr double kFadeDuration = 0.3;

private:
    void build();
    void finishHide();
    void runTaskCompletion();
    void coverParent();
    std::shared_ptr<ProgressOverlay> self();

    ProgressOverlayMode mode_ = ProgressOverlayMode::Spinner;
    std::optional<ui::Color> color_;
    double margin_ = 20;
    double cornerRadius_ = 10;
    double xOffset_ = 0;
    double yOffset_ = 0;
    bool removeOnHide_ = false;
    bool showing_ = false;
    int tasks_ = 0;
    bool fading_ = false;
    // Bumped by every show and hide, so a fade that was overtaken does not finish.
    unsigned generation_ = 0;
    std::vector<Completion> completions_;
    std::shared_ptr<base::Timer> delayedHide_;
    std::shared_ptr<ui::View> box_;
    std::shared_ptr<ui::ActivityIndicator> indicator_;
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::Label> detailsLabel_;
};

}  // namespace kit
