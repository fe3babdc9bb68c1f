#pragma once
// The photo circle "足球圈": photo posts in a two-column grid of all posts or a one-column list of
// the user's followed posts, behind a two-segment switch; both page 20 at a time by cursor and
// share one post array. A post opens its detail page or its author's page, a list row shares it,
// and the camera button takes or picks a photo for the photo post form. No screen opens it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/ImagePicker.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/feed/TweetCell3.h"
#include "kivora/feed/TweetCell4.h"
#include "kivora/feed/TweetDetailController.h"
#include "kivora/feed/TweetPhotoController.h"
#include "kivora/net/ListLoader.h"
#include "ui/ActionSheet.h"
#include "ui/CollectionView.h"
#include "ui/TableView.h"

class ModelAdvanceTweet;
class WrappersAdvanceTweet;
namespace kit {
class ImageOperation;
class LoadMoreFooter;
class RefreshHeader;
}  // namespace kit
namespace ui {
class SegmentedControl;
}

class TweetBase3 : public BaseViewController,
                   public ui::CollectionViewDataSource,
                   public ui::CollectionViewDelegate,
                   public ui::TableViewDataSource,
                   public ui::TableViewDelegate,
                   public ui::ActionSheetDelegate,
                   public kit::ImagePickerDelegate,
                   public TweetCell3Delegate,
                   public TweetCell4deleget,
                   public TweetDetailControllerdelegte,
                   public TweetPhotoControllerdegelete {
public:
    static constexpr const char* kInterfaceFile = "TweetBase3";
    static constexpr const char* kTitle = "足球圈";
    static constexpr const char* kPath = "apis/tweet/getAll";
    static constexpr const char* kPageSize = "20";
    static constexpr std::int32_t kNewest = 2147483647;
    // A grid load that fails is asked again this many times, the first after kRetryDelay and each
    // next after twice the wait before, and then shows its failure.
    static constexpr double kRetryDelay = 0.5;
    static constexpr int kRetries = 3;
    static constexpr const char* kCameraImage = "icon－newFootball－Camer.png";
    static constexpr const char* kShareFormat = "#足球圈#";
    static constexpr const char* kSheetTitle = "选择";
    static constexpr const char* kCancel = "取消";
    static constexpr const char* kCamera = "相机";
    static constexpr const char* kAlbum = "从相册中选择";
    static constexpr const char* kSegmentAll = "全部";
    static constexpr const char* kSegmentFollowed = "关注";
    static constexpr double kBarHeight = 40;
    static constexpr double kItemHeight = 236;

    TweetBase3();

    // State.
    std::vector<std::shared_ptr<ModelAdvanceTweet>>& samecityarray() { return samecityarray_; }
    std::shared_ptr<WrappersAdvanceTweet> wrapperAdvanceTweet;
    bool isxialashuxin = false;
    bool shanglajiazai = false;
    bool iszan = false;

    // From the interface file, and the list built in code.
    std::shared_ptr<ui::CollectionView> collection;
    std::shared_ptr<ui::SegmentedControl> segetcoller;
    std::shared_ptr<ui::View> backgr;
    std::shared_ptr<ui::TableView> tableview;
    const std::shared_ptr<kit::RefreshHeader>& gridHeader() const { return gridHeader_; }
    const std::shared_ptr<kit::LoadMoreFooter>& gridFooter() const { return gridFooter_; }
    const ListLoader& gridLoader() const { return gridLoader_; }
    const ListLoader& listLoader() const { return listLoader_; }
    // The failed tries of the grid load on the way (for tests).
    int gridFailures() const { return gridFailures_; }
    const std::shared_ptr<kit::RefreshHeader>& listHeader() const { return listHeader_; }
    const std::shared_ptr<kit::LoadMoreFooter>& listFooter() const { return listFooter_; }
    const std::shared_ptr<kit::ImagePicker>& picker() const { return picker_; }

    void viewDidLoad() override;

    // Grid: pull-down and load-more, and their request.
    void loadMoreData();
    void footresh();
    void SameCity();
    // List: the same.
    void tableviewheadresh();
    void tableviewfootresh();
    void GuanZu();
    void segmentAction();
    void Tocamer();

    // Told by the form and the detail page.
    void shuaxinshuju() override;
    void SelectResh(bool selected) override;

    void phontoClick(const std::shared_ptr<ModelAdvanceTweet>& tweet) override;
    void iconClick(const std::shared_ptr<ModelAdvanceTweet>& tweet) override;
    void iconnameclick(const std::shared_ptr<ModelAdvanceTweet>& tweet) override { iconClick(tweet); }
    void picturebigclick(const std::shared_ptr<ModelAdvanceTweet>& tweet) override { phontoClick(tweet); }
    void share(const std::shared_ptr<ModelAdvanceTweet>& tweet) override;

    int numberOfItems(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, const ui::IndexPath& path) override;
    std::optional<ui::Size> sizeForItem(ui::CollectionView& view, ui::CollectionViewFlowLayout& layout,
                                        const ui::IndexPath& path) override;
    std::optional<ui::EdgeInsets> insetForSection(ui::CollectionView& view, ui::CollectionViewFlowLayout& layout,
                                                  int section) override;

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& path) override;

    void clickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;
    void imagePickerDidFinishPicking(kit::ImagePicker& picker, std::shared_ptr<ui::Image> image,
                                     const kit::PickedMedia& info) override;
    void imagePickerDidCancel(kit::ImagePicker& picker) override;

private:
    static void registerInterfaceFile();
    void buildList();
    // A page of the grid (all posts) or of the followed list.
    void send(const ListLoader::Ticket& ticket, bool followed, int failures = 0);
    void received(const ListLoader::Ticket& ticket, bool followed, const std::string* reply);
    void openForm(std::shared_ptr<ui::Image> image);
    void presentShare(const std::string& text, std::shared_ptr<ui::Image> image);
    std::weak_ptr<TweetBase3> weakSelf();

    std::vector<std::shared_ptr<ModelAdvanceTweet>> samecityarray_;
    std::shared_ptr<kit::RefreshHeader> gridHeader_, listHeader_;
    std::shared_ptr<kit::LoadMoreFooter> gridFooter_, listFooter_;
    ListLoader gridLoader_, listLoader_;
    int gridFailures_ = 0;
    std::shared_ptr<kit::ImagePicker> picker_;
    std::shared_ptr<kit::ImageOperation> shareLoad_;
};
