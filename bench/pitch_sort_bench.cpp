// Pitch lists sorted nearest first through the pitch list manager beside the bare form of the
// same work: each distance worked out once and the numbers sorted with std::stable_sort. The
// manager should cost at most half again as much; a distance computed per comparison would cost
// several times more. The game-pitch chooser's case: 10,000 results sorted and the screen's rows
// laid out in its table, beside the bare sort of the same coordinates (at most twice as much);
// scrolling that table to the end keeps at most the visible rows + 2 alive, though each row is
// made for its own pitch.
// The nearby pitch search's case: its own list of search-style rows scrolled through 5,000 and
// 10,000 results; the time should be linear in the rows (a ratio near 2, at most 2.4), again with
// at most the visible rows + 2 alive.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "Ratio.h"
#include "ScrollTable.h"
#include "base/RunLoop.h"
#include "kit/Coordinate.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/pitch/KivoraFeildManager.h"
#include "kivora/pitch/KivoraFeildSearchViewController.h"
#include "kivora/pitch/TweetFind1ViewCell.h"
#include "ui/Make.h"
#include "ui/TableView.h"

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

// The chooser's result list: display rows made per index path from a copy of the sorted list.
struct ResultRows : ui::TableViewDataSource, ui::TableViewDelegate {
    Pitches rows;
    std::vector<std::weak_ptr<ui::TableViewCell>> made;
    int numberOfRows(ui::TableView&, int) override { return static_cast<int>(rows.size()); }
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath&) override { return 95; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath& ip) override {
        auto cell = TweetFind1ViewCell::initFeildSearchDisplayCellWithStyle(ui::TableViewCellStyle::Default,
                                                                           "mainPageSchedule", rows[ip.row], 94);
        made.push_back(cell);
        return cell;
    }
    std::size_t alive() const {
        std::size_t n = 0;
        for (const auto& w : made) n += !w.expired();
        return n;
    }
};

struct ChooserTable {
    std::shared_ptr<ui::View> root = ui::make<ui::View>(ui::Rect{0, 0, 375, 612});
    std::shared_ptr<ui::TableView> table = ui::make<ui::TableView>(ui::Rect{0, 0, 375, 612}, ui::TableViewStyle::Plain);
    std::shared_ptr<ResultRows> source = std::make_shared<ResultRows>();
    ChooserTable() {
        base::RunLoop::main().bindToCurrentThread();
        root->addSubview(table);
        table->setDataSource(source);
        table->setDelegate(source);
    }
};

void SortAndLayOutResults10k(benchmark::State& state) {
    const auto& source = pitches(10'000);
    ChooserTable chooser;
    for (auto _ : state) {
        Pitches list = source;
        KivoraFeildManager::sortNearestFirst(list, kOrigin);
        chooser.source->rows = list;
        chooser.table->reloadData();
        chooser.root->layoutIfNeeded();
        benchmark::DoNotOptimize(chooser.table->visibleCells().data());
    }
}

void SortBareCoordinates10k(benchmark::State& state) {
    std::vector<kit::Coordinate> coordinates;
    for (const auto& p : pitches(10'000)) coordinates.push_back({*p->latitude, *p->longtitude});
    for (auto _ : state) {
        std::vector<std::pair<double, kit::Coordinate>> keyed;
        keyed.reserve(coordinates.size());
        for (const auto& c : coordinates) keyed.emplace_back(kit::distance(kOrigin, c), c);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        benchmark::DoNotOptimize(keyed.data());
    }
}

// Not timed for its own sake: the rows alive while the sorted list scrolls to its end.
void ScrollResults10k(benchmark::State& state) {
    ChooserTable chooser;
    chooser.source->rows = pitches(10'000);
    KivoraFeildManager::sortNearestFirst(chooser.source->rows, kOrigin);
    std::size_t mostAlive = 0, mostVisible = 0;
    for (auto _ : state) {
        mostVisible = std::max(mostVisible, bench::scrollTable(*chooser.root, *chooser.table, 40, [&] {
                                   mostAlive = std::max(mostAlive, chooser.source->alive());
                               }));
        base::RunLoop::main().runPending();
    }
    state.counters["mostRowsAlive"] = static_cast<double>(mostAlive);
    state.counters["mostVisibleRows"] = static_cast<double>(mostVisible);
    if (mostAlive > mostVisible + 2) state.SkipWithError("more rows alive than the visible rows + 2");
}

// The nearby search screen itself, its manager's list filled with `n` sorted results; the rows seen
// at each stop are watched, so a row kept past its use shows up as alive.
void ScrollSearchRows(benchmark::State& state, std::size_t n) {
    base::RunLoop::main().bindToCurrentThread();
    auto screen = ui::make<KivoraFeildSearchViewController>();
    ui::View& root = *screen->view();
    Pitches list = pitches(n);
    KivoraFeildManager::sortNearestFirst(list, kOrigin);
    for (auto& p : list) screen->feildManager().addSearchFeildToList(p);
    ui::TableView& table = *screen->tableView();
    // Every row seen so far that is still alive, by address (an expired one leaves first).
    std::map<const ui::TableViewCell*, std::weak_ptr<ui::TableViewCell>> seen;
    std::size_t mostAlive = 0, mostVisible = 0;
    const auto watch = [&] {
        std::erase_if(seen, [](const auto& entry) { return entry.second.expired(); });
        for (const auto& cell : table.visibleCells()) seen.emplace(cell.get(), cell);
        mostAlive = std::max(mostAlive, seen.size());
    };
    for (auto _ : state) {
        mostVisible = std::max(
            mostVisible, bench::scrollTable(root, table, KivoraFeildSearchViewController::kRowHeight / 2, watch));
        base::RunLoop::main().runPending();
    }
    state.counters["mostRowsAlive"] = static_cast<double>(mostAlive);
    state.counters["mostVisibleRows"] = static_cast<double>(mostVisible);
    if (mostAlive > mostVisible + 2) state.SkipWithError("more rows alive than the visible rows + 2");
}

void ScrollSearchRows5k(benchmark::State& s) { ScrollSearchRows(s, 5'000); }
void ScrollSearchRows10k(benchmark::State& s) { ScrollSearchRows(s, 10'000); }

void SortManager2k(benchmark::State& s) { SortThroughManager(s); }
void SortBare2k(benchmark::State& s) { SortBareDistances(s); }
void SortManager20k(benchmark::State& s) { SortThroughManager(s); }
void SortBare20k(benchmark::State& s) { SortBareDistances(s); }

}  // namespace

BENCHMARK(SortManager2k)->Arg(2'000);
BENCHMARK(SortBare2k)->Arg(2'000);
BENCHMARK(SortManager20k)->Arg(20'000);
BENCHMARK(SortBare20k)->Arg(20'000);
BENCHMARK(SortAndLayOutResults10k);
BENCHMARK(SortBareCoordinates10k);
BENCHMARK(ScrollResults10k)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollSearchRows5k)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollSearchRows10k)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv,
                                {{"2,000 pitches", "SortManager2k", "SortBare2k", 1.5},
                                 {"20,000 pitches", "SortManager20k", "SortBare20k", 1.5},
                                 {"10,000 results sorted and laid out", "SortAndLayOutResults10k",
                                  "SortBareCoordinates10k", 2},
                                 {"nearby search rows, 10,000 against 5,000", "ScrollSearchRows10k",
                                  "ScrollSearchRows5k", 2.4}});
}
