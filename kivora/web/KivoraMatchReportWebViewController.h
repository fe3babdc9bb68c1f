#pragma once
// The comments page of one match, on the API server, signed with the current user's session.
#include <cstdint>
#include <memory>
#include <string>

#include "kivora/base/BaseViewController.h"
#include "ui/WebView.h"

class KivoraProgressHud;

class KivoraMatchReportWebViewController : public BaseViewController, public ui::WebViewDelegate {
public:
    static constexpr const char* kTitle = "球评";
    static constexpr const char* kAnalyticsPage = "球评页面";

    explicit KivoraMatchReportWebViewController(std::int64_t matchId);
    static std::shared_ptr<KivoraMatchReportWebViewController> initWriteMatchReportViewControllerWithMatchId(
        std::int64_t matchId);

    std::int64_t matchId = 0;
    std::shared_ptr<ui::WebView> webView;
    std::shared_ptr<KivoraProgressHud> progressHud;

    // The page's address of match `matchId` for the current user (the hub's report tab loads it too).
    static std::string pageUrl(std::int64_t matchId);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void didStartLoad(ui::WebView& web) override;
    void didFinishLoad(ui::WebView& web) override;
    // Hides the overlay only: this page says nothing of a failure.
    void didFailLoadWithError(ui::WebView& web, int code) override;
};
