#pragma once
// A view that turns touches into events (touch down, touch up inside, value changed ...) and sends
// each to the actions registered for it. States (enabled, selected, highlighted) change without
// sending anything when code sets them; only touches and sendActionsForControlEvents send.
#include <functional>
#include <memory>
#include <vector>

#include "ui/View.h"
#include "ui/WeakTarget.h"

namespace ui {

// Bit flags; a state of several flags (selected and highlighted) is their union.
enum class ControlState : unsigned { Normal = 0, Highlighted = 1 << 0, Disabled = 1 << 1, Selected = 1 << 2 };
constexpr ControlState operator|(ControlState a, ControlState b) {
    return static_cast<ControlState>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

enum class ControlEvents : unsigned {
    TouchDown = 1 << 0,
    TouchDownRepeat = 1 << 1,
    TouchDragInside = 1 << 2,
    TouchDragOutside = 1 << 3,
    TouchDragEnter = 1 << 4,
    TouchDragExit = 1 << 5,
    TouchUpInside = 1 << 6,
    TouchUpOutside = 1 << 7,
    TouchCancel = 1 << 8,
    ValueChanged = 1 << 12,
    EditingDidBegin = 1 << 16,
    EditingChanged = 1 << 17,
    EditingDidEnd = 1 << 18,
    EditingDidEndOnExit = 1 << 19,
    AllTouchEvents = 0x0FFF,
    AllEditingEvents = 0x000F0000,
    AllEvents = 0xFFFFFFFF,
};
constexpr ControlEvents operator|(ControlEvents a, ControlEvents b) {
    return static_cast<ControlEvents>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool intersects(ControlEvents a, ControlEvents b) {
    return (static_cast<unsigned>(a) & static_cast<unsigned>(b)) != 0;
}

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

class Control : public View {
public:
    using Callback = std::function<void(Control& sender)>;

    Control();
    explicit Control(const Rect& frame);

    // --- Target-action ---------------------------------------------------------------------
    // `method` gets the sender as its own type (Button&, PageControl& ...) or nothing; an owner
    // that is gone is skipped. Targets run in the order they were added.
    template <class P, class Owner, class Sender>
    void addTarget(const std::weak_ptr<P>& owner, void (Owner::*method)(Sender&), ControlEvents events) {
        addAction(owner.lock().get(), events, [owner, method](Control& c) {
            auto o = owner.lock();
            auto* target = detail::targetOf<Owner>(o);
            auto* sender = dynamic_cast<Sender*>(&c);
            if (target && sender) (target->*method)(*sender);
        });
    }
    template <class P, class Owner>
    void addTarget(const std::weak_ptr<P>& owner, void (Owner::*method)(), ControlEvents events) {
        addAction(owner.lock().get(), events, [owner, method](Control&) {
            auto o = owner.lock();
            if (auto* target = detail::targetOf<Owner>(o)) (target->*method)();
        });
    }
    // A shared owner is held weakly all the same.
    template <class P, class M>
    void addTarget(const std::shared_ptr<P>& owner, M method, ControlEvents events) {
        addTarget(std::weak_ptr<P>(owner), method, events);
    }
    void addTarget(Callback callback, ControlEvents events) { addAction(nullptr, events, std::move(callback)); }
    // Removes `owner`'s actions for these events (nullptr: every action for them).
    void removeTarget(const void* owner, ControlEvents events);
    // The events something is registered for.
    ControlEvents allControlEvents() const;

    // Runs the actions registered for any of `events`, as a touch would.
    void sendActionsForControlEvents(ControlEvents events);

    // --- State -----------------------------------------------------------------------------
    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    ControlState state() const;
    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }

    ContentHorizontalAlignment contentHorizontalAlignment() const { return horizontalAlignment_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment a);
    ContentVerticalAlignment contentVerticalAlignment() const { return verticalAlignment_; }
    void setContentVerticalAlignment(ContentVerticalAlignment a);

    // A disabled control takes no touches; they fall to the view behind it.
    bool acceptsTouches() const override;
    // A plain tap on a control is the control's, not a tap recogniser's on a view around it.
    bool allowsAncestorGesture(const GestureRecognizer& recognizer) const override;

    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesMoved(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void touchesCancelled(const Touches& touches, const Event& event) override;

    // How far outside its bounds a finger may go and still count as inside.
    static constexpr double kTouchSlop = 70;

protected:
    // Called when any of the states changed (for redrawing in the new state).
    virtual void stateDidChange() {}
    // A tap ended inside: controls that change value on a tap do it here, before the actions run.
    virtual void tapEndedInside(const Touch& /*touch*/) {}

private:
    struct Action {
        const void* owner;
        ControlEvents events;
        Callback callback;
    };
    void addAction(const void* owner, ControlEvents events, Callback callback);
    bool isInsideWithSlop(const Touch& touch) const;

    std::vector<Action> actions_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
    ContentHorizontalAlignment horizontalAlignment_ = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment verticalAlignment_ = ContentVerticalAlignment::Center;
};

}  // namespace ui
