#pragma once
// An object on the responder chain: it may hold the input focus (first responder) and receives
// the touches of a view it stands behind. Unhandled touches travel along nextResponder().
#include <memory>
#include <vector>

namespace ui {

class Event;
class Touch;
using Touches = std::vector<std::shared_ptr<Touch>>;

class Responder : public std::enable_shared_from_this<Responder> {
public:
    Responder() = default;
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;
    virtual ~Responder();

    // The next object along the chain, or nullptr at its end.
    virtual Responder* nextResponder() const { return nullptr; }

    // The one responder that holds the input focus, or nullptr.
    static Responder* firstResponder();
    bool isFirstResponder() const { return firstResponder() == this; }
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    // Takes the focus from the current holder when both agree; true when this one holds it after.
    virtual bool becomeFirstResponder();
    // Gives the focus up when allowed; true when this one no longer holds it.
    virtual bool resignFirstResponder();

    // By default each handler passes the touches on to the next responder.
    virtual void touchesBegan(const Touches& touches, const Event& event);
    virtual void touchesMoved(const Touches& touches, const Event& event);
    virtual void touchesEnded(const Touches& touches, const Event& event);
    virtual void touchesCancelled(const Touches& touches, const Event& event);

protected:
    // Called after the focus arrived or left.
    virtual void didBecomeFirstResponder() {}
    virtual void didResignFirstResponder() {}
    // True while a forced resignation runs (canResignFirstResponder is not asked then).
    static bool isForcingResign();
    friend class View;

private:
    static bool forcingResign_;
};

}  // namespace ui
