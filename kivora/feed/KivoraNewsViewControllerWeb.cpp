// The feed tab's news page: the news site in a web view, with back and share buttons in the bar
// while page 2 shows any page but the start page.
#include "kivora/base/VexorUtil.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/feed/KivoraNewsViewController.h"
#include "kivora/model/AppConfig.h"
#include "kivora/web/WebPageFrame.h"
#include "ui/BarButtonItem.h"
#include "ui/Image.h"
#include "ui/NavigationItem.h"

std::string KivoraNewsViewController::newsStartPage() { return AppConfig::newsSite(); }

// Compares the whole address, so kivoranews/ is the start page while kivoranews/a1, or the same
// address with a query added, counts as another page.
bool KivoraNewsViewController::isStartPage(const ui::WebView& web) const {
    return web.request().url == newsStartPage();
}

void KivoraNewsViewController::didStartLoad(ui::WebView& web) {
    if (&web != webView_.get()) return;
    showOverlay(*progressHud_, web);
}

void KivoraNewsViewController::didFinishLoad(ui::WebView& web) {
    if (&web != webView_.get()) return;
    hideOverlay(*progressHud_);
    if (isStartPage(web)) {
        if (shownPage_ == 2) hideBackAndShareButton();
        return;
    }
    // Stored whichever tab page is showing, so that a later change to page 2 finds the address and
    // title that shareButtonClicked sends. The start page returns before this and leaves the
    // former values.
    currentPageUrl = web.request().url;
    titleStr = web.stringByEvaluatingJavaScriptFromString("document.title");
    if (shownPage_ == 2) showBackAndShareButton();
}

// A cancelled load returns early: it shows no toast and leaves the overlay in place.
void KivoraNewsViewController::didFailLoadWithError(ui::WebView& web, int code) {
    if (&web != webView_.get() || code == ui::WebView::kCancelled) return;
    hideOverlay(*progressHud_);
    toast(kNewsFailure);
}

void KivoraNewsViewController::showBackAndShareButton() {
    // The bar items are held by this controller's own navigation item, so a strong pointer in
    // their actions would keep the controller alive for good.
    std::weak_ptr<KivoraNewsViewController> weak = self();
    navigationItem().setLeftBarButtonItem(getBarButtonItemWithImage(ui::Image::named(kBackImageName), [weak] {
        if (auto s = weak.lock()) s->webViewBackClicked();
    }));
    navigationItem().setHidesBackButton(false);
    setRightButtonWithImageNamed(kNewsShareImage, [weak] {
        if (auto s = weak.lock()) s->shareButtonClicked();
    });
}

// Clears both sides whatever they hold, so didFinishLoad calls it while page 2 is showing; on a
// list page it would remove that page's items.
void KivoraNewsViewController::hideBackAndShareButton() {
    navigationItem().setLeftBarButtonItem(nullptr);
    navigationItem().setRightBarButtonItem(nullptr);
}

void KivoraNewsViewController::webViewBackClicked() {
    if (webView_->canGoBack()) webView_->goBack();
}

void KivoraNewsViewController::shareButtonClicked() {
    VexorUtil::shareInfoWithShareUrl(currentPageUrl, *this, {}, titleStr, kShareText, kShareImage);
}
