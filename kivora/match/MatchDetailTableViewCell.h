#pragma once
// A summary row of the score sheet: one kind of entry with its icon and title, how many entries
// of it the shared store holds and which players have them ("name(2),name(1)"). It shows the
// store as it was when setIndex was last called.
#include <cstdint>
#include <memory>
#include <string>

#include "ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
class TableView;
}  // namespace ui

class PlayerBoxScoreManager;

class MatchDetailTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "scoreCell_ID";
    static constexpr const char* kInterfaceFile = "MatchDetailTableViewCell";
    static constexpr const char* kNoData = "暂无数据";
    static constexpr double kHeight = 90;

    static std::shared_ptr<MatchDetailTableViewCell> cellWithTabelView(ui::TableView& tableView);

    std::int32_t index() const { return index_; }
    // Stores the kind and redraws from the store.
    void setIndex(std::int32_t index);
    void changeUI();
    // The players with entries of the kind; also sets playerCount.
    std::string getDetails();
    std::int32_t playerCount() const { return playerCount_; }

    ui::ImageView& iconImageView() const { return *iconImageView_; }
    ui::Label& cellName() const { return *cellName_; }
    ui::Label& playerCountLabel() const { return *playerCountLabel_; }
    ui::Label& detailsLabel() const { return *detailsLabel_; }

    void layoutSubviews() override;

    MatchDetailTableViewCell();

private:
    std::shared_ptr<ui::ImageView> iconImageView_;
    std::shared_ptr<ui::Label> cellName_, playerCountLabel_, detailsLabel_;
    std::int32_t index_ = 0;
    std::int32_t playerCount_ = 0;
};
