/*
 * Builds and swaps the web views of the page screens and moves one loading overlay between parent
 * views. A screen calls replaceWebView before its request, then showOverlay and hideOverlay from
 * its load callbacks.
 */
#include "kivora/web/WebPageFrame.h"

#include "kit/ProgressOverlay.h"
#include "kivora/base/BaseViewController.h"
#include "ui/Make.h"
#include "ui/Screen.h"

ui::Rect webPageFrame(const BaseViewController& screen) {
    const ui::Rect bounds = ui::Screen::main().bounds();
    // On a 375 by 667 screen with a bar of 44 the height is 667 − (44 + 20) = 603.
    return {0, 0, bounds.width(), bounds.height() - (screen.navigationBarHeight() + 20)};
}

std::shared_ptr<ui::WebView> replaceWebView(BaseViewController& screen, const std::shared_ptr<ui::WebView>& previous,
                                            std::weak_ptr<ui::WebViewDelegate> delegate) {
    if (previous) {
        // The delegate goes first, so nothing that stopLoading reports can reach the screen.
        previous->setDelegate({});
        previous->stopLoading();
        previous->removeFromSuperview();
    }
    auto web = ui::make<ui::WebView>(webPageFrame(screen));
    web->setDelegate(std::move(delegate));
    screen.view()->addSubview(web);
    return web;
}

void showOverlay(kit::ProgressOverlay& overlay, ui::View& parent) {
    // Holding a shared pointer keeps the overlay alive while it is out of any view.
    auto self = std::static_pointer_cast<kit::ProgressOverlay>(overlay.shared_from_this());
    if (overlay.superview() != &parent) {
        overlay.removeFromSuperview();
        overlay.setFrame(parent.bounds());
        parent.addSubview(self);
    } else {
        // A view added since the last load may lie above the overlay.
        parent.bringSubviewToFront(self.get());
    }
    overlay.show(true);
}

void hideOverlay(kit::ProgressOverlay& overlay) {
    overlay.hide(true);
    overlay.removeFromSuperview();
}
