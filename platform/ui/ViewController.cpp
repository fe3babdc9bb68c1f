/*
 * Manages one screen: it creates the view on first use, keeps a tree of child controllers, passes
 * appearance callbacks down that tree and shows other controllers modally. Presenting and
 * dismissing go through the topmost parent, which holds the link to the presented screen. Both
 * first change the links and view order, then begin the appearance changes, and hand the rest to
 * runTransition as a finish step. That step runs at once, on a timer, or early when another
 * transition starts, and it ends the appearance changes and removes covered or leaving views.
 */
#include "ui/ViewController.h"

#include <algorithm>
#include <utility>

#include "base/Dispatch.h"
#include "base/Log.h"
#include "base/RunLoop.h"
#include "ui/InterfaceFiles.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RunningAnimations.h"
#include "ui/Screen.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"
#include "ui/View.h"

namespace ui {

ViewController::ViewController() = default;

ViewController::ViewController(std::string interfaceFileName) : interfaceFileName_(std::move(interfaceFileName)) {}

ViewController::~ViewController() {
    // Children are shared and may outlive this controller, so their plain parent pointers are
    // cleared to keep them from dangling.
    for (auto& child : children_) child->parent_ = nullptr;
}

// --- View -----------------------------------------------------------------------------------------

const std::shared_ptr<View>& ViewController::view() {
    // The flag stops recursion: a loadView() that calls view() gets the still empty pointer
    // instead of loading again. viewDidLoad() comes last, once a view is in place, so it can use
    // view() freely.
    if (!view_ && !loadingView_) {
        loadingView_ = true;
        loadView();
        if (!view_) setView(make<View>(Screen::main().bounds()));
        loadingView_ = false;
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
    if (view_ == view) return;
    if (view_) view_->setViewController({});
    view_ = std::move(view);
    // The link is empty if no shared_ptr owns this controller yet, as in a constructor; the view
    // then has no controller in its responder chain.
    if (view_) view_->setViewController(weak_from_this());
}

// May leave the view unset, with no file name or with a file that yields no view; view() then
// supplies a plain one of the screen's size.
void ViewController::loadView() {
    if (interfaceFileName_.empty()) return;
    if (auto root = InterfaceFiles::loadFirst<View>(interfaceFileName_, this)) {
        setView(std::move(root));
    } else {
        base::log::warning("ui::ViewController: interface file \"" + interfaceFileName_ + "\" has no view");
    }
}

// --- Items ----------------------------------------------------------------------------------------

void ViewController::setTitle(const std::string& title) {
    // Kept here as well as in the navigation item, because a tab bar item created later takes its
    // title from this field.
    title_ = title;
    navigationItem().setTitle(title);
}

NavigationItem& ViewController::navigationItem() { return *navigationItemPointer(); }

const std::shared_ptr<NavigationItem>& ViewController::navigationItemPointer() {
    if (!navigationItem_) navigationItem_ = make<NavigationItem>(title_);
    return navigationItem_;
}

const std::shared_ptr<TabBarItem>& ViewController::tabBarItem() {
    if (!tabBarItem_) tabBarItem_ = make<TabBarItem>(title_, nullptr);
    return tabBarItem_;
}

void ViewController::setTabBarItem(std::shared_ptr<TabBarItem> item) {
    if (tabBarItem_ == item) return;
    tabBarItem_ = std::move(item);
    // Only a direct parent is told. The cast gives null when there is no parent or it is of
    // another kind.
    if (auto* tabs = dynamic_cast<TabBarController*>(parent_)) tabs->childTabBarItemDidChange();
}

// --- Containment ----------------------------------------------------------------------------------

void ViewController::addChildViewController(std::shared_ptr<ViewController> child) {
    if (!child || child.get() == this) return;
    // An ancestor added as a child would close a loop, and the walks up parent_, such as the one
    // in presentationHost(), would never end.
    for (ViewController* a = this; a; a = a->parent_) {
        if (a == child.get()) {
            base::log::warning("ui::ViewController: refused to add an ancestor as a child");
            return;
        }
    }
    if (child->parent_ == this) return;
    if (child->parent_) child->removeFromParentViewController();
    // Called before parent_ is set, so an override still sees no parent.
    // didMoveToParentViewController() is not called for an addition here, only for a removal.
    child->willMoveToParentViewController(this);
    child->parent_ = this;
    children_.push_back(child);
}

void ViewController::removeFromParentViewController() {
    ViewController* parent = parent_;
    if (!parent) return;
    auto it = std::find_if(parent->children_.begin(), parent->children_.end(),
                           [this](const auto& c) { return c.get() == this; });
    if (it == parent->children_.end()) return;
    // The parent's list may hold the last reference, so this one keeps the controller alive for
    // the lines after the erase.
    const auto keep = *it;
    parent->children_.erase(it);
    parent_ = nullptr;
    didMoveToParentViewController(nullptr);
}

// The search starts at the parent, so a navigation controller does not find itself, and the
// nearest one wins.
NavigationController* ViewController::navigationController() const {
    for (ViewController* a = parent_; a; a = a->parent_)
        if (auto* nav = dynamic_cast<NavigationController*>(a)) return nav;
    return nullptr;
}

TabBarController* ViewController::tabBarController() const {
    for (ViewController* a = parent_; a; a = a->parent_)
        if (auto* tabs = dynamic_cast<TabBarController*>(a)) return tabs;
    return nullptr;
}

// The view hands events to its controller, and this passes them on to the view's superview. It
// reads view_ directly so that asking does not load the view.
Responder* ViewController::nextResponder() const { return view_ ? view_->superview() : nullptr; }

// --- Appearance -----------------------------------------------------------------------------------

std::vector<ViewController*> ViewController::childrenShownWithThis() const {
    // Plain, non-owning pointers in a new vector: the appearance methods walk this snapshot rather
    // than children_ itself.
    std::vector<ViewController*> shown;
    for (auto& child : children_) shown.push_back(child.get());
    return shown;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    // A repeated begin in the same direction is ignored, so the will-callbacks are not doubled. A
    // reversal is let through: Appearing followed by begin(false) goes to Disappearing without
    // viewDidAppear() ever being called.
    const bool changes = appearing ? (appearance_ == Appearance::Disappeared || appearance_ == Appearance::Disappearing)
                                   : (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing);
    if (!changes) return;
    appearanceAnimated_ = animated;
    if (appearing) {
        // Loads the view if needed, so that viewDidLoad() comes before viewWillAppear().
        view();
        appearance_ = Appearance::Appearing;
        viewWillAppear(animated);
    } else {
        appearance_ = Appearance::Disappearing;
        viewWillDisappear(animated);
    }
    // Holds this controller while the children's callbacks run. Unlike shared_from_this(), this
    // gives null instead of throwing when no shared_ptr owns it.
    const auto keep = weak_from_this().lock();
    for (ViewController* child : childrenShownWithThis()) child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
    // An end without a begin does nothing, which also skips children that were not in transition.
    if (appearance_ != Appearance::Appearing && appearance_ != Appearance::Disappearing) return;
    const bool appearing = appearance_ == Appearance::Appearing;
    const auto keep = weak_from_this().lock();
    if (appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(appearanceAnimated_);
    } else {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(appearanceAnimated_);
    }
    for (ViewController* child : childrenShownWithThis()) child->endAppearanceTransition();
}

// Runs finish once the transition is over: inside this call when not animated, otherwise after
// duration. A transition still pending is finished first, so two never overlap on one controller.
void ViewController::runTransition(bool animated, double duration, std::function<void()> finish) {
    finishPendingTransition();
    if (!animated) {
        if (finish) finish();
        return;
    }
    pendingFinish_ = [finish = std::move(finish), running = RunningAnimations::begin()] {
        if (finish) finish();
    };
    // The serial ties the timer to this transition. If the counter was 4 on entry, finishing the
    // pending one made it 5 and this makes it 6; a further runTransition() moves it to 8, and the
    // first timer then finds a mismatch and does nothing.
    const unsigned serial = ++transitionSerial_;
    std::weak_ptr<Responder> weak = weak_from_this();
    base::dispatch::after(duration, [weak, serial] {
        auto self = std::static_pointer_cast<ViewController>(weak.lock());
        if (self && self->transitionSerial_ == serial) self->finishPendingTransition();
    });
}

void ViewController::finishPendingTransition() {
    ++transitionSerial_;
    // The field is emptied before the call, so a finish step that leads back here does not run
    // twice.
    if (auto finish = std::exchange(pendingFinish_, nullptr)) finish();
}

// --- Presentation ---------------------------------------------------------------------------------

ViewController* ViewController::presentationHost() {
    // Containers present on behalf of their children, so every controller in one containment tree
    // gives the same answer about what is presented.
    ViewController* host = this;
    while (host->parent_) host = host->parent_;
    return host;
}

const ViewController* ViewController::presentationHost() const {
    return const_cast<ViewController*>(this)->presentationHost();
}

ViewController* ViewController::presentedViewController() const { return presentationHost()->presented_.get(); }

ViewController* ViewController::presentingViewController() const {
    return presentationHost()->presenting_.lock().get();
}

// Follows the chain to its end: if A presents B and B presents C, asking A gives C, and asking C
// gives C itself.
ViewController* ViewController::topPresented() {
    ViewController* top = this;
    while (top->presented_) top = top->presented_.get();
    return top;
}

void ViewController::present(std::shared_ptr<ViewController> controller, bool animated, Completion completion) {
    ViewController* host = presentationHost();
    // A contained controller or one already presented is refused, as is the host itself. A refusal
    // returns without calling completion.
    if (!controller || controller.get() == host || controller->parent_ || !controller->presenting_.expired()) {
        base::log::warning("ui::ViewController: refused to present a controller that is already shown elsewhere");
        return;
    }
    if (host->presented_) {
        base::log::warning("ui::ViewController: refused to present while already presenting");
        return;
    }
    // A dismissal clears presented_ before its animation ends, so a new screen can get this far
    // while the old one is leaving. Finishing here takes the old view out first.
    host->finishPendingTransition();
    const auto keepHost = host->shared_from_this();
    host->presented_ = controller;
    controller->presenting_ = std::static_pointer_cast<ViewController>(keepHost);

    // The presented screen covers the whole screen, above the presenter in the same window.
    View* hostView = host->isViewLoaded() ? host->view_.get() : nullptr;
    View* container = hostView ? hostView->superview() : nullptr;
    // Read before the begin calls change the host's state. The finish step captures the same
    // value, so ends are sent only where begins were.
    const bool onScreen = host->isAppearing();
    View& shown = *controller->view();
    shown.setFrame(Screen::main().bounds());
    if (container) {
        container->insertSubviewAbove(controller->view_, hostView);
        // The finish step takes the host's view out of its superview; this weak link is how
        // dismissPresented() knows where to put it back.
        host->coveredSuperview_ = std::static_pointer_cast<View>(container->shared_from_this());
    }
    if (onScreen) {
        host->beginAppearanceTransition(false, animated);
        controller->beginAppearanceTransition(true, animated);
    }
    std::weak_ptr<ViewController> weakHost = std::static_pointer_cast<ViewController>(keepHost);
    auto finish = [weakHost, controller, onScreen, animated, completion = std::move(completion)] {
        auto host = weakHost.lock();
        // The covered view is removed only if this controller is still the one presented and the
        // view has not been moved elsewhere meanwhile.
        if (host && host->presented_ == controller && host->isViewLoaded() && host->coveredSuperview_.lock() &&
            host->view_->superview() == host->coveredSuperview_.lock().get())
            host->view_->removeFromSuperview();
        if (onScreen) {
            if (host) host->endAppearanceTransition();
            controller->endAppearanceTransition();
        }
        // Without animation this step runs inside present() itself, so the completion is queued on
        // the main run loop rather than called within the caller.
        if (!completion) return;
        if (animated)
            completion();
        else
            base::dispatch::main(completion);
    };
    host->runTransition(animated, kModalTransitionDuration, std::move(finish));
}

// Removes what the host presents, else the host itself if it was presented. With A presenting B
// and B presenting C, dismissing from B or C removes C, while dismissing from A removes both B and
// C.
void ViewController::dismiss(bool animated, Completion completion) {
    ViewController* host = presentationHost();
    if (host->presented_) return host->dismissPresented(animated, std::move(completion));
    if (auto presenter = host->presenting_.lock()) return presenter->dismissPresented(animated, std::move(completion));
    if (completion) base::dispatch::main(std::move(completion));
}

void ViewController::dismissPresented(bool animated, Completion completion) {
    if (!presented_) return;
    const auto keepThis = shared_from_this();
    // Both this host's and the leaving screens' pending transitions end first.
    for (ViewController* p = presented_.get(); p; p = p->presented_.get()) p->finishPendingTransition();
    finishPendingTransition();
    // The finish steps just run may call completions that dismiss the screen themselves, so the
    // link is checked again.
    if (!presented_) return;

    const std::shared_ptr<ViewController> leaving = presented_;
    // Only the frontmost screen and this host change appearance. With A, B and C stacked, C
    // disappears and A appears; B already disappeared when C covered it.
    ViewController* top = topPresented();
    const auto keepTop = std::static_pointer_cast<ViewController>(top->shared_from_this());
    const bool onScreen = top->isAppearing();

    // Put this host's view back below the presented one.
    if (auto container = coveredSuperview_.lock(); container && isViewLoaded() && !view_->superview()) {
        // The leaving view may be gone from the container, because a screen presented over it had
        // it removed; there is then no sibling to insert below.
        if (leaving->isViewLoaded() && leaving->view_->superview() == container.get())
            container->insertSubviewBelow(view_, leaving->view_.get());
        else
            container->addSubview(view_);
    }
    if (onScreen) {
        top->beginAppearanceTransition(false, animated);
        beginAppearanceTransition(true, animated);
    }
    // Cut before the transition ends, so presentedViewController() is null straight away. The
    // finish step's own reference keeps the leaving screen alive until then.
    presented_.reset();
    leaving->presenting_.reset();

    auto finish = [self = std::weak_ptr<ViewController>(std::static_pointer_cast<ViewController>(keepThis)), leaving,
                   keepTop, onScreen, animated, completion = std::move(completion)] {
        // Everything the leaving screen presented goes with it.
        std::vector<std::shared_ptr<ViewController>> chain;
        // The links beyond the leaving screen are still intact here. The vector owns each
        // controller, so resetting the links below destroys none of them midway.
        for (auto p = leaving; p; p = p->presented_) chain.push_back(p);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            auto& c = *it;
            if (c->isViewLoaded()) c->view_->removeFromSuperview();
        }
        for (auto& c : chain) {
            if (c != leaving) c->presenting_.reset();
            if (c->presented_ && c != chain.back()) c->presented_.reset();
        }
        if (onScreen) {
            keepTop->endAppearanceTransition();
            if (auto host = self.lock()) host->endAppearanceTransition();
        }
        if (!completion) return;
        if (animated)
            completion();
        else
            base::dispatch::main(completion);
    };
    runTransition(animated, kModalTransitionDuration, std::move(finish));
}

}  // namespace ui

namespace ui {

// Drops the whole chain at once. Pending finish steps still run, but unlike dismissPresented()
// this begins no appearance changes and does not put the host's view back.
void ViewController::discardPresentations() {
    finishPendingTransition();
    std::shared_ptr<ViewController> p = std::move(presented_);
    while (p) {
        p->finishPendingTransition();
        if (p->isViewLoaded()) p->view_->removeFromSuperview();
        p->presenting_.reset();
        // Takes over the next link before letting go of the current screen, so the chain is
        // released one controller at a time.
        p = std::move(p->presented_);
    }
}

ViewController* ViewController::visibleIn(ViewController& root) {
    ViewController* c = &root;
    while (true) {
        // Checked first because a presented screen covers containers. For tabs whose selected
        // navigation controller shows X, the walk ends at X; if the tabs present P, a plain
        // controller, it ends at P. An empty container is returned itself.
        if (ViewController* p = c->presentedViewController(); p && p != c && p->presentingViewController()) {
            c = p;
        } else if (auto* nav = dynamic_cast<NavigationController*>(c); nav && nav->topViewController()) {
            c = nav->topViewController();
        } else if (auto* tabs = dynamic_cast<TabBarController*>(c); tabs && tabs->selectedViewController()) {
            c = tabs->selectedViewController();
        } else {
            return c;
        }
    }
}

}  // namespace ui
