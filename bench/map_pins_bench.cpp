// Panning a map across many pins, a quarter screen a step, for maps of 500 to 5,000 pins spread
// at the same density over a strip one screen tall: a step should cost the same whatever the
// number of pins (only the pins near the screen are looked at; 5,000 pins at most half again as
// much as 500), and the views alive (on the map
// and in its reuse queue) should stay at the pins in sight plus one screen's worth.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Ratio.h"
#include "kit/AnnotationView.h"
#include "kit/MapAnnotation.h"
#include "kit/MapView.h"
#include "ui/Make.h"

namespace {

constexpr double kWidth = 375, kHeight = 667;
constexpr double kZoom = 16;
constexpr int kPinsPerScreen = 40;
const kit::Coordinate kStart{31.2304, 121.4737};

struct Pins : kit::MapViewDelegate {
    std::vector<std::weak_ptr<kit::AnnotationView>> made;
    std::shared_ptr<kit::AnnotationView> viewForAnnotation(kit::MapView& map,
                                                           const std::shared_ptr<kit::Annotation>& a) override {
        auto view = map.dequeueReusableAnnotationViewWithIdentifier("pin");
        if (!view) {
            view = ui::make<kit::PinAnnotationView>(a, "pin");
            made.push_back(view);
        }
        return view;
    }
    std::size_t alive() const {
        return static_cast<std::size_t>(
            std::count_if(made.begin(), made.end(), [](const auto& view) { return !view.expired(); }));
    }
};

struct Strip {
    std::shared_ptr<kit::MapView> map = ui::make<kit::MapView>(ui::Rect{0, 0, kWidth, kHeight});
    std::shared_ptr<Pins> pins = std::make_shared<Pins>();
    std::vector<kit::Coordinate> centres;  // one a pan step, from one end of the strip to the other

    explicit Strip(int count) {
        map->setDelegate(pins);
        map->setZoomLevel(kZoom);
        map->setCenterCoordinate(kStart);
        const kit::CoordinateSpan screen = map->region().span;
        const int screens = std::max(1, count / kPinsPerScreen);
        std::mt19937 random(7);
        std::uniform_real_distribution<double> across(-0.5, screens - 0.5), up(-0.5, 0.5);
        std::vector<std::shared_ptr<kit::Annotation>> annotations;
        for (int i = 0; i < count; ++i) {
            annotations.push_back(std::make_shared<kit::PointAnnotation>(kit::Coordinate{
                kStart.latitude + up(random) * screen.latitudeDelta,
                kStart.longitude + across(random) * screen.longitudeDelta}));
        }
        map->addAnnotations(annotations);
        for (int step = 0; step <= 4 * (screens - 1); ++step)
            centres.push_back({kStart.latitude, kStart.longitude + step * screen.longitudeDelta / 4});
        map->layoutIfNeeded();
    }
    void lookAt(const kit::Coordinate& centre) {
        map->setCenterCoordinate(centre);
        map->layoutIfNeeded();
    }
    std::size_t visible() const {
        std::size_t n = 0;
        for (const auto& a : map->annotations()) n += map->bounds().contains(map->convertCoordinate(a->coordinate()));
        return n;
    }
};

void PanAcrossPins(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Strip strip(count);
    // Once across, untimed: the views alive against the pins in sight at every step.
    std::size_t mostVisible = 0, mostAlive = 0, mostBeyond = 0;
    for (const auto& centre : strip.centres) {
        strip.lookAt(centre);
        const std::size_t visible = strip.visible(), alive = strip.pins->alive();
        mostVisible = std::max(mostVisible, visible);
        mostAlive = std::max(mostAlive, alive);
        mostBeyond = std::max(mostBeyond, alive > visible ? alive - visible : 0);
    }
    if (mostBeyond > mostVisible) state.SkipWithError("more views alive than the pins in sight and a screen's worth");

    // Back and forth from the far end.
    std::size_t at = strip.centres.size() - 1;
    int direction = -1;
    for (auto _ : state) {
        if ((direction < 0 && at == 0) || (direction > 0 && at + 1 == strip.centres.size())) direction = -direction;
        at = static_cast<std::size_t>(static_cast<long>(at) + direction);
        strip.lookAt(strip.centres[at]);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["steps"] = static_cast<double>(strip.centres.size());
    state.counters["visible_max"] = static_cast<double>(mostVisible);
    state.counters["alive_max"] = static_cast<double>(mostAlive);
    state.counters["alive_beyond_visible_max"] = static_cast<double>(mostBeyond);
    state.counters["views_made"] = static_cast<double>(strip.pins->made.size());
}

BENCHMARK(PanAcrossPins)->Arg(500)->Arg(1000)->Arg(2000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv,
                                {{"a step, 5,000 against 500 pins", "PanAcrossPins/5000", "PanAcrossPins/500", 1.5}});
}
