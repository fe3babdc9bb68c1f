#pragma once
// A page that may move within its site (the coin shop, the SMS top-up page): on the page it
// settled on first, the back button leaves the screen; on any other it steps back in the page.
#include <memory>
#include <string>

#include "kivora/base/BaseViewController.h"
#include "ui/WebView.h"

class KivoraProgressHud;

class IconWebViewController : public BaseViewController, public ui::WebViewDelegate {
public:
    static constexpr const char* kFailureText = "服务器忙，请稍后再试";
    static constexpr const char* kInnerPageEvent = "1056";

    std::string openUrl;
    // The last page reached inside the site.
    std::string currentPageUrl;
    bool isFristTimeLoad = true;
    std::shared_ptr<ui::WebView> webView;
    std::shared_ptr<KivoraProgressHud> progressHud;

    void viewDidLoad() override;
    // Each appearance loads openUrl again in a new web view.
    void viewWillAppear(bool animated) override;

    // The back button that leaves the screen, and the one that steps back in the page.
    void showBack();
    void showBackAndShareButton();
    void webViewBackClicked();
    void goback();

    void didStartLoad(ui::WebView& web) override;
    void didFinishLoad(ui::WebView& web) override;
    void didFailLoadWithError(ui::WebView& web, int code) override;

private:
    void setLeftButton(void (IconWebViewController::*action)());
};
