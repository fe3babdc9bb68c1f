// The post form's photo picker over camera rolls of 1,000 and 5,000 photos. Reading the roll (the
// picker's view loading: the album listed asset by asset, one entry a photo, turned newest first)
// should cost at most half again as much as kit::PhotoLibrary::photos() listing the same album
// bare. Scrolling the whole grid should keep the cells alive at the visible ones plus a row (4)
// and, like the reading, grow linearly with the roll. The thumbnails' look-ups are held back and
// dropped at each stop, so the walk times the grid, not pictures decoded on other threads.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "BenchHome.h"
#include "Ratio.h"
#include "ScrollTable.h"
#include "base/RunLoop.h"
#include "kit/DeviceData.h"
#include "kit/PhotoLibrary.h"
#include "kivora/feed/photoAlbumViewController.h"
#include "ui/Image.h"
#include "ui/Make.h"
#include "ui/Screen.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kRowOfCells = 4;

// One album a size, made once for the whole run in its own sandbox.
void useAlbumOf(int photos) {
    static BenchHome sandbox;
    static std::map<int, fs::path> albums;
    auto [it, made] = albums.try_emplace(photos, base::Sandbox::home() / ("album-" + std::to_string(photos)));
    if (made) {
        fs::create_directories(it->second);
        const auto png = ui::Image::filled({4, 4}, ui::Color::rgb(60, 150, 70))->pngData();
        for (int i = 0; i < photos; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "IMG_%05d.PNG", i);
            std::ofstream(it->second / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
    }
    kit::DeviceData::setPhotoAlbum(it->second);
}

void ReadRollPicker(benchmark::State& state) {
    useAlbumOf(static_cast<int>(state.range(0)));
    std::size_t entries = 0;
    for (auto _ : state) {
        auto picker = ui::make<photoAlbumViewController>();
        picker->view();
        entries = picker->imageMarr().size();
    }
    if (entries != static_cast<std::size_t>(state.range(0))) state.SkipWithError("the picker missed photos");
    state.SetComplexityN(state.range(0));
}

void ReadRollBare(benchmark::State& state) {
    useAlbumOf(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(kit::PhotoLibrary::photos());
    state.SetComplexityN(state.range(0));
}

void ScrollPickerGrid(benchmark::State& state) {
    auto& loop = base::RunLoop::main();
    loop.bindToCurrentThread();
    useAlbumOf(static_cast<int>(state.range(0)));
    auto root = ui::make<ui::View>(ui::Screen::main().bounds());
    auto picker = ui::make<photoAlbumViewController>();
    root->addSubview(picker->view());
    auto& grid = *picker->grid();
    std::set<const ui::CollectionViewCell*> made;
    std::size_t mostVisible = 0;
    for (auto _ : state) {
        kit::PhotoLibrary::holdAnswers(true);
        mostVisible = std::max(mostVisible, bench::scrollGrid(*root, grid, 40, [&] {
            for (const auto& cell : grid.visibleCells()) made.insert(cell.get());
            kit::PhotoLibrary::reset();
            kit::PhotoLibrary::holdAnswers(true);
        }));
        loop.runPending();
    }
    kit::PhotoLibrary::reset();
    state.counters["cellsMade"] = static_cast<double>(made.size());
    state.counters["mostVisibleCells"] = static_cast<double>(mostVisible);
    state.SetComplexityN(state.range(0));
    if (made.size() > mostVisible + kRowOfCells) state.SkipWithError("more cells alive than the visible ones + a row");
}

}  // namespace

BENCHMARK(ReadRollPicker)->Arg(1'000)->Arg(5'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(ReadRollBare)->Arg(1'000)->Arg(5'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(ScrollPickerGrid)->Arg(1'000)->Arg(5'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

int main(int argc, char** argv) {
    // The reporter keeps each function's last run: the 5,000 photos.
    return bench::runWithRatios(argc, argv,
                                {{"picker reading / bare listing, 5,000 photos", "ReadRollPicker", "ReadRollBare", 1.5}});
}
