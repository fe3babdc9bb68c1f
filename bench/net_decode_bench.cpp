// Decoding a 1 MB list reply into models against nlohmann's bare parse of the same text: at most
// twice the parse.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "Ratio.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/WrappersUser.h"

namespace {

const std::string& reply() {
    static const std::string text = [] {
        nlohmann::json datas = nlohmann::json::array();
        std::size_t bytes = 0;
        for (int i = 0; bytes < 1024 * 1024; ++i) {
            nlohmann::json user = {
                {"usersId", 100000 + i}, {"userName", "球员" + std::to_string(i)}, {"userState", 1},
                {"userCreateTime", "2015-03-0" + std::to_string(1 + i % 9) + " 10:20:30"},
                {"userLoginIp", "10.0.0." + std::to_string(i % 255)}, {"userGender", i % 2},
                {"userNickName", "nick" + std::to_string(i)}, {"userCategory", 0},
                {"userBelongToMainTeam", 500 + i % 40}, {"position", i % 11}, {"telphone", "1380000" + std::to_string(1000 + i % 9000)},
                {"userImage", "upload/avatar/" + std::to_string(i) + ".png"},
                {"userBirthday", "1990-05-04 00:00:00"}, {"userSignature", "踢球使我快乐，周末见！"},
                {"userSkillScore", 80}, {"userCharactorScore", 90}, {"userAreaId", 310101}, {"jerseyNumber", i % 99},
                {"userHeight", 178}, {"userWeight", 70}, {"hasAttend", 0}, {"matchState", 404}, {"attendState", 0},
                {"unPayedAmount", 12.5}, {"deviceNo", nullptr},
                {"teamUserBelongToMainTeamInstance", {{"teamId", 500 + i % 40}, {"teamName", "雄鹰足球队"},
                    {"teamImage", "upload/team/1.png"}, {"score", 1200}, {"memberCount", 23}, {"clockScore", 30}}},
            };
            bytes += user.dump().size() + 1;
            datas.push_back(std::move(user));
        }
        return nlohmann::json{{"status", 1}, {"msg", ""}, {"count", 20}, {"start", 0}, {"total", datas.size()},
                              {"datas", datas}}.dump();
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

void DecodeIntoModels(benchmark::State& state) {
    const std::string& text = reply();
    for (auto _ : state) {
        auto list = WrappersUser::objectFromJSON(text);
        if (!list || list->datas.empty()) state.SkipWithError("reply did not decode");
        benchmark::DoNotOptimize(list);
    }
    state.counters["users"] = static_cast<double>(WrappersUser::objectFromJSON(text)->datas.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

}  // namespace

BENCHMARK(BareParse)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeIntoModels)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv, {{"models / bare parse", "DecodeIntoModels", "BareParse", 2}});
}
