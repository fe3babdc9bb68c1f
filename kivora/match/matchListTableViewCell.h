#pragma once
// A row of the past-match picker: the two teams with the score (or " V.S. ") between them, the
// time and the pitch; a missing text reads "暂无".
#include <memory>
#include <string>

#include "kivora/model/historyMatchModel.h"
#include "ui/TableViewCell.h"

namespace ui {
class Label;
class TableView;
}  // namespace ui

class matchListTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "matchListTableViewCell_id";
    static constexpr const char* kInterfaceFile = "matchListTableViewCell";
    static constexpr const char* kMissing = "暂无";
    static constexpr const char* kNoScore = " V.S. ";
    static constexpr ui::Color kScoreColor = ui::Color::rgb(253, 188, 7);
    static constexpr double kHeight = 82;

    // A queued row, else the first object of the interface file.
    static std::shared_ptr<matchListTableViewCell> cellWithTableView(ui::TableView& tableView);

    const historyMatchModel& model() const { return model_; }
    // Stores the match and fills the labels.
    void setModel(const historyMatchModel& model);
    // The part between the names.
    static std::string middleText(const historyMatchModel& model);

    ui::Label* teamNameLabel() const { return teamNameLabel_.lock().get(); }
    ui::Label* timeLabel() const { return timeLabel_.lock().get(); }
    ui::Label* placeLabel() const { return placeLabel_.lock().get(); }

    matchListTableViewCell();
    void layoutSubviews() override;

private:
    static std::shared_ptr<matchListTableViewCell> create();

    historyMatchModel model_;
    std::weak_ptr<ui::Label> teamNameLabel_, timeLabel_, placeLabel_;
};
