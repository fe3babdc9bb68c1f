/*
 * Runs the state machine of a gesture. Touches enter through the dispatch methods, which drop them
 * once the gesture has finished and otherwise pass them to the touches hooks; setState then
 * changes the state and runs the actions. resetIfFinished returns to Possible only when the
 * fingers have lifted, so a finished gesture ignores those still down. touches_ holds the current
 * fingers, and lastTouches_ those before them.
 */
#include "ui/GestureRecognizer.h"

#include <algorithm>

#include "ui/Touch.h"
#include "ui/TouchDispatcher.h"
#include "ui/View.h"

namespace ui {

GestureRecognizer::GestureRecognizer(Action action) : firstAction_(std::move(action)) {}

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::attach(View* view) {
    if (view_ == view) return;
    view_ = view;
    // A gesture under way does not carry over to another view. reset runs no actions, so the
    // targets hear nothing of it.
    if (state_ != GestureState::Possible || !touches_.empty()) reset();
}

void GestureRecognizer::addTarget(Action action) {
    if (!action) return;
    if (!firstAction_)
        firstAction_ = std::move(action);
    else
        moreActions_.push_back(std::move(action));
}

void GestureRecognizer::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!enabled_) {
        if (state_ == GestureState::Began || state_ == GestureState::Changed)
            setState(GestureState::Cancelled);
        else if (state_ == GestureState::Possible && !touches_.empty())
            setState(GestureState::Failed);
        // With fingers still down this does nothing, and the gesture stays finished until a later
        // call finds them lifted.
        resetIfFinished();
    }
}

Point GestureRecognizer::locationInView(const View* view) const {
    // After a reset the last fingers still answer, so a location can be read once the gesture is
    // over.
    const Touches& list = touches_.empty() ? lastTouches_ : touches_;
    if (list.empty()) return {};
    Point sum;
    for (const auto& t : list) sum = sum + t->locationInView(view);
    return sum * (1.0 / static_cast<double>(list.size()));
}

void GestureRecognizer::setState(GestureState state) {
    // Changed may repeat, and each repeat runs the actions again; other states are reported once
    // on entry.
    if (state_ == state && state != GestureState::Changed) return;
    // Worked out before state_ is overwritten, since it depends on leaving Possible.
    const bool takingOver = state_ == GestureState::Possible &&
                            (state == GestureState::Began || state == GestureState::Recognized);
    state_ = state;
    // Keeps this recogniser alive through actions that remove it from its view.
    auto self = weak_from_this().lock();
    // The dispatcher hears of the takeover before the actions run.
    if (takingOver) TouchDispatcher::shared().recognizerTookOver(*this);
    if (state == GestureState::Failed || state == GestureState::Possible) return;
    // Copies: an action may change the targets.
    const Action first = firstAction_;
    const std::vector<Action> more = moreActions_;
    if (first) first(*this);
    for (const auto& action : more) action(*this);
}

bool GestureRecognizer::isFinished() const {
    return state_ == GestureState::Ended || state_ == GestureState::Cancelled || state_ == GestureState::Failed;
}

bool GestureRecognizer::touchesLifted() const {
    // True for an empty list, so a recogniser without touches can reset at once.
    return std::all_of(touches_.begin(), touches_.end(), [](const auto& t) {
        return t->phase() == TouchPhase::Ended || t->phase() == TouchPhase::Cancelled;
    });
}

void GestureRecognizer::resetIfFinished() {
    if (!isFinished() || !touchesLifted()) return;
    reset();
}

void GestureRecognizer::reset() {
    // The guard keeps the previous fingers when a second reset finds none. The state is set
    // directly below, so no action runs.
    if (!touches_.empty()) lastTouches_ = std::move(touches_);
    touches_.clear();
    state_ = GestureState::Possible;
}

void GestureRecognizer::failFromOutside() {
    // A gesture that has already begun or finished is left as it is.
    if (state_ != GestureState::Possible) return;
    setState(GestureState::Failed);
}

// While a gesture is over but its fingers are still down, further changes are ignored.
void GestureRecognizer::dispatchBegan(const Touches& touches, const Event& event) {
    if (isFinished()) return;
    // The earlier fingers have lifted but the gesture is still undecided, so the new touches
    // replace them and do not weigh on the averaged location.
    if (!touches_.empty() && touchesLifted()) {
        lastTouches_ = std::move(touches_);
        touches_.clear();
    }
    touches_.insert(touches_.end(), touches.begin(), touches.end());
    touchesBegan(touches, event);
}

void GestureRecognizer::dispatchMoved(const Touches& touches, const Event& event) {
    if (!isFinished()) touchesMoved(touches, event);
}

void GestureRecognizer::dispatchEnded(const Touches& touches, const Event& event) {
    if (!isFinished()) touchesEnded(touches, event);
}

void GestureRecognizer::dispatchCancelled(const Touches& touches, const Event& event) {
    if (!isFinished()) touchesCancelled(touches, event);
}

void GestureRecognizer::touchesBegan(const Touches&, const Event&) {}
void GestureRecognizer::touchesMoved(const Touches&, const Event&) {}
void GestureRecognizer::touchesEnded(const Touches&, const Event&) {}

// By default a gesture under way is cancelled, which runs the actions, while one not yet
// recognised fails without running them.
void GestureRecognizer::touchesCancelled(const Touches&, const Event&) {
    if (state_ == GestureState::Began || state_ == GestureState::Changed)
        setState(GestureState::Cancelled);
    else if (state_ == GestureState::Possible)
        setState(GestureState::Failed);
}

}  // namespace ui
