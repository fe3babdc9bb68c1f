#pragma once
// Owns one screen's view, made lazily on first use, and hears when it comes on and goes off the
// screen. Controllers nest (navigation and tab bar controllers hold children) and present others
// modally over themselves.
//
// Appearance runs will-appear, then did-appear once the transition is over: at once when it is not
// animated, after its duration on the run-loop clock when it is. A completion given to present()
// or dismiss() runs when the transition ends (on the main queue at once when not animated).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Responder.h"
#include "ui/ScreenEdgePanGestureRecognizer.h"

namespace ui {

class NavigationController;
class NavigationItem;
class TabBarController;
class TabBarItem;
class View;

class ViewController : public Responder {
public:
    using Completion = std::function<void()>;

    ViewController();
    // The view is built from the interface file of that name (see InterfaceFiles).
    explicit ViewController(std::string interfaceFileName);
    ~ViewController() override;

    // --- The view ------------------------------------------------------------------------
    // Loads it first when needed (loadView, then viewDidLoad).
    const std::shared_ptr<View>& view();
    bool isViewLoaded() const { return view_ != nullptr; }
    void setView(std::shared_ptr<View> view);
    const std::string& interfaceFileName() const { return interfaceFileName_; }

    // Makes the view: from the interface file when there is one, else a plain screen-sized view.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}

    // True from will-appear until will-disappear.
    bool isAppearing() const { return appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared; }
    bool hasAppeared() const { return appearance_ == Appearance::Appeared; }

    // --- Items the bars show --------------------------------------------------------------
    const std::string& title() const { return title_; }
    // Also the navigation item's title.
    void setTitle(const std::string& title);
    NavigationItem& navigationItem();
    const std::shared_ptr<NavigationItem>& navigationItemPointer();
    // Made on first use with the controller's title.
    const std::shared_ptr<TabBarItem>& tabBarItem();
    void setTabBarItem(std::shared_ptr<TabBarItem> item);
    bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
    void setHidesBottomBarWhenPushed(bool hides) { hidesBottomBarWhenPushed_ = hides; }
    // Which edges the view reaches under translucent bars (all by default), and whether it also
    // goes under opaque ones.
    RectEdge edgesForExtendedLayout() const { return extendedEdges_; }
    void setEdgesForExtendedLayout(RectEdge edges) { extendedEdges_ = edges; }
    bool extendedLayoutIncludesOpaqueBars() const { return underOpaqueBars_; }
    void setExtendedLayoutIncludesOpaqueBars(bool under) { underOpaqueBars_ = under; }
    // Whether the container moves the content of a scroll view lying under its bar (the view
    // itself or one of its direct subviews) below the bar, through ScrollView::setTopBarInset.
    // Off for a view meant to be seen through the bar, such as a full-screen picture.
    bool automaticallyAdjustsScrollViewInsets() const { return adjustsScrollInsets_; }
    void setAutomaticallyAdjustsScrollViewInsets(bool adjusts) { adjustsScrollInsets_ = adjusts; }

    // --- Modal presentation ---------------------------------------------------------------
    // Presentations belong to the outermost container: a screen inside a navigation controller
    // presents through it. A container that already presents one refuses a second.
    void present(std::shared_ptr<ViewController> controller, bool animated, Completion completion = {});
    // Dismisses what this controller (its container) presents, else the presentation it is part
    // of; with neither, only the completion runs.
    void dismiss(bool animated, Completion completion = {});
    ViewController* presentedViewController() const;
    ViewController* presentingViewController() const;
    // How long an animated presentation or dismissal takes.
    static constexpr double kModalTransitionDuration = 0.4;
    // The screen on show under `root`: down through what each presents, a navigation stack's top
    // and a tab bar's selected tab.
    static ViewController* visibleIn(ViewController& root);

    // --- Containment ----------------------------------------------------------------------
    ViewController* parentViewController() const { return parent_; }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    // Takes the child from its old parent first; a controller or an ancestor of this one is refused.
    void addChildViewController(std::shared_ptr<ViewController> child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* /*parent*/) {}
    virtual void didMoveToParentViewController(ViewController* /*parent*/) {}
    // The nearest ancestor of that kind, or nullptr.
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;

    // The responder after a controller is its view's superview.
    Responder* nextResponder() const override;

    // --- Appearance, for containers and windows -------------------------------------------
    // Each step runs once per change (beginning to appear twice calls viewWillAppear once); the
    // end finishes whichever direction began, and does nothing when none did. The controller's
    // shown children follow it.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

protected:
    // The children that are on screen while this controller is (all children by default).
    virtual std::vector<ViewController*> childrenShownWithThis() const;
    // The outermost container: where presentations are kept.
    ViewController* presentationHost();
    const ViewController* presentationHost() const;
    // Runs `finish` once the transition is over: at once when not animated, else after `duration`
    // on the run-loop clock. Starting another transition first finishes the pending one, so
    // every transition ends exactly once and in order.
    void runTransition(bool animated, double duration, std::function<void()> finish);
    void finishPendingTransition();

private:
    friend class Window;
    // Drops every presentation over this host at once, views and all, without callbacks (the
    // window is letting the whole tree go).
    void discardPresentations();
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    void dismissPresented(bool animated, Completion completion);
    // The controller on screen at the top of this host's presentations (this one when none).
    ViewController* topPresented();

    std::shared_ptr<View> view_;
    std::string interfaceFileName_;
    std::string title_;
    std::shared_ptr<NavigationItem> navigationItem_;
    std::shared_ptr<TabBarItem> tabBarItem_;
    bool hidesBottomBarWhenPushed_ = false;
    RectEdge extendedEdges_ = RectEdge::All;
    bool underOpaqueBars_ = false;
    bool adjustsScrollInsets_ = true;
    Appearance appearance_ = Appearance::Disappeared;
    bool appearanceAnimated_ = false;
    ViewController* parent_ = nullptr;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    bool loadingView_ = false;
    std::function<void()> pendingFinish_;
    unsigned transitionSerial_ = 0;
    // Where the presenter's view sat before a presentation covered it.
    std::weak_ptr<View> coveredSuperview_;
};

}  // namespace ui
