#pragma once
// A fresh sandbox home for one benchmark run, removed afterwards, so what a run writes (history
// files, settings) never reaches the next or the user's own.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/Sandbox.h"

class BenchHome {
public:
    BenchHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kivora-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        home_ = pattern;
        base::Sandbox::setHome(home_);
    }
    ~BenchHome() { std::filesystem::remove_all(home_); }
    BenchHome(const BenchHome&) = delete;
    BenchHome& operator=(const BenchHome&) = delete;

private:
    std::filesystem::path home_;
};
