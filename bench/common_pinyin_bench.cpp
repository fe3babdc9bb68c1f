// Filing 10,000 contact names into pinyin sections as the contacts book does on each reload,
// beside the least any grouping can do.
// - The project's side (ChineseString::SectionsOf) starts from the names alone: it trims each name,
//   works out its key (the pinyin first letter of each character, or the capitalised Latin name),
//   sorts stably by key and cuts the sorted names into sections, copying every name once.
// - The bare side gets the keys computed before timing and only sorts the names by them
//   (std::sort of indices, comparing the key texts) and cuts them into the same sections.
// So the ratio is the price of trimming and keying each name on top of a plain sort: at most 4.5.
// Compare figures of a quiet machine: on one loaded to about 40 the same code read less than half
// the ratio it reads quiet (1.6-1.8 against 3.7).
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Ratio.h"
#include "base/Text.h"
#include "kivora/common/ChineseString.h"

namespace {

constexpr std::size_t kNames = 10000;

// Mostly two- and three-character Chinese names, some Latin ones and a few with digits.
std::vector<std::string> sampleNames(std::size_t count) {
    std::mt19937 random(20160305);
    std::uniform_int_distribution<int> ideograph(0x4E00, 0x9FA5);
    std::uniform_int_distribution<int> length(2, 3);
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<int> letter('a', 'z');
    std::vector<std::string> names;
    names.reserve(count);
    while (names.size() < count) {
        const int k = kind(random);
        std::u16string name;
        if (k < 7) {
            for (int i = length(random); i > 0; --i) name += static_cast<char16_t>(ideograph(random));
        } else if (k < 9) {
            for (int i = length(random) + 3; i > 0; --i) name += static_cast<char16_t>(letter(random));
        } else {
            name = u"9号" + std::u16string(1, static_cast<char16_t>(ideograph(random)));
        }
        names.push_back(base::toUtf8(name));
    }
    return names;
}

struct Grouped {
    std::vector<std::string> index;
    std::vector<std::vector<std::string>> sections;
    bool operator==(const Grouped&) const = default;
};

// What the contacts book asks for on a reload.
Grouped projectGrouping(const std::vector<std::string>& names) {
    ChineseString::Sections sections = ChineseString::SectionsOf(names);
    return {std::move(sections.letters), std::move(sections.names)};
}

// The names with their keys, computed before timing (the sample's keys are all ASCII, so byte
// order is the UTF-16 order the grouping sorts by).
struct Keyed {
    std::string key;
    std::string name;
};

std::vector<Keyed> keyedNames(const std::vector<std::string>& names) {
    std::vector<Keyed> keyed;
    keyed.reserve(names.size());
    for (const std::string& name : names) {
        const ChineseString r = ChineseString::ReturnSortChineseArrar({name}).front();
        keyed.push_back({r.pinYin, r.string});
    }
    return keyed;
}

Grouped bareGrouping(const std::vector<Keyed>& keyed) {
    std::vector<std::uint32_t> order(keyed.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    // Equal keys keep their input order.
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const int c = keyed[a].key.compare(keyed[b].key);
        return c < 0 || (c == 0 && a < b);
    });
    Grouped out;
    char last = 0;
    for (std::uint32_t i : order) {
        const char letter = keyed[i].key.empty() ? '#' : keyed[i].key[0];
        if (out.index.empty() || letter != last) {
            out.index.emplace_back(1, letter);
            out.sections.emplace_back();
            last = letter;
        }
        out.sections.back().push_back(keyed[i].name);
    }
    return out;
}

void BM_PinyinGrouping10000(benchmark::State& state) {
    const std::vector<std::string> names = sampleNames(kNames);
    for (auto _ : state) {
        Grouped grouped = projectGrouping(names);
        benchmark::DoNotOptimize(grouped);
    }
}
BENCHMARK(BM_PinyinGrouping10000)->Unit(benchmark::kMillisecond);

void BM_BareSortByKeys10000(benchmark::State& state) {
    const std::vector<std::string> names = sampleNames(kNames);
    const std::vector<Keyed> keyed = keyedNames(names);
    for (const Keyed& k : keyed)
        if (std::any_of(k.key.begin(), k.key.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            state.SkipWithError("a key outside ASCII: byte order is not the grouping's order");
    if (!(bareGrouping(keyed) == projectGrouping(names)))
        state.SkipWithError("the bare grouping differs from the project's");
    for (auto _ : state) {
        Grouped grouped = bareGrouping(keyed);
        benchmark::DoNotOptimize(grouped);
    }
}
BENCHMARK(BM_BareSortByKeys10000)->Unit(benchmark::kMillisecond);

void BM_PinyinSortedRecords10000(benchmark::State& state) {
    const std::vector<std::string> names = sampleNames(kNames);
    for (auto _ : state) {
        auto sorted = ChineseString::ReturnSortChineseArrar(names);
        benchmark::DoNotOptimize(sorted);
    }
}
BENCHMARK(BM_PinyinSortedRecords10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv,
                                {{"pinyin grouping of 10,000 names", "BM_PinyinGrouping10000", "BM_BareSortByKeys10000", 4.5}});
}
