#include "kivora/player/ChampionshipSchedule.h"

#include "kivora/model/ModelMatch.h"

void ChampionshipSchedule::dataChuLi(const std::vector<std::shared_ptr<ModelMatch>>& matches) {
    timesArr_.clear();
    dataArr_.clear();
    std::unordered_map<std::string, std::string> lastDay;
    for (const auto& match : matches) {
        if (!match) continue;
        std::string key = std::to_string(match->matchType);
        auto [list, added] = dataArr_.try_emplace(key);
        if (added) timesArr_.push_back(key);
        std::string day = dayOf(*match);
        std::string& remembered = lastDay[key];
        if (day != remembered) {
            remembered = day;
            list->second.emplace_back(std::move(day));
        }
        list->second.emplace_back(match);
    }
}

const std::vector<ChampionshipSchedule::Row>& ChampionshipSchedule::rows(int section) const {
    static const std::vector<Row> none;
    if (section < 0 || section >= sections()) return none;
    return dataArr_.at(timesArr_[static_cast<std::size_t>(section)]);
}

std::string ChampionshipSchedule::titleOfSection(int section) const {
    if (section < 0 || section >= sections()) return {};
    return stringformType(std::stoll(timesArr_[static_cast<std::size_t>(section)]));
}

std::string ChampionshipSchedule::stringformType(std::int64_t stage) {
    if (stage < 0) return "1/2决赛";
    if (stage == 0) return "决赛";
    if (stage == 1) return "半决赛";
    if (stage <= 8) return "1/" + std::to_string(std::int64_t{1} << stage) + "决赛";
    if (stage <= 31) return std::string(1, static_cast<char>('A' + (stage - 9))) + "组赛";
    return "第" + std::to_string(stage - 31) + "轮";
}

std::string ChampionshipSchedule::dayOf(const ModelMatch& match) const {
    return match.matchTime ? day_.format(*match.matchTime) : kUndecidedDay;
}
