#pragma once
// A benchmark main that, after the usual report, prints the ratio of the project's side to the
// bare library's side for each pair of benchmarks, from the time per iteration of this one run
// (both sides measured in the same process, one after the other). The CPU-time ratio comes first:
// on a loaded machine it moves less than the real-time one, which includes waiting for a core.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

struct Ratio {
    const char* label;
    const char* project;  // benchmark names as registered
    const char* bare;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times_[run.run_name.function_name] = {run.GetAdjustedCPUTime(), run.GetAdjustedRealTime()};
        ConsoleReporter::ReportRuns(runs);
    }

    // Ratios whose two sides both ran; false when one of them is missing.
    bool printRatios(const std::vector<Ratio>& ratios) const {
        bool all = true;
        for (const Ratio& r : ratios) {
            auto p = times_.find(r.project), b = times_.find(r.bare);
            if (p == times_.end() || b == times_.end() || b->second.cpu <= 0 || b->second.real <= 0) {
                std::printf("ratio %s: not measured (%s / %s)\n", r.label, r.project, r.bare);
                all = false;
                continue;
            }
            std::printf("ratio %s: %.3f cpu, %.3f real  (%s / %s)\n", r.label, p->second.cpu / b->second.cpu,
                        p->second.real / b->second.real, r.project, r.bare);
        }
        std::fflush(stdout);
        return all;
    }

private:
    struct Times {
        double cpu, real;
    };
    std::map<std::string, Times> times_;
};

inline int runWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool all = reporter.printRatios(ratios);
    benchmark::Shutdown();
    return all ? 0 : 1;
}

}  // namespace bench
