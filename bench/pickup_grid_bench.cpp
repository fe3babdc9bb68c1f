// The pick-up page's load: a reply of 50 favourite pitches and 2,000 entries (counts, own and
// friends' sign-ups over three days and all hours) decoded and built into the grid, beside
// nlohmann's bare parse of the same text (at most twice the parse); and the grid alone beside the
// decode. The grid should take at most half the decode: today's midnight is worked out once per
// load, each entry then costs a subtraction and at most one lookup. Working out midnight per entry (a date formatted
// and parsed each time, TodayMidnight below) would cost tens of times the decode.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "Ratio.h"
#include "kivora/model/PickUpRecords.h"
#include "kivora/pitch/FootballHookUpGrid.h"
#include "kivora/pitch/PickUpTesting.h"

namespace {

const std::string& replyText() {
    static const std::string text = [] {
        pickuptest::Reply reply;
        for (int p = 0; p < 50; ++p) reply.pitches.push_back({1000 + p, "场地" + std::to_string(p)});
        for (int i = 0; i < 2000; ++i) {
            const pickuptest::Entry e{1000 + (i * 7) % 60, (i / 3) % 3 - (i % 11 == 0), 8 + i % 14, 1 + i % 9, 2000 + i};
            (i % 10 < 5 ? reply.counts : i % 10 < 7 ? reply.mines : reply.friends).push_back(e);
        }
        return reply.dump();
    }();
    return text;
}

const base::Date kNow = pickuptest::clockAt(14, 20);

void BareParse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(replyText()));
}

void DecodeOnly(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(FootballHookUpGrid::decode(replyText()));
}

void DecodeAndGrid(benchmark::State& state) {
    for (auto _ : state) {
        FootballHookUpGrid grid;
        grid.build(*FootballHookUpGrid::decode(replyText()), kNow);
        benchmark::DoNotOptimize(grid.dataMap.size());
    }
}

void GridOnly(benchmark::State& state) {
    const auto reply = FootballHookUpGrid::decode(replyText());
    for (auto _ : state) {
        FootballHookUpGrid grid;
        grid.build(*reply, kNow);
        benchmark::DoNotOptimize(grid.dataMap.size());
    }
}

// One reading of today's midnight, for the cost of doing it per entry (2,000 of them).
void TodayMidnight(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(FootballHookUpGrid::todayMidnight(kNow));
}

BENCHMARK(BareParse);
BENCHMARK(DecodeOnly);
BENCHMARK(DecodeAndGrid);
BENCHMARK(GridOnly);
BENCHMARK(TodayMidnight);

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv,
                                {{"decode and grid / bare parse", "DecodeAndGrid", "BareParse", 2},
                                 {"grid / decode", "GridOnly", "DecodeOnly", 0.5}});
}
