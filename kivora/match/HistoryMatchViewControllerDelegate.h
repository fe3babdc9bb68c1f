#pragma once
// What the past-match picker tells its opener: the chosen match (the whole record).
class historyMatchModel;

class HistoryMatchViewControllerDelegate {
public:
    virtual ~HistoryMatchViewControllerDelegate() = default;
    virtual void selectdMatchId(const historyMatchModel& /*match*/) {}
};
