/*
 * Shows a signed web page that is requested afresh at each appearance. viewDidLoad makes the
 * overlay and the title once; viewWillAppear then swaps in a new web view and requests pageUrl, so
 * a changed teamID or user takes effect the next time the screen appears. The load reports back
 * through the delegate methods, which drive the overlay and ignore a web view that is no longer
 * the current one.
 */
#include "kivora/web/ContributionViewController.h"

#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/base/LinkBuilder.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelUser.h"
#include "kivora/web/WebPageFrame.h"
#include "ui/Make.h"

std::string ContributionViewController::pageUrl() const {
    const auto user = CurrentUser::get();
    // Team 9000000001 and user 77 with token tok-77 give the query
    // teamId=9000000001&login_user_id=77&login_token=tok-77&deviceId=ios.
    return LinkBuilder::signedPage("activity/contribution", "teamId=" + std::to_string(teamID), user.get());
}

void ContributionViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    progressHud = ui::make<KivoraProgressHud>();
    setNavigationBarWithTitle(kTitle);
}

void ContributionViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // shared_from_this needs the screen to be owned by a shared_ptr already, so it cannot be made
    // on the stack.
    webView = replaceWebView(*this, webView, std::static_pointer_cast<ContributionViewController>(shared_from_this()));
    webView->setBackgroundColor(kBackgroundColor);
    webView->loadRequest(http::Request(http::Method::Get, pageUrl()));
    kit::Services::analytics().beginPage(kAnalyticsPage);
}

void ContributionViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    kit::Services::analytics().endPage(kAnalyticsPage);
}

void ContributionViewController::didStartLoad(ui::WebView& web) {
    if (&web != webView.get()) return;
    showOverlay(*progressHud, web);
}

void ContributionViewController::didFinishLoad(ui::WebView& web) {
    if (&web != webView.get()) return;
    hideOverlay(*progressHud);
}

void ContributionViewController::didFailLoadWithError(ui::WebView& web, int code) {
    // A cancelled load is not reported as a failure, and it leaves the overlay as it is.
    if (&web != webView.get() || code == ui::WebView::kCancelled) return;
    hideOverlay(*progressHud);
    KivoraProgressHud::showProgressPaneWithString(kFailureText, *view());
}
