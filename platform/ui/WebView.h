#pragma once
// A web view stand-in that renders nothing: it fetches pages over HTTP (http and https only,
// redirects followed), keeps the current request with the final address, a back history, and
// answers "document.title" from the page's title element. Links are followed through
// followLink(href), as a tap inside the page would. The delegate hears every load start, finish
// and failure on the main queue; a page with an HTTP error status still finishes, as a browser
// shows it. Create with ui::make.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "http/Request.h"
#include "ui/View.h"

namespace http {
struct Response;
}

namespace ui {

class WebView;

enum class WebNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    virtual bool shouldStartLoadWithRequest(WebView&, const http::Request&, WebNavigationType) { return true; }
    virtual void didStartLoad(WebView&) {}
    virtual void didFinishLoad(WebView&) {}
    // `code` is a URL-loading code: -1002 for an address that is not http or https, -999 for a
    // load stopped by a newer one, else the transport's (-1001 timed out, -1004 cannot connect ...).
    virtual void didFailLoadWithError(WebView&, int /*code*/) {}
};

class WebView : public View {
public:
    static constexpr int kUnsupportedUrl = -1002;
    static constexpr int kCancelled = -999;

    WebView();
    explicit WebView(const Rect& frame);
    ~WebView() override;

    std::weak_ptr<WebViewDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void loadRequest(const http::Request& request);
    // The request of the page shown (its address the final one after redirects), or the one
    // being loaded while nothing has loaded yet.
    const http::Request& request() const { return hasPage_ ? request_ : pending_; }
    bool isLoading() const { return loading_; }
    // The body of the page shown.
    const std::string& pageSource() const { return source_; }

    bool canGoBack() const { return !back_.empty(); }
    void goBack();
    void reload();
    void stopLoading();

    // "document.title" (spaces and a trailing semicolon allowed) gives the page's title; any
    // other script gives the empty text.
    std::string stringByEvaluatingJavaScriptFromString(const std::string& script) const;

    // As a tap on a link with this href in the page: resolved against the current address, asked
    // of the delegate as a link click, then loaded.
    void followLink(const std::string& href);

    // `reference` resolved against `base` (absolute and relative forms, dot segments removed).
    static std::string resolveUrl(const std::string& base, const std::string& reference);
    // The decoded, trimmed text of the first <title> element; empty without one.
    static std::string titleOfPage(const std::string& html);

private:
    void start(const http::Request& request, WebNavigationType type);
    void finished(const http::Response& response);
    void fail(int code);

    std::weak_ptr<WebViewDelegate> delegate_;
    http::Request request_;
    http::Request pending_;
    WebNavigationType pendingType_ = WebNavigationType::Other;
    std::string source_;
    std::string title_;
    // Addresses of the pages before the shown one, oldest first.
    std::vector<std::string> back_;
    bool hasPage_ = false;
    bool loading_ = false;
    std::uint64_t task_ = 0;
    // Bumped by every load, so the reply of a superseded one is dropped.
    std::uint64_t generation_ = 0;
};

}  // namespace ui
