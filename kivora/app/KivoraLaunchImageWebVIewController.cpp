/*
 * Opens the stored link, with the user's id appended, in a web view that is rebuilt on each
 * appearance. didFinishLoad compares the loaded address with openUrl and picks the left bar
 * button: one that leaves the screen on the first page, one that steps back through the web
 * history on others. The overlay in progressHud is shown when a load starts and hidden when it
 * finishes or fails.
 */
#include "kivora/app/KivoraLaunchImageWebVIewController.h"

#include "base/UserDefaults.h"
#include "kivora/base/KivoraDefaultsKeys.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/model/ModelUser.h"
#include "ui/Image.h"
#include "ui/Make.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

void KivoraLaunchImageWebVIewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setNavigationBarWithTitle(kTitle);
    view()->setBackgroundColor(ui::Color::rgb(20, 20, 20));
    navigationItem().setHidesBackButton(true);
    isFristTimeLoad = true;
    progressHud = ui::make<KivoraProgressHud>();
    view()->addSubview(progressHud);
}

void KivoraLaunchImageWebVIewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    const ui::Rect screen = ui::Screen::main().bounds();
    // A fresh page on every appearance; the one of an earlier appearance goes.
    if (webView) webView->removeFromSuperview();
    webView = ui::make<ui::WebView>(ui::Rect(0, 0, screen.width(), screen.height() - (navigationBarHeight() + 20)));
    webView->setDelegate(std::static_pointer_cast<KivoraLaunchImageWebVIewController>(shared_from_this()));
    view()->addSubview(webView);
    // The stored link gets the id appended as it is, even when it holds a query already.
    const std::string link = base::UserDefaults::standard().stringForKey(kivora::defaults::kLaunchImageRedirectUrl);
    openUrl = link + "?userId=" + ModelUser::shareUser()->userId();
    webView->loadRequest(http::Request(http::Method::Get, openUrl));
    // Gives the user a way out before anything has loaded. On later appearances the button stays
    // as it was until didFinishLoad chooses again.
    if (isFristTimeLoad) showCloseBackButton();
    // The web view was just added on top, so the overlay has to be raised above it again.
    if (progressHud) view()->bringSubviewToFront(progressHud.get());
}

void KivoraLaunchImageWebVIewController::didStartLoad(ui::WebView&) {
    if (!progressHud) return;
    // A failed load took the overlay off the view; later loads still show one.
    if (!progressHud->superview()) view()->addSubview(progressHud);
    progressHud->show(true);
}

void KivoraLaunchImageWebVIewController::didFinishLoad(ui::WebView& page) {
    const std::string loaded = page.request().url;
    if (isFristTimeLoad) {
        isFristTimeLoad = false;
        // A redirect can make the loaded address differ from the requested one. Keeping the loaded
        // one lets a later return to the first page match openUrl and bring back the leaving
        // button.
        openUrl = loaded;
    } else if (loaded == openUrl) {
        showCloseBackButton();
    } else {
        currentPageUrl = loaded;
        showPageBackButton();
    }
    if (progressHud) progressHud->hide(true);
}

// isFristTimeLoad is left alone here, so after a failed first load the next one that finishes
// still counts as the first.
void KivoraLaunchImageWebVIewController::didFailLoadWithError(ui::WebView&, int) {
    if (progressHud) progressHud->hide(true);
    KivoraProgressHud::showProgressPaneWithString(kLoadFailed, *view());
    if (progressHud) progressHud->removeFromSuperview();
}

void KivoraLaunchImageWebVIewController::showCloseBackButton() {
    navigationItem().setHidesBackButton(true);
    // The controller holds the button through its navigation item, so a strong capture would keep
    // both alive.
    std::weak_ptr<KivoraLaunchImageWebVIewController> self =
        std::static_pointer_cast<KivoraLaunchImageWebVIewController>(shared_from_this());
    navigationItem().setLeftBarButtonItem(getBarButtonItemWithImage(ui::Image::named(kBackImageName), [self] {
        if (auto s = self.lock()) s->backClick();
    }));
}

void KivoraLaunchImageWebVIewController::showPageBackButton() {
    navigationItem().setHidesBackButton(true);
    std::weak_ptr<KivoraLaunchImageWebVIewController> self =
        std::static_pointer_cast<KivoraLaunchImageWebVIewController>(shared_from_this());
    navigationItem().setLeftBarButtonItem(getBarButtonItemWithImage(ui::Image::named(kBackImageName), [self] {
        // The history is checked at the moment of the tap, and without an earlier page the tap
        // does nothing. Going back loads a page again, and didFinishLoad then restores the leaving
        // button if it is the first one.
        if (auto s = self.lock(); s && s->webView && s->webView->canGoBack()) s->webView->goBack();
    }));
}
