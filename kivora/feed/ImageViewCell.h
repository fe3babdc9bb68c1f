#pragma once
// One liker's avatar in the strip, turned upright in the turned table.
#include <memory>

#include "ui/TableViewCell.h"

class ModelTweetComment;
namespace ui {
class ImageView;
}

class ImageViewCell : public ui::TableViewCell {
public:
    static std::shared_ptr<ImageViewCell> create(const std::string& reuseIdentifier);
    using ui::TableViewCell::TableViewCell;

    std::shared_ptr<ui::ImageView> imagevie;
    void GetModel(const std::shared_ptr<ModelTweetComment>& record);
    void layoutSubviews() override;
};
