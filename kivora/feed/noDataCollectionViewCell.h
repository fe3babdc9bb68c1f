#pragma once
// The post form's add cell: the add picture; a tap asks the form to add photos.
#include <memory>

#include "ui/CollectionViewCell.h"

namespace ui {
class ImageView;
}

class ReleaseDynamicViewCollectionViewCellDelegate;

class noDataCollectionViewCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "AddCollectionViewCell";
    static constexpr const char* kAddImage = "ReleaseDynamice_addimage@2x";

    noDataCollectionViewCell();

    void setDelegate(std::weak_ptr<ReleaseDynamicViewCollectionViewCellDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    ui::ImageView& imageView() const { return *imageView_; }

    void layoutSubviews() override;

private:
    std::weak_ptr<ReleaseDynamicViewCollectionViewCellDelegate> delegate_;
    std::shared_ptr<ui::ImageView> imageView_;
};
