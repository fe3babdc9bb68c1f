#pragma once
// A fresh sandbox home for one benchmark run, removed afterwards, so what a run writes (history
// files, settings) never reaches the next or the user's own; the home before it comes back after.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/Sandbox.h"

class BenchHome {
public:
    explicit BenchHome(const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
        std::string pattern = (parent / "kivora-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        home_ = pattern;
        base::Sandbox::setHome(home_);
        innermost() = home_;
    }
    ~BenchHome() {
        // Only the innermost puts the one around it back, and only while that one still exists:
        // a static home outlives the program's own, which is gone by then.
        if (innermost() == home_) {
            innermost() = previous_;
            std::error_code ec;
            if (!previous_.empty() && std::filesystem::is_directory(previous_, ec)) base::Sandbox::setHome(previous_);
        }
        std::filesystem::remove_all(home_);
    }
    BenchHome(const BenchHome&) = delete;

    // A folder in memory (tmpfs) where the system has one, else the temporary folder: a database
    // there commits without waiting on a disk other jobs share.
    static std::filesystem::path memoryFolder() {
        std::error_code ec;
        return std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                              : std::filesystem::temp_directory_path();
    }
    BenchHome& operator=(const BenchHome&) = delete;

private:
    // The home of the enclosing BenchHome, if any (the program's own, around one benchmark's).
    static std::filesystem::path& innermost() {
        static std::filesystem::path home;
        return home;
    }
    std::filesystem::path previous_ = innermost();
    std::filesystem::path home_;
};
