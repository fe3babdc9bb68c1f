/*
 * Loads a given link in a new web view at each appearance and takes the navigation title from the
 * page once it has loaded. viewDidLoad must run first, because the delegate methods use the
 * overlay made there. Callbacks from a replaced web view are dropped, so they can change neither
 * the overlay nor the title.
 */
#include "kivora/web/FindWebLinkViewController.h"

#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/web/WebPageFrame.h"
#include "kivora/common/KivoraProgressHud.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"

void FindWebLinkViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    progressHud = ui::make<KivoraProgressHud>();
}

void FindWebLinkViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    webView = replaceWebView(*this, webView, std::static_pointer_cast<FindWebLinkViewController>(shared_from_this()));
    webView->setBackgroundColor(kBackgroundColor);
    webView->loadRequest(http::Request(http::Method::Get, webLinkUrl));
    kit::Services::analytics().beginPage(kAnalyticsPage);
}

void FindWebLinkViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // The controller pointer is checked because the screen may not be in a navigation stack.
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(false, true);
    kit::Services::analytics().endPage(kAnalyticsPage);
}

void FindWebLinkViewController::didStartLoad(ui::WebView& web) {
    if (&web != webView.get()) return;
    showOverlay(*progressHud, web);
}

void FindWebLinkViewController::didFinishLoad(ui::WebView& web) {
    if (&web != webView.get()) return;
    hideOverlay(*progressHud);
    // The title is asked for after the load, when the document exists; a page without one gives an
    // empty string, which also empties the bar title.
    titleStr = web.stringByEvaluatingJavaScriptFromString("document.title");
    setNavigationBarWithTitle(titleStr);
}

void FindWebLinkViewController::didFailLoadWithError(ui::WebView& web, int code) {
    if (&web != webView.get() || code == ui::WebView::kCancelled) return;
    hideOverlay(*progressHud);
    KivoraProgressHud::showProgressPaneWithString(kFailureText, *view());
}
