// The team roster: 10,000 statistics rows sorted by a column beside std::stable_sort of the same
// records by the bare key (the column sort should cost at most half again as much; a quadratic
// sort would cost thousands of times more), and the roster's own rows scrolled through a table
// from top to bottom, a new row per index path as the screen makes them: the rows alive at any
// moment should stay at the visible rows + 2, and the time should grow with the rows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchHome.h"
#include "Ratio.h"
#include "ScrollTable.h"
#include "base/RunLoop.h"
#include "base/Sandbox.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/team/KivoraNewPlayerListViewController.h"
#include "kivora/team/PlayerListCell.h"
#include "ui/Make.h"
#include "ui/TableView.h"

namespace {

using Roster = KivoraNewPlayerListViewController;

// Goals from 0 to 30, so most keys are shared and the order of ties matters.
const Roster::Entries& statistics() {
    static const Roster::Entries rows = [] {
        std::mt19937 random(38);
        Roster::Entries out;
        for (int i = 0; i < 10'000; ++i) {
            auto e = std::make_shared<PlayerListModel>();
            e->usersId = i + 1;
            e->goalCount = static_cast<std::int64_t>(random() % 31);
            out.push_back(std::move(e));
        }
        return out;
    }();
    return rows;
}

void SortRosterColumn(benchmark::State& state) {
    for (auto _ : state) {
        Roster::Entries list = statistics();
        Roster::rising(list, false, "goalCount");
        benchmark::DoNotOptimize(list.data());
    }
}

void SortBareKey(benchmark::State& state) {
    for (auto _ : state) {
        Roster::Entries list = statistics();
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->goalCount < b->goalCount; });
        benchmark::DoNotOptimize(list.data());
    }
}

struct Source : ui::TableViewDataSource, ui::TableViewDelegate {
    Roster::Members members;
    std::vector<std::weak_ptr<ui::TableViewCell>> made;
    std::size_t mostAlive = 0;

    int numberOfRows(ui::TableView&, int) override { return static_cast<int>(members.size()); }
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath&) override {
        return PlayerListCell::kRowHeight * widget::screenWidth() / PlayerListCell::kDesignWidth;
    }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath& ip) override {
        std::shared_ptr<ui::TableViewCell> cell = PlayerListCell::initPlayerListTableCellWithStyle1(
            ui::TableViewCellStyle::Default, "", members[ip.row], 1, 1);
        std::erase_if(made, [](const auto& w) { return w.expired(); });
        made.push_back(cell);
        mostAlive = std::max(mostAlive, made.size());
        return cell;
    }
};

void ScrollRoster(benchmark::State& state) {
    auto& loop = base::RunLoop::main();
    loop.bindToCurrentThread();
    BenchHome sandbox;
    constexpr double kHeight = 667, kStep = 40;
    const double w = widget::screenWidth();
    auto root = ui::make<ui::View>(ui::Rect{0, 0, w, kHeight});
    auto table = ui::make<ui::TableView>(ui::Rect{0, 0, w, kHeight}, ui::TableViewStyle::Plain);
    root->addSubview(table);
    auto source = std::make_shared<Source>();
    for (int i = 0; i < state.range(0); ++i) {
        auto m = std::make_shared<ModelTeamPlayer>();
        m->usersId = i + 1;
        m->userName = "队员" + std::to_string(i);
        m->jerseyNumber = i % 100;
        m->isAdmin = i % 7 == 1;
        source->members.push_back(std::move(m));
    }
    table->setDataSource(source);
    table->setDelegate(source);

    std::size_t mostVisible = 0;
    for (auto _ : state) {
        mostVisible = std::max(mostVisible, bench::scrollTable(*root, *table, kStep));
        loop.runPending();
    }
    state.counters["mostAliveRows"] = static_cast<double>(source->mostAlive);
    state.counters["mostVisibleRows"] = static_cast<double>(mostVisible);
    state.counters["timePerRow"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
    state.SetComplexityN(state.range(0));
    if (source->mostAlive > mostVisible + 2) state.SkipWithError("more rows alive than the visible rows + 2");
}

}  // namespace

BENCHMARK(SortRosterColumn)->Unit(benchmark::kMicrosecond);
BENCHMARK(SortBareKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScrollRoster)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv,
                                {{"roster column sort / bare stable_sort, 10,000 rows", "SortRosterColumn", "SortBareKey", 1.5}});
}
