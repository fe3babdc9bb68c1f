// 10,000 member cards scrolled through a table, a new row per index path as their owners make
// them, beside as many plain rows holding one image view and labels with the same texts and fonts.
// The cards should cost at most about half again as much as the plain rows (a calendar or a
// formatter made per row would cost far more), the rows alive at any moment should stay at the
// visible rows + 2, and the time should grow with the rows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchHome.h"
#include "Ratio.h"
#include "ScrollTable.h"
#include "base/Calendar.h"
#include "base/RunLoop.h"
#include "base/Sandbox.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/player/KivoraPlayerTableCell.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/TableView.h"

namespace {

std::vector<std::shared_ptr<ModelTeamPlayer>> people(int count) {
    const base::Calendar calendar("GMT+0800");
    std::vector<std::shared_ptr<ModelTeamPlayer>> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        auto p = std::make_shared<ModelTeamPlayer>();
        p->usersId = i + 1;
        p->userName = "球员" + std::to_string(i);
        p->userGender = i % 2;
        p->position = i % 11;
        p->userSignature = i % 3 ? "周末约球，风雨无阻" : "";
        if (i % 4) p->userBirthday = calendar.date(1980 + i % 25, 1 + i % 12, 1 + i % 28);
        out.push_back(std::move(p));
    }
    return out;
}

// A table's source making a new row for every index path, keeping track of the rows still alive.
struct Source : ui::TableViewDataSource, ui::TableViewDelegate {
    std::vector<std::shared_ptr<ModelTeamPlayer>> members;
    bool cards = true;
    std::vector<std::weak_ptr<ui::TableViewCell>> made;
    std::size_t mostAlive = 0;

    int numberOfRows(ui::TableView&, int) override { return static_cast<int>(members.size()); }
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath&) override {
        return KivoraPlayerTableCell::kCardHeight;
    }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& ip) override {
        const auto& m = members[ip.row];
        // A waiting row is taken off the queue, so it does not outlive its use, and kept only
        // when it shows the same record.
        auto waiting = table.dequeueReusableCell(cards ? "card" : "plain");
        if (auto* card = dynamic_cast<KivoraPlayerTableCell*>(waiting.get()); card && card->memberModel() == m)
            return waiting;
        std::shared_ptr<ui::TableViewCell> cell =
            cards ? std::shared_ptr<ui::TableViewCell>(KivoraPlayerTableCell::initChangeCaptainListTableCellWithStyle(
                        ui::TableViewCellStyle::Default, "card", m))
                  : plainCell(*m);
        waiting.reset();
        std::erase_if(made, [](const auto& w) { return w.expired(); });
        made.push_back(cell);
        mostAlive = std::max(mostAlive, made.size());
        return cell;
    }

    // The same texts, fonts and picture in the plainest form.
    static std::shared_ptr<ui::TableViewCell> plainCell(const ModelTeamPlayer& m) {
        auto cell = ui::make<ui::TableViewCell>(ui::TableViewCellStyle::Default, "plain");
        const double w = widget::screenWidth();
        auto avatar = ui::make<ui::ImageView>(ui::Rect{10, 10, 60, 60});
        avatar->setImage(ui::Image::named(KivoraPlayerTableCell::kPersonPlaceholder));
        cell->contentView().addSubview(avatar);
        const auto add = [&](const ui::Rect& frame, double size, const std::string& text) {
            auto label = ui::make<ui::Label>(frame);
            label->setFont(widget::helveticaNeue(size));
            label->setText(text);
            cell->contentView().addSubview(label);
        };
        add({80, 10, w / 2 - 20, 20}, 16, m.userName);
        add({95, 34, 15, 12}, 12, m.userBirthday ? "30" : "0");
        add({80, 55, w / 2, 12}, 12, m.userSignature);
        return cell;
    }
};

void scrollThrough(benchmark::State& state, bool cards) {
    auto& loop = base::RunLoop::main();
    loop.bindToCurrentThread();
    BenchHome sandbox;
    constexpr double kHeight = 667, kStep = 40;
    const double w = widget::screenWidth();
    auto root = ui::make<ui::View>(ui::Rect{0, 0, w, kHeight});
    auto table = ui::make<ui::TableView>(ui::Rect{0, 0, w, kHeight}, ui::TableViewStyle::Plain);
    root->addSubview(table);
    auto source = std::make_shared<Source>();
    source->members = people(static_cast<int>(state.range(0)));
    source->cards = cards;
    table->setDataSource(source);
    table->setDelegate(source);

    std::size_t mostVisible = 0;
    for (auto _ : state) {
        mostVisible = std::max(mostVisible, bench::scrollTable(*root, *table, kStep));
        loop.runPending();
    }
    state.counters["mostAliveRows"] = static_cast<double>(source->mostAlive);
    state.counters["mostVisibleRows"] = static_cast<double>(mostVisible);
    state.SetComplexityN(state.range(0));
    if (source->mostAlive > mostVisible + 2) state.SkipWithError("more rows alive than the visible rows + 2");
}

void ScrollMemberCards(benchmark::State& state) { scrollThrough(state, true); }
void ScrollPlainCells(benchmark::State& state) { scrollThrough(state, false); }

}  // namespace

BENCHMARK(ScrollMemberCards)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(ScrollPlainCells)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

int main(int argc, char** argv) {
    // The reporter keeps each function's last run: the 10,000 rows.
    return bench::runWithRatios(argc, argv,
                                {{"member cards / plain cells, 10,000 rows", "ScrollMemberCards", "ScrollPlainCells", 1.5}});
}
