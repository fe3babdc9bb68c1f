#pragma once
// The program's entry: makes the calling thread the main thread, creates the delegate, launches
// the application (didFinishLaunching, then active) and runs the main run loop until
// Application::terminate() or SIGINT/SIGTERM (which terminate it the same way, from the loop).
// It leaves the process as it found it (signal handling, the worker pool): the program's own main
// closes the pool for exit after it.
#include <functional>
#include <memory>

#include "base/Value.h"

namespace ui {

class ApplicationDelegate;
using ApplicationDelegateFactory = std::function<std::shared_ptr<ApplicationDelegate>()>;

// 0 after a normal end; 1 when the factory gives no delegate.
int applicationMain(const ApplicationDelegateFactory& makeDelegate, const base::Dictionary& launchOptions = {});

}  // namespace ui
