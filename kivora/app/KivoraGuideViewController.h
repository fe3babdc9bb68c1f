/*
 * Declares a paged screen that reports its start button through a one-method delegate interface.
 * The controller is also the delegate of its own scroll view, which is how swipes reach the page
 * dots.
 */
#pragma once
// The first-run guide: six swipeable pages, the last with the start button.
#include <memory>
#include <string>
#include <vector>

#include "ui/ScrollView.h"
#include "ui/ViewController.h"

namespace ui {
class Button;
class PageControl;
}  // namespace ui

class KivoraGuideViewControllerProtocol {
public:
    virtual ~KivoraGuideViewControllerProtocol() = default;
    virtual void experenceApp() = 0;
};

class KivoraGuideViewController : public ui::ViewController, public ui::ScrollViewDelegate {
public:
    // Sets the content width, the number of dots and the page that gets the start button.
    // pageImageNames must grow along with it.
    static constexpr int kPageCount = 6;
    static constexpr const char* kStartTitle = "开始凯沃";
    static const std::vector<std::string>& pageImageNames();

    void viewDidLoad() override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void clickBtn();
    void pageConrolAction();

    std::vector<std::string> guideArray;
    // Held weakly, so whoever sets it must keep it alive until the button is tapped.
    std::weak_ptr<KivoraGuideViewControllerProtocol> guideDelegate;
    std::shared_ptr<ui::ScrollView> mainScrollView;
    std::shared_ptr<ui::PageControl> pageControl;
    std::shared_ptr<ui::Button> startButton;
};
