// Decoding a team-book reply of 1,000 units, ten fee members each, into the summary, the units and
// their month grouping, against nlohmann's bare parse of the same text, in the same run; the ratio
// of their CPU times is printed at the end (target: at most 1.5).
#include <benchmark/benchmark.h>

#include <cstdio>

#include <nlohmann/json.hpp>

#include "Ratio.h"

#include "kivora/finance/KivoraFinanceManager.h"
#include "kivora/finance/KivoraFinanceUnitModel.h"
#include "kivora/finance/KivoraTeamFinanceDetailModel.h"

namespace {

const std::string& reply() {
    static const std::string text = [] {
        nlohmann::json datas = nlohmann::json::array();
        for (int i = 0; i < 1000; ++i) {
            nlohmann::json members = nlohmann::json::array();
            for (int j = 0; j < 10; ++j)
                members.push_back({{"id", 90000 + i * 10 + j}, {"userId", 1000 + j}, {"name", "球员" + std::to_string(j)},
                                   {"userImg", "images/users/" + std::to_string(1000 + j) + ".png"},
                                   {"amount", "50.5"}, {"state", j % 2}, {"date", "2016-03-05 20:15:00"}});
            datas.push_back({{"id", 700 + i}, {"description", "第" + std::to_string(i) + "笔账目"}, {"type", i % 6},
                             {"amount", 50.5 * 10}, {"done", "5"}, {"undone", "5"}, {"due", "252.5"},
                             {"date", "2016-" + std::string(i % 12 < 9 ? "0" : "") + std::to_string(1 + i % 12) +
                                          "-05 20:15:00"},
                             {"average", "50.5"}, {"feeList", members}});
        }
        return nlohmann::json{{"status", 1}, {"msg", ""}, {"balance", "3280"}, {"income", "8600"}, {"payout", "-5320"},
                              {"mine_balance", "300"}, {"notReceived", "450"}, {"datas", datas}}
            .dump();
    }();
    return text;
}

void BareParse(benchmark::State& state) {
    const std::string& text = reply();
    for (auto _ : state) {
        auto parsed = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// As the manager does: the reply is parsed for the page alone, so its texts are moved out.
KivoraFinanceManager::TeamPage decode(const std::string& text) {
    return KivoraFinanceManager::decodeTeamPage(nlohmann::json::parse(text));
}

bool decodesWhole(const KivoraFinanceManager::TeamPage& page) {
    return page.summary && page.units.size() == 1000 && page.grouping.count() == 12 && page.units.front() &&
           page.units.front()->feeListMemberArray && page.units.front()->feeListMemberArray->size() == 10;
}

void DecodeTeamBook(benchmark::State& state) {
    const std::string& text = reply();
    for (auto _ : state) {
        auto page = decode(text);
        benchmark::DoNotOptimize(page);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

}  // namespace

BENCHMARK(BareParse)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeTeamBook)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Checked once, outside the timing.
    if (!decodesWhole(decode(reply()))) {
        std::fprintf(stderr, "the reply did not decode\n");
        return 1;
    }
    return bench::runWithRatios(argc, argv, {{"team book decode / bare parse", "DecodeTeamBook", "BareParse", 1.5}});
}
