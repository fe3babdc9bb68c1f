/*
 * Shows the web page of a post and turns links inside it into player pages. Every appearance runs
 * loadPost, which replaces the web view, builds the address with pageAddress, records it in
 * urlString and then starts the load. The web view's callbacks drive the overlay and ignore any
 * view but the current one. When a finished page is not urlString, linkedPlayer searches its
 * address for a player to push.
 */
#include "kivora/feed/DetailNewsViewController.h"

#include <cctype>
#include <cstdio>
#include <limits>

#include <curl/curl.h>

#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/base/LinkBuilder.h"
#include "kivora/base/VexorUtil.h"
#include "kivora/common/KRString.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/model/AppConfig.h"
#include "kivora/model/ModelUser.h"
#include "kivora/player/PlayerViewController.h"
#include "kivora/web/WebPageFrame.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

namespace {

struct ParsedUrl {
    std::string scheme, host;
};

// Scheme and host of an absolute address, lower-cased; nothing when it does not parse.
std::optional<ParsedUrl> parseUrl(const std::string& address) {
    // The handle and the strings curl_url_get hands out belong to the caller, so every path past
    // the null check runs down to the frees below.
    CURLU* url = curl_url();
    if (!url) return std::nullopt;
    std::optional<ParsedUrl> result;
    if (curl_url_set(url, CURLUPART_URL, address.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        if (curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK) {
            ParsedUrl parsed;
            parsed.scheme = scheme;
            if (curl_url_get(url, CURLUPART_HOST, &host, 0) == CURLUE_OK) parsed.host = host;
            // std::tolower is undefined for negative values other than EOF, which a plain char can
            // hold, hence the cast to unsigned char.
            for (auto* part : {&parsed.scheme, &parsed.host})
                for (char& c : *part) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            result = parsed;
        }
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(url);
    return result;
}

bool isWeb(const std::optional<ParsedUrl>& url) {
    return url && (url->scheme == "http" || url->scheme == "https") && !url->host.empty();
}

std::string decimal(std::int64_t n) {
    // The longest value, -9223372036854775808, takes 20 characters plus the terminator. The cast
    // below matches %lld, since std::int64_t need not be long long.
    char text[32];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(n));
    return text;
}

}  // namespace

// Whole host names are compared, so share.example.evil.test does not match share.example. A
// configured address without a host is passed over.
bool DetailNewsViewController::isOwnHost(const std::string& address) {
    const auto url = parseUrl(address);
    if (!isWeb(url)) return false;
    for (const std::string& own : {AppConfig::apiBaseUrl(), AppConfig::shareHost()}) {
        const auto ours = parseUrl(own);
        if (ours && !ours->host.empty() && ours->host == url->host) return true;
    }
    return false;
}

std::optional<std::string> DetailNewsViewController::pageAddress(const std::string& contentUrl, std::int64_t tweetsId,
                                                                 std::int64_t usersId, const std::string* userToken) {
    if (!isWeb(parseUrl(contentUrl))) return std::nullopt;
    // Post 57 and user 8 give ?tweetId=57&login_user_id=8, then the token for our own hosts, then
    // deviceId. A null userToken is sent to our own hosts as the text (null); for other hosts the
    // parameter is left out altogether.
    std::string address = contentUrl + "?tweetId=" + decimal(tweetsId) + "&login_user_id=" + decimal(usersId);
    // The session token goes to our own servers only.
    if (isOwnHost(contentUrl)) address += "&login_token=" + (userToken ? encodeString(*userToken) : std::string("(null)"));
    return address + "&deviceId=ios";
}

std::optional<std::int64_t> DetailNewsViewController::linkedPlayer(const std::string& address) {
    static constexpr std::string_view kKey = "userId";
    const auto at = address.find(kKey);
    if (at == std::string::npos) return std::nullopt;
    const std::size_t end = at + kKey.size();
    if (end == address.size()) return std::nullopt;
    std::int64_t id = 0;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // Skips the one character after the key, whatever it is, and stops at the first non-digit:
    // userId=123&x=1 gives 123 and userId=abc gives 0.
    for (std::size_t i = end + 1; i < address.size() && std::isdigit(static_cast<unsigned char>(address[i])); ++i) {
        const int digit = address[i] - '0';
        // The test comes before the multiplication because signed overflow is undefined. After
        // eighteen nines, a nineteenth fits only if id is at most 922337203685477579, so id
        // becomes the maximum, and further digits keep it there.
        id = id > (kMax - digit) / 10 ? kMax : id * 10 + digit;
    }
    return id;
}

std::string DetailNewsViewController::shareLink(std::int64_t tweetsId, std::int64_t usersId) {
    return LinkBuilder::join(AppConfig::shareHost(), kSharePath) + "?tweetId=" + decimal(tweetsId) +
           "&loginUserId=" + decimal(usersId);
}

std::string DetailNewsViewController::sharePicture(const std::string& imageUrl) {
    if (imageUrl.empty()) return kNoPhotoPicture;
    // img/p1.jpg becomes img/p1.jpg_200 under the image host, whereas the empty case above returns
    // the name of an image and not an address.
    return LinkBuilder::join(AppConfig::imageHost(), imageUrl + "_200");
}

void DetailNewsViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    progressHud = ui::make<KivoraProgressHud>();
    setNavigationBarWithTitle(kTitle);
    // Weak, because the controller owns the buttons and a strong reference held by a button would
    // form a cycle.
    std::weak_ptr<DetailNewsViewController> self = std::static_pointer_cast<DetailNewsViewController>(shared_from_this());
    auto holder = ui::make<ui::View>(ui::Rect{0, 0, 53, 20});
    holder->setBackgroundColor(ui::Color::clear());
    authorButton_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{0, 0, 17.5, 17.5});
    authorButton_->setImage(ui::Image::named("icon_playerinfo"), ui::ControlState::Normal);
    // palyerInfo is overloaded, and the cast picks the version without arguments.
    authorButton_->addTarget(self, static_cast<void (DetailNewsViewController::*)()>(&DetailNewsViewController::palyerInfo),
                             ui::ControlEvents::TouchUpInside);
    shareButton_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{33, 0, 20, 20});
    // The dash in this name is a full-width character; retyped as a plain hyphen it would name a
    // different image.
    shareButton_->setImage(ui::Image::named("icon－share"), ui::ControlState::Normal);
    shareButton_->addTarget(self, &DetailNewsViewController::share, ui::ControlEvents::TouchUpInside);
    holder->addSubview(authorButton_);
    holder->addSubview(shareButton_);
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(holder));
}

void DetailNewsViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    loadPost();
    kit::Services::analytics().beginPage(kAnalyticsPage);
}

void DetailNewsViewController::loadPost() {
    // A new view drops any linked page the old one had reached, and late callbacks from the old
    // view no longer match webView.
    webView = replaceWebView(*this, webView, std::static_pointer_cast<DetailNewsViewController>(shared_from_this()));
    webView->setBackgroundColor(kBackgroundColor);
    auto current = ModelUser::shareUser();
    user = current;
    // A guest has no token: the page gets the text a missing value formats as.
    const bool hasToken = current && !current->userToken.empty();
    const auto address = pageAddress(contentUrl, tweetsId, current ? current->usersId : 0,
                                     hasToken ? &current->userToken : nullptr);
    // Set before the request starts because didFinishLoad compares against it. It is empty when no
    // address could be built.
    urlString = address.value_or(std::string());
    if (!address) {
        KivoraProgressHud::showProgressPaneWithString(kFailureText, *view());
        return;
    }
    webView->loadRequest(http::Request(http::Method::Get, *address));
}

void DetailNewsViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(false, true);
    kit::Services::analytics().endPage(kAnalyticsPage);
}

void DetailNewsViewController::didStartLoad(ui::WebView& web) {
    if (&web != webView.get()) return;
    showOverlay(*progressHud, web);
}

void DetailNewsViewController::didFinishLoad(ui::WebView& web) {
    if (&web != webView.get()) return;
    hideOverlay(*progressHud);
    const std::string shown = web.request().url;
    // The post's own address may itself contain userId, as in posts/userId=5, and must not open a
    // player.
    if (shown == urlString) return;
    if (auto player = linkedPlayer(shown)) palyerInfo(*player);
}

void DetailNewsViewController::didFailLoadWithError(ui::WebView& web, int code) {
    // A cancelled load shows no failure text and leaves the overlay as it is.
    if (&web != webView.get() || code == ui::WebView::kCancelled) return;
    hideOverlay(*progressHud);
    KivoraProgressHud::showProgressPaneWithString(kFailureText, *view());
}

void DetailNewsViewController::palyerInfo() {
    kit::Services::analytics().event(kAuthorEvent);
    pushPlayer(authorId);
}

void DetailNewsViewController::palyerInfo(std::int64_t userId) {
    hideOverlay(*progressHud);
    pushPlayer(userId);
}

void DetailNewsViewController::pushPlayer(std::int64_t userId) {
    auto* nav = navigationController();
    if (!nav) return;
    auto player = std::make_shared<PlayerViewController>();
    player->isSub = true;
    player->sourceVC = 1;
    player->userID = decimal(userId);
    // The post's author, whoever the linked player is.
    player->chartName = userName;
    pushHidingBottomBar(player);
}

void DetailNewsViewController::share() {
    const auto current = ModelUser::shareUser();
    // Without a logged-in user the link carries loginUserId=0.
    VexorUtil::shareTweetsWithShareUrl(shareLink(tweetsId, current ? current->usersId : 0), *this, {}, kShareTitle,
                                       content, sharePicture(imageUrl));
}
