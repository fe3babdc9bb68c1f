/*
 * Loads a site's page and switches the left bar button between leaving the screen and stepping
 * back in the web view. The first finished load replaces openUrl with the address it ended on;
 * didFinishLoad compares later loads with that address to choose the button. isFristTimeLoad
 * separates the two phases and stays true after a failed first load, so the next appearance counts
 * as the first again.
 */
#include "kivora/web/IconWebViewController.h"

#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/web/WebPageFrame.h"
#include "kivora/common/KivoraProgressHud.h"
#include "ui/BarButtonItem.h"
#include "ui/Image.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

void IconWebViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(kBarColor);
    navigationItem().setHidesBackButton(true);
    isFristTimeLoad = true;
    progressHud = ui::make<KivoraProgressHud>();
}

void IconWebViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    webView = replaceWebView(*this, webView, std::static_pointer_cast<IconWebViewController>(shared_from_this()));
    webView->loadRequest(http::Request(http::Method::Get, openUrl));
    // Later appearances keep the button they had until didFinishLoad picks one for the page
    // loaded.
    if (isFristTimeLoad) showBack();
}

void IconWebViewController::setLeftButton(void (IconWebViewController::*action)()) {
    navigationItem().setHidesBackButton(true);
    // The navigation item keeps this handler and belongs to the screen, so a strong pointer here
    // would form a cycle and keep the screen alive.
    std::weak_ptr<IconWebViewController> self = std::static_pointer_cast<IconWebViewController>(shared_from_this());
    navigationItem().setLeftBarButtonItem(getBarButtonItemWithImage(ui::Image::named(kBackImageName), [self, action] {
        if (auto s = self.lock()) ((*s).*action)();
    }));
}

void IconWebViewController::showBack() { setLeftButton(&IconWebViewController::goback); }

void IconWebViewController::showBackAndShareButton() { setLeftButton(&IconWebViewController::webViewBackClicked); }

void IconWebViewController::webViewBackClicked() {
    // Without history the tap does nothing and the screen stays.
    if (webView && webView->canGoBack()) webView->goBack();
}

void IconWebViewController::goback() {
    if (auto* nav = navigationController()) nav->popViewController(true);
}

void IconWebViewController::didStartLoad(ui::WebView& web) {
    if (&web != webView.get()) return;
    showOverlay(*progressHud, *view());
}

void IconWebViewController::didFinishLoad(ui::WebView& web) {
    if (&web != webView.get()) return;
    const std::string& loaded = web.request().url;
    // If /shop redirects to /shop/home, openUrl becomes /shop/home; /shop/item then counts as an
    // inner page, and a return to /shop/home brings showBack again. The strings are compared
    // whole, so a different query also makes an inner page.
    if (isFristTimeLoad) {
        // Where the first address led, after redirects, counts as the site's first page.
        isFristTimeLoad = false;
        openUrl = loaded;
    } else if (loaded == openUrl) {
        showBack();
    } else {
        kit::Services::analytics().event(kInnerPageEvent);
        currentPageUrl = loaded;
        showBackAndShareButton();
    }
    hideOverlay(*progressHud);
}

void IconWebViewController::didFailLoadWithError(ui::WebView& web, int code) {
    if (&web != webView.get() || code == ui::WebView::kCancelled) return;
    hideOverlay(*progressHud);
    KivoraProgressHud::showProgressPaneWithString(kFailureText, *view());
}
