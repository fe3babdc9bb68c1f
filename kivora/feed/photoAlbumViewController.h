#pragma once
// "相机胶卷": the camera roll's photos newest first, four to a row, to tick for a post. "完成"
// hands the ticked entries to the delegate (nine at most), "取消" clears every tick; the viewer
// shows the ticked photos or one photo. The post form keeps one picker for its whole life and
// presents it again each time, so the ticks persist; the roll is read once, at the first showing.
#include <memory>
#include <vector>

#include "base/NotificationCenter.h"
#include "kivora/feed/PhotoEntry.h"
#include "kivora/feed/photoAlbumCollectionViewCell.h"
#include "ui/CollectionView.h"
#include "ui/Color.h"
#include "ui/ViewController.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

class photoAlbumViewControllerDelegate {
public:
    virtual ~photoAlbumViewControllerDelegate() = default;
    virtual void getSelectImage(const std::vector<std::shared_ptr<PhotoEntry>>& entries) = 0;
};

class photoAlbumViewController : public ui::ViewController,
                                 public ui::CollectionViewDataSource,
                                 public ui::CollectionViewDelegate,
                                 public photoAlbumCollectionViewCellDelegate {
public:
    static constexpr const char* kTitle = "相机胶卷";
    static constexpr const char* kCancel = "取消";
    static constexpr const char* kPreview = "预览";
    static constexpr const char* kDone = "完成";
    static constexpr const char* kTooMany = "最多选择9张图片";
    static constexpr int kMostTicks = 9;
    static constexpr double kBottomBarHeight = 45;
    static constexpr double kSpacing = 5;
    static constexpr double kInset = 10;
    static constexpr ui::Color kBackground = ui::Color::rgb(251, 251, 251);
    static constexpr ui::Color kBarBackground = ui::Color::rgb(30, 30, 30, 0.8);

    void setDelegate(std::weak_ptr<photoAlbumViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const std::vector<std::shared_ptr<PhotoEntry>>& imageMarr() const { return imageMarr_; }
    std::vector<std::shared_ptr<PhotoEntry>> tickedEntries() const;
    int tickedCount() const;

    void preview();
    void done();
    void cancel();
    // "reloadData": the form removed a photo; ticks and count follow the entries again.
    void reloadData();

    ui::CollectionView* grid() const { return grid_.get(); }
    ui::Button* previewButton() const { return previewButton_.get(); }
    ui::Button* doneButton() const { return doneButton_.get(); }
    ui::Label* badge() const { return badge_.get(); }

    int numberOfItems(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    void selectImage() override;
    void openImage(const std::shared_ptr<PhotoEntry>& entry) override;

private:
    template <class T>
    std::weak_ptr<T> weakAs() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }
    void readCameraRoll();
    void buildGrid();
    void buildBottomBar();
    void setUpBar();
    void showTickState();
    void showViewer(std::vector<std::shared_ptr<PhotoEntry>> entries);

    std::weak_ptr<photoAlbumViewControllerDelegate> delegate_;
    std::vector<std::shared_ptr<PhotoEntry>> imageMarr_;
    std::shared_ptr<ui::CollectionView> grid_;
    std::shared_ptr<ui::Button> previewButton_;
    std::shared_ptr<ui::Button> doneButton_;
    std::shared_ptr<ui::Label> badge_;
    base::NotificationCenter::Token reloadToken_;
};
