#pragma once
// The day row that opens each run of same-day matches in a championship's schedule. Loaded from
// its interface file (a 320-point design); the owner sets the text of `time`.
#include <memory>
#include <vector>

#include "kivora/base/BaseTableViewCell.h"

namespace ui {
class Label;
class TableView;
}  // namespace ui

class PVPTimeCell : public BaseTableViewCell {
public:
    static constexpr const char* kInterfaceFile = "PVPTimeCell";
    static constexpr const char* kReuseIdentifier = "PVPTimeCellID";
    static constexpr double kDesignWidth = 320;
    static constexpr double kHeight = 27;

    PVPTimeCell();
    // A queued row, else one loaded from the interface file.
    static std::shared_ptr<PVPTimeCell> cellWithTableView(ui::TableView& tableView);

    ui::Label& time() const { return *time_; }
    std::vector<std::shared_ptr<ui::View>> autolyout;

private:
    std::shared_ptr<ui::Label> time_;
};
