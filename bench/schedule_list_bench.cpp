// The schedule list loaded with a long past and scrolled from top to bottom, beside a bare table of
// plain cells with the same sections, heights, header and row texts scrolled the same way. The
// list builds a new card for every row it shows, so it costs more per row (at most 3 times the
// bare table); both should grow with the rows only (10,000 matches at most 12 times 1,000).
// Counters: the most rows on the table at once against the rows in view, and the most cards alive
// at once (those on the table and those its bounded reuse queue still holds).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchHome.h"
#include "Ratio.h"
#include "ScrollTable.h"
#include "base/DateFormatter.h"
#include "base/RunLoop.h"
#include "base/Sandbox.h"
#include "base/WallClock.h"
#include "kivora/match/KivoraMatchManager.h"
#include "kivora/match/KivoraMyGameView.h"
#include "kivora/match/MyGameCell.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelUser.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

namespace {

constexpr double kScreenHeight = 667, kStep = 20;

base::Date benchNow() { return std::chrono::sys_days{std::chrono::year{2016} / 3 / 5} + std::chrono::hours(10); }

std::shared_ptr<ModelTeam> team(std::int64_t id, const std::string& name) {
    auto t = std::make_shared<ModelTeam>();
    t->teamId = id;
    t->teamName = name;
    return t;
}

// Past day groups of two matches each, latest day first: a game, then every other day an
// activity, scored or not.
std::vector<MatchScheduleList::DayGroup> pastGroups(int matches) {
    std::vector<MatchScheduleList::DayGroup> groups;
    for (int g = 0; g < matches / 2; ++g) {
        MatchScheduleList::DayGroup group;
        for (int k = 0; k < 2; ++k) {
            const int i = 2 * g + k;
            auto m = std::make_shared<ModelMatch>();
            m->matchId = i + 1;
            m->matchType = (k == 1 && g % 2) ? 128 : 7;
            m->teamA = 4;
            m->teamAname = "星河FC";
            m->teamBname = "雷霆队" + std::to_string(i % 9);
            m->teamTeamAInstance = team(4, m->teamAname);
            m->teamTeamBInstance = team(9, m->teamBname);
            m->pitchMatchPitchInstance = std::make_shared<ModelPitch>();
            m->pitchMatchPitchInstance->pitchName = "天河体育场";
            m->pitchName = "天河体育场";
            m->matchDescription = "周末训练 " + std::to_string(i);
            m->matchTime = benchNow() - std::chrono::hours(24 * (g + 1)) + std::chrono::hours(5 * k);
            m->signUpCount = m->playerCount = i % 19;
            m->attendRate = std::to_string(i % 100);
            if (i % 3) {
                m->teamAStatus = 1;
                m->teamAScore = i % 4;
                m->teamBScore = i % 3;
            }
            group.push_back(std::move(m));
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

struct Setup {
    Setup() {
        base::RunLoop::main().bindToCurrentThread();
        base::setNow(benchNow());
        auto user = std::make_shared<ModelUser>();
        user->usersId = 7;
        user->userBelongToMainTeam = 4;
        user->setTeamUserBelongToMainTeamInstance(team(4, "星河FC"));
        CurrentUser::set(user);
    }
    BenchHome sandbox;
};

Setup& setup() {
    static Setup s;
    return s;
}

// A fresh screen, its past tab loaded as a first page would be.
std::shared_ptr<KivoraMyGameView> loadedScreen(ui::View& root, const std::vector<MatchScheduleList::DayGroup>& groups) {
    auto screen = std::make_shared<KivoraMyGameView>();
    screen->isPersonalSchedulePage = true;
    root.addSubview(screen->view());
    for (const auto& g : groups) screen->matchManager().addMatchToHistoryScheduleList(g);
    return screen;
}

void ScheduleList(benchmark::State& state, int matches) {
    setup();
    const auto groups = pastGroups(matches);
    auto root = ui::make<ui::View>(ui::Rect{0, 0, 375, kScreenHeight});

    // One pass outside the timing counts the rows and the cards alive at each step.
    std::size_t mostOnTable = 0, mostInView = 0, mostAlive = 0;
    {
        auto screen = loadedScreen(*root, groups);
        ui::TableView& table = *screen->tableView();
        std::vector<std::weak_ptr<ui::TableViewCell>> cards;
        mostInView = bench::scrollTable(*root, table, kStep, [&] {
            const auto onTable = table.visibleCells();
            mostOnTable = std::max(mostOnTable, onTable.size());
            for (const auto& c : onTable)
                if (std::none_of(cards.begin(), cards.end(), [&](const auto& w) { return w.lock() == c; }))
                    cards.push_back(c);
            std::erase_if(cards, [](const auto& w) { return w.expired(); });
            mostAlive = std::max(mostAlive, cards.size());
        });
        screen->view()->removeFromSuperview();
    }
    base::RunLoop::main().runPending();

    for (auto _ : state) {
        auto screen = loadedScreen(*root, groups);
        bench::scrollTable(*root, *screen->tableView(), kStep);
        screen->view()->removeFromSuperview();
        screen.reset();
        base::RunLoop::main().runPending();
    }
    state.counters["mostRowsOnTable"] = static_cast<double>(mostOnTable);
    state.counters["mostRowsInView"] = static_cast<double>(mostInView);
    state.counters["mostCardsAlive"] = static_cast<double>(mostAlive);
    if (mostOnTable > mostInView + 2) state.SkipWithError("more rows on the table than the rows in view + 2");
}

// The same sections, heights, header texts and row texts in plain reused cells.
struct BareRows : ui::TableViewDataSource, ui::TableViewDelegate {
    std::vector<MatchScheduleList::DayGroup> groups;
    std::vector<std::string> headers;
    int numberOfSections(ui::TableView&) override { return static_cast<int>(groups.size()); }
    int numberOfRows(ui::TableView&, int section) override {
        return static_cast<int>(groups[static_cast<std::size_t>(section)].size());
    }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& ip) override {
        auto cell = table.dequeueReusableCell("row");
        if (!cell) cell = ui::make<ui::TableViewCell>(ui::TableViewCellStyle::Subtitle, "row");
        const ModelMatch& m = *groups[static_cast<std::size_t>(ip.section)][static_cast<std::size_t>(ip.row)];
        cell->textLabel()->setText(m.teamAname + " " + std::to_string(m.teamAScore) + "-" +
                                   std::to_string(m.teamBScore) + " " + m.teamBname);
        cell->detailTextLabel()->setText(m.pitchName);
        return cell;
    }
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath& ip) override {
        const auto& group = groups[static_cast<std::size_t>(ip.section)];
        return KivoraMyGameView::rowHeight(1, ip.row == static_cast<int>(group.size()) - 1,
                                           group[static_cast<std::size_t>(ip.row)]->matchType);
    }
    std::optional<double> heightForHeader(ui::TableView&, int) override { return KivoraMyGameView::kHeaderHeight; }
    std::shared_ptr<ui::View> viewForHeader(ui::TableView&, int section) override {
        auto label = ui::make<ui::Label>(ui::Rect{0, 0, 375, KivoraMyGameView::kHeaderHeight});
        label->setText(headers[static_cast<std::size_t>(section)]);
        return label;
    }
};

void BareTable(benchmark::State& state, int matches) {
    setup();
    auto source = std::make_shared<BareRows>();
    const auto groups = pastGroups(matches);
    const base::DateFormatter day("MM月dd日");
    for (const auto& g : groups) source->headers.push_back(day.format(*g.front()->matchTime));
    auto root = ui::make<ui::View>(ui::Rect{0, 0, 375, kScreenHeight});
    for (auto _ : state) {
        // A fresh table, as the list side builds a fresh screen.
        auto table = ui::make<ui::TableView>(ui::Rect{0, 0, 375, kScreenHeight - 64 - 20}, ui::TableViewStyle::Plain);
        root->addSubview(table);
        table->setDataSource(source);
        table->setDelegate(source);
        source->groups.clear();
        for (const auto& g : groups) source->groups.push_back(g);
        bench::scrollTable(*root, *table, kStep);
        table->removeFromSuperview();
        table.reset();
        base::RunLoop::main().runPending();
    }
}

void BM_ScheduleList10000(benchmark::State& state) { ScheduleList(state, 10'000); }
void BM_ScheduleList1000(benchmark::State& state) { ScheduleList(state, 1'000); }
void BM_BareTable10000(benchmark::State& state) { BareTable(state, 10'000); }
void BM_BareTable1000(benchmark::State& state) { BareTable(state, 1'000); }

}  // namespace

BENCHMARK(BM_ScheduleList1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScheduleList10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareTable1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareTable10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::runWithRatios(
        argc, argv,
        {{"10,000 matches: schedule list beside a bare table", "BM_ScheduleList10000", "BM_BareTable10000", 3},
         {"schedule list, 10,000 against 1,000 matches", "BM_ScheduleList10000", "BM_ScheduleList1000", 12},
         {"bare table, 10,000 against 1,000 matches", "BM_BareTable10000", "BM_BareTable1000", 12}});
}
