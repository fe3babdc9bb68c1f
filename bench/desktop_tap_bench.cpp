// A click on a row of a 1,000-row list in the desktop window, to the frame that shows the row
// ticked: the mouse events go through SDL's queue, the finger, the list's selection and the whole
// screen's picture into the window. The figure to hold is the median under one 60 Hz frame
// (16.7 ms). SDL's off-screen driver unless SDL_VIDEODRIVER names another (x11 under Xvfb).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Ratio.h"
#include "base/RunLoop.h"
#include "desktop/DesktopInput.h"
#include "desktop/DesktopLoop.h"
#include "desktop/DesktopWindow.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/TableView.h"
#include "ui/Window.h"

#include <SDL.h>

namespace {

struct Rows : ui::TableViewDataSource, ui::TableViewDelegate {
    int ticked = -1;
    int numberOfRows(ui::TableView&, int) override { return 1000; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& ip) override {
        auto cell = table.dequeueReusableCell("row");
        if (!cell) cell = ui::make<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
        cell->textLabel()->setText((ip.row == ticked ? "✓ 球员 " : "球员 ") + std::to_string(ip.row));
        return cell;
    }
    void didSelectRow(ui::TableView& table, const ui::IndexPath& ip) override {
        std::vector<ui::IndexPath> changed{ip};
        if (ticked >= 0) changed.push_back(ui::IndexPath::forRow(ticked, 0));
        ticked = ip.row;
        table.deselectRow(ip, false);
        table.reloadRows(changed, ui::TableViewRowAnimation::None);
    }
};

void push(std::uint32_t type, std::uint32_t window, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = window;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void TapOnARowToTheNewFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    base::RunLoop::main().bindToCurrentThread();
    desktop::DesktopWindow window;
    std::string error;
    if (!window.open(1, "bench", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto screen = ui::make<ui::Window>();
    auto table = ui::make<ui::TableView>(screen->bounds(), ui::TableViewStyle::Plain);
    auto rows = std::make_shared<Rows>();
    table->setDataSource(rows);
    table->setDelegate(rows);
    screen->addSubview(table);
    screen->makeKeyAndVisible();
    desktop::DesktopInput input(window, "bench-shots");
    desktop::DesktopLoop loop(window, input);
    for (int i = 0; i < 20; ++i) loop.turn(0.01);

    std::vector<double> ms;
    int row = 0;
    for (auto _ : state) {
        const auto frames = window.framesShown();
        const int y = 22 + 44 * (row++ % 12);
        const auto start = std::chrono::steady_clock::now();
        push(SDL_MOUSEBUTTONDOWN, window.id(), 100, y);
        push(SDL_MOUSEBUTTONUP, window.id(), 100, y);
        while (window.framesShown() == frames) loop.turn(0.1);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        // The next click is a new tap, not the second of a double one.
        for (int i = 0; i < 3; ++i) loop.turn(0.2);
        state.ResumeTiming();
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["max_ms"] = ms.back();
    }
    screen->setHidden(true);
}

}  // namespace

BENCHMARK(TapOnARowToTheNewFrame)->Iterations(60)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv, {},
                                {{"median click to frame / one 60 Hz frame", "TapOnARowToTheNewFrame", "median_ms", 16.7, 1}});
}
