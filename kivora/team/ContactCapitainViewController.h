#pragma once
// The chat page with another user: a page of the API server in a web view, addressed with both
// users' ids and the current user's session. A fresh web view loads it at every appearance, so
// coming back shows the conversation anew. Despite the name it serves any other user.
#include <cstdint>
#include <memory>
#include <string>

#include "kivora/base/BaseViewController.h"
#include "ui/WebView.h"

class ContactCapitainViewController : public BaseViewController, public ui::WebViewDelegate {
public:
    static constexpr const char* kTitle = "聊天";
    static constexpr const char* kPagePath = "web/chat/chatPage";
    static constexpr const char* kFailureText = "服务器忙，请稍后再试";
    static constexpr const char* kAnalyticsPage = "与队长聊天页面";
    static constexpr const char* kPlayerInfoImage = "icon_playerinfo";

    // Entry: the other user.
    std::int64_t capitainID = 0;
    // Entry: the title: the other user's name.
    std::string capitainName;
    // Entry: adds a bar button that opens the other user's page.
    bool isShowRightButton = false;

    // The chat page's address for capitainID and the stored session, read now. It holds the session
    // token: never log it or show it.
    std::string chatUrl() const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void playerInfoClick();

    // The web view shown now; each appearance replaces it. The loading overlay (progressHud())
    // covers it while it loads.
    ui::WebView* webView() const { return webView_.get(); }

    void didStartLoad(ui::WebView& web) override;
    void didFinishLoad(ui::WebView& web) override;
    void didFailLoadWithError(ui::WebView& web, int code) override;

private:
    std::shared_ptr<ui::WebView> webView_;
};
