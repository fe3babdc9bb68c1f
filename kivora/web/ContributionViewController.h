#pragma once
// A team's contribution ranking, on the API server, signed with the current user's session.
#include <cstdint>
#include <memory>
#include <string>

#include "kivora/base/BaseViewController.h"
#include "ui/WebView.h"

class KivoraProgressHud;

class ContributionViewController : public BaseViewController, public ui::WebViewDelegate {
public:
    static constexpr const char* kTitle = "贡献榜";
    static constexpr const char* kFailureText = "服务器忙，请稍后再试";
    static constexpr const char* kAnalyticsPage = "贡献榜页面";

    // Read at each appearance.
    std::int64_t teamID = 0;
    std::shared_ptr<ui::WebView> webView;
    std::shared_ptr<KivoraProgressHud> progressHud;

    // The page's address for teamID and the current user.
    std::string pageUrl() const;

    void viewDidLoad() override;
    // Each appearance loads the page again in a new web view.
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void didStartLoad(ui::WebView& web) override;
    void didFinishLoad(ui::WebView& web) override;
    void didFailLoadWithError(ui::WebView& web, int code) override;
};
