#pragma once
// One of a schedule manager's two lists. A schedule page fills it with day groups, the home-page
// load with plain matches; an owner uses one kind of load, and either kind reads back as both.
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class ModelMatch;

class MatchScheduleList {
public:
    using Match = std::shared_ptr<ModelMatch>;
    // Matches of one page that follow one another and start on one calendar day.
    using DayGroup = std::vector<Match>;

    int count() const { return static_cast<int>(entries_.size()); }
    bool empty() const { return entries_.empty(); }

    void append(Match match) { entries_.emplace_back(std::move(match)); }
    void append(DayGroup group) { entries_.emplace_back(std::move(group)); }
    void clear() { entries_.clear(); }

    // The entry at `index` as a day group (a plain match is a group of one); nothing outside the list.
    std::optional<DayGroup> groupAt(int index) const;
    // Every entry as a day group, in order.
    std::vector<DayGroup> groups() const;
    // Every match, group by group, in order.
    std::vector<Match> matches() const;

private:
    std::vector<std::variant<Match, DayGroup>> entries_;
};
