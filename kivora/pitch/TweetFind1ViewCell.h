#pragma once
// The shared pitch row. Here only its search-display style: the name, a position icon with the
// distance (from the map position of the location holder) followed by the address, and the
// description; no selection look.
#include <memory>
#include <string>

#include "ui/TableViewCell.h"

class ModelPitch;
namespace ui {
class ImageView;
class Label;
}  // namespace ui

class TweetFind1ViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kPositionImage = "icon_pitch_position";

    static std::shared_ptr<TweetFind1ViewCell> initFeildSearchDisplayCellWithStyle(ui::TableViewCellStyle style,
                                                                                   const std::string& reuseIdentifier,
                                                                                   std::shared_ptr<ModelPitch> model,
                                                                                   float cellHeight);
    TweetFind1ViewCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);

    const std::shared_ptr<ModelPitch>& model() const { return model_; }
    ui::Label& nameLabel() const { return *name_; }
    ui::Label& placeLabel() const { return *place_; }
    ui::Label& descLabel() const { return *desc_; }

    void layoutSubviews() override;

private:
    void fill(std::shared_ptr<ModelPitch> model, float cellHeight);

    std::shared_ptr<ModelPitch> model_;
    float cellHeight_ = 0;
    std::shared_ptr<ui::Label> name_, place_, desc_;
    std::shared_ptr<ui::ImageView> icon_;
};
