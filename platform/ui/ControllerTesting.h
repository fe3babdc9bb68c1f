#pragma once
// Test support for the controller tests: a controller that writes its life-cycle callbacks to a
// shared log, and a tap through the touch dispatcher as a finger would give it.
#include <memory>
#include <string>
#include <vector>

#include "ui/TouchDispatcher.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace ui::testing {

using Log = std::vector<std::string>;

class Recorder : public ViewController {
public:
    Recorder(std::string name, std::shared_ptr<Log> log) : name_(std::move(name)), log_(std::move(log)) {}
    void viewDidLoad() override { note("load"); }
    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }

private:
    void note(const char* what) { log_->push_back(name_ + " " + what); }
    std::string name_;
    std::shared_ptr<Log> log_;
};

// Down and up at the centre of `view` (or at `point`, in the view's coordinates) on its root.
inline void tap(View& view) {
    const Point p = view.convertPointTo(view.bounds().center(), nullptr);
    auto& dispatcher = TouchDispatcher::shared();
    auto touch = dispatcher.touchBegan(*view.rootView(), p);
    dispatcher.touchEnded(touch);
}

}  // namespace ui::testing
