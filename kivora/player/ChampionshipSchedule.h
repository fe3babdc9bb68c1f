#pragma once
// The rows of a championship's schedule: one section per stage (a championship match's matchType),
// in the order the stages first appear, and within a stage the matches in reply order with a day
// row before each run of same-day matches. Rebuilt from nothing by every dataChuLi.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "base/DateFormatter.h"

class ModelMatch;

class ChampionshipSchedule {
public:
    // A day text ("yyyy-MM-dd") or a match.
    using Row = std::variant<std::string, std::shared_ptr<ModelMatch>>;

    // The server's mark for a time still to be decided; a match without a time is on it too.
    static constexpr const char* kUndecidedDay = "1970-01-01";
    static constexpr const char* kUndecidedText = "时间待定";

    void dataChuLi(const std::vector<std::shared_ptr<ModelMatch>>& matches);

    // Stage keys (decimal text of matchType), one per section.
    const std::vector<std::string>& timesArr() const { return timesArr_; }
    int sections() const { return static_cast<int>(timesArr_.size()); }
    // The rows of `section`; none for a section that is not there.
    const std::vector<Row>& rows(int section) const;
    std::string titleOfSection(int section) const;

    // The title of a stage: final, semi-final, the knock-out rounds 2..8, groups A..W from 9,
    // numbered rounds from 32; below 0 reads as a semi-final.
    static std::string stringformType(std::int64_t stage);
    // The match's day in the device zone, by calendar year; kUndecidedDay without a time.
    std::string dayOf(const ModelMatch& match) const;

private:
    base::DateFormatter day_{"yyyy-MM-dd"};
    std::vector<std::string> timesArr_;
    std::unordered_map<std::string, std::vector<Row>> dataArr_;
};
