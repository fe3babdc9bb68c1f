// Starts the application headless: sets up the sandbox and the main run loop, runs it for the
// given number of seconds (or until SIGINT/SIGTERM), and says what it did.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

#include "base/Dispatch.h"
#include "base/RunLoop.h"
#include "base/Sandbox.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int) { stopRequested = 1; }

}  // namespace

int main(int argc, char** argv) {
    double seconds = 1.0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    auto& loop = base::RunLoop::main();
    loop.bindToCurrentThread();
    std::cout << "kivora " << base::Bundle::shortVersion() << "\n";
    std::cout << "sandbox: " << base::Sandbox::home().string() << "\n";
    std::cout << "resources: " << base::Bundle::resourceDirectory().string() << "\n";

    double started = loop.now();
    loop.runUntil([&] { return stopRequested || loop.now() - started >= seconds; }, seconds + 1.0);
    std::cout << (stopRequested ? "stopped by signal" : "ran for the given time") << ", exiting\n";
    return 0;
}
