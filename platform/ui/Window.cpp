/*
 * Registers a window with the shared Application for as long as it exists and carries its root
 * controller through loading, appearance and removal. Replacing the root puts the change of views
 * between the begin and end calls of the old and new controllers, while makeKeyAndVisible sends
 * that pair to a root set before the window was visible. Which window is key is kept by
 * Application, so the key methods only ask or tell it.
 */
#include "ui/Window.h"

#include "ui/Application.h"
#include "ui/Image.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"

namespace ui {

Window::Window() : Window(Screen::main().bounds()) {}

Window::Window(const Rect& frame) : View(frame) {
    setHidden(true);
    Application::shared().addWindow(this);
}

Window::~Window() { Application::shared().removeWindow(this); }

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    if (root_ == controller) return;
    const std::shared_ptr<ViewController> old = root_;
    // Taken before discardPresentations, while the chain still leads to the controller on show;
    // the shared pointer keeps that controller alive until its end call.
    const std::shared_ptr<ViewController> oldTop =
        old ? std::static_pointer_cast<ViewController>(old->topPresented()->shared_from_this()) : nullptr;
    const bool onScreen = isVisible();
    if (controller && controller->parentViewController()) controller->removeFromParentViewController();
    root_ = std::move(controller);
    // Loads the view ahead of the appearance calls, so a controller hears of its load before
    // willAppear.
    if (root_) root_->view();
    if (onScreen) {
        if (oldTop) oldTop->beginAppearanceTransition(false, false);
        if (root_) root_->beginAppearanceTransition(true, false);
    }
    if (old) {
        old->discardPresentations();
        if (old->isViewLoaded() && old->view()->superview() == this) old->view()->removeFromSuperview();
    }
    if (root_) {
        const auto& view = root_->view();
        view->setFrame(bounds());
        insertSubview(view, 0);
    }
    if (onScreen) {
        if (oldTop) oldTop->endAppearanceTransition();
        if (root_) root_->endAppearanceTransition();
    }
}

void Window::makeKeyAndVisible() {
    setHidden(false);
    const bool wasVisible = visible_;
    visible_ = true;
    makeKeyWindow();
    if (!wasVisible && root_ && !root_->isAppearing()) {
        root_->beginAppearanceTransition(true, false);
        root_->endAppearanceTransition();
    }
}

std::shared_ptr<Image> Window::snapshot() {
    layoutIfNeeded();
    return Renderer::render(layer(), bounds().size, Screen::main().scale(), Color::black());
}

void Window::makeKeyWindow() { Application::shared().setKeyWindow(this); }

bool Window::isKeyWindow() const { return Application::shared().keyWindow().get() == this; }

}  // namespace ui
