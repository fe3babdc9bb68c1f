// The line of a 100,000-point driving route built and the map fitted to it, as the pitch map does
// when the route arrives, beside a bare loop that converts the same points to map points and finds
// their bounds. The screen's side keeps the points in a polyline and reads their bounds from it,
// so it should cost at most about twice the bare loop.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "Ratio.h"
#include "kit/MapGeometry.h"
#include "kit/MapPolyline.h"
#include "kit/MapView.h"
#include "kit/Route.h"
#include "kivora/pitch/FindFieldMapViewController.h"
#include "ui/Make.h"

namespace {

constexpr int kPoints = 100000;
constexpr int kSteps = 200;

kit::Route drivingRoute() {
    kit::Route route;
    route.duration = 3900;
    for (int s = 0; s < kSteps; ++s) {
        kit::RouteStep step;
        for (int i = 0; i < kPoints / kSteps; ++i) {
            const int n = s * (kPoints / kSteps) + i;
            step.points.push_back({39.90 + n * 1e-6, 116.40 + (n % 977) * 1e-5});
        }
        step.entrance = step.points.front();
        route.steps.push_back(std::move(step));
    }
    return route;
}

const kit::Route& route() {
    static const kit::Route r = drivingRoute();
    return r;
}

void BuildAndFitLine(benchmark::State& state) {
    auto map = ui::make<kit::MapView>(ui::Rect{0, 0, 375, 603});
    for (auto _ : state) {
        auto line = FindFieldMapViewController::lineOfRoute(route());
        FindFieldMapViewController::mapViewFitPolyLine(*map, *line);
        benchmark::DoNotOptimize(line.get());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BareConvertAndBound(benchmark::State& state) {
    for (auto _ : state) {
        double minX = std::numeric_limits<double>::max(), minY = minX;
        double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
        for (const auto& step : route().steps)
            for (const auto& c : step.points) {
                const kit::MapPoint p = kit::mapPointForCoordinate(c);
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
        kit::MapRect rect{{minX, minY}, {maxX - minX, maxY - minY}};
        benchmark::DoNotOptimize(rect);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

BENCHMARK(BuildAndFitLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BareConvertAndBound)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv, {{"line and fit / bare bounds", "BuildAndFitLine", "BareConvertAndBound", 2}});
}
