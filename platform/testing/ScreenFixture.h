#pragma once
// The shape every screen test shares, laid over a fixture `Base` that derives from uitest::Fixture
// and serves a `StubServer& server()`: a key window showing a navigation stack over an opaque bar,
// pushes that let the transition finish, the requests the server recorded for one route, and a
// wait for a reply to be handled. Signing a user in belongs to the app's own fixture.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "testing/NavigationDriver.h"
#include "testing/StubServer.h"
#include "ui/Make.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace uitest {

template <class Base>
class ScreenFixture : public Base {
protected:
    // Shows a stack rooted at `root` in a new key window; an opaque bar (the house bar is an
    // opaque image) starts the screens below it.
    void showStack(std::shared_ptr<ui::ViewController> root, bool opaqueBar = true) {
        window = ui::make<ui::Window>();
        nav = ui::make<ui::NavigationController>(std::move(root));
        if (opaqueBar) nav->navigationBar().setTranslucent(false);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        this->drain();
    }
    void TearDown() override {
        nav.reset();
        window.reset();
        Base::TearDown();
    }

    // Pushes `screen` on the stack and runs what its appearance queued.
    void push(std::shared_ptr<ui::ViewController> screen) {
        uitest::push(*nav, std::move(screen));
        this->drain();
    }

    // The recorded requests for exactly `path`, in order; an empty `method` matches any method.
    std::vector<RecordedRequest> requestsTo(const std::string& method, const std::string& path) {
        return this->server().requestsTo(method, path);
    }

    // Runs the main queue until `handled` holds (a reply reached the screen), then what that queued.
    bool waitForReply(const std::function<bool()>& handled) {
        const bool ok = this->runUntil(handled);
        this->drain();
        return ok;
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> nav;
};

}  // namespace uitest
