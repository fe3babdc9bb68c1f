// Reloading a table and scrolling it from top to bottom, for tables of different lengths: the
// time should grow with the rows (one pass over their heights per reload, a short search per
// scroll step; 10,000 rows at most 12 times 1,000), and the cells made should stay at the rows on
// screen plus two.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Ratio.h"
#include "ScrollTable.h"
#include "base/RunLoop.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/TableView.h"

namespace {

struct Rows : ui::TableViewDataSource, ui::TableViewDelegate {
    int rows = 0;
    long created = 0;
    int numberOfRows(ui::TableView&, int) override { return rows; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& ip) override {
        auto cell = table.dequeueReusableCell("row");
        if (!cell) {
            cell = ui::make<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
            ++created;
        }
        cell->textLabel()->setText(std::to_string(ip.row));
        return cell;
    }
    // Answered, so the reload pays for one height per row as a real list does.
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath& ip) override {
        return ip.row % 3 == 0 ? 60.0 : 44.0;
    }
};

void ReloadAndScrollTable(benchmark::State& state) {
    auto& loop = base::RunLoop::main();
    loop.bindToCurrentThread();
    const int rows = static_cast<int>(state.range(0));
    constexpr double kHeight = 667, kStep = 20;
    auto root = ui::make<ui::View>(ui::Rect{0, 0, 375, kHeight});
    auto table = ui::make<ui::TableView>(ui::Rect{0, 0, 375, kHeight}, ui::TableViewStyle::Plain);
    root->addSubview(table);
    auto source = std::make_shared<Rows>();
    source->rows = rows;
    table->setDataSource(source);
    table->setDelegate(source);

    std::size_t mostVisible = 0;
    for (auto _ : state) {
        mostVisible = std::max(mostVisible, bench::scrollTable(*root, *table, kStep));
        loop.runPending();
    }
    state.counters["cellsCreated"] = static_cast<double>(source->created);
    state.counters["mostVisibleRows"] = static_cast<double>(mostVisible);
    state.SetComplexityN(rows);
    if (source->created > static_cast<long>(mostVisible) + 2)
        state.SkipWithError("more cells made than the visible rows + 2");
}

}  // namespace

BENCHMARK(ReloadAndScrollTable)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv,
                                {{"10,000 against 1,000 rows", "ReloadAndScrollTable/10000", "ReloadAndScrollTable/1000", 12}});
}
