/*
 * Turns SIGINT and SIGTERM into SDL's quit event. The handler records the signal and writes a byte
 * to a pipe; a watcher thread reads it and pushes the event. Pipe and recorded signal are
 * process-wide, shared by handler and thread.
 */
#include "desktop/EndSignals.h"

#include <atomic>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

#include <SDL.h>

namespace desktop {

namespace {

std::atomic<int> receivedSignal{0};
// The handler's only safe way to wake a thread: a byte down a pipe.
int pipeEnds[2] = {-1, -1};
constexpr int kSignals[] = {SIGINT, SIGTERM};

void onSignal(int signal) {
    int expected = 0;
    // The first signal stays: SIGTERM after SIGINT leaves SIGINT recorded.
    receivedSignal.compare_exchange_strong(expected, signal);
    const unsigned char byte = 1;
    [[maybe_unused]] const auto written = ::write(pipeEnds[1], &byte, 1);
}

void watch(int readEnd) {
    unsigned char byte = 0;
    while (::read(readEnd, &byte, 1) == 1 && byte == 1) {
        // With SDL's events not started, only received() tells of the signal.
        if (SDL_WasInit(SDL_INIT_EVENTS) == 0) continue;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
}

}  // namespace

EndSignals::EndSignals() {
    receivedSignal = 0;
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return;
    // A full pipe already wakes the watcher: the handler never waits on it.
    ::fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK);
    watcher_ = std::thread(watch, pipeEnds[0]);
    struct sigaction action {};
    action.sa_handler = onSignal;
    // A watcher's read that a signal interrupts resumes; failing with EINTR, it would end the
    // loop.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals) sigaction(s, &action, nullptr);
}

EndSignals::~EndSignals() {
    // Done before the pipe closes, so later signals no longer reach the handler that writes to it.
    for (int s : kSignals) std::signal(s, SIG_DFL);
    if (!watcher_.joinable()) return;
    const unsigned char stop = 0;
    [[maybe_unused]] const auto written = ::write(pipeEnds[1], &stop, 1);
    watcher_.join();
    for (int& end : pipeEnds) {
        ::close(end);
        end = -1;
    }
}

int EndSignals::received() { return receivedSignal.load(); }

}  // namespace desktop
