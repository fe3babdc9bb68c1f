// Rankings: a 10,000-row team ranking reply unpacked as the request layer does and its rows built
// through initWithData, beside nlohmann's bare parse of the same text (the records should cost at
// most half again as much as the parse); and a 10,000-row ranking table scrolled through with the
// page's reused ranking rows: the rows made should stay at the visible rows + 2, and the time
// should grow with the rows.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BenchHome.h"
#include "Ratio.h"
#include "ScrollTable.h"
#include "base/RunLoop.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/DiscoverRecords.h"
#include "kivora/net/KivoraResponseUnpacker.h"
#include "kivora/player/RankTableViewCell.h"
#include "ui/Make.h"
#include "ui/TableView.h"

namespace {

const std::string& reply() {
    static const std::string text = [] {
        std::string datas;
        for (int i = 0; i < 10'000; ++i)
            datas += (i ? "," : "") + std::string(R"({"teamId":)") + std::to_string(9'000'000'000 + i) +
                     R"(,"teamName":"球队)" + std::to_string(i) + R"(","teamImage":"images/teams/)" +
                     std::to_string(i) + R"(.png","teamAreaId":310115,"memberCount":18,"matchCount":)" +
                     std::to_string(i % 90) + R"(,"goalCount":"12","clockScore":)" + std::to_string(i * 3) + "}";
        return R"({"status":1,"msg":"","datas":[)" + datas +
               R"(],"myRanking":{"name":"星河FC","property":"24","ranking":1}})";
    }();
    return text;
}

void RankingRecordsOfTheReply(benchmark::State& state) {
    for (auto _ : state) {
        KivoraResponseUnpacker unpacker;
        auto envelope = unpacker.getTeamRankList(reply());
        std::vector<RankTeamModel> rows;
        const auto& datas = (*envelope)["datas"];
        rows.reserve(datas.size());
        for (const auto& row : datas) rows.push_back(RankTeamModel::initWithData(row));
        benchmark::DoNotOptimize(rows.data());
    }
}

void BareParse(benchmark::State& state) {
    for (auto _ : state) {
        auto parsed = nlohmann::json::parse(reply());
        benchmark::DoNotOptimize(parsed);
    }
}

struct Rows : ui::TableViewDataSource, ui::TableViewDelegate {
    std::vector<std::shared_ptr<const RankTeamModel>> teams;
    std::set<const ui::TableViewCell*> made;
    int numberOfRows(ui::TableView&, int) override { return static_cast<int>(teams.size()); }
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath&) override {
        return RankTableViewCell::kHeight;
    }
    // As the page fills its rows.
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& ip) override {
        auto cell = RankTableViewCell::cellWithTabelView(table);
        made.insert(cell.get());
        cell->setCellSubviews(ip.row, 0, 0);
        cell->setTeamModel(teams[static_cast<std::size_t>(ip.row)]);
        return cell;
    }
};

void ScrollRanking(benchmark::State& state) {
    auto& loop = base::RunLoop::main();
    loop.bindToCurrentThread();
    BenchHome sandbox;
    constexpr double kHeight = 500, kStep = 40;
    const double w = widget::screenWidth();
    auto root = ui::make<ui::View>(ui::Rect{0, 0, w, kHeight});
    auto table = ui::make<ui::TableView>(ui::Rect{0, 0, w, kHeight}, ui::TableViewStyle::Plain);
    root->addSubview(table);
    auto rows = std::make_shared<Rows>();
    for (int i = 0; i < state.range(0); ++i) {
        auto t = std::make_shared<RankTeamModel>();
        t->teamId = i + 1;
        t->teamName = "球队" + std::to_string(i);
        t->memberCount = 18;
        t->matchCount = i % 90;
        rows->teams.push_back(std::move(t));
    }
    table->setDataSource(rows);
    table->setDelegate(rows);

    std::size_t mostVisible = 0;
    for (auto _ : state) {
        mostVisible = std::max(mostVisible, bench::scrollTable(*root, *table, kStep));
        loop.runPending();
    }
    state.counters["rowsMade"] = static_cast<double>(rows->made.size());
    state.counters["mostVisibleRows"] = static_cast<double>(mostVisible);
    state.counters["timePerRow"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
    state.SetComplexityN(state.range(0));
    if (rows->made.size() > mostVisible + 2) state.SkipWithError("more rows made than the visible rows + 2");
}

}  // namespace

BENCHMARK(RankingRecordsOfTheReply)->Unit(benchmark::kMillisecond);
BENCHMARK(BareParse)->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollRanking)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv,
                                {{"ranking records / bare parse, 10,000 rows", "RankingRecordsOfTheReply", "BareParse", 1.5}});
}
