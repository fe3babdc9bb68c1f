/*
 * Shows one match's signed comments page, loaded once when the view loads rather than at each
 * appearance. viewDidLoad makes the overlay before it starts the request, since the delegate
 * methods use it without a null check. Appearing and disappearing only mark the analytics page, so
 * coming back to the screen shows the page already there.
 */
#include "kivora/web/KivoraMatchReportWebViewController.h"

#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/base/LinkBuilder.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelUser.h"
#include "kivora/web/WebPageFrame.h"
#include "ui/Make.h"

KivoraMatchReportWebViewController::KivoraMatchReportWebViewController(std::int64_t matchId_) : matchId(matchId_) {}

std::shared_ptr<KivoraMatchReportWebViewController>
KivoraMatchReportWebViewController::initWriteMatchReportViewControllerWithMatchId(std::int64_t matchId) {
    // The screen must live in a shared_ptr, because viewDidLoad calls shared_from_this.
    return ui::make<KivoraMatchReportWebViewController>(matchId);
}

std::string KivoraMatchReportWebViewController::pageUrl(std::int64_t matchId) {
    const auto user = CurrentUser::get();
    // Match 321 for user 77 gives matchId=321 first, followed by the login fields and deviceId.
    return LinkBuilder::signedPage("web/match/comments", "matchId=" + std::to_string(matchId), user.get());
}

void KivoraMatchReportWebViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
    progressHud = ui::make<KivoraProgressHud>();
    // There is no earlier web view to detach. This one stays for the life of the view, which is
    // why the delegate methods do not compare the view they are given.
    webView = replaceWebView(*this, nullptr, std::static_pointer_cast<KivoraMatchReportWebViewController>(shared_from_this()));
    webView->setBackgroundColor(kBackgroundColor);
    webView->loadRequest(http::Request(http::Method::Get, pageUrl(matchId)));
}

void KivoraMatchReportWebViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    kit::Services::analytics().beginPage(kAnalyticsPage);
}

void KivoraMatchReportWebViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    kit::Services::analytics().endPage(kAnalyticsPage);
}

void KivoraMatchReportWebViewController::didStartLoad(ui::WebView&) { showOverlay(*progressHud, *view()); }

// The overlay is hidden but stays in its parent, so the next showOverlay finds it there and just
// brings it to the front.
void KivoraMatchReportWebViewController::didFinishLoad(ui::WebView&) { progressHud->hide(true); }

void KivoraMatchReportWebViewController::didFailLoadWithError(ui::WebView&, int) { progressHud->hide(true); }
