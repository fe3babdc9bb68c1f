// Pitch lists sorted nearest first through the pitch list manager beside the bare form of the
// same work: each distance worked out once and the numbers sorted with std::stable_sort. The
// manager should cost at most half again as much; a distance computed per comparison would cost
// several times more.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "Ratio.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/pitch/KivoraFeildManager.h"

namespace {

using Pitches = KivoraFeildManager::Pitches;
const kit::Coordinate kOrigin{39.9, 116.4};

const Pitches& pitches(std::size_t n) {
    static std::vector<std::pair<std::size_t, Pitches>> made;
    for (const auto& [size, list] : made)
        if (size == n) return list;
    std::mt19937 random(47);
    std::uniform_real_distribution<double> lat(39.6, 40.2), lon(116.0, 116.8);
    Pitches out;
    for (std::size_t i = 0; i < n; ++i) {
        auto p = std::make_shared<ModelPitch>();
        p->pitchId = static_cast<std::int64_t>(i);
        p->latitude = lat(random);
        p->longtitude = lon(random);
        out.push_back(std::move(p));
    }
    made.emplace_back(n, std::move(out));
    return made.back().second;
}

void SortThroughManager(benchmark::State& state) {
    const auto& source = pitches(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        Pitches list = source;
        KivoraFeildManager::sortNearestFirst(list, kOrigin);
        benchmark::DoNotOptimize(list.data());
    }
}

void SortBareDistances(benchmark::State& state) {
    const auto& source = pitches(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        Pitches list = source;
        std::vector<std::pair<double, std::shared_ptr<ModelPitch>>> keyed;
        keyed.reserve(list.size());
        for (auto& p : list) keyed.emplace_back(p->distanceFrom(kOrigin), std::move(p));
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < keyed.size(); ++i) list[i] = std::move(keyed[i].second);
        benchmark::DoNotOptimize(list.data());
    }
}

void SortManager2k(benchmark::State& s) { SortThroughManager(s); }
void SortBare2k(benchmark::State& s) { SortBareDistances(s); }
void SortManager20k(benchmark::State& s) { SortThroughManager(s); }
void SortBare20k(benchmark::State& s) { SortBareDistances(s); }

}  // namespace

BENCHMARK(SortManager2k)->Arg(2'000);
BENCHMARK(SortBare2k)->Arg(2'000);
BENCHMARK(SortManager20k)->Arg(20'000);
BENCHMARK(SortBare20k)->Arg(20'000);

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv,
                                {{"2,000 pitches", "SortManager2k", "SortBare2k"},
                                 {"20,000 pitches", "SortManager20k", "SortBare20k"}});
}
