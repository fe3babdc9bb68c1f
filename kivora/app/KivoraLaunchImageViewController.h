#pragma once
// The stored launch image, shown for a moment before the main interface; a logged-in user may tap
// it when it has a link, which opens the link's page on the home tab.
#include <memory>

#include "base/Value.h"
#include "ui/ViewController.h"

namespace ui {
class ImageView;
}

class KivoraLaunchImageViewController : public ui::ViewController {
public:
    static constexpr double kShowDuration = 2.75;
    static constexpr double kHandOverDuration = 0.5;

    void viewDidLoad() override;
    void setImageViewWithData(const base::Bytes& data);
    void launchImageClicked();

    std::shared_ptr<ui::ImageView> tmpImageView;
    bool wasClicked = false;

private:
    void handOver();
};
