/*
 * Shows the chat with another user as a page of the API server in a web view. viewDidLoad sets up
 * the title, the overlay and the optional profile button; each appearance then puts in a fresh web
 * view and loads the address made by chatUrl(). The load callbacks show and hide the overlay, and
 * they ignore a web view that has since been replaced.
 */
#include "kivora/team/ContactCapitainViewController.h"

#include "kit/Analytics.h"
#include "kit/ProgressOverlay.h"
#include "kit/Services.h"
#include "kivora/base/LinkBuilder.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/model/ModelUser.h"
#include "kivora/player/PlayerViewController.h"
#include "kivora/web/WebPageFrame.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"

std::string ContactCapitainViewController::chatUrl() const {
    // The local variable holds the user record for the length of the call, since signedPage gets a
    // plain pointer to it.
    const auto user = ModelUser::shareUser();
    // The page lives on the API server itself, the only host that gets the token.
    return LinkBuilder::signedPage(kPagePath, "fromUserId=" + std::to_string(capitainID), user.get());
}

void ContactCapitainViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    setProgressHud(ui::make<KivoraProgressHud>());
    setNavigationBarWithTitle(capitainName.empty() ? kTitle : capitainName);
    if (!isShowRightButton) return;
    // The handler holds the screen weakly: the screen keeps its bar button, so a strong pointer
    // would close a cycle and the screen would not be freed.
    const std::weak_ptr<ContactCapitainViewController> weak =
        std::static_pointer_cast<ContactCapitainViewController>(shared_from_this());
    setRightButtonWithImageNamed(kPlayerInfoImage, [weak] {
        if (auto s = weak.lock()) s->playerInfoClick();
    });
}

void ContactCapitainViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // webView_ must be set before the request starts, because the callbacks compare their sender
    // with it and would drop the events of the new load.
    webView_ = replaceWebView(*this, webView_,
                              std::static_pointer_cast<ContactCapitainViewController>(shared_from_this()));
    webView_->setBackgroundColor(kBackgroundColor);
    webView_->loadRequest(http::Request(http::Method::Get, chatUrl()));
    kit::Services::analytics().beginPage(kAnalyticsPage);
}

void ContactCapitainViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    kit::Services::analytics().endPage(kAnalyticsPage);
}

void ContactCapitainViewController::playerInfoClick() {
    auto* nav = navigationController();
    if (!nav) return;
    auto page = ui::make<PlayerViewController>();
    page->isSub = true;
    page->isFromFind = true;
    page->userID = std::to_string(capitainID);
    pushHidingBottomBar(page);
}

void ContactCapitainViewController::didStartLoad(ui::WebView& web) {
    if (&web != webView_.get()) return;
    showOverlay(*progressHud(), web);
}

void ContactCapitainViewController::didFinishLoad(ui::WebView& web) {
    if (&web != webView_.get()) return;
    hideOverlay(*progressHud());
}

void ContactCapitainViewController::didFailLoadWithError(ui::WebView& web, int code) {
    // A cancelled load is no failure, so it brings up no message.
    if (&web != webView_.get() || code == ui::WebView::kCancelled) return;
    hideOverlay(*progressHud());
    KivoraProgressHud::showProgressPaneWithString(kFailureText, *view());
}
