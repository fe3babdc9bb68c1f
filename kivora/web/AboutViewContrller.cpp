/*
 * Shows one web page under a custom back button. The web view is created on first use and loads
 * openUrl during viewDidLoad, so openUrl has to be set before the view loads; socrce is read
 * later, when back is tapped.
 */
#include "kivora/web/AboutViewContrller.h"

#include "kivora/web/WebPageFrame.h"
#include "ui/BarButtonItem.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/View.h"
#include "ui/WebView.h"

void AboutViewContrller::viewDidLoad() {
    BaseViewController::viewDidLoad();
    navigationItem().setHidesBackButton(true);
    // The bar button keeps this handler, and the controller's navigation item keeps the button, so
    // a strong pointer would form a cycle.
    std::weak_ptr<AboutViewContrller> self = std::static_pointer_cast<AboutViewContrller>(shared_from_this());
    navigationItem().setLeftBarButtonItem(getBarButtonItemWithImage(ui::Image::named(kBackImageName), [self] {
        if (auto s = self.lock()) s->backClick();
    }));
    web()->loadRequest(http::Request(http::Method::Get, openUrl));
    view()->addSubview(web());
    view()->setBackgroundColor(kBarColor);
}

void AboutViewContrller::setTitleStr(const std::string& title) {
    titleStr = title;
    setNavigationBarWithTitle(title);
}

const std::shared_ptr<ui::WebView>& AboutViewContrller::web() {
    if (!web_) {
        web_ = std::make_shared<ui::WebView>(webPageFrame(*this));
    }
    return web_;
}

void AboutViewContrller::backClick() {
    auto* nav = navigationController();
    if (!nav) return;
    // After a post, back skips the screens in between and returns to the root of the stack.
    if (socrce == kSourceAfterPost)
        nav->popToRootViewController(true);
    else
        nav->popViewController(true);
}
