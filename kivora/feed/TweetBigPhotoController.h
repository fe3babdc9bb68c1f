#pragma once
// The photo post form's picture, large ("详情"); its remove button goes back and tells the form
// that there is no picture any more.
#include <memory>

#include "kivora/base/BaseViewController.h"

namespace ui {
class Button;
class Image;
class ImageView;
}  // namespace ui

class imagedelegt {
public:
    virtual ~imagedelegt() = default;
    virtual void getimage(std::shared_ptr<ui::Image> picture) = 0;
};

class TweetBigPhotoController : public BaseViewController {
public:
    static constexpr const char* kInterfaceFile = "TweetBigPhotoController";
    static constexpr const char* kTitle = "详情";
    static constexpr const char* kRemove = "删除";

    TweetBigPhotoController();

    std::shared_ptr<ui::Image> image;
    std::weak_ptr<imagedelegt> delegate;

    std::shared_ptr<ui::ImageView> bigPhoto;
    std::shared_ptr<ui::Button> removeButton;

    void viewDidLoad() override;
    void delege();

private:
    static void registerInterfaceFile();
};
