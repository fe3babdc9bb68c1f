#pragma once
// A row of the date chooser's time list: one slot's text in white on the bar grey, the accent
// colour behind it while selected.
#include <memory>
#include <string>

#include "ui/TableView.h"
#include "ui/TableViewCell.h"

namespace ui {
class Label;
}

class KivoraTimeChooseCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "calendarTimeChooseCell";
    static constexpr double kHeight = 40;

    // A queued row of the table, else a new one, showing `slot`.
    static std::shared_ptr<KivoraTimeChooseCell> cellWithTableView(ui::TableView& tableView, const std::string& slot);

    ui::Label& timeLabel() const { return *timeLabel_; }

    void setSelected(bool selected, bool animated) override;
    void setHighlighted(bool highlighted, bool animated) override;

    KivoraTimeChooseCell();

private:
    void updateLabelBackground();

    std::shared_ptr<ui::Label> timeLabel_;
};
