// The row heights of a feed of 1,000 posts, measured afresh (the text cache emptied before each
// pass), beside bare Pango layouts of the same texts at the same widths and font: one layout per
// text on the same context, its logical height read, the row's sum added; the feed's heights at
// most half again as much. Then a feed table of up to 10,000 of those posts scrolled from top to
// bottom with the feed's own rows, and the album's table (the album screen as its source, its
// frames built by its own exchange) scrolled alike.
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Ratio.h"
#include "ScrollTable.h"
#include "base/RunLoop.h"
#include "kivora/feed/NewsCell.h"
#include "kivora/feed/NewsFrame.h"
#include "kivora/model/NewsModel.h"
#include "kivora/player/PlayerAlbumViewController.h"
#include "ui/Font.h"
#include "ui/TextEngine.h"
#include "ui/TextLayout.h"
#include "ui/Make.h"
#include "ui/TableView.h"

namespace {

constexpr int kPosts = 1000;
constexpr double kWidths[] = {375, 320, 414};

struct Post {
    std::shared_ptr<NewsModel> model;
    double width;
};

// Chinese, Latin and mixed texts from empty to a few hundred characters, some with line breaks,
// photos and a match, each at one of three screen widths.
std::vector<Post> samplePosts(int n = kPosts) {
    static const char* const pieces[] = {"周末的比赛大家准时到场，", "今天训练很辛苦", "Kivora FC ", "3:2 ",
                                         "我们赢了！", "see you on Saturday, ", "体育中心五号场", "\n",
                                         "欢迎新队员加入球队。", "MVP ", "下雨也踢", "(2016) "};
    std::mt19937 random(20160305);
    std::uniform_int_distribution<int> piece(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> count(0, 24);
    std::uniform_int_distribution<int> photos(0, 9);
    std::vector<Post> posts;
    for (int i = 0; i < n; ++i) {
        auto m = std::make_shared<NewsModel>();
        for (int n = count(random); n > 0; --n) m->content += pieces[piece(random)];
        for (int p = photos(random) - 3; p > 0; --p) m->imgUrl += (m->imgUrl.empty() ? "p" : ",p") + std::to_string(p);
        m->matchId = i % 5 == 0 ? i : 0;
        posts.push_back({std::move(m), kWidths[i % std::size(kWidths)]});
    }
    return posts;
}

std::vector<double> projectHeights(const std::vector<Post>& posts) {
    std::vector<double> heights;
    heights.reserve(posts.size());
    ui::TextLayout::clearCache();
    for (const Post& p : posts) heights.push_back(NewsFrame::frameFor(p.model, p.width)->cellHeight);
    return heights;
}

class BarePango {
public:
    BarePango()
        : context_(ui::detail::TextEngine::shared().context()),
          font_(ui::detail::TextEngine::describe(ui::Font::systemFont(NewsFrame::kFontSize))) {}
    ~BarePango() { pango_font_description_free(font_); }

    double textHeight(const std::string& text, double width) const {
        PangoLayout* layout = pango_layout_new(context_);
        pango_layout_set_font_description(layout, font_);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_width(layout, static_cast<int>(std::lround(width * PANGO_SCALE)));
        pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        g_object_unref(layout);
        return (logical.y + logical.height) / double(PANGO_SCALE);
    }

    // The row's height from the text's, as the feed sums it.
    double rowHeight(const NewsModel& post, double width) const {
        const double s = width / 375;
        const int photos = post.imgUrl.empty() ? 0 : 1 + static_cast<int>(std::count(post.imgUrl.begin(), post.imgUrl.end(), ','));
        const int rows = photos ? std::min(3, (photos + 2) / 3) : 0;
        const double text = post.content.empty()
                                ? NewsFrame::kTextPadding * s
                                : textHeight(post.content, width - 2 * NewsFrame::kTextInset * s) + NewsFrame::kTextPadding * s;
        double height = text + NewsFrame::kFixed * s;
        if (post.matchId > 0) height += NewsFrame::kMatchStrip * s;
        height += rows * (NewsFrame::thumbnailSide(width) + NewsFrame::kThumbnailRowGap * s);
        if (rows > 0) height += NewsFrame::kPhotoPadding * s;
        return height;
    }

    std::vector<double> heights(const std::vector<Post>& posts) const {
        std::vector<double> out;
        out.reserve(posts.size());
        for (const Post& p : posts) out.push_back(rowHeight(*p.model, p.width));
        return out;
    }

private:
    PangoContext* context_;
    PangoFontDescription* font_;
};

void BM_FeedHeights1000(benchmark::State& state) {
    const std::vector<Post> posts = samplePosts();
    for (auto _ : state) {
        auto heights = projectHeights(posts);
        benchmark::DoNotOptimize(heights);
    }
}
BENCHMARK(BM_FeedHeights1000)->Unit(benchmark::kMillisecond);

void BM_BarePangoHeights1000(benchmark::State& state) {
    const std::vector<Post> posts = samplePosts();
    const BarePango bare;
    // Byte for byte the same heights, or the comparison means nothing.
    const std::vector<double> project = projectHeights(posts), mine = bare.heights(posts);
    if (project.size() != mine.size() || std::memcmp(project.data(), mine.data(), project.size() * sizeof(double)))
        state.SkipWithError("the bare heights differ from the feed's");
    for (auto _ : state) {
        auto heights = bare.heights(posts);
        benchmark::DoNotOptimize(heights);
    }
}
BENCHMARK(BM_BarePangoHeights1000)->Unit(benchmark::kMillisecond);


// The feed tab's list: heights from the frames built once, and a new row for every position the
// table asks for, as the tab makes them (rows are not taken back for reuse).
struct FeedRows : ui::TableViewDataSource, ui::TableViewDelegate {
    std::vector<std::shared_ptr<NewsFrame>> frames;
    long made = 0;
    int numberOfRows(ui::TableView&, int) override { return static_cast<int>(frames.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath& ip) override {
        ++made;
        return NewsCell::initListTableCellWithStyle(ui::TableViewCellStyle::Default, "NEWS2", frames[ip.row], 1);
    }
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath& ip) override {
        return frames[ip.row]->cellHeight;
    }
};

std::size_t rowsHeld(const ui::TableView& table) {
    std::size_t n = 0;
    for (const auto& v : table.subviews()) n += dynamic_cast<const NewsCell*>(v.get()) != nullptr;
    return n;
}

void BM_FeedTableScroll(benchmark::State& state) {
    auto& loop = base::RunLoop::main();
    loop.bindToCurrentThread();
    constexpr double kWidth = 375, kHeight = 667, kStep = 40;
    auto source = std::make_shared<FeedRows>();
    for (const Post& p : samplePosts(static_cast<int>(state.range(0))))
        source->frames.push_back(NewsFrame::frameFor(p.model, kWidth));
    auto root = ui::make<ui::View>(ui::Rect{0, 0, kWidth, kHeight});
    auto table = ui::make<ui::TableView>(ui::Rect{0, 0, kWidth, kHeight}, ui::TableViewStyle::Plain);
    root->addSubview(table);
    table->setDataSource(source);
    table->setDelegate(source);

    std::size_t mostVisible = 0, mostHeld = 0;
    for (auto _ : state) {
        mostVisible = std::max(mostVisible, bench::scrollTable(*root, *table, kStep, [&] {
                                   mostHeld = std::max(mostHeld, rowsHeld(*table));
                               }));
        loop.runPending();
    }
    state.counters["rowsMade"] = static_cast<double>(source->made);
    state.counters["mostRowsHeld"] = static_cast<double>(mostHeld);
    state.counters["mostVisibleRows"] = static_cast<double>(mostVisible);
    state.SetComplexityN(state.range(0));
    if (mostHeld > mostVisible + 2) state.SkipWithError("the table holds more rows than the visible ones + 2");
}
BENCHMARK(BM_FeedTableScroll)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_AlbumTableScroll(benchmark::State& state) {
    auto& loop = base::RunLoop::main();
    loop.bindToCurrentThread();
    constexpr double kWidth = 375, kHeight = 667, kStep = 40;
    auto album = ui::make<PlayerAlbumViewController>();
    for (const Post& p : samplePosts(static_cast<int>(state.range(0)))) album->newsDataArray.push_back(p.model);
    album->exchangeModel(0);
    auto root = ui::make<ui::View>(ui::Rect{0, 0, kWidth, kHeight});
    auto table = ui::make<ui::TableView>(ui::Rect{0, 0, kWidth, kHeight}, ui::TableViewStyle::Plain);
    root->addSubview(table);
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(album));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(album));

    std::size_t mostVisible = 0, mostHeld = 0;
    for (auto _ : state) {
        mostVisible = std::max(mostVisible, bench::scrollTable(*root, *table, kStep, [&] {
                                   mostHeld = std::max(mostHeld, rowsHeld(*table));
                               }));
        loop.runPending();
    }
    state.counters["mostRowsHeld"] = static_cast<double>(mostHeld);
    state.counters["mostVisibleRows"] = static_cast<double>(mostVisible);
    state.SetComplexityN(state.range(0));
    if (mostHeld > mostVisible + 2) state.SkipWithError("the table holds more rows than the visible ones + 2");
}
BENCHMARK(BM_AlbumTableScroll)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv,
                                {{"feed heights of 1,000 posts", "BM_FeedHeights1000", "BM_BarePangoHeights1000", 1.5}});
}
