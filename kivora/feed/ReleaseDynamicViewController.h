#pragma once
// "发布动态": a post of text and up to nine photos, tied to a match if one is given or picked,
// seen by everyone or only the post's team, sent in one multipart request. Photos come from the
// form's one photo picker (its ticks persist while the form lives) or, as a ready picture, from
// the opener. After a send with a page the page opens above the form; without one the form pops.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/feed/PhotoEntry.h"
#include "kivora/feed/ReleaseDynamicViewCollectionViewCell.h"
#include "kivora/feed/ReleaseRootViewController.h"
#include "kivora/feed/photoAlbumViewController.h"
#include "kivora/match/HistoryMatchViewControllerDelegate.h"
#include "kivora/model/historyMatchModel.h"
#include "ui/CollectionView.h"

namespace ui {
class Button;
class Image;
class Label;
class TextView;
}  // namespace ui

class KivoraProgressHud;
class KivoraRequestController;
class ModelMatch;

class ReleaseDynamicViewController : public BaseViewController,
                                     public ui::CollectionViewDataSource,
                                     public ui::CollectionViewDelegate,
                                     public photoAlbumViewControllerDelegate,
                                     public ReleaseDynamicViewCollectionViewCellDelegate,
                                     public HistoryMatchViewControllerDelegate,
                                     public ReleaseRootViewControllerDelegate {
public:
    static constexpr const char* kTitle = "发布动态";
    static constexpr const char* kSend = "发布";
    static constexpr const char* kPlaceholder = "想说点什么~~~";
    static constexpr const char* kEmptyPost = "请输入文字或者选择照片";
    static constexpr const char* kNoLibrary = "无法访问相册.请在'设置->定位服务'设置为打开状态.";
    static constexpr const char* kPosted = "发布成功";
    static constexpr const char* kMatchCaption = "所属比赛";
    static constexpr const char* kNoNameGiven = "暂无";
    static constexpr const char* kNoNamePicked = "暂定";
    static constexpr const char* kVisibilityCaption = "权限设置";
    static constexpr const char* kBackImage = "release_back";
    static constexpr const char* kMatchIcon = "icon_allteam";
    static constexpr const char* kVisibilityIcon = "rootShape";
    static constexpr const char* kArrowImage = "jianTou.png";
    static constexpr int kMostPhotos = photoAlbumViewController::kMostTicks;
    static constexpr double kRowHeight = 40;
    static constexpr ui::Color kPanelColor = ui::Color::rgb(51, 50, 52);

    ReleaseDynamicViewController();
    ~ReleaseDynamicViewController() override;

    // Entry:
    // The team the post belongs to when `source` is 0.
    std::int64_t userBelongToMainTeam = 0;
    // 0: post for that team; any other value (the feed tab): for the user's main team.
    std::int32_t source = 0;
    // The match the post is about, if any; it cannot be changed on the form.
    std::shared_ptr<ModelMatch> matchModel;
    // A ready picture as the first photo.
    std::shared_ptr<ui::Image> image;

    void viewDidLoad() override;

    // The post's photos in grid order.
    const std::vector<std::shared_ptr<PhotoEntry>>& imageMarr();
    const std::string& contentStr() const { return contentStr_; }
    int visibleRange() const { return visibleRange_; }
    // The status and page (or failure text) of the last send.
    const std::string& resultStr() const { return resultStr_; }
    const std::string& tweetUrlStr() const { return tweetUrlStr_; }
    bool isSending() const { return sending_; }

    // "发布".
    void sendClick();
    void openMatchPicker();
    void openVisibilityChooser();

    // Answers of the screens the form opens.
    void getSelectImage(const std::vector<std::shared_ptr<PhotoEntry>>& entries) override;
    void reloadCollectionView(const std::shared_ptr<PhotoEntry>& entry) override;
    void addImage() override;
    void showImage(const std::shared_ptr<PhotoEntry>& entry) override;
    void selectdMatchId(const historyMatchModel& match) override;
    void selectedRoot(int visibleRange) override;

    int numberOfItems(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, const ui::IndexPath& indexPath) override;

    const std::shared_ptr<photoAlbumViewController>& photoVC() const { return photoVC_; }
    ui::TextView* textView() const { return textView_.get(); }
    ui::Label* placeholder() const { return placeholder_.get(); }
    ui::CollectionView* grid() const { return grid_.get(); }
    ui::View* matchRow() const { return matchRow_.get(); }
    ui::Label* matchLabel() const { return matchLabel_.get(); }
    ui::View* matchArrow() const { return matchArrow_.get(); }
    ui::View* visibilityRow() const { return visibilityRow_.get(); }
    ui::Label* visibilityLabel() const { return visibilityLabel_.get(); }
    ui::Button* sendButton() const { return sendButton_.get(); }

private:
    template <class T>
    std::weak_ptr<T> weakAs() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }
    void buildBarItems();
    void buildTextArea();
    void buildGrid();
    std::shared_ptr<ui::View> buildRow(double y, const char* icon, ui::Rect iconFrame, void (ReleaseDynamicViewController::*tap)());
    void buildMatchRow();
    void buildVisibilityRow();
    void observeText();

    void showGivenMatch();
    void showMatch(const std::string& nameA, const std::string& nameB, std::int64_t scoreA, std::int64_t scoreB,
                   bool scored);
    void toast(const std::string& text);
    void takeOff(const std::shared_ptr<PhotoEntry>& entry);
    // Waits for the full-screen pictures still looked up, takes off the photos found without one,
    // then `then`.
    void settlePhotos(std::function<void()> then);
    void setSending(bool sending);
    void send();
    void sent();

    std::vector<std::shared_ptr<PhotoEntry>> imageMarr_;
    bool imagesMade_ = false;
    std::string contentStr_;
    std::optional<historyMatchModel> historyMatchModel_;
    int visibleRange_ = 0;
    std::string resultStr_;
    std::string tweetUrlStr_;
    bool sending_ = false;
    std::shared_ptr<photoAlbumViewController> photoVC_;
    std::shared_ptr<KivoraRequestController> request_;
    std::shared_ptr<KivoraProgressHud> sendHud_;

    std::shared_ptr<ui::Button> sendButton_;
    std::shared_ptr<ui::View> textArea_;
    std::shared_ptr<ui::TextView> textView_;
    std::shared_ptr<ui::Label> placeholder_;
    std::shared_ptr<ui::CollectionView> grid_;
    std::shared_ptr<ui::View> matchRow_;
    std::shared_ptr<ui::Label> matchLabel_;
    std::shared_ptr<ui::View> matchArrow_;
    std::shared_ptr<ui::View> visibilityRow_;
    std::shared_ptr<ui::Label> visibilityLabel_;
    base::NotificationCenter::Token textChanged_;
};
