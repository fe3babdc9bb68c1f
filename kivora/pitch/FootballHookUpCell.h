#pragma once
// A pitch's column in a day row of the pick-up grid: one slot view a shown hour, top to bottom,
// each a band of W × 120 / 320 points, given the grid's slot of that pitch, day and hour.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/TableViewCell.h"

class FootHookUpViewController;
class FootballHookUpGrid;
class FootballHookUpView;
namespace ui {
class TableView;
}

class FootballHookUpCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "FootballHookUpCell";

    FootballHookUpCell();
    static std::shared_ptr<FootballHookUpCell> cellWithTableView(ui::TableView& table);

    void updateUI(const std::weak_ptr<FootHookUpViewController>& page, const FootballHookUpGrid& grid,
                  std::int64_t pitchId, int day, const std::vector<int>& hours);
    const std::vector<std::shared_ptr<FootballHookUpView>>& slotViews() const { return slots_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> column_;
    std::vector<std::shared_ptr<FootballHookUpView>> slots_;
};
