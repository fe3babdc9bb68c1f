#include "kivora/feed/showImageViewController.h"

#include <cmath>
#include <cstdio>

#include "kivora/common/Clipping.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"

ui::Rect showImageViewController::pageFrame(ui::Size picture, ui::Size view) {
    if (!(picture.width > 0)) return {0, 0, view.width, 0};
    const double f = view.width * picture.height / picture.width;
    const double y = f < view.height ? std::floor((view.height - f) / 2) : 0;
    return {0, y, view.width, f};
}

void showImageViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setExtendedLayoutIncludesOpaqueBars(true);
    // The pages fill the whole screen, seen through the bar.
    setAutomaticallyAdjustsScrollViewInsets(false);
    totlaImageNum_ = static_cast<int>(imageData_.size());
    const double b = navigationBarHeight();
    numLabel_ = ui::make<ui::Label>(ui::Rect{0, 0, 100, b});
    numLabel_->setTextColor(ui::Color::white());
    numLabel_->setTextAlignment(ui::TextAlignment::Center);
    navigationItem().setTitleView(numLabel_);
    showPage(index_);
    if (auto* nav = navigationController()) nav->navigationBar().setBackgroundImage(createImageWithColor(kBarBackground));
    auto back = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{0, 0, b, b});
    back->setImage(ui::Image::named(kBackImageName), ui::ControlState::Normal);
    const std::weak_ptr<showImageViewController> weak =
        std::static_pointer_cast<showImageViewController>(shared_from_this());
    back->addTarget(weak, &showImageViewController::close, ui::ControlEvents::TouchUpInside);
    navigationItem().setHidesBackButton(true);
    navigationItem().setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(back));
    if (!imageData_.empty()) buildPages();
}

void showImageViewController::buildPages() {
    const ui::Size screen = ui::Screen::main().bounds().size;
    const ui::Size v = view()->bounds().size;
    const double top = navigationBarHeight() + 20;
    scrollView_ = ui::make<ui::ScrollView>(ui::Rect{0, -top, screen.width, screen.height + top});
    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setContentSize({totlaImageNum_ * screen.width, 0});
    const std::weak_ptr<showImageViewController> weak =
        std::static_pointer_cast<showImageViewController>(shared_from_this());
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(weak, &showImageViewController::close);
    scrollView_->addGestureRecognizer(tap);
    for (int i = 0; i < totlaImageNum_; ++i) {
        const auto& picture = imageData_[static_cast<std::size_t>(i)]->fullScreenImage;
        ui::Rect frame = pageFrame(picture ? picture->size() : ui::Size{}, v);
        frame.origin.x = i * screen.width;
        auto page = ui::make<ui::ImageView>(frame);
        page->setImage(picture);
        scrollView_->addSubview(page);
        pages_.push_back(page);
    }
    view()->addSubview(scrollView_);
    scrollView_->setContentOffset({index_ * screen.width, 0});
    scrollView_->setDelegate(std::static_pointer_cast<showImageViewController>(shared_from_this()));
}

void showImageViewController::showPage(int page) {
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", page + 1, totlaImageNum_);
    numLabel_->setText(text);
}

void showImageViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    const double w = ui::Screen::main().bounds().size.width;
    if (w > 0) showPage(static_cast<int>(scrollView.contentOffset().x / w));
}

void showImageViewController::touchesBegan(const ui::Touches&, const ui::Event&) { close(); }

void showImageViewController::close() {
    if (auto* nav = navigationController(); nav && nav->topViewController() == this) nav->popViewController(true);
}
