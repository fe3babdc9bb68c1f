/*
 * Builds a bottom sheet on top of the modal base class, which holds the title, the buttons and the
 * presentation. The constructors create the panel and title label first, then hand over the button
 * titles in a fixed order: destructive, others, cancel. Showing records where the sheet came from
 * and presents it over the root view; layout then stacks the buttons in the panel from the top and
 * pins the panel to the bottom edge. Clicks and dismissals are passed on to a weakly held
 * delegate.
 */
#include "ui/ActionSheet.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Make.h"

namespace ui {

namespace {

constexpr double kButtonHeight = 44;
constexpr double kMargin = 8;
const Color kDestructiveColor = Color::rgb(255, 59, 48);

}  // namespace

ActionSheet::ActionSheet() { build(); }

ActionSheet::ActionSheet(const std::string& title, std::weak_ptr<ActionSheetDelegate> delegate,
                         const std::optional<std::string>& cancelButtonTitle,
                         const std::optional<std::string>& destructiveButtonTitle,
                         std::vector<std::string> otherButtonTitles)
    : delegate_(std::move(delegate)) {
    // Must come before the title and buttons are set, because rebuild and layoutSubviews use the
    // label and panel without a null check.
    build();
    setTitle(title);
    std::vector<std::string> titles;
    if (destructiveButtonTitle) {
        destructiveIndex_ = 0;
        titles.push_back(*destructiveButtonTitle);
    }
    titles.insert(titles.end(), otherButtonTitles.begin(), otherButtonTitles.end());
    int cancel = -1;
    if (cancelButtonTitle) {
        cancel = static_cast<int>(titles.size());
        titles.push_back(*cancelButtonTitle);
    }
    setButtonTitles(std::move(titles), cancel);
}

ActionSheet::~ActionSheet() = default;

void ActionSheet::build() {
    setBackgroundColor(Color::grey(0, 0.4));
    panel_ = make<View>();
    panel_->setBackgroundColor(Color::grey(0.97));
    addSubview(panel_);
    titleLabel_ = make<Label>();
    titleLabel_->setFont(Font::systemFont(13));
    titleLabel_->setTextColor(Color::grey(0.56));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setNumberOfLines(0);
    panel_->addSubview(titleLabel_);
}

int ActionSheet::firstOtherButtonIndex() const {
    const int first = destructiveIndex_ == 0 ? 1 : 0;
    // With only "delete" and "cancel", `first` is 1, which is the cancel button, so the answer is
    // -1.
    return first < numberOfButtons() && first != cancelButtonIndex() ? first : -1;
}

int ActionSheet::addButtonWithTitle(const std::string& title) {
    auto titles = buttonTitles();
    int cancel = cancelButtonIndex();
    // Takes the cancel button's place and pushes it down by one, or appends when there is none. A
    // destructive button stays at 0.
    const int index = cancel >= 0 ? cancel : static_cast<int>(titles.size());
    titles.insert(titles.begin() + index, title);
    if (cancel >= 0) ++cancel;
    setButtonTitles(std::move(titles), cancel);
    return index;
}

void ActionSheet::showInView(View& view) { showOver(view, false); }

void ActionSheet::showFromTabBar(View& tabBar) { showOver(tabBar, true); }

void ActionSheet::showOver(View& view, bool fromTabBar) {
    // A sheet already on screen keeps its recorded origin.
    if (isVisible()) return;
    shownIn_ = std::static_pointer_cast<View>(view.shared_from_this());
    fromTabBar_ = fromTabBar;
    // The sheet covers the whole screen the view is on, not just the view.
    present(std::static_pointer_cast<View>(view.rootView()->shared_from_this()));
}

void ActionSheet::rebuild() {
    titleLabel_->setText(title());
    for (int i = 0; i < numberOfButtons(); ++i) {
        if (i == destructiveIndex_) buttonAtIndex(i)->setTitleColor(kDestructiveColor, ControlState::Normal);
    }
    setNeedsLayout();
}

void ActionSheet::layoutSubviews() {
    const Rect b = bounds();
    const double width = b.width() - 2 * kMargin;
    double y = 0;
    if (!title().empty()) {
        const double h = titleLabel_->sizeThatFits({width - 2 * kMargin, 0}).height + 2 * kMargin;
        titleLabel_->setFrame({kMargin, 0, width - 2 * kMargin, h});
        y = h;
    }
    for (int i = 0; i < numberOfButtons(); ++i) {
        Button* button = buttonAtIndex(i);
        // Moves a button into the panel the first time it is laid out, since its frame below is in
        // the panel's coordinates.
        if (button->superview() != panel_.get()) panel_->addSubview(std::static_pointer_cast<View>(button->shared_from_this()));
        // The cancel button stands apart, below a gap.
        if (i == cancelButtonIndex()) y += kMargin;
        button->setFrame({0, y, width, kButtonHeight});
        y += kButtonHeight;
    }
    // `y` is now the full height. On a 375 by 667 screen, three untitled buttons ending in cancel
    // give 44 + 44 + 8 + 44 = 140, so the panel sits at (8, 519), 359 wide.
    panel_->setFrame({kMargin, b.height() - y - kMargin, width, y});
}

void ActionSheet::notifyClicked(int index) {
    // A delegate that has gone away is skipped.
    if (auto d = delegate_.lock()) d->clickedButtonAtIndex(*this, index);
}

void ActionSheet::notifyWillDismiss(int index) {
    if (auto d = delegate_.lock()) d->willDismissWithButtonIndex(*this, index);
}

void ActionSheet::notifyDidDismiss(int index) {
    if (auto d = delegate_.lock()) d->didDismissWithButtonIndex(*this, index);
}

}  // namespace ui
