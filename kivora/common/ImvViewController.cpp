/*
 * Builds the picture viewer's view in code, registers it under the interface file's name and runs
 * its fade and its closing. The constructor makes sure the layout is registered before the view is
 * loaded from it. Loading fills in the picture and hides the view, appearing fades it in, and a
 * tap dismisses it.
 */
#include "kivora/common/ImvViewController.h"

#include <mutex>

#include "kivora/common/BaseViewFromXib.h"
#include "kivora/common/WidgetSupport.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/InterfaceFiles.h"
#include "ui/Make.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/View.h"

namespace {
constexpr ui::Rect kDesignScreen{0, 0, 320, 568};
}

void ImvViewController::registerInterfaceFile() {
    ui::InterfaceFiles::registerFile(kInterfaceFile, [](ui::Responder* owner) {
        auto root = ui::make<ui::View>(kDesignScreen);
        root->setBackgroundColor(ui::Color::black());
        auto imv = ui::make<ui::ImageView>(kDesignScreen);
        imv->setContentMode(ui::ContentMode::ScaleAspectFit);
        imv->setUserInteractionEnabled(true);
        root->addSubview(imv);
        // Only a viewer as owner gets the picture reference and the tap; for another owner, or
        // none, the plain views are still returned.
        if (auto* controller = dynamic_cast<ImvViewController*>(owner)) {
            controller->imv_ = imv;
            auto tap = ui::make<ui::TapGestureRecognizer>();
            tap->addTarget(controller->weak_from_this(), &ImvViewController::imvClick);
            imv->addGestureRecognizer(tap);
        }
        return ui::InterfaceFiles::Objects{root};
    });
}

ImvViewController::ImvViewController() : ui::ViewController(kInterfaceFile) {
    static std::once_flag registered;
    std::call_once(registered, [] {
        // A layout already registered under this name is kept.
        if (!ui::InterfaceFiles::has(kInterfaceFile)) registerInterfaceFile();
    });
}

void ImvViewController::viewDidLoad() {
    auto imv = imv_.lock();
    if (!imv) return;
    imv->setImage(image_);
    // Hidden from loading on, so that viewDidAppear has something to fade in from.
    view()->setAlpha(0);
    // Scales the 320-point design to the screen: at 375 points wide the factor is 1.171875.
    BaseViewFromXib::autoLayoutWith({imv}, widget::screenWidth() / 320);
}

void ImvViewController::viewDidAppear(bool) {
    auto root = view();
    ui::View::animate(kFadeDuration, [root] { root->setAlpha(1); });
}

void ImvViewController::imvClick() { dismiss(false); }
