#pragma once
// The base of gesture recognisers. A recogniser sits on a view and sees the touches that go down
// on that view or any view inside it, before the touched view does; once it recognises its
// gesture it calls its actions and, with cancelsTouchesInView, takes the touches from the view.
#include <functional>
#include <memory>
#include <vector>

#include "ui/Geometry.h"
#include "ui/Responder.h"
#include "ui/WeakTarget.h"

namespace ui {

class Event;
class View;

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed, Recognized = Ended };

class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    using Action = std::function<void(GestureRecognizer&)>;

    explicit GestureRecognizer(Action action = {});
    virtual ~GestureRecognizer();
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    void addTarget(Action action);
    // The method gets the recogniser as its own type; nothing happens once the owner is gone.
    template <class P, class Owner, class R>
    void addTarget(const std::weak_ptr<P>& owner, void (Owner::*method)(R&)) {
        addTarget([owner, method](GestureRecognizer& g) {
            auto o = owner.lock();
            auto* target = detail::targetOf<Owner>(o);
            auto* self = dynamic_cast<R*>(&g);
            if (target && self) (target->*method)(*self);
        });
    }
    template <class P, class Owner>
    void addTarget(const std::weak_ptr<P>& owner, void (Owner::*method)()) {
        addTarget([owner, method](GestureRecognizer&) {
            auto o = owner.lock();
            if (auto* target = detail::targetOf<Owner>(o)) (target->*method)();
        });
    }
    template <class P, class M>
    void addTarget(const std::shared_ptr<P>& owner, M method) {
        addTarget(std::weak_ptr<P>(owner), method);
    }
    void removeAllTargets() {
        firstAction_ = nullptr;
        moreActions_.clear();
    }

    GestureState state() const { return state_; }
    View* view() const { return view_; }
    bool isEnabled() const { return enabled_; }
    // Turning a recogniser off in the middle of a gesture cancels it.
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }

    // The centroid of its touches (the last one's place once they ended) in `view`'s coordinates;
    // nullptr means the root's.
    virtual Point locationInView(const View* view) const;
    std::size_t numberOfTouches() const { return touches_.size(); }

protected:
    virtual void touchesBegan(const Touches& touches, const Event& event);
    virtual void touchesMoved(const Touches& touches, const Event& event);
    virtual void touchesEnded(const Touches& touches, const Event& event);
    virtual void touchesCancelled(const Touches& touches, const Event& event);
    // Back to Possible, ready for the next gesture.
    virtual void reset();
    // Moves the state machine; Began, Changed, Ended and Cancelled call the actions.
    void setState(GestureState state);
    const Touches& touches() const { return touches_; }
    // Resets once the gesture is over and every one of its touches has lifted.
    void resetIfFinished();

private:
    friend class TouchDispatcher;
    friend class View;
    // Moving to another view (or none) abandons a gesture in progress.
    void attach(View* view);
    void dispatchBegan(const Touches& touches, const Event& event);
    void dispatchMoved(const Touches& touches, const Event& event);
    void dispatchEnded(const Touches& touches, const Event& event);
    void dispatchCancelled(const Touches& touches, const Event& event);
    // Failed by the dispatcher when another recogniser won the touch.
    void failFromOutside();
    bool isFinished() const;
    bool touchesLifted() const;

    // Most recognisers have one action: it is kept in place, any further ones in the list.
    Action firstAction_;
    std::vector<Action> moreActions_;
    View* view_ = nullptr;
    GestureState state_ = GestureState::Possible;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    Touches touches_;
    // The touches of the last gesture, for locations read after it finished.
    Touches lastTouches_;
};

}  // namespace ui
