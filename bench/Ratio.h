#pragma once
// A benchmark main that, after the usual report, prints the ratio of the project's side to the
// bare library's side for each pair of benchmarks, from the time per iteration of this one run
// (both sides measured in the same process, one after the other), with the bound the program holds
// it to: "ratio LABEL (at most B): X cpu, Y real  (PROJECT / BARE)". bench/run reads the bound
// from that line, so the figure a program promises and the one it is checked against are one.
// The CPU-time ratio comes first and is the one held: on a loaded machine it moves less than the
// real-time one, which includes waiting for a core.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "BenchHome.h"

namespace bench {

struct Ratio {
    const char* label;
    // Benchmark names as registered; "NAME/ARG" for one argument of several.
    const char* project;
    const char* bare;
    // The CPU-time ratio holds when at most this.
    double atMost;
};

// A figure of one benchmark held against a fixed amount rather than another benchmark: a counter
// of its (in milliseconds, held as real time), or without one its CPU time per iteration.
struct Figure {
    const char* label;
    const char* benchmark;
    const char* counterMs;  // nullptr: the CPU time per iteration
    double goalMs;
    double atMost;
};

// How much faster the project's side grows than the bare side's from a small case to a large one:
// (project large / bare large) over (project small / bare small), 1 for the same growth. Growth
// that the bare library shows itself (its memory, its allocator) is not held against the project.
struct Growth {
    const char* label;
    const char* projectLarge;
    const char* bareLarge;
    const char* projectSmall;
    const char* bareSmall;
    double atMost;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            Times t{run.GetAdjustedCPUTime() * unitSeconds(run.time_unit),
                    run.GetAdjustedRealTime() * unitSeconds(run.time_unit), {}};
            for (const auto& [name, counter] : run.counters) t.counters[name] = counter.value;
            // Under its function's name the last argument run stands; each argument also under its own.
            times_[run.run_name.function_name] = t;
            if (!run.run_name.args.empty()) times_[run.run_name.function_name + "/" + run.run_name.args] = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Ratios whose two sides both ran; false when one of them is missing.
    bool printRatios(const std::vector<Ratio>& ratios) const {
        bool all = true;
        for (const Ratio& r : ratios) {
            auto p = times_.find(r.project), b = times_.find(r.bare);
            if (p == times_.end() || b == times_.end() || b->second.cpu <= 0 || b->second.real <= 0) {
                std::printf("ratio %s (at most %g): not measured (%s / %s)\n", r.label, r.atMost, r.project, r.bare);
                all = false;
                continue;
            }
            std::printf("ratio %s (at most %g): %.3f cpu, %.3f real  (%s / %s)\n", r.label, r.atMost,
                        p->second.cpu / b->second.cpu, p->second.real / b->second.real, r.project, r.bare);
        }
        std::fflush(stdout);
        return all;
    }

    bool printGrowths(const std::vector<Growth>& growths) const {
        bool all = true;
        for (const Growth& g : growths) {
            const Times* sides[4] = {find(g.projectLarge), find(g.bareLarge), find(g.projectSmall), find(g.bareSmall)};
            const auto unmeasured = [](const Times* t) { return !t || t->cpu <= 0 || t->real <= 0; };
            if (std::any_of(std::begin(sides), std::end(sides), unmeasured)) {
                std::printf("ratio %s (at most %g): not measured (%s / %s over %s / %s)\n", g.label, g.atMost,
                            g.projectLarge, g.bareLarge, g.projectSmall, g.bareSmall);
                all = false;
                continue;
            }
            auto growth = [&](double Times::*side) {
                return (sides[0]->*side / sides[1]->*side) / (sides[2]->*side / sides[3]->*side);
            };
            std::printf("ratio %s (at most %g): %.3f cpu, %.3f real  (%s / %s over %s / %s)\n", g.label, g.atMost,
                        growth(&Times::cpu), growth(&Times::real), g.projectLarge, g.bareLarge, g.projectSmall,
                        g.bareSmall);
        }
        std::fflush(stdout);
        return all;
    }

    bool printFigures(const std::vector<Figure>& figures) const {
        bool all = true;
        for (const Figure& f : figures) {
            auto it = times_.find(f.benchmark);
            double ms = -1;
            if (it != times_.end()) {
                if (!f.counterMs) ms = it->second.cpu * 1e3;
                else if (auto c = it->second.counters.find(f.counterMs); c != it->second.counters.end()) ms = c->second;
            }
            if (ms < 0) {
                std::printf("ratio %s (at most %g): not measured (%s)\n", f.label, f.atMost, f.benchmark);
                all = false;
                continue;
            }
            std::printf("ratio %s (at most %g): %.3f %s  (%s %.1f ms / %g ms)\n", f.label, f.atMost, ms / f.goalMs,
                        f.counterMs ? "real" : "cpu", f.counterMs ? f.counterMs : f.benchmark, ms, f.goalMs);
        }
        std::fflush(stdout);
        return all;
    }

private:
    static double unitSeconds(benchmark::TimeUnit unit) {
        switch (unit) {
        case benchmark::kNanosecond: return 1e-9;
        case benchmark::kMicrosecond: return 1e-6;
        case benchmark::kMillisecond: return 1e-3;
        case benchmark::kSecond: return 1;
        }
        return 1;
    }
    struct Times {
        double cpu, real;  // seconds per iteration
        std::map<std::string, double> counters;
    };
    const Times* find(const char* name) const {
        auto it = times_.find(name);
        return it == times_.end() ? nullptr : &it->second;
    }
    std::map<std::string, Times> times_;
};

// Every run alike, whatever else the machine runs: the program's files in a sandbox of its own,
// never the user's, and every picture address refused at once, so no row starts a download and
// nothing depends on what answers on the image host's port.
inline void isolateFromTheMachine() { setenv("KIVORA_IMAGE_HOST", "offline:", 1); }

inline int runWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios,
                         const std::vector<Figure>& figures = {}, const std::vector<Growth>& growths = {}) {
    isolateFromTheMachine();
    const BenchHome sandbox;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool ratiosMeasured = reporter.printRatios(ratios);
    const bool figuresMeasured = reporter.printFigures(figures);
    const bool growthsMeasured = reporter.printGrowths(growths);
    benchmark::Shutdown();
    return ratiosMeasured && figuresMeasured && growthsMeasured ? 0 : 1;
}

}  // namespace bench
