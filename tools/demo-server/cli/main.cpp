// kivora-demo-server: serves the fixture data set on a loopback port until interrupted.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "DemoServer.h"

namespace {

// A volatile sig_atomic_t is the kind of variable a signal handler may write while the main loop
// reads it.
volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int) { stopRequested = 1; }

// Returns the exit status for bad arguments, 2, apart from the 1 of a failed start.
int usage() {
    std::fprintf(stderr, "usage: kivora-demo-server [--port N] [--fixtures DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 0;
    std::string fixtures = KIVORA_SOURCE_DIR "/tools/demo-server/fixtures";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            char* end = nullptr;
            const long v = std::strtol(argv[++i], &end, 10);
            // The end pointer must have reached the end of the argument, so "80x" is refused, as
            // are numbers outside 0 to 65535.
            if (*end != '\0' || v < 0 || v > 65535) return usage();
            port = static_cast<int>(v);
        } else if (arg == "--fixtures" && i + 1 < argc) {
            fixtures = argv[++i];
        } else {
            return usage();
        }
    }
    DemoServer server(fixtures);
    server.setObserver([](const RecordedRequest& r) {
        std::printf("%s\n", describe(r).c_str());
        std::fflush(stdout);
    });
    if (!server.start(port)) {
        std::fprintf(stderr, "kivora-demo-server: %s\n", server.error().c_str());
        return 1;
    }
    for (const auto& problem : server.fixtureProblems())
        std::fprintf(stderr, "kivora-demo-server: fixtures: %s\n", problem.c_str());
    // The handlers are in place before the address is printed, so a signal sent on seeing that
    // line sets the flag instead of killing the process.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::printf("%s\n", server.baseUrl().c_str());
    std::fflush(stdout);
    while (!stopRequested) pause();
    server.stop();
    return 0;
}
