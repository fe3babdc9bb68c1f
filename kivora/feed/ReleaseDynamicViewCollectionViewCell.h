#pragma once
// A photo of the post form's grid: the entry's thumbnail and a delete mark in the top right
// corner. The mark unticks the entry and asks the form to take it off; a tap on the picture asks
// the form to show it.
#include <memory>

#include "kivora/feed/PhotoEntry.h"
#include "ui/CollectionViewCell.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui

class ReleaseDynamicViewCollectionViewCellDelegate {
public:
    virtual ~ReleaseDynamicViewCollectionViewCellDelegate() = default;
    // The entry's delete mark was tapped.
    virtual void reloadCollectionView(const std::shared_ptr<PhotoEntry>& entry) = 0;
    // The add cell was tapped.
    virtual void addImage() = 0;
    // The photo itself was tapped.
    virtual void showImage(const std::shared_ptr<PhotoEntry>& entry) = 0;
};

class ReleaseDynamicViewCollectionViewCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ReleaseDynamicViewColl";
    static constexpr const char* kDeleteImage = "release_del";

    ReleaseDynamicViewCollectionViewCell();

    void setDict(std::shared_ptr<PhotoEntry> entry);
    const std::shared_ptr<PhotoEntry>& dict() const { return dict_; }
    void setDelegate(std::weak_ptr<ReleaseDynamicViewCollectionViewCellDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    ui::ImageView& imageView() const { return *imageView_; }
    ui::Button& deleteButton() const { return *deleteButton_; }

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    void remove();

    std::shared_ptr<PhotoEntry> dict_;
    std::weak_ptr<ReleaseDynamicViewCollectionViewCellDelegate> delegate_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Button> deleteButton_;
};
