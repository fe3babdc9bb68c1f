// The team finance overview holding 1,000 and then 10,000 units, scrolled from its header to its
// last month, a new row for every unit that comes into view as the overview makes them; beside it,
// the texts of those same rows laid out bare with ui::TextLayout in the same order. Building the
// rows should cost at most about half again as much as laying out their texts (a formatter or a
// measurement made twice per row would cost far more), the rows alive at any moment should stay at
// the visible rows + 2, and the time should grow with the units.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BenchHome.h"
#include "Ratio.h"
#include "ScrollTable.h"
#include "base/RunLoop.h"
#include "kivora/finance/KivoraFinanceManager.h"
#include "kivora/finance/KivoraTeamFinanceViewController.h"
#include "testing/StubServer.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/TableView.h"
#include "ui/TextLayout.h"
#include "ui/TextStyle.h"

namespace {

constexpr double kStep = 40;

// `count` units over twelve months: every third a fee item, some still owed, the rest income and
// expenses of each category.
std::string book(int count) {
    static const int kinds[] = {0, 1, 2, 3, 4, 5, 100, 101};
    nlohmann::json units = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        const int type = i % 3 == 0 ? 0 : kinds[i % 8];
        const int month = 12 - (i * 12 / count);
        char date[32];
        std::snprintf(date, sizeof date, "2016-%02d-%02d 09:00:00", month, 1 + i % 28);
        units.push_back({{"id", 100000 + i}, {"description", "第" + std::to_string(i) + "笔账目"}, {"type", type},
                         {"amount", type % 2 ? -(50 + i % 400) : 50 + i % 400}, {"done", std::to_string(i % 9)},
                         {"undone", std::to_string(i % 4)}, {"due", std::to_string(i % 4 * 25)}, {"date", date}});
    }
    return nlohmann::json{{"status", 1}, {"msg", ""}, {"balance", "3280"}, {"income", "8600"}, {"payout", "-5320"},
                          {"mine_balance", "300"}, {"notReceived", "450"}, {"datas", std::move(units)}}
        .dump();
}

// Stands between the table and the overview, keeping track of the rows made and still alive.
struct Counting : ui::TableViewDataSource {
    std::weak_ptr<KivoraTeamFinanceViewController> screen;
    std::vector<std::weak_ptr<ui::TableViewCell>> made;
    std::vector<ui::IndexPath> order;  // rows as they came into view
    std::size_t mostAlive = 0;
    bool recording = false;

    int numberOfSections(ui::TableView& t) override { return screen.lock()->numberOfSections(t); }
    int numberOfRows(ui::TableView& t, int section) override { return screen.lock()->numberOfRows(t, section); }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, const ui::IndexPath& ip) override {
        auto cell = screen.lock()->cellForRow(t, ip);
        std::erase_if(made, [](const auto& w) { return w.expired(); });
        made.push_back(cell);
        mostAlive = std::max(mostAlive, made.size());
        if (recording) order.push_back(ip);
        return cell;
    }
};

// One label's input to the text layout.
struct Text {
    std::string text;
    ui::TextStyle style;
    ui::Size limit;
};

void collectTexts(ui::View& view, std::vector<Text>& out) {
    if (auto* label = dynamic_cast<ui::Label*>(&view); label && !label->text().empty()) {
        ui::TextStyle style;
        style.font = label->font();
        style.alignment = label->textAlignment();
        style.numberOfLines = label->numberOfLines();
        style.lineBreakMode = label->lineBreakMode();
        out.push_back({label->text(), style, label->bounds().size});
    }
    for (const auto& child : view.subviews()) collectTexts(*child, out);
}

struct Overview {
    BenchHome sandbox;
    uitest::StubServer server;
    std::shared_ptr<KivoraTeamFinanceViewController> screen;
    std::shared_ptr<Counting> counting = std::make_shared<Counting>();
    ui::TableView* table = nullptr;

    explicit Overview(int units) {
        setenv("KIVORA_API_BASE_URL", (server.baseUrl() + "vantor_api/").c_str(), 1);
        server.route("GET", "/vantor_api/api/v1/teams/1/funds", uitest::Reply::json(book(units)));
        screen = std::make_shared<KivoraTeamFinanceViewController>(false, 1);
        screen->view();
        if (screen->finaceManager()->refreshTeamFiananceUnitWithTeamId(1) != KivoraFinanceManager::kLoaded) std::abort();
        screen->setUpTableView();
        table = screen->financeUnitTable().get();
        counting->screen = screen;
        table->setDataSource(std::weak_ptr<ui::TableViewDataSource>(counting));
    }
    ~Overview() { unsetenv("KIVORA_API_BASE_URL"); }

    std::size_t walk() { return bench::scrollTable(*screen->view(), *table, kStep); }

    // Every row's texts, in the order the walk brings the rows into view.
    std::vector<std::vector<Text>> textsInWalkOrder() {
        counting->recording = true;
        walk();
        counting->recording = false;
        std::vector<std::vector<Text>> out;
        out.reserve(counting->order.size());
        for (const auto& ip : counting->order) {
            auto cell = screen->cellForRow(*table, ip);
            cell->setFrame({0, 0, table->bounds().width(), table->rectForRow(ip).height()});
            cell->layoutIfNeeded();
            out.emplace_back();
            collectTexts(*cell, out.back());
        }
        return out;
    }
};

void ScrollFinanceOverview(benchmark::State& state) {
    auto& loop = base::RunLoop::main();
    loop.bindToCurrentThread();
    Overview overview(static_cast<int>(state.range(0)));
    std::size_t mostVisible = 0;
    for (auto _ : state) {
        ui::TextLayout::clearCache();
        mostVisible = std::max(mostVisible, overview.walk());
        loop.runPending();
    }
    state.counters["mostAliveRows"] = static_cast<double>(overview.counting->mostAlive);
    state.counters["mostVisibleRows"] = static_cast<double>(mostVisible);
    state.SetComplexityN(state.range(0));
    if (overview.counting->mostAlive > mostVisible + 2) state.SkipWithError("more rows alive than the visible rows + 2");
}

void LayOutRowTextsBare(benchmark::State& state) {
    auto& loop = base::RunLoop::main();
    loop.bindToCurrentThread();
    std::vector<std::vector<Text>> rows;
    {
        Overview overview(static_cast<int>(state.range(0)));
        rows = overview.textsInWalkOrder();
    }
    for (auto _ : state) {
        ui::TextLayout::clearCache();
        for (const auto& row : rows)
            for (const Text& t : row) benchmark::DoNotOptimize(ui::TextLayout::make(t.text, t.style, t.limit));
    }
    state.counters["rows"] = static_cast<double>(rows.size());
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(ScrollFinanceOverview)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(LayOutRowTextsBare)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

int main(int argc, char** argv) {
    // The reporter keeps each function's last run: the 10,000 units.
    return bench::runWithRatios(argc, argv,
                                {{"overview rows / bare text layout, 10,000 units", "ScrollFinanceOverview",
                                  "LayOutRowTextsBare", 1.5}});
}
