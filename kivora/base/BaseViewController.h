#pragma once
// The base of nearly every screen: the house look of bar and background, the left-edge swipe that
// goes back, a loading overlay made on first use, bar-button builders, the pull-to-refresh set-up
// of a table and the scaling of a 320-point design to the screen width. Any screen can be given as
// the delegate of a share: it logs how the share ended and shows nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/Share.h"
#include "ui/Color.h"
#include "ui/ViewController.h"

namespace kit {
class LoadMoreFooter;
class ProgressOverlay;
class RefreshHeader;
}  // namespace kit
namespace ui {
class BarButtonItem;
class Image;
class ScrollView;
class View;
}  // namespace ui

class BaseViewController : public ui::ViewController, public kit::ShareDelegate {
public:
    using Action = std::function<void()>;
    using ui::ViewController::ViewController;

    static constexpr ui::Color kBarColor = ui::Color::rgb(20, 20, 20);
    static constexpr ui::Color kBackgroundColor = ui::Color::rgb(31, 30, 32);
    static constexpr ui::Color kAccentColor = ui::Color::rgb(253, 188, 7);
    static constexpr const char* kLoadingText = "正在加载...";
    static constexpr const char* kBackImageName = "arrow-left7";

    void viewDidLoad() override;

    // Made once, over the view, titled kLoadingText; subclasses show and hide it around requests.
    const std::shared_ptr<kit::ProgressOverlay>& progressHud();
    void setProgressHud(std::shared_ptr<kit::ProgressOverlay> hud);

    // Replaces the platform's back button by an image button that calls backClick.
    void dIYbackBarButtonItem();
    // Pops the screen; a screen that leaves otherwise overrides it.
    virtual void backClick();
    // Pushes `screen` animated onto this screen's stack, the bottom bar hidden while it shows;
    // nothing when this screen is on no stack.
    void pushHidingBottomBar(std::shared_ptr<ui::ViewController> screen);
    // The edge swipe's action; on a stack's root it does nothing.
    void screen();

    void setNavigationBarWithTitle(const std::string& title);
    std::shared_ptr<ui::BarButtonItem> getBarButtonItemWithImage(std::shared_ptr<ui::Image> image, Action action);
    // 80 wide, or as wide as the bar is high for titles under 4 characters.
    std::shared_ptr<ui::BarButtonItem> getBarbuttonItemWith(const std::string& title, Action action);
    void setRightButtonWithImageNamed(const std::string& name, Action action);
    void setTwoRightButtonsWithImage1Named(const std::string& name1, const std::string& name2, Action action1,
                                           Action action2);
    void setRightButtonWithString(const std::string& title, Action action);
    void setRightButtonWithString(const std::string& title, Action action, const ui::Color& tint);

    // Pull-down starts at once (the first load); pull-up loads more. The two controls, for the
    // screen's list loader to end.
    struct RefreshControls {
        std::shared_ptr<kit::RefreshHeader> header;
        std::shared_ptr<kit::LoadMoreFooter> footer;
    };
    RefreshControls setupRefreshFortableView(ui::ScrollView& table, Action pullDown, Action pullUp);

    // Registers a plain root view under `name` unless a layout is registered there; returns `name`.
    static std::string plainInterfaceFile(const char* name);

    static std::shared_ptr<ui::Image> imageWithColor(const ui::Color& color);
    // Frames times `scale`; a plain label (not a subclass) gets the system font at its size × scale.
    static void autoLayoutWith(const std::vector<std::shared_ptr<ui::View>>& views, double scale);

    // This screen as a share's delegate.
    std::weak_ptr<kit::ShareDelegate> shareDelegate();
    void shareSheetDidClose(kit::ShareSheetClosing closing) override;
    void shareDidFinish(const kit::ShareResult& result) override;

    // The bar's height; the standard one while the screen is on no stack.
    double navigationBarHeight() const;

private:
    std::shared_ptr<kit::ProgressOverlay> progressHud_;
};
