#pragma once
// One photo of the picker's grid: the thumbnail, looked up every time the cell is given an entry,
// and the tick mark over a 30-point tick area in the top right corner. A tap on the tick area
// or the mark toggles the tick; a tap elsewhere asks to open the photo.
#include <memory>

#include "kivora/feed/PhotoEntry.h"
#include "ui/CollectionViewCell.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui

class photoAlbumCollectionViewCell;

class photoAlbumCollectionViewCellDelegate {
public:
    virtual ~photoAlbumCollectionViewCellDelegate() = default;
    // The tick of the cell's entry changed.
    virtual void selectImage() = 0;
    // A tap beside the tick area.
    virtual void openImage(const std::shared_ptr<PhotoEntry>& entry) = 0;
};

class photoAlbumCollectionViewCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "photoAlbumViewCell";
    static constexpr const char* kNormalMark = "_photoalbums_selet_noamal";
    static constexpr const char* kTickedMark = "_photoalbums_selet_selected";
    static constexpr double kTickArea = 30;

    photoAlbumCollectionViewCell();

    // Shows `entry` (nullptr: the blank cell of an empty roll) and looks its thumbnail up.
    void setDataDict(std::shared_ptr<PhotoEntry> entry);
    const std::shared_ptr<PhotoEntry>& dataDict() const { return dataDict_; }
    void setDelegate(std::weak_ptr<photoAlbumCollectionViewCellDelegate> delegate) { delegate_ = std::move(delegate); }

    ui::ImageView& imageView() const { return *imageView_; }
    ui::Button& tickArea() const { return *tickArea_; }
    ui::Button& selectedBtn() const { return *selectedBtn_; }

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    void toggleTick();
    void open();
    void showTick();

    std::shared_ptr<PhotoEntry> dataDict_;
    std::weak_ptr<photoAlbumCollectionViewCellDelegate> delegate_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Button> tickArea_;
    std::shared_ptr<ui::Button> selectedBtn_;
};
