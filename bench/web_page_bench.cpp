// A web page laid out with litehtml and drawn at 375 points, scale 2, on a 200 KB page of text
// with 20 decoded images:
// - BM_LayoutAndFirstPaint: from the page's source to its first screen drawn, as the web view
//   shows it: the page's head and first screens cut from its source, laid out and the top screen
//   drawn (the whole page is laid out after it, off the main queue);
// - BM_WholePageLayout: the whole page laid out and its top screen drawn, which replaces it,
//   beside BM_EngineLayoutAndPaint: litehtml's own layout and paint of the same document at the
//   same width on the same text and drawing, without what the page renderer adds (its cut and
//   flattening of the source, its culling, its locks): at most 1.3 times;
// - BM_WebViewLoad: the web view loading that page from a server on loopback, its 20 images
//   arriving one by one, until the page is complete with all of them: the view lays the arrivals
//   out together, so the whole load (its first screens, the whole page, then the page with its
//   images) should cost at most 3 times one whole layout, where a layout per arrival cost 20
//   times; counters: the layouts of the last load and the median time to the complete page;
// - BM_ScrollStep: one scroll step (a screen drawn at the next offset) on pages of 20 KB to 2 MB,
//   which should cost about the same whatever the page's length: 2 MB, a hundred times 20 KB, at
//   most 3 times (what grows is the pass that skips the blocks out of sight).
// Figures are CPU time of the whole process, as layouts run on other threads
// (--benchmark_repetitions gives the spread).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Ratio.h"
#include "base/RunLoop.h"
#include "http/Request.h"
#include "testing/StubServer.h"
#include "ui/GraphicsContext.h"
#include "ui/Image.h"
#include "ui/Make.h"
#include "ui/WebPageRenderer.h"
#include "ui/WebView.h"

namespace {

constexpr double kWidth = 375, kHeight = 667, kScale = 2;
const std::string kBase = "http://bench.test/news/";

// Paragraphs of mixed Chinese and Latin text, one image every `bytes / 20`, until `bytes`.
std::string page(std::size_t bytes, int images) {
    std::string html = "<html><head><style>body{margin:10px;font-size:15px;line-height:1.5}"
                       "img{width:160px;height:90px;float:right;margin:4px}h2{color:#1f8f4e}</style></head><body>";
    const std::size_t every = images > 0 ? bytes / std::size_t(images) : bytes + 1;
    std::size_t nextImage = 0;
    int image = 0, paragraph = 0;
    while (html.size() < bytes) {
        if (image < images && html.size() >= nextImage) {
            html += "<img src=\"img/" + std::to_string(image++) + ".png\">";
            nextImage += every;
        }
        if (paragraph % 8 == 0) html += "<h2>第" + std::to_string(paragraph / 8 + 1) + "轮 Round report</h2>";
        html += "<p>Paragraph " + std::to_string(paragraph++) +
                ": the home side pressed high from the start and the visitors answered on the break. "
                "周六下午三点在体育中心五号场，星河FC对青松联队，上半场两队互有攻守，下半场体能成了关键。"
                "A late corner, a header at the near post, and the match was decided.</p>";
    }
    return html + "</body></html>";
}

ui::WebPageRenderer::Resources pictures(int count) {
    ui::WebPageRenderer::Resources r;
    for (int i = 0; i < count; ++i)
        r.images[kBase + "img/" + std::to_string(i) + ".png"] =
            ui::Image::filled({160, 90}, ui::Color::rgb(40 + 9 * i, 120, 200 - 7 * i));
    return r;
}

void paint(const ui::WebPageRenderer& renderer, double top) {
    ui::GraphicsContext context({kWidth, kHeight}, kScale);
    context.translate(0, -top);
    renderer.draw(context, {{0, top}, {kWidth, kHeight}});
    benchmark::DoNotOptimize(context.takeImage());
}

void BM_LayoutAndFirstPaint(benchmark::State& state) {
    const std::string html = page(200 * 1024, 20);
    const auto resources = pictures(20);
    for (auto _ : state) {
        auto first = ui::WebPageRenderer::firstScreens(html, kBase, kWidth, kHeight, resources);
        if (!first) {
            state.SkipWithError("the page has no first screens");
            break;
        }
        paint(*first, 0);
        // Letting the page go is not part of showing it.
        state.PauseTiming();
        state.counters["first_height"] = first->size().height;
        first.reset();
        state.ResumeTiming();
    }
    state.counters["page_kb"] = double(html.size()) / 1024;
}
BENCHMARK(BM_LayoutAndFirstPaint)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_WholePageLayout(benchmark::State& state) {
    const std::string html = page(200 * 1024, 20);
    const auto resources = pictures(20);
    for (auto _ : state) {
        auto renderer = std::make_unique<ui::WebPageRenderer>(html, kBase, kWidth, resources);
        paint(*renderer, 0);
        state.PauseTiming();
        renderer.reset();
        state.ResumeTiming();
    }
    state.counters["page_kb"] = double(html.size()) / 1024;
}
BENCHMARK(BM_WholePageLayout)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_EngineLayoutAndPaint(benchmark::State& state) {
    const std::string html = page(200 * 1024, 20);
    const auto resources = pictures(20);
    for (auto _ : state) {
        ui::GraphicsContext context({kWidth, kHeight}, kScale);
        auto laidOut = ui::WebPageRenderer::engineOnly(html, kBase, kWidth, resources, context, {{0, 0}, {kWidth, kHeight}});
        benchmark::DoNotOptimize(context.takeImage());
        state.PauseTiming();
        laidOut.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EngineLayoutAndPaint)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_WebViewLoad(benchmark::State& state) {
    auto& loop = base::RunLoop::main();
    loop.bindToCurrentThread();
    uitest::StubServer server;
    uitest::Reply html;
    html.body = page(200 * 1024, 20);
    html.contentType = "text/html; charset=utf-8";
    server.route("GET", "/news/page.html", html);
    for (int i = 0; i < 20; ++i) {
        const auto png = ui::Image::filled({160, 90}, ui::Color::rgb(40 + 9 * i, 120, 200 - 7 * i))->pngData();
        uitest::Reply picture;
        picture.body.assign(reinterpret_cast<const char*>(png.data()), png.size());
        picture.contentType = "image/png";
        server.route("GET", "/news/img/" + std::to_string(i) + ".png", picture);
    }
    auto web = ui::make<ui::WebView>(ui::Rect{0, 0, kWidth, kHeight});
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        web->loadRequest(http::Request(http::Method::Get, server.baseUrl() + "news/page.html"));
        if (!loop.runUntil([&] { return web->isPageComplete(); }, 60)) {
            state.SkipWithError("the page did not complete");
            break;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["layouts"] = static_cast<double>(web->pageLayouts());
}
BENCHMARK(BM_WebViewLoad)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ScrollStep(benchmark::State& state) {
    const std::string html = page(std::size_t(state.range(0)) * 1024, 20);
    const ui::WebPageRenderer renderer(html, kBase, kWidth, pictures(20));
    const double last = std::max(0.0, renderer.size().height - kHeight);
    double top = 0;
    for (auto _ : state) {
        paint(renderer, top);
        top = top + 50 > last ? 0 : top + 50;
    }
    state.counters["page_height"] = renderer.size().height;
}
BENCHMARK(BM_ScrollStep)->Arg(20)->Arg(200)->Arg(2048)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(
        argc, argv,
        {{"web view load with 20 images / one whole layout", "BM_WebViewLoad", "BM_WholePageLayout", 3},
         {"a scroll step, 2 MB against 20 KB", "BM_ScrollStep/2048", "BM_ScrollStep/20", 3},
         {"whole page laid out and drawn / the engine's own", "BM_WholePageLayout", "BM_EngineLayoutAndPaint", 1.3}});
}
