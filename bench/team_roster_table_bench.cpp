// The roster screen's own table scrolled from top to bottom through 1,000 and 10,000 members (a
// new roster row per index path, as the screen makes them), beside a like-for-like table that
// makes a new plain cell per row holding the same views as the roster's row (read from the rows
// before the timing: the same kinds, frames, texts, fonts and pictures, nothing of the row's own
// code): the roster rows alive at any moment should stay at the visible rows + 2, the time should
// grow with the rows, and the screen should cost at most 1.3 times the like-for-like table. Two
// more tables give the scale: reused plain cells with the names alone, and a new such cell per
// row, which shows what making rows per index path costs on its own (at most twice the reused).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BareViews.h"
#include "BenchHome.h"
#include "Ratio.h"
#include "ScrollTable.h"
#include "base/RunLoop.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/team/KivoraNewPlayerListViewController.h"
#include "kivora/team/PlayerListCell.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

namespace {

using Roster = KivoraNewPlayerListViewController;
constexpr double kHeight = 667, kStep = 40;

// A fresh home where nothing answers: the screen's statistics loads fail at once.
class Sandbox {
public:
    Sandbox() { setenv("KIVORA_API_BASE_URL", "http://127.0.0.1:1/vantor_api/", 1); }

private:
    BenchHome home_;
};

Roster::Members members(std::int64_t count) {
    Roster::Members out;
    for (std::int64_t i = 0; i < count; ++i) {
        auto m = std::make_shared<ModelTeamPlayer>();
        m->usersId = i + 1;
        m->userName = "队员" + std::to_string(i);
        m->jerseyNumber = i % 100;
        m->isAdmin = i % 7 == 1;
        out.push_back(std::move(m));
    }
    return out;
}

double rowHeight() { return PlayerListCell::kRowHeight * widget::screenWidth() / PlayerListCell::kDesignWidth; }

// Watches the screen's rows on their way out of its data source, to count those alive.
struct Counting : ui::TableViewDataSource, ui::TableViewDelegate {
    std::shared_ptr<Roster> screen;
    std::vector<std::weak_ptr<ui::TableViewCell>> made;
    std::size_t mostAlive = 0;
    int numberOfRows(ui::TableView& t, int section) override { return screen->numberOfRows(t, section); }
    std::optional<double> heightForRow(ui::TableView& t, const ui::IndexPath& ip) override {
        return screen->heightForRow(t, ip);
    }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, const ui::IndexPath& ip) override {
        auto cell = screen->cellForRow(t, ip);
        std::erase_if(made, [](const auto& w) { return w.expired(); });
        made.push_back(cell);
        mostAlive = std::max(mostAlive, made.size());
        return cell;
    }
};

// The screen with `count` members, its roster table alone under a root of the screen's size.
struct RosterSetup {
    explicit RosterSetup(std::int64_t count) {
        screen = ui::make<Roster>(0);
        screen->playerList = members(count);
        screen->teamID = 1;
        screen->view();
        base::RunLoop::main().runPending();
        table = screen->tableView(Roster::Roster);
        if (!table) return;
        const double w = widget::screenWidth();
        root = ui::make<ui::View>(ui::Rect{0, 0, w, kHeight});
        table->removeFromSuperview();
        table->setFrame({0, 0, w, kHeight});
        root->addSubview(std::static_pointer_cast<ui::View>(table->shared_from_this()));
    }
    std::shared_ptr<Roster> screen;
    ui::TableView* table = nullptr;
    std::shared_ptr<ui::View> root;
};

void RosterScreenTable(benchmark::State& state) {
    auto& loop = base::RunLoop::main();
    loop.bindToCurrentThread();
    Sandbox sandbox;
    RosterSetup setup(state.range(0));
    if (!setup.table) return state.SkipWithError("no roster table");
    auto screen = setup.screen;
    ui::TableView* table = setup.table;
    auto& root = setup.root;
    auto counting = std::make_shared<Counting>();
    counting->screen = screen;
    table->setDataSource(counting);
    table->setDelegate(counting);
    std::size_t mostVisible = 0;
    for (auto _ : state) {
        mostVisible = std::max(mostVisible, bench::scrollTable(*root, *table, kStep));
        loop.runPending();
    }
    state.counters["mostAliveRows"] = static_cast<double>(counting->mostAlive);
    state.counters["mostVisibleRows"] = static_cast<double>(mostVisible);
    state.counters["timePerRow"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
    state.SetComplexityN(state.range(0));
    if (counting->mostAlive > mostVisible + 2) state.SkipWithError("more rows alive than the visible rows + 2");
}

struct Plain : ui::TableViewDataSource, ui::TableViewDelegate {
    Roster::Members members;
    bool reuse = true;
    int numberOfRows(ui::TableView&, int) override { return static_cast<int>(members.size()); }
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath&) override { return rowHeight(); }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, const ui::IndexPath& ip) override {
        auto cell = reuse ? t.dequeueReusableCell("plain") : nullptr;
        if (!cell) cell = ui::make<ui::TableViewCell>(ui::TableViewCellStyle::Default, "plain");
        cell->textLabel()->setText(members[ip.row]->userName);
        return cell;
    }
};

void plainTable(benchmark::State& state, bool reuse) {
    auto& loop = base::RunLoop::main();
    loop.bindToCurrentThread();
    Sandbox sandbox;
    const double w = widget::screenWidth();
    auto root = ui::make<ui::View>(ui::Rect{0, 0, w, kHeight});
    auto table = ui::make<ui::TableView>(ui::Rect{0, 0, w, kHeight}, ui::TableViewStyle::Plain);
    root->addSubview(table);
    auto plain = std::make_shared<Plain>();
    plain->members = members(state.range(0));
    plain->reuse = reuse;
    table->setDataSource(plain);
    table->setDelegate(plain);
    for (auto _ : state) {
        bench::scrollTable(*root, *table, kStep);
        loop.runPending();
    }
    state.SetComplexityN(state.range(0));
}

void BarePlainTable(benchmark::State& state) { plainTable(state, true); }

// The same plain cells made anew for every row, as the roster makes its rows: what making rows
// per index path costs before a row holds anything of its own.
void NewPlainCellsTable(benchmark::State& state) { plainTable(state, false); }

// The roster's rows made again as plain cells of the same views, one new cell per row.
struct LikeForLike : ui::TableViewDataSource, ui::TableViewDelegate {
    std::vector<bench::BareRow> rows;
    int numberOfRows(ui::TableView&, int) override { return static_cast<int>(rows.size()); }
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath&) override { return rowHeight(); }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath& ip) override {
        return bench::makeBareCell(rows[ip.row], PlayerListCell::kReuseIdentifier);
    }
};

void LikeForLikeTable(benchmark::State& state) {
    auto& loop = base::RunLoop::main();
    loop.bindToCurrentThread();
    Sandbox sandbox;
    RosterSetup setup(state.range(0));
    if (!setup.table) return state.SkipWithError("no roster table");
    auto likeForLike = std::make_shared<LikeForLike>();
    for (int row = 0; row < setup.screen->numberOfRows(*setup.table, 0); ++row)
        likeForLike->rows.push_back(bench::bareRow(*setup.screen->cellForRow(*setup.table, {0, row})));
    loop.runPending();
    setup.table->setDataSource(likeForLike);
    setup.table->setDelegate(likeForLike);
    for (auto _ : state) {
        bench::scrollTable(*setup.root, *setup.table, kStep);
        loop.runPending();
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(RosterScreenTable)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(LikeForLikeTable)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BarePlainTable)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(NewPlainCellsTable)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv,
                                {{"roster screen table / like-for-like plain cells, 10,000 rows", "RosterScreenTable",
                                  "LikeForLikeTable", 1.3},
                                 {"new plain cells per row / bare plain table, 10,000 rows", "NewPlainCellsTable",
                                  "BarePlainTable", 2}});
}
