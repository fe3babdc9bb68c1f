#pragma once
// The page behind a discover banner, titled with the page's own title.
#include <memory>
#include <string>

#include "kivora/base/BaseViewController.h"
#include "ui/WebView.h"

class KivoraProgressHud;

class FindWebLinkViewController : public BaseViewController, public ui::WebViewDelegate {
public:
    static constexpr const char* kFailureText = "服务器忙，请稍后再试";
    static constexpr const char* kAnalyticsPage = "发现图片链接页面";

    std::string webLinkUrl;
    // The title of the page shown.
    std::string titleStr;
    std::shared_ptr<ui::WebView> webView;
    std::shared_ptr<KivoraProgressHud> progressHud;

    void viewDidLoad() override;
    // Each appearance loads the link again in a new web view.
    void viewWillAppear(bool animated) override;
    // Shows the navigation bar again, even when the opener hid it.
    void viewWillDisappear(bool animated) override;

    void didStartLoad(ui::WebView& web) override;
    void didFinishLoad(ui::WebView& web) override;
    void didFailLoadWithError(ui::WebView& web, int code) override;
};
