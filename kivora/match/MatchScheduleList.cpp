#include "kivora/match/MatchScheduleList.h"

namespace {

MatchScheduleList::DayGroup asGroup(const std::variant<MatchScheduleList::Match, MatchScheduleList::DayGroup>& entry) {
    if (const auto* group = std::get_if<MatchScheduleList::DayGroup>(&entry)) return *group;
    return {std::get<MatchScheduleList::Match>(entry)};
}

}  // namespace

std::optional<MatchScheduleList::DayGroup> MatchScheduleList::groupAt(int index) const {
    if (index < 0 || index >= count()) return std::nullopt;
    return asGroup(entries_[static_cast<std::size_t>(index)]);
}

std::vector<MatchScheduleList::DayGroup> MatchScheduleList::groups() const {
    std::vector<DayGroup> out;
    out.reserve(entries_.size());
    for (const auto& entry : entries_) out.push_back(asGroup(entry));
    return out;
}

std::vector<MatchScheduleList::Match> MatchScheduleList::matches() const {
    std::vector<Match> out;
    for (const auto& entry : entries_) {
        if (const auto* group = std::get_if<DayGroup>(&entry))
            out.insert(out.end(), group->begin(), group->end());
        else
            out.push_back(std::get<Match>(entry));
    }
    return out;
}
