// Filing 2,000 contact names into pinyin sections, as the contacts book does on each reload.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "base/Text.h"
#include "kivora/common/ChineseString.h"

namespace {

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

void BM_PinyinSections2000(benchmark::State& state) {
    const std::vector<std::string> names = sampleNames(2000);
    for (auto _ : state) {
        auto index = ChineseString::IndexArray(names);
        auto sections = ChineseString::LetterSortArray(names);
        benchmark::DoNotOptimize(index);
        benchmark::DoNotOptimize(sections);
    }
}
BENCHMARK(BM_PinyinSections2000)->Unit(benchmark::kMillisecond);

void BM_PinyinSortedRecords2000(benchmark::State& state) {
    const std::vector<std::string> names = sampleNames(2000);
    for (auto _ : state) {
        auto sorted = ChineseString::ReturnSortChineseArrar(names);
        benchmark::DoNotOptimize(sorted);
    }
}
BENCHMARK(BM_PinyinSortedRecords2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
