/*
 * Lays out full-screen pictures side by side in a paging scroll view, with a start button on the
 * last one and page dots above them all. The scroll view and the dots keep each other in step: a
 * finished swipe sets the current dot, and a change of the dots moves the scroll view. The start
 * button only tells guideDelegate, which decides what happens next.
 */
#include "kivora/app/KivoraGuideViewController.h"

#include <cmath>

#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/PageControl.h"
#include "ui/Screen.h"

const std::vector<std::string>& KivoraGuideViewController::pageImageNames() {
    // Needs at least kPageCount entries, because viewDidLoad indexes the list without a bounds
    // check.
    static const std::vector<std::string> names{"guide_1.png", "guide_2.png", "guide_3.jpg",
                                                "guide_4.png", "guide_5.png", "guide_6"};
    return names;
}

void KivoraGuideViewController::viewDidLoad() {
    const ui::Rect bounds = ui::Screen::main().bounds();
    const double w = bounds.size.width, h = bounds.size.height;
    mainScrollView = std::make_shared<ui::ScrollView>(ui::Rect(0, 0, w, h));
    mainScrollView->setContentSize({kPageCount * w, h});
    mainScrollView->setPagingEnabled(true);
    mainScrollView->setBounces(false);
    mainScrollView->setShowsHorizontalScrollIndicator(false);
    // shared_from_this needs the controller to be owned by a shared_ptr before its view loads.
    mainScrollView->setDelegate(std::static_pointer_cast<KivoraGuideViewController>(shared_from_this()));
    view()->addSubview(mainScrollView);
    // The controller owns the button and the dots, and they own their handlers. A strong pointer
    // in a handler would close that circle and keep the controller alive for good.
    std::weak_ptr<KivoraGuideViewController> self =
        std::static_pointer_cast<KivoraGuideViewController>(shared_from_this());
    for (int i = 0; i < kPageCount; ++i) {
        auto page = std::make_shared<ui::ImageView>(ui::Rect(i * w, 0, w, h));
        page->setImage(ui::Image::named(pageImageNames()[static_cast<std::size_t>(i)]));
        mainScrollView->addSubview(page);
        // Only the last page, i = 5, gets past this line and receives the button.
        if (i != kPageCount - 1) continue;
        // The button is a subview of the picture, so the picture has to accept touches for the
        // button to get them.
        page->setUserInteractionEnabled(true);
        startButton = std::make_shared<ui::Button>(ui::ButtonType::System, ui::Rect(w / 2 - 80, h - 110, 160, 40));
        startButton->setBackgroundColor(ui::Color::rgb(199, 199, 199));
        startButton->layer().setBorderWidth(0.5);
        startButton->layer().setBorderColor(ui::Color::rgb(20, 20, 20));
        startButton->setTintColor(ui::Color::rgb(20, 20, 20));
        // Without this font the button keeps the one it already has.
        if (auto font = ui::Font::named("HelveticaNeue", 24)) startButton->titleLabel()->setFont(*font);
        startButton->setTitle(std::string(kStartTitle), ui::ControlState::Normal);
        startButton->addTarget(
            [self](ui::Control&) {
                if (auto s = self.lock()) s->clickBtn();
            },
            ui::ControlEvents::TouchUpInside);
        page->addSubview(startButton);
    }
    pageControl = std::make_shared<ui::PageControl>(ui::Rect(w / 2 - 20, h - 60, 40, 20));
    pageControl->setNumberOfPages(kPageCount);
    pageControl->setCurrentPage(0);
    pageControl->setPageIndicatorTintColor(ui::Color::gray());
    pageControl->addTarget(
        [self](ui::Control&) {
            if (auto s = self.lock()) s->pageConrolAction();
        },
        ui::ControlEvents::ValueChanged);
    view()->addSubview(pageControl);
}

void KivoraGuideViewController::clickBtn() {
    // Does nothing when no delegate was set or it is already gone.
    if (auto delegate = guideDelegate.lock()) delegate->experenceApp();
}

void KivoraGuideViewController::pageConrolAction() {
    // Page 2 on a screen 320 wide gives the offset 640. The jump is not animated.
    mainScrollView->setContentOffset({pageControl->currentPage() * ui::Screen::main().bounds().size.width, 0}, false);
}

void KivoraGuideViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    const double w = ui::Screen::main().bounds().size.width;
    // Keeps the division below from running with a zero width.
    if (w <= 0) return;
    // The inverse of pageConrolAction: offset 640 at width 320 is page 2.
    pageControl->setCurrentPage(static_cast<int>(std::floor(scrollView.contentOffset().x / w)));
}
