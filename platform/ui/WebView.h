#pragma once
// A web view: it fetches pages over HTTP (http and https only, redirects followed), lays out their
// HTML and CSS at its width (WebPageRenderer, off the main queue) and draws them, scrolling
// vertically as a scroll view. Images and stylesheets load after the page and are drawn when they
// arrive: together, once none is in flight any more or a frame after the first of them at the
// latest (and never while a layout is under way: that one is followed by one with all of them).
// The page is read once: pictures and a new width lay out the page already read again; only a
// stylesheet has it read anew. A tap on a link, or followLink(href), asks the delegate and loads
// it. Page scripts do not run: "document.title" is the one script answered, from the page's title
// element. It keeps the current request with the final address and a back history. The delegate
// hears every load start, finish (once the page is laid out; a long page's first screens are laid
// out and shown first, and the load finishes with them) and failure on the main queue; a page
// with an HTTP error status still finishes, as a browser shows it. Create with ui::make.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "http/Request.h"
#include "ui/ScrollView.h"
#include "ui/WebPageRenderer.h"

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

class WebView : public ScrollView {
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

    // The page as laid out and drawn now; nullptr before the first one.
    std::shared_ptr<const WebPageRenderer> page() const { return *shown_; }
    // Nothing is being laid out or fetched for the page shown (its images and stylesheets are in).
    bool isPageComplete() const { return !loading_ && !layingOut_ && !arrivalsToLayOut_ && resourcesInFlight_ == 0; }
    // Layouts started for the page shown: its own, then one per batch of arrivals.
    std::uint64_t pageLayouts() const { return pageLayouts_; }
    // Images and stylesheets one page may load at most.
    static constexpr std::size_t kMaxResources = 256;

    void layoutSubviews() override;

    // `reference` resolved against `base` (absolute and relative forms, dot segments removed).
    static std::string resolveUrl(const std::string& base, const std::string& reference);
    // The decoded, trimmed text of the first <title> element; empty without one.
    static std::string titleOfPage(const std::string& html);

protected:
    void contentOffsetDidChange() override;

private:
    void init();
    void start(const http::Request& request, WebNavigationType type);
    void finished(const http::Response& response);
    void fail(int code);
    double layoutWidth() const;
    // Lays the page out again off the main queue; `loaded` finishes the load under way with it.
    void layOut(std::string html, std::string url, const http::Request& request, bool loaded);
    // The loaded page becomes the one shown, after the one before it in the history.
    void commit(const std::string& html, const http::Request& request);
    void show(std::shared_ptr<const WebPageRenderer> page);
    void fetchResources();
    void resourceArrived(const std::string& url, bool image, const std::string& body, std::uint64_t page);
    // Lays the arrivals out at the next layout pass once none is in flight, else a frame from now.
    void layOutArrivals();
    void tapped(Point p);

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
    // Shared with the layer's drawing, which may outlive the view.
    std::shared_ptr<std::shared_ptr<const WebPageRenderer>> shown_;
    // The whole page read from the source shown, laid out again as its pictures arrive.
    std::shared_ptr<WebPageRenderer> kept_;
    // A stylesheet arrived since that page was read.
    bool styleSheetArrived_ = false;
    WebPageRenderer::Resources resources_;
    std::vector<std::string> requested_;
    std::size_t resourcesInFlight_ = 0;
    // Bumped by every layout, so only the newest one is shown; and by every page, for its resources.
    std::uint64_t layoutSerial_ = 0;
    std::uint64_t pageSerial_ = 0;
    bool layingOut_ = false;
    // Images or stylesheets arrived since the last layout began, and whether a frame's wait for
    // more of them is under way.
    bool arrivalsToLayOut_ = false;
    bool waitingForArrivals_ = false;
    std::uint64_t pageLayouts_ = 0;
};

}  // namespace ui
