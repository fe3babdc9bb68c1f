#pragma once
// The photo post form "分享": the picture uploads as soon as the form opens; "发布" posts it with
// the text once the upload is done (re-testing every 2 s until then). The picture opens large,
// where it can be removed, and a removed one is replaced from the album. The share button sends
// text and picture to a WeChat chat. Opened by the photo circle only.
#include <cstdint>
#include <memory>
#include <string>

#include "kit/ImagePicker.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/feed/TweetBigPhotoController.h"
#include "ui/TextView.h"

class WrapperUploadDTO;
namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class TweetPhotoControllerdegelete {
public:
    virtual ~TweetPhotoControllerdegelete() = default;
    virtual void shuaxinshuju() = 0;
};

class TweetPhotoController : public BaseViewController,
                             public ui::TextViewDelegate,
                             public kit::ImagePickerDelegate,
                             public imagedelegt {
public:
    static constexpr const char* kInterfaceFile = "TweetPhotoController";
    static constexpr const char* kTitle = "分享";
    static constexpr const char* kPublish = "发布";
    static constexpr const char* kPostPath = "apis/tweet/add";
    static constexpr const char* kUploading = "正在上传...";
    static constexpr const char* kUploadFailed = "上传失败";
    static constexpr const char* kPosted = "上传成功";
    static constexpr const char* kConfirm = "确定";
    static constexpr const char* kShareFormat = "#足球圈＃";
    static constexpr const char* kPlaceholder = "说点什么吧...";
    static constexpr const char* kShareTitle = "分享到微信";
    static constexpr double kRetestDelay = 2;
    static constexpr double kCloseDelay = 0.5;

    TweetPhotoController();

    // Entry.
    std::shared_ptr<ui::Image> image;
    std::weak_ptr<TweetPhotoControllerdegelete> delegete;

    // State.
    bool isImageUp = false;
    bool isImageUpFail = false;
    std::shared_ptr<WrapperUploadDTO> dto;
    const std::shared_ptr<kit::ImagePicker>& imagecoller();

    // From the interface file.
    std::shared_ptr<ui::ImageView> photoView;
    std::shared_ptr<ui::TextView> phototext;
    std::shared_ptr<ui::Label> whatSay;
    std::shared_ptr<ui::View> viewcolor;
    std::shared_ptr<ui::Button> shareButton;

    void viewDidLoad() override;

    void uploadImage();
    void clickSendMessage();
    void sendMessage();
    void sharweixin();
    void ImviewTouch();
    void getimage(std::shared_ptr<ui::Image> picture) override;

    void didChange(ui::TextView& text) override;
    // A touch that ends on the form itself puts the text's keyboard away.
    void touchesEnded(const ui::Touches& touches, const ui::Event& event) override;
    void imagePickerDidFinishPicking(kit::ImagePicker& picker, std::shared_ptr<ui::Image> picked,
                                     const kit::PickedMedia& info) override;
    void imagePickerDidCancel(kit::ImagePicker& picker) override;

private:
    static void registerInterfaceFile();
    void uploadFailed();
    std::weak_ptr<TweetPhotoController> weakSelf();

    std::shared_ptr<kit::ImagePicker> imagecoller_;
    // Each upload's number; a reply for an older picture is dropped.
    std::uint64_t upload_ = 0;
};
