// The opponent history grows without bound and is written whole on every save: saving 5,000
// records through the team manager beside the bare work of a save (each record's time parsed
// once, std::stable_sort of the parsed times, the same property list written by
// base::PropertyList), in the same run. The manager should cost at most half again as much; a
// comparison that parses the times would cost many times more.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "BenchHome.h"
#include "Ratio.h"
#include "base/DateFormatter.h"
#include "base/PropertyList.h"
#include "base/Sandbox.h"
#include "kivora/model/KRTeam.h"
#include "kivora/team/KivoraTeamManager.h"

namespace {

constexpr int kRecords = 5'000;

// Shuffled times over two years, a few typed opponents without a readable time.
const std::vector<KRTeam>& records() {
    static const std::vector<KRTeam> list = [] {
        std::mt19937 random(40);
        const base::DateFormatter format("yyyy-MM-dd HH:mm:ss");
        const auto start = format.parse("2015-01-01 00:00:00").value();
        std::vector<KRTeam> out;
        for (int i = 0; i < kRecords; ++i) {
            const auto when = start + std::chrono::seconds(random() % (2 * 365 * 86'400));
            const bool typed = i % 50 == 7;
            out.push_back({typed ? "" : std::to_string(i + 1), "对手" + std::to_string(i),
                           typed ? "" : "images/teams/" + std::to_string(i) + ".png",
                           i % 250 == 3 ? "" : format.format(when)});
        }
        return out;
    }();
    return list;
}

void SaveWithTeamManager(benchmark::State& state) {
    BenchHome sandbox;
    for (auto _ : state) {
        state.PauseTiming();
        KivoraTeamManager manager;
        for (const auto& team : records()) manager.addTeamToList(team);
        state.ResumeTiming();
        if (!manager.saveHistoryTeamFile()) state.SkipWithError("not written");
    }
}

void SaveBare(benchmark::State& state) {
    BenchHome sandbox;
    const std::filesystem::path path = base::Sandbox::documents() / "historyTeamFile";
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<KRTeam> teams = records();
        state.ResumeTiming();
        const base::DateFormatter format("yyyy-MM-dd HH:mm:ss");
        std::vector<std::pair<std::optional<base::Date>, std::size_t>> keyed;
        keyed.reserve(teams.size());
        for (std::size_t i = 0; i < teams.size(); ++i) keyed.emplace_back(format.parse(teams[i].lastGameTime), i);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
            return a.first && (!b.first || *a.first > *b.first);
        });
        base::List list;
        list.reserve(teams.size());
// gcc 12 takes the unused byte alternative of base::Value's variant for uninitialised here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
        for (const auto& [time, i] : keyed) {
            const KRTeam& t = teams[i];
            list.push_back(base::Dictionary{{"teamID", t.teamID},
                                            {"teamName", t.teamName},
                                            {"teamURL", t.teamURL},
                                            {"lastGameTime", t.lastGameTime}});
        }
#pragma GCC diagnostic pop
        if (!base::PropertyList::writeFile(path, base::Value(std::move(list)))) state.SkipWithError("not written");
    }
}

BENCHMARK(SaveWithTeamManager)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveBare)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv, {{"history save", "SaveWithTeamManager", "SaveBare", 1.5}});
}
