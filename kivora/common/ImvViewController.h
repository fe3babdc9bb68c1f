#pragma once
// The full-screen viewer of one picture (a team badge, an avatar): presented modally without
// animation, it fades in over 0.5 s once on screen and closes, again without animation, on a tap.
// Its view comes from the interface file "ImvViewController", drawn for a 320-point screen.
#include <memory>

#include "ui/ViewController.h"

namespace ui {
class Image;
class ImageView;
}  // namespace ui

class ImvViewController : public ui::ViewController {
public:
    ImvViewController();

    const std::shared_ptr<ui::Image>& image() const { return image_; }
    // Set before presenting; without one only the background shows.
    void setImage(std::shared_ptr<ui::Image> image) { image_ = std::move(image); }
    ui::ImageView* imv() const { return imv_.lock().get(); }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    // The tap on the picture.
    void imvClick();

    static constexpr const char* kInterfaceFile = "ImvViewController";
    static constexpr double kFadeDuration = 0.5;
    // The interface file's layout, on the 320-point design.
    static void registerInterfaceFile();

private:
    std::shared_ptr<ui::Image> image_;
    std::weak_ptr<ui::ImageView> imv_;
};
