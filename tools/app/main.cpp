// Starts the application headless through the application main loop, says what it showed, and
// ends after the given number of seconds (--seconds N, 1 by default) or on SIGINT/SIGTERM. With
// --first-frame it also draws the screen once the launch has finished, as a window would show it
// first (bench/app_startup.py times the start to that frame).
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "base/Dispatch.h"
#include "base/MallocArenas.h"
#include "base/Sandbox.h"
#include "base/SandboxLock.h"
#include "kivora/app/OSAppDelegate.h"
#include "ui/Application.h"
#include "ui/ApplicationMain.h"
#include "ui/Image.h"
#include "ui/ScreenPicture.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"
#include "ui/Window.h"

int main(int argc, char** argv) {
    base::limitMallocArenas();
    double seconds = 1.0;
    bool firstFrame = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
        if (arg == "--first-frame") firstFrame = true;
    }
    std::cout << "kivora " << base::Bundle::shortVersion() << "\n";
    std::cout << "sandbox: " << base::Sandbox::home().string() << "\n";
    std::string lockError;
    const auto lock = base::SandboxLock::take(base::Sandbox::home(), lockError);
    if (!lock) {
        std::cerr << "kivora-app: " << lockError << "\n";
        return 3;
    }
    int result = ui::applicationMain([seconds, firstFrame] {
        auto app = std::make_shared<OSAppDelegate>();
        // Runs once the launch has finished, on the main loop.
        base::dispatch::main([firstFrame] {
            if (firstFrame) {
                const auto frame = ui::ScreenPicture::take();
                std::cout << "first frame: " << frame->size().width << "x" << frame->size().height << "\n";
            }
            auto shown = OSAppDelegate::shared();
            if (!shown || !shown->tabBarController) {
                // The first start of a version shows the guide, a stored launch image its moment.
                std::cout << "first-run guide or launch image shown\n";
                return;
            }
            std::cout << "tab bar:";
            for (const auto& tab : shown->tabBarController->viewControllers()) std::cout << " " << tab->tabBarItem()->title();
            std::cout << "\n";
        });
        base::dispatch::after(seconds, [] { ui::Application::shared().terminate(); });
        return app;
    });
    std::cout << "exiting (" << result << ")\n";
    base::dispatch::stopForExit();
    return result;
}
