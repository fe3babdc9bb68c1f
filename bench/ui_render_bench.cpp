// Laying out and rendering a screen-sized view tree: 375 × 667 points at scale 2, holding 100
// labels (Chinese and Latin text, one and two lines) and 100 image views in rows. A frame whose
// texts come from the cache should cost at most 0.8 of one that shapes them all afresh.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Ratio.h"
#include "base/RunLoop.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/Renderer.h"
#include "ui/TextLayout.h"
#include "ui/View.h"

namespace {

constexpr double kWidth = 375, kHeight = 667, kScale = 2;
constexpr int kRows = 100;

// Each row: a 24-point image at the left and a label filling the rest, laid out from the width.
class Screen : public ui::View {
public:
    Screen() : ui::View(ui::Rect{0, 0, kWidth, kHeight}) {
        setBackgroundColor(ui::Color::rgb(31, 30, 32));
        auto icon = ui::Image::filled({24, 24}, ui::Color::rgb(108, 204, 230), kScale);
        for (int i = 0; i < kRows; ++i) {
            auto image = ui::make<ui::ImageView>(icon);
            image->setContentMode(ui::ContentMode::ScaleAspectFill);
            image->setClipsToBounds(true);
            auto label = ui::make<ui::Label>();
            label->setFont(*ui::Font::named(i % 3 ? "HelveticaNeue" : "HelveticaNeue-Bold", 13));
            label->setTextColor(ui::Color::white());
            label->setNumberOfLines(i % 4 == 0 ? 2 : 1);
            label->setText(i % 2 ? "第" + std::to_string(i) + "场 周六下午三点 体育中心五号场，请准时到场"
                                 : "Match " + std::to_string(i) + ": Kivora FC vs the Saturday regulars");
            images_.push_back(image);
            labels_.push_back(label);
            addSubview(image);
            addSubview(label);
        }
    }

    void layoutSubviews() override {
        double y = 0;
        for (int i = 0; i < kRows; ++i) {
            images_[i]->setFrame({10, y + 4, 24, 24});
            const ui::Size fit = labels_[i]->sizeThatFits({kWidth - 54, 0});
            labels_[i]->setFrame({44, y, kWidth - 54, std::max(32.0, fit.height)});
            // Rows overlap so that all of them fall on the one screen.
            y += std::max(32.0, fit.height) / 5;
        }
    }

private:
    std::vector<std::shared_ptr<ui::ImageView>> images_;
    std::vector<std::shared_ptr<ui::Label>> labels_;
};

void layOutAndRender(benchmark::State& state, bool coldText) {
    auto screen = ui::make<Screen>();
    for (auto _ : state) {
        if (coldText) ui::TextLayout::clearCache();
        screen->setNeedsLayout();
        screen->layoutIfNeeded();
        auto image = ui::Renderer::render(screen->layer(), kScale);
        benchmark::DoNotOptimize(image);
    }
}

// Steady state: text layouts come from the cache after the first frame.
void BM_LayoutAndRender(benchmark::State& state) { layOutAndRender(state, false); }
// Every frame measures and shapes all its text again.
void BM_LayoutAndRenderColdText(benchmark::State& state) { layOutAndRender(state, true); }

BENCHMARK(BM_LayoutAndRender)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutAndRenderColdText)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    base::RunLoop::main().bindToCurrentThread();
    return bench::runWithRatios(argc, argv,
                                {{"a frame, its texts cached / shaped afresh", "BM_LayoutAndRender",
                                  "BM_LayoutAndRenderColdText", 0.8}});
}
