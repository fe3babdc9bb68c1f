#pragma once
// A row of the score-input page: two of a player's entries of one kind, each with its ordinal
// badge and a field for the minute; the last row of an odd list holds one. A finished edit writes
// the minute into the entry in the shared store; above 120 it becomes 0.
#include <cstdint>
#include <memory>
#include <string>

#include "ui/TableViewCell.h"
#include "ui/TextField.h"

namespace ui {
class Button;
class Label;
class TableView;
}  // namespace ui

class scoreOrCardOrAssModel;

class InputTimeTableViewCell : public ui::TableViewCell, public ui::TextFieldDelegate {
public:
    static constexpr const char* kIdentifier = "inputcell_ID";
    static constexpr const char* kInterfaceFile = "InputTimeTableViewCell";
    static constexpr int kLastMinute = 120;
    static constexpr double kHeight = 55;

    static std::shared_ptr<InputTimeTableViewCell> cellWithTableView(ui::TableView& tableView);
    // The minute a typed text stands for: its integer value, 0 above 120 (and for no text).
    static int minuteOf(const std::string& text);

    void setCategory(std::int32_t category) { category_ = category; }
    void setSectionNum(std::int32_t sectionNum) { sectionNum_ = sectionNum; }
    // Fills the row.
    void setRowNum(std::int32_t rowNum);

    ui::Button& leftNumLabel() const { return *leftNumLabel_; }
    ui::Button& rightNumLabel() const { return *rightNumLabel_; }
    ui::TextField& leftTime() const { return *leftTime_; }
    ui::TextField& rightTime() const { return *rightTime_; }
    ui::Label& minuteTimeLabel() const { return *minuteTimeLabel_; }

    bool shouldReturn(ui::TextField& field) override;
    bool shouldEndEditing(ui::TextField& field) override;
    void didEndEditing(ui::TextField& field) override;

    void layoutSubviews() override;

    InputTimeTableViewCell();

private:
    void setData();

    std::shared_ptr<ui::Button> leftNumLabel_, rightNumLabel_;
    std::shared_ptr<ui::TextField> leftTime_, rightTime_;
    std::shared_ptr<ui::Label> leftMinuteLabel_, minuteTimeLabel_;
    std::int32_t category_ = 0, sectionNum_ = 0, rowNum_ = 0;
    std::shared_ptr<scoreOrCardOrAssModel> left_, right_;
};
