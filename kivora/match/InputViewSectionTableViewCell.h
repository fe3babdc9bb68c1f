#pragma once
// A player header of the score-input page: avatar, name, the player's count of one kind and the
// add, remove and expand buttons. Add and remove change the player's list in the shared store
// straight away (the kind's limit wraps the list to empty) and tell the page. Give it category,
// isExpand and sectionNum before playerModel: setting the player fills the header.
#include <cstdint>
#include <memory>
#include <string>

#include "kivora/match/InputViewSectionCellButtonDelegate.h"
#include "ui/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class MatchPlayerModel;
class PlayerBoxScoreModel;

class InputViewSectionTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kInterfaceFile = "InputViewSectionTableViewCell";
    static constexpr const char* kPlaceholderImage = "icon－football－moren.png";
    static constexpr double kHeight = 55;
    static constexpr ui::Color kZeroColor = ui::Color::rgb(199, 199, 199);

    // A new header from the interface file.
    static std::shared_ptr<InputViewSectionTableViewCell> loadFromInterfaceFile();
    // How many entries of `category` a player may have before add starts over; 0 for no limit.
    static int addLimit(std::int32_t category);

    void setCategory(std::int32_t category) { category_ = category; }
    void setIsExpand(const std::string& isExpand) { isExpand_ = isExpand; }
    void setSectionNum(std::int32_t sectionNum) { sectionNum_ = sectionNum; }
    void setPlayerModel(std::shared_ptr<MatchPlayerModel> playerModel);
    void setSectionCellDelegate(std::weak_ptr<InputViewSectionCellButtonDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    void addBtnClick();
    void subBtnClick();
    void expandBtnClick();

    ui::ImageView& iconImageView() const { return *iconImageView_; }
    ui::Label& playerNameLabel() const { return *playerNameLabel_; }
    ui::Label& numLabel() const { return *numLabel_; }
    ui::Button& expandButton() const { return *expandButton_; }
    ui::Button& addButton() const { return *addButton_; }
    ui::Button& subButton() const { return *subButton_; }

    void layoutSubviews() override;

    InputViewSectionTableViewCell();

private:
    void setData();
    void showCount(bool white);

    std::shared_ptr<ui::ImageView> iconImageView_;
    std::shared_ptr<ui::Label> playerNameLabel_, numLabel_;
    std::shared_ptr<ui::Button> expandButton_, addButton_, subButton_;
    std::int32_t category_ = 0;
    std::string isExpand_ = "0";
    std::int32_t sectionNum_ = 0;
    int count_ = 0;
    std::shared_ptr<MatchPlayerModel> playerModel_;
    std::shared_ptr<PlayerBoxScoreModel> playerBoxScoreModel_;
    std::weak_ptr<InputViewSectionCellButtonDelegate> delegate_;
};
