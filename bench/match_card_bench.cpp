// Building and laying out 1,000 match cards of the eight variants (the schedule list builds a new
// card for every row it shows), beside as many bare table cells holding the card's own views (the
// same kinds, frames, texts, fonts and pictures), laid out once, without reading a match. The bare
// side's views are read from cards built before the timing. The cards should cost at most 1.3
// times the bare cells; the counters give what a row is made of on each side (views, layers and
// tap recognisers).
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BareViews.h"
#include "BenchHome.h"
#include "Ratio.h"
#include "base/RunLoop.h"
#include "base/Sandbox.h"
#include "base/WallClock.h"
#include "kivora/match/KivoraMatchManager.h"
#include "kivora/match/MyGameCell.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelTeam.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/TableViewCell.h"

namespace {

constexpr int kCards = 1000;
using Layout = MyGameCell::Layout;
using Init = std::shared_ptr<MyGameCell> (*)(ui::TableViewCellStyle, const std::string&, std::shared_ptr<ModelMatch>);

struct Sample {
    Init init;
    std::shared_ptr<ModelMatch> match;
};

base::Date benchNow() { return std::chrono::sys_days{std::chrono::year{2016} / 3 / 5} + std::chrono::hours(10); }

std::shared_ptr<ModelTeam> team(std::int64_t id, const std::string& name) {
    auto t = std::make_shared<ModelTeam>();
    t->teamId = id;
    t->teamName = name;
    return t;
}

// The eight variants in turn, games and activities, current and past, scored and not, some in
// the game window, some of today.
std::vector<Sample> samples() {
    const Init inits[] = {&MyGameCell::initMainPageScheduleCellWithStyle, &MyGameCell::initMainPageHistoryCellWithStyle,
                          &MyGameCell::initScheduleCellWithStyle, &MyGameCell::initHistoryCellWithStyle};
    std::vector<Sample> out;
    for (int i = 0; i < kCards; ++i) {
        auto m = std::make_shared<ModelMatch>();
        const int initIndex = (i / 2) % 4;
        const bool past = initIndex == 1 || initIndex == 3;
        m->matchId = i;
        m->matchType = i % 2 ? 128 : (i % 5 == 0 ? 45 : 7);
        m->teamA = 4;
        m->teamAname = "星河FC" + std::to_string(i % 7);
        m->teamBname = i % 9 ? "雷霆队" : "";
        m->pitchName = i % 4 ? "天河体育场" : "";
        m->matchDescription = "周末聚餐 " + std::to_string(i);
        m->teamTeamAInstance = team(4, m->teamAname);
        m->teamTeamBInstance = team(9, m->teamBname);
        m->pitchMatchPitchInstance = std::make_shared<ModelPitch>();
        m->pitchMatchPitchInstance->pitchName = m->pitchName;
        const int hours = past ? -(i % 50) - 1 : (i % 70) - 1;
        m->matchTime = benchNow() + std::chrono::hours(hours);
        m->userState = (i % 7 == 6) ? 404 : i % 5;
        m->signUpCount = i % 23;
        m->playerCount = i % 19;
        m->pendingCount = i % 3;
        m->leaveCount = i % 4;
        m->upperLimitOfMember = i % 3 ? 18 : 0;
        m->lineBefore = i % 2;
        m->attendCount = i % 11;
        m->attendRate = i % 6 ? std::to_string(i % 100) : "";
        m->isTeamACaptainOrAdmin = i % 3 == 0;
        if (past && i % 3) {
            m->teamAStatus = 1;
            m->teamAScore = i % 4;
            m->teamBScore = i % 3;
        }
        out.push_back({inits[initIndex], std::move(m)});
    }
    return out;
}

std::shared_ptr<MyGameCell> buildCard(const Sample& s) {
    auto cell = s.init(ui::TableViewCellStyle::Default, MyGameCell::kListReuseIdentifier, s.match);
    cell->setFrame({0, 0, 375, 185});
    cell->layoutIfNeeded();
    return cell;
}

// What a row is made of: its views, its layers (each view's own among them) and its recognisers.
struct Parts {
    double views = 0, layers = 0, recognizers = 0;
};

void countLayers(const ui::Layer& layer, Parts& parts) {
    ++parts.layers;
    for (const auto& sub : layer.sublayers()) countLayers(*sub, parts);
}

void countViews(const ui::View& view, Parts& parts) {
    ++parts.views;
    parts.recognizers += static_cast<double>(view.gestureRecognizers().size());
    for (const auto& sub : view.subviews()) countViews(*sub, parts);
}

Parts partsOf(ui::View& cell) {
    Parts parts;
    countViews(cell, parts);
    countLayers(cell.layer(), parts);
    return parts;
}

void reportParts(benchmark::State& state, const Parts& total, int cells) {
    state.counters["views"] = total.views / cells;
    state.counters["layers"] = total.layers / cells;
    state.counters["recognizers"] = total.recognizers / cells;
}

// The views each card holds, as the bare side builds them.
std::vector<bench::BareRow> bareCards(const std::vector<Sample>& all) {
    std::vector<bench::BareRow> out;
    for (const Sample& s : all) out.push_back(bench::bareRow(*buildCard(s)));
    return out;
}

std::shared_ptr<ui::TableViewCell> bareCell(const bench::BareRow& row) {
    return bench::makeBareCell(row, MyGameCell::kListReuseIdentifier);
}

struct Setup {
    Setup() {
        base::RunLoop::main().bindToCurrentThread();
        base::setNow(benchNow());
    }
    BenchHome sandbox;
};

Setup& setup() {
    static Setup s;
    return s;
}

void BM_MatchCards1000(benchmark::State& state) {
    setup();
    const auto all = samples();
    for (auto _ : state) {
        for (const Sample& s : all) benchmark::DoNotOptimize(buildCard(s));
        base::RunLoop::main().runPending();
    }
    Parts total;
    for (const Sample& s : all) {
        const Parts p = partsOf(*buildCard(s));
        total.views += p.views, total.layers += p.layers, total.recognizers += p.recognizers;
    }
    reportParts(state, total, kCards);
}

void BM_BareCells1000(benchmark::State& state) {
    setup();
    const auto all = bareCards(samples());
    base::RunLoop::main().runPending();
    for (auto _ : state) {
        for (const auto& row : all) benchmark::DoNotOptimize(bareCell(row));
        base::RunLoop::main().runPending();
    }
    Parts total;
    for (const auto& row : all) {
        const Parts p = partsOf(*bareCell(row));
        total.views += p.views, total.layers += p.layers, total.recognizers += p.recognizers;
    }
    reportParts(state, total, kCards);
}

}  // namespace

BENCHMARK(BM_MatchCards1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCells1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv,
                                {{"1,000 match cards beside bare cells of their views", "BM_MatchCards1000", "BM_BareCells1000", 1.3}});
}
