#pragma once
// The page of the launch image's link, opened on the home tab after a tap on the launch image; the
// stored link gets the user's id appended. A close-style back button leaves the screen, an in-page
// one goes back inside the site.
#include <memory>
#include <string>

#include "kivora/base/BaseViewController.h"
#include "ui/WebView.h"

class KivoraProgressHud;

class KivoraLaunchImageWebVIewController : public BaseViewController, public ui::WebViewDelegate {
public:
    static constexpr const char* kTitle = "凯沃";
    static constexpr const char* kLoadFailed = "服务器忙，请稍后再试";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void didStartLoad(ui::WebView& webView) override;
    void didFinishLoad(ui::WebView& webView) override;
    void didFailLoadWithError(ui::WebView& webView, int code) override;

    // The address opened first; after the first load, the address actually loaded.
    std::string openUrl;

    // Its own overlay, apart from the base screen's.
    std::shared_ptr<KivoraProgressHud> progressHud;
    // The last page loaded inside the site.
    std::string currentPageUrl;
    std::shared_ptr<ui::WebView> webView;
    bool isFristTimeLoad = true;

private:
    void showCloseBackButton();
    void showPageBackButton();
};
