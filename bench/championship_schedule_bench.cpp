// A championship's schedule of 10,000 matches: the reply mapped onto its envelope, beside the
// grouping of the mapped matches into stages, day rows and rows. The grouping should cost at most
// half the mapping of the same reply (one day formatter for all matches keeps it there). Then the
// schedule table of the page, loaded from the reply and scrolled from top to bottom; counter: the
// rows in view and the row views created, which reuse keeps at most the rows in view + 2.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BenchHome.h"
#include "Ratio.h"
#include "ScrollTable.h"
#include "base/RunLoop.h"
#include "base/WallClock.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/WrappersMatch.h"
#include "kivora/player/ChampionshipDetailViewController.h"
#include "kivora/player/ChampionshipSchedule.h"
#include "ui/Make.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

namespace {

constexpr int kMatches = 10'000;
constexpr double kScreenHeight = 568, kStep = 30;

// Stages as a season runs: 9 groups of rounds, then knock-outs; four matches a day.
std::string reply(int matches) {
    std::string datas;
    for (int i = 0; i < matches; ++i) {
        const int stage = i < matches - 16 ? 9 + (i / 4) % 23 : 3 - (i % 4);
        const int day = 1 + (i / 4) % 28, month = 1 + (i / 112) % 12;
        char time[32];
        std::snprintf(time, sizeof time, "2015-%02d-%02d %02d:30:00", month, day, 9 + i % 4 * 2);
        datas += (i ? "," : "");
        datas += R"({"matchId":)" + std::to_string(i + 1) + R"(,"matchType":)" + std::to_string(stage) +
                 R"(,"matchTime":")" + time + R"(","teamAScore":)" + std::to_string(i % 4) + R"(,"teamBScore":)" +
                 std::to_string(i % 3) + R"(,"teamTeamAInstance":{"teamId":)" + std::to_string(i % 20) +
                 R"(,"teamName":"星河FC","teamImage":"images/teams/1.png"},"teamTeamBInstance":{"teamId":)" +
                 std::to_string(20 + i % 20) +
                 R"(,"teamName":"青松联队","teamImage":""},"pitchMatchPitchInstance":{"pitchId":301,"pitchName":"朝阳公园足球场"}})";
    }
    return R"({"status":1,"msg":"","datas":[)" + datas + "]}";
}

struct Setup {
    Setup() {
        base::RunLoop::main().bindToCurrentThread();
        base::setNow(std::chrono::sys_days{std::chrono::year{2016} / 3 / 5});
    }
    BenchHome sandbox;
    std::string text = reply(kMatches);
};

Setup& setup() {
    static Setup s;
    return s;
}

void BM_MapScheduleReply(benchmark::State& state) {
    const std::string& text = setup().text;
    for (auto _ : state) benchmark::DoNotOptimize(WrappersMatch::objectFromJSON(text));
}

void BM_GroupSchedule(benchmark::State& state) {
    const auto mapped = WrappersMatch::objectFromJSON(setup().text);
    if (!mapped || mapped->datas.size() != kMatches) return state.SkipWithError("the reply did not map");
    ChampionshipSchedule schedule;
    for (auto _ : state) {
        schedule.dataChuLi(mapped->datas);
        benchmark::DoNotOptimize(schedule.timesArr().data());
    }
    state.counters["stages"] = schedule.sections();
}

void BM_ScrollScheduleTable(benchmark::State& state) {
    const std::string& text = setup().text;
    auto root = ui::make<ui::View>(ui::Rect{0, 0, 320, kScreenHeight});
    std::size_t mostInView = 0, created = 0;
    for (auto _ : state) {
        auto page = ui::make<ChampionshipDetailViewController>();
        page->championshipId = "1";
        root->addSubview(page->view());
        page->scheduleLoaded(text);
        ui::TableView& table = *page->saiChen();
        std::vector<std::weak_ptr<ui::TableViewCell>> seen;
        mostInView = bench::scrollTable(*root, table, kStep, [&] {
            for (const auto& c : table.visibleCells())
                if (std::none_of(seen.begin(), seen.end(), [&](const auto& w) { return w.lock() == c; })) seen.push_back(c);
        });
        created = seen.size();
        page->view()->removeFromSuperview();
        page.reset();
        base::RunLoop::main().runPending();
    }
    state.counters["mostRowsInView"] = static_cast<double>(mostInView);
    state.counters["rowViewsCreated"] = static_cast<double>(created);
    if (created > mostInView + 2) state.SkipWithError("more row views than the rows in view + 2");
}

}  // namespace

BENCHMARK(BM_MapScheduleReply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupSchedule)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollScheduleTable)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv, {{"grouping / mapping", "BM_GroupSchedule", "BM_MapScheduleReply", 0.5}});
}
