/*
 * Filters log messages by a process-wide threshold, read from the environment at first use and
 * replaceable at run time, and writes the accepted ones to stderr.
 */
#include "base/Log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace base::log {

namespace {

Level levelFromEnvironment() {
    const char* v = std::getenv("KIVORA_LOG_LEVEL");
    if (!v) return Level::Warning;
    static const struct {
        const char* name;
        Level level;
    } names[] = {{"debug", Level::Debug}, {"info", Level::Info}, {"warning", Level::Warning},
                 {"error", Level::Error}, {"off", Level::Off}};
    for (const auto& n : names)
        if (std::strcmp(v, n.name) == 0) return n.level;
    // Names match exactly, so an unknown one such as DEBUG falls back to Warning.
    return Level::Warning;
}

std::atomic<Level>& threshold() {
    static std::atomic<Level> t{levelFromEnvironment()};
    return t;
}

}  // namespace

void setLevel(Level l) { threshold().store(l); }
Level level() { return threshold().load(); }
// With the threshold at Off, Off >= Off would hold, hence the second test.
bool enabled(Level l) { return l >= threshold().load() && l != Level::Off; }

void write(Level l, const std::string& message) {
    // Indexed by the numeric value of Level, so the order must match the enum.
    static const char* const tags[] = {"debug", "info", "warning", "error", ""};
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::fprintf(stderr, "[kivora %s] %s\n", tags[static_cast<int>(l)], message.c_str());
}

}  // namespace base::log
