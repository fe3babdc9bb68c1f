/*
 * Loads web pages over HTTP into a scroll view and keeps them laid out for its width. A request
 * runs from start through finished to layOut, which works on a background queue and brings pages
 * back to the main queue, where commit makes the new page current and show puts it on screen.
 * Showing a page fetches its pictures and stylesheets, whose arrivals are gathered and lead
 * through layoutSubviews to layOut again. Because work finishes late, generation_ marks the load,
 * pageSerial_ the page and layoutSerial_ the layout it belongs to, and callbacks with an outdated
 * number are dropped. The local functions take addresses and entities apart for resolveUrl and
 * titleOfPage.
 */
#include "ui/WebView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "base/Dispatch.h"
#include "base/Text.h"
#include "http/ErrorCodes.h"
#include "http/Request.h"
#include "http/Response.h"
#include "http/Session.h"
#include "ui/Image.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/TapGestureRecognizer.h"

namespace ui {

namespace {

// Changes bytes one for one, so a position found in the result is valid in the original;
// titleOfPage relies on that. The cast to unsigned char is needed because tolower is undefined for
// negative values, which UTF-8 bytes can be in a plain char.
std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// --- Addresses ----------------------------------------------------------------------------------

struct Parts {
    std::string scheme;     // without ':'
    std::string authority;  // without "//"; empty when absent
    bool hasAuthority = false;
    std::string path;
    std::string query;  // with '?', or empty
};

// Returns the position of the ':' that ends the scheme, or 0 when there is none. "mailto:x" gives
// 6, while "a/b:c" gives 0 because the '/' comes first and cannot be part of a scheme.
std::size_t schemeLength(const std::string& s) {
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == ':') return i;
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return 0;
    }
    return 0;
}

// Takes pieces off the front and back until only the path is left. The fragment goes first, since
// a '/' or '?' inside it must not be read as part of the address; callers that need the fragment
// keep it themselves.
Parts split(std::string url) {
    Parts p;
    if (auto hash = url.find('#'); hash != std::string::npos) url.resize(hash);
    if (std::size_t n = schemeLength(url)) {
        p.scheme = url.substr(0, n);
        url.erase(0, n + 1);
    }
    if (url.rfind("//", 0) == 0) {
        p.hasAuthority = true;
        // The authority ends at a '?' as well as at a '/', so "//host?x" has an empty path and the
        // query "?x".
        const std::size_t end = url.find_first_of("/?", 2);
        p.authority = url.substr(2, end == std::string::npos ? std::string::npos : end - 2);
        url.erase(0, end == std::string::npos ? url.size() : end);
    }
    if (auto q = url.find('?'); q != std::string::npos) {
        p.query = url.substr(q);
        url.resize(q);
    }
    p.path = url;
    return p;
}

// Splits at '/' and uses out as a stack: "/a/b/../c" pushes a and b, ".." removes b, and c gives
// "/a/c". A ".." with nothing left to remove is dropped, so a path cannot climb above its root.
std::string removeDotSegments(const std::string& path) {
    std::vector<std::string> out;
    std::size_t i = 0;
    const bool absolute = !path.empty() && path[0] == '/';
    if (absolute) i = 1;
    bool trailingSlash = false;
    // Runs once more when i equals the size, so that a path ending in '/' yields an empty last
    // segment, which puts the final slash back. After the last segment i is one past the size and
    // the loop ends.
    while (i <= path.size()) {
        std::size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        const std::string seg = path.substr(i, j - i);
        const bool last = j == path.size();
        if (seg == "..") {
            if (!out.empty()) out.pop_back();
            // A dot segment at the end names a folder, so "/a/b/.." becomes "/a/" and not "/a".
            trailingSlash = last;
        } else if (seg == ".") {
            trailingSlash = last;
        } else {
            out.push_back(seg);
            trailingSlash = false;
        }
        i = j + 1;
    }
    std::string result = absolute ? "/" : "";
    for (std::size_t k = 0; k < out.size(); ++k) {
        if (k) result += '/';
        result += out[k];
    }
    if (trailingSlash && !result.empty() && result.back() != '/') result += '/';
    return result;
}

std::string join(const Parts& p, const std::string& fragment) {
    std::string out;
    if (!p.scheme.empty()) out += p.scheme + ":";
    if (p.hasAuthority) out += "//" + p.authority;
    return out + p.path + p.query + fragment;
}

// --- Titles -------------------------------------------------------------------------------------

void appendUtf8(std::string& out, std::uint32_t cp) {
    base::appendUtf8(out, cp == 0 ? 0xFFFD : static_cast<char32_t>(cp));  // "&#0;" is no character
}

struct NamedEntity {
    const char* name;
    std::uint32_t codePoint;
};
// Matched with exact case. Any other named entity stays in the title as it was written.
constexpr NamedEntity kEntities[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'},     {"quot", '"'},
                                     {"apos", '\''}, {"nbsp", 0xA0}, {"copy", 0xA9}, {"middot", 0xB7}};

// The entity starting at text[i] ('&'): its length when it is one, appending its character.
std::size_t decodeEntity(const std::string& text, std::size_t i, std::string& out) {
    const std::size_t semi = text.find(';', i);
    // A ';' further away belongs to later text, so an '&' in running prose is not taken for an
    // entity.
    if (semi == std::string::npos || semi - i > 12) return 0;
    const std::string body = text.substr(i + 1, semi - i - 1);
    if (body.size() > 1 && body[0] == '#') {
        const bool hex = body[1] == 'x' || body[1] == 'X';
        const std::string digits = body.substr(hex ? 2 : 1);
        // Eight digits at most keep the number within 32 bits, even as hexadecimal FFFFFFFF, so
        // the sum below cannot overflow.
        if (digits.empty() || digits.size() > 8) return 0;
        std::uint32_t cp = 0;
        for (char c : digits) {
            const auto u = static_cast<unsigned char>(c);
            // Returns before anything has been appended, so the caller can still copy the '&' as
            // plain text.
            if (hex ? !std::isxdigit(u) : !std::isdigit(u)) return 0;
            // For "&#x4E2D;" the digits build up to 0x4E2D, and the function returns 8, the length
            // including '&' and ';'. A letter counts from 10, so 'f' is 'f' - 'a' + 10 = 15.
            cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(std::isdigit(u) ? u - '0' : std::tolower(u) - 'a' + 10);
        }
        appendUtf8(out, cp);
        return semi - i + 1;
    }
    for (const auto& e : kEntities) {
        if (body == e.name) {
            appendUtf8(out, e.codePoint);
            return semi - i + 1;
        }
    }
    return 0;
}

// A fixed set, independent of the locale. Unlike isspace it leaves out the vertical tab, which
// HTML does not count as white space.
bool isAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

}  // namespace

WebView::WebView() { init(); }

WebView::WebView(const Rect& frame) : ScrollView(frame) { init(); }

void WebView::init() {
    // A pointer to a pointer: the layer's draw function shares the outer one, so show can change
    // the page by replacing the inner one, and the function does not have to hold the view.
    shown_ = std::make_shared<std::shared_ptr<const WebPageRenderer>>();
    layer().setDrawFunction([shown = shown_](GraphicsContext& context, const Rect& bounds) {
        if (const auto& page = *shown) page->draw(context, bounds);
    });
    setBackgroundColor(Color::white());
    setAlwaysBounceVertical(true);
    // Finds the view through the recognizer instead of capturing it, since the view owns the
    // recognizer and a captured shared pointer would keep both alive.
    addGestureRecognizer(make<TapGestureRecognizer>([](GestureRecognizer& g) {
        if (auto* view = dynamic_cast<WebView*>(g.view())) view->tapped(g.locationInView(view));
    }));
}

// Cancels only the page's own request. Replies for pictures and stylesheets hold weak pointers and
// do nothing once the view is gone.
WebView::~WebView() {
    if (loading_) http::Session::shared().cancel(task_);
}

void WebView::loadRequest(const http::Request& request) { start(request, WebNavigationType::Other); }

// The address stays on back_ until commit removes it, so a load that is refused, stopped or failed
// leaves the history as it was.
void WebView::goBack() {
    if (back_.empty()) return;
    start(http::Request(http::Method::Get, back_.back()), WebNavigationType::BackForward);
}

// Loads the page on screen again, even if a later load has failed. Before any page has come, it
// repeats the last request tried.
void WebView::reload() {
    if (hasPage_) start(request_, WebNavigationType::Reload);
    else if (!pending_.url.empty()) start(pending_, WebNavigationType::Reload);
}

void WebView::stopLoading() {
    if (!loading_) return;
    http::Session::shared().cancel(task_);
    // Makes callbacks of the stopped load outdated, including a layout still running for it, whose
    // page is then not shown.
    ++generation_;
    // Cleared before the delegate hears of the failure, because the delegate may start another
    // load from within that call.
    loading_ = false;
    fail(kCancelled);
}

void WebView::followLink(const std::string& href) {
    // Relative references are taken against the page shown, or against the page asked for while
    // there is none yet.
    const std::string base = hasPage_ ? request_.url : pending_.url;
    start(http::Request(http::Method::Get, resolveUrl(base, href)), WebNavigationType::LinkClicked);
}

void WebView::start(const http::Request& request, WebNavigationType type) {
    // Keeps the view alive to the end, as the delegate calls below may release its last owner.
    auto self = std::static_pointer_cast<WebView>(shared_from_this());
    // Asked before anything is stopped, so a refused request leaves the current load running.
    if (auto d = delegate_.lock(); d && !d->shouldStartLoadWithRequest(*this, request, type)) return;
    // A new load stops the one under way, which fails as cancelled.
    stopLoading();
    const std::uint64_t generation = ++generation_;
    if (!http::isWebAddress(request.url)) {
        std::weak_ptr<Responder> weak = weak_from_this();
        // Reported on a later turn of the main queue, so that the caller has returned from start
        // before the delegate hears of it. A load started in the meantime drops the report.
        base::dispatch::main([weak, generation] {
            auto view = std::static_pointer_cast<WebView>(weak.lock());
            if (view && view->generation_ == generation) view->fail(http::UnsupportedUrl);
        });
        return;
    }
    pending_ = request;
    pendingType_ = type;
    loading_ = true;
    // The delegate may stop this load or start another from here. Both raise generation_, and then
    // no request may go out for this one.
    if (auto d = delegate_.lock()) d->didStartLoad(*this);
    if (generation != generation_) return;  // the delegate started another load
    std::weak_ptr<Responder> weak = weak_from_this();
    task_ = http::Session::shared().start(request, [weak, generation](const http::Response& response) {
        auto view = std::static_pointer_cast<WebView>(weak.lock());
        if (view && view->generation_ == generation) view->finished(response);
    });
}

void WebView::finished(const http::Response& response) {
    auto self = shared_from_this();
    // Only a missing reply counts as a failure. The status is not looked at, so an error page sent
    // by the server is shown like any other.
    if (!response.hasReply()) {
        loading_ = false;
        fail(response.error);
        return;
    }
    http::Request request = pending_;
    // After a redirect the address that answered is the one that links and pictures are relative
    // to, and the one kept in the history.
    if (!response.url.empty()) request.url = response.url;
    // Still loading until the page is laid out: the delegate hears of a page it can show.
    layOut(response.body, request.url, request, true);
}

double WebView::layoutWidth() const {
    // Before the view has a width, the width of the phone's screen.
    return bounds().size.width > 0 ? bounds().size.width : 375;
}

// With loaded true, reads a newly arrived page, without resources as yet; otherwise lays out the
// current page again for new arrivals or a new width. Each call makes earlier layouts outdated
// through layoutSerial_, so only the latest may deliver and clear layingOut_.
void WebView::layOut(std::string html, std::string url, const http::Request& request, bool loaded) {
    const std::uint64_t serial = ++layoutSerial_;
    const std::uint64_t generation = generation_;
    layingOut_ = true;
    // A load's layout counts toward the page it brings; any other takes every arrival so far.
    pageLayouts_ = loaded ? 1 : pageLayouts_ + 1;
    // Cleared as the layout starts, not when it ends: whatever arrives during the run sets it
    // again and is given a layout of its own afterwards.
    if (!loaded) arrivalsToLayOut_ = false;
    std::weak_ptr<Responder> weak = weak_from_this();
    const Size viewport{layoutWidth(), bounds().size.height > 0 ? bounds().size.height : 667};
    // The page read once is laid out again for pictures and widths; only a stylesheet, which
    // changes what every element looks like, has it read anew.
    if (!loaded && kept_ && !styleSheetArrived_) {
        // Captures a copy of the picture map, so that the main queue can go on storing arrivals
        // while the layout reads its own.
        base::dispatch::global([weak, page = kept_, images = resources_.images, width = viewport.width, serial] {
            page->layOutAgain(width, images);
            base::dispatch::main([weak, page, serial] {
                auto view = std::static_pointer_cast<WebView>(weak.lock());
                if (!view || view->layoutSerial_ != serial) return;
                view->layingOut_ = false;
                view->show(page);
                if (view->arrivalsToLayOut_) view->layOutArrivals();
            });
        });
        return;
    }
    // A load starts with empty resources because resources_ still belongs to the page on screen
    // until commit replaces it.
    auto resources = loaded ? WebPageRenderer::Resources{} : resources_;
    // The copy just taken includes the stylesheets that have arrived, so the page read from it can
    // serve later layouts again.
    if (!loaded) styleSheetArrived_ = false;
    base::dispatch::global([weak, html = std::move(html), url = std::move(url), request, loaded, serial, generation,
                            viewport, resources = std::move(resources)] {
        // Called from the background queue once or twice for each layout. The argument whole marks
        // the last delivery, which is the one that ends the layout.
        auto deliver = [&](std::shared_ptr<WebPageRenderer> page, bool whole) {
            base::dispatch::main([weak, page, html, request, loaded, whole, serial, generation] {
                auto view = std::static_pointer_cast<WebView>(weak.lock());
                if (!view || view->layoutSerial_ != serial) return;
                if (whole) view->layingOut_ = false;
                if (!loaded) {
                    view->kept_ = page;
                    view->show(page);
                } else if (view->generation_ == generation) {
                    // The load finishes with the first page delivered.
                    const bool finishes = view->loading_;
                    // The first delivery clears loading_ in commit, so the second one neither adds
                    // to the history again nor reports a second finish.
                    if (finishes) view->commit(html, request);
                    // The first screens must not be kept, since laying them out again would lose
                    // the rest of the page.
                    if (whole) view->kept_ = page;
                    view->show(page);
                    if (auto d = view->delegate_.lock(); d && finishes) d->didFinishLoad(*view);
                }
                // What arrived while this layout ran goes into the next one.
                if (whole && view->arrivalsToLayOut_) view->layOutArrivals();
            });
        };
        // A long page's first screens come first, and the load finishes with them: the whole
        // page follows, read whole, and is the one kept.
        std::shared_ptr<WebPageRenderer> first;
        // Gives nothing for a short page or one with no clean place to cut; the whole page is then
        // the only delivery.
        if (loaded) first = WebPageRenderer::firstScreens(html, url, viewport.width, viewport.height);
        if (first) deliver(first, false);
        deliver(std::make_shared<WebPageRenderer>(html, url, viewport.width, resources), true);
    });
}

void WebView::commit(const std::string& html, const http::Request& request) {
    loading_ = false;
    // Going back removes the entry that goBack left in place, and a reload leaves the list alone.
    // From page A a link to B makes the list hold A; going back to A empties it.
    if (pendingType_ == WebNavigationType::BackForward) {
        if (!back_.empty()) back_.pop_back();
    } else if (pendingType_ != WebNavigationType::Reload && hasPage_) {
        // Needs the address of the page being left, so it must come before request_ is replaced
        // below.
        back_.push_back(request_.url);
    }
    request_ = request;
    source_ = html;
    title_ = titleOfPage(html);
    hasPage_ = true;
    resources_ = {};
    kept_.reset();
    styleSheetArrived_ = false;
    requested_.clear();
    // Requests of the old page may still be running. Their replies carry the old pageSerial_ and
    // return before they count down, so starting again from zero stays correct.
    resourcesInFlight_ = 0;
    arrivalsToLayOut_ = false;
    ++pageSerial_;
    setContentOffset({0, 0});
}

void WebView::show(std::shared_ptr<const WebPageRenderer> page) {
    *shown_ = std::move(page);
    // As wide as the view, whatever the page measures, while the height comes from the layout.
    setContentSize({bounds().size.width, (*shown_)->size().height});
    setNeedsDisplay();
    // The view may have changed width while the layout ran. If so, the page is laid out once more
    // before its resources are asked for; the margin of half a point keeps rounding from causing
    // endless layouts.
    if (std::abs((*shown_)->width() - layoutWidth()) > 0.5) layOut(source_, request_.url, request_, false);
    else fetchResources();
}

// Arrivals and changes of width both come through here, so several of them before one layout pass
// cost a single layout. Nothing is done during a load, because its page will replace this one.
void WebView::layoutSubviews() {
    ScrollView::layoutSubviews();
    const auto& page = *shown_;
    // A layout under way is followed by one with what arrived meanwhile, when it is delivered.
    if (page && !loading_ && !layingOut_ && (arrivalsToLayOut_ || std::abs(page->width() - layoutWidth()) > 0.5))
        layOut(source_, request_.url, request_, false);
}

void WebView::contentOffsetDidChange() { setNeedsDisplay(); }

void WebView::fetchResources() {
    const auto& page = *shown_;
    if (!page || loading_) return;
    std::weak_ptr<Responder> weak = weak_from_this();
    const std::uint64_t serial = pageSerial_;
    // Both kinds count toward the same limit, with pictures asked for first.
    for (bool image : {true, false}) {
        for (const std::string& url : image ? page->imageUrls() : page->styleSheetUrls()) {
            if (requested_.size() >= kMaxResources) return;
            // Runs after each layout at the right width, so addresses already asked for are
            // skipped. Failed ones stay in the list too, and are not tried again for this page.
            if (std::find(requested_.begin(), requested_.end(), url) != requested_.end()) continue;
            requested_.push_back(url);
            ++resourcesInFlight_;
            http::Session::shared().start(http::Request(http::Method::Get, url),
                                          [weak, url, image, serial](const http::Response& response) {
                auto view = std::static_pointer_cast<WebView>(weak.lock());
                if (!view || view->pageSerial_ != serial) return;
                // A failed reply is passed on as an empty body and not dropped, because it must
                // still be counted off resourcesInFlight_.
                view->resourceArrived(url, image, response.isSuccess() ? response.body : std::string(), serial);
            });
        }
    }
}

void WebView::resourceArrived(const std::string& url, bool image, const std::string& body, std::uint64_t serial) {
    std::weak_ptr<Responder> weak = weak_from_this();
    // Runs on the main queue at the end of a picture's path. It checks the page again, since
    // another may have been committed while the picture was being decoded.
    auto store = [weak, url, serial](std::shared_ptr<const Image> decoded, std::string css, bool isImage) {
        auto view = std::static_pointer_cast<WebView>(weak.lock());
        if (!view || view->pageSerial_ != serial) return;
        if (isImage) view->resources_.images[url] = std::move(decoded);
        else view->resources_.styleSheets[url] = std::move(css);
        if (view->resourcesInFlight_ > 0) --view->resourcesInFlight_;
        // What did not come, or is no picture, changes nothing on the page. The rest waits for the
        // layout pass, so the arrivals before it cost one layout between them.
        if ((isImage && view->resources_.images[url]) || (!isImage && !view->resources_.styleSheets[url].empty())) {
            view->arrivalsToLayOut_ = true;
            // A new stylesheet makes the next layout read the page anew; a picture leaves the kept
            // page usable.
            view->styleSheetArrived_ |= !isImage;
            view->layOutArrivals();
        } else if (view->arrivalsToLayOut_ && view->resourcesInFlight_ == 0) {
            // The last reply brought nothing, but earlier arrivals may still be waiting for it,
            // and now there is no reason to wait.
            view->layOutArrivals();
        }
    };
    if (!image) return store(nullptr, body, false);
    // Decoding is off the main queue, as the layout is.
    base::dispatch::global([store, body] {
        std::shared_ptr<const Image> decoded = body.empty() ? nullptr : Image::decode(body);
        base::dispatch::main([store, decoded] { store(decoded, {}, true); });
    });
}

// Chooses when arrivals are laid out: after the current layout if one is running, at the next
// layout pass if nothing more is expected, and otherwise after a sixtieth of a second. Ten
// pictures arriving within that delay cost one layout and not ten.
void WebView::layOutArrivals() {
    if (layingOut_) return;  // the layout under way is followed by one with them
    if (resourcesInFlight_ == 0) return setNeedsLayout();
    if (waitingForArrivals_) return;
    waitingForArrivals_ = true;
    std::weak_ptr<Responder> weak = weak_from_this();
    base::dispatch::after(1.0 / 60, [weak] {
        auto view = std::static_pointer_cast<WebView>(weak.lock());
        if (!view) return;
        view->waitingForArrivals_ = false;
        // A layout started in the meantime may already have taken the arrivals and cleared the
        // flag.
        if (view->arrivalsToLayOut_) view->setNeedsLayout();
    });
}

void WebView::tapped(Point p) {
    const auto& page = *shown_;
    if (!page) return;
    // The address from linkAt is already absolute, so unlike followLink this needs no resolving.
    if (auto link = page->linkAt(p)) start(http::Request(http::Method::Get, *link), WebNavigationType::LinkClicked);
}

// Leaves the page on screen as it is. Callers clear loading_ first, and self keeps the view alive
// should the delegate release it.
void WebView::fail(int code) {
    auto self = shared_from_this();
    if (auto d = delegate_.lock()) d->didFailLoadWithError(*this, code);
}

// No script is run. The one expression understood is document.title, with white space around it
// and semicolons after it allowed; anything else gives an empty string.
std::string WebView::stringByEvaluatingJavaScriptFromString(const std::string& script) const {
    std::string s = script;
    while (!s.empty() && (isAsciiSpace(s.back()) || s.back() == ';')) s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && isAsciiSpace(s[i])) ++i;
    return s.substr(i) == "document.title" ? title_ : std::string();
}

// A reference with a scheme stands on its own; otherwise the missing parts come from base. Against
// /news/today.html, "../teams/3" is joined to the folder /news/ and becomes /teams/3, while "?p=2"
// keeps the path and replaces only the query.
std::string WebView::resolveUrl(const std::string& base, const std::string& reference) {
    if (schemeLength(reference) > 0) {
        Parts r = split(reference);
        const auto hash = reference.find('#');
        r.path = removeDotSegments(r.path);
        return join(r, hash == std::string::npos ? "" : reference.substr(hash));
    }
    const Parts b = split(base);
    const auto hash = reference.find('#');
    const std::string fragment = hash == std::string::npos ? "" : reference.substr(hash);
    // Without a '#' the position is npos, and substr then returns the whole reference.
    const std::string ref = reference.substr(0, hash);
    Parts out = b;
    if (ref.rfind("//", 0) == 0) {
        // Starts with "//", so it names its own host and takes only the scheme from base.
        out = split(b.scheme + ":" + ref);
        out.path = removeDotSegments(out.path);
    } else if (ref.empty()) {
        // Same document: only the fragment changes.
    } else {
        Parts r = split(ref);
        out.query = r.query;
        if (r.path.empty()) {
            out.path = b.path;
        } else if (r.path[0] == '/') {
            out.path = removeDotSegments(r.path);
        } else {
            std::string dir;
            // A host with no path counts as its root folder, so "x" becomes "/x" and does not run
            // into the host's name.
            if (b.hasAuthority && b.path.empty()) dir = "/";
            else if (auto slash = b.path.rfind('/'); slash != std::string::npos) dir = b.path.substr(0, slash + 1);
            out.path = removeDotSegments(dir + r.path);
        }
    }
    return join(out, fragment);
}

std::string WebView::titleOfPage(const std::string& html) {
    // Used only for finding the tags; the title itself is cut from html, with its capitals kept.
    const std::string lower = lowered(html);
    std::size_t open = 0;
    while ((open = lower.find("<title", open)) != std::string::npos) {
        const std::size_t after = open + 6;
        // The name has to end here, so "<titlebar>" is passed over and the search goes on behind
        // it.
        if (after < lower.size() && (lower[after] == '>' || isAsciiSpace(lower[after]) || lower[after] == '/')) break;
        open = after;
    }
    if (open == std::string::npos) return {};
    const std::size_t start = lower.find('>', open);
    if (start == std::string::npos) return {};
    std::size_t end = lower.find("</title", start);
    // Without an end tag the title runs to the end of the page.
    if (end == std::string::npos) end = lower.size();
    const std::string raw = html.substr(start + 1, end - start - 1);
    std::string decoded;
    for (std::size_t i = 0; i < raw.size();) {
        if (raw[i] == '&') {
            // An '&' that starts no known entity gives 0 and is copied like any other character,
            // so "A & B" stays as written.
            if (std::size_t n = decodeEntity(raw, i, decoded)) {
                i += n;
                continue;
            }
        }
        decoded += raw[i++];
    }
    // As browsers do for the title: ASCII white space collapsed to one space and trimmed.
    std::string title;
    // A space is only remembered, and written before the next visible character. That drops white
    // space at both ends: " Results " becomes "Results". Entities are decoded by then, so "&#32;"
    // collapses too, while a no-break space is kept.
    bool space = false;
    for (char c : decoded) {
        if (isAsciiSpace(c)) {
            space = true;
            continue;
        }
        if (space && !title.empty()) title += ' ';
        space = false;
        title += c;
    }
    return title;
}

}  // namespace ui
