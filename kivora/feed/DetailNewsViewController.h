#pragma once
// The detail page of a post: the server's page of the post in a web view, rebuilt and loaded from
// its top on every appearance, with bar buttons for the author's player page and for sharing a
// link to the post. A link inside the page to an address naming a userId opens that player. The
// session token travels only to our own hosts.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kivora/base/BaseViewController.h"
#include "ui/WebView.h"

namespace ui {
class Button;
}
class KivoraProgressHud;
class ModelUser;

class DetailNewsViewController : public BaseViewController, public ui::WebViewDelegate {
public:
    static constexpr const char* kTitle = "详情";
    static constexpr const char* kAnalyticsPage = "动态详情页面";
    static constexpr const char* kAuthorEvent = "1084";
    static constexpr const char* kFailureText = "服务器忙，请稍后再试";
    static constexpr const char* kShareTitle = "凯沃";
    static constexpr const char* kSharePath = "/vantor_api/share_pages/tweet";
    static constexpr const char* kNoPhotoPicture = "icon";

    // Entry: set by the opener before the push.
    std::int64_t tweetsId = 0;
    // The first photo's path, if any.
    std::string imageUrl;
    std::string contentUrl;
    std::string content;
    // The author's name.
    std::string userName;
    // The author.
    std::int64_t authorId = 0;

    // The address the page built last.
    std::string urlString;
    std::shared_ptr<ModelUser> user;
    std::shared_ptr<ui::WebView> webView;
    std::shared_ptr<KivoraProgressHud> progressHud;

    // The post's page for `contentUrl`, the post and the user; nothing when `contentUrl` is no
    // http or https address. The login token is added only for our own hosts.
    static std::optional<std::string> pageAddress(const std::string& contentUrl, std::int64_t tweetsId,
                                                  std::int64_t usersId, const std::string* userToken);
    // True for an http or https address on the API server's or the share pages' host.
    static bool isOwnHost(const std::string& address);
    // The player a page address links to: the digits one character after the first "userId"
    // (0 without digits, saturated when too long); nothing when the address has no "userId" or
    // ends with it.
    static std::optional<std::int64_t> linkedPlayer(const std::string& address);
    // The share link of the post for that user.
    static std::string shareLink(std::int64_t tweetsId, std::int64_t usersId);
    // The share picture: the thumbnail of the first photo, else the bundled icon's name.
    static std::string sharePicture(const std::string& imageUrl);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void didStartLoad(ui::WebView& web) override;
    void didFinishLoad(ui::WebView& web) override;
    void didFailLoadWithError(ui::WebView& web, int code) override;

    // The author button.
    void palyerInfo();
    // The player page of `userId`, named after the post's author.
    void palyerInfo(std::int64_t userId);
    void share();

    ui::Button* authorButton() const { return authorButton_.get(); }
    ui::Button* shareButton() const { return shareButton_.get(); }

private:
    void loadPost();
    void pushPlayer(std::int64_t userId);

    std::shared_ptr<ui::Button> authorButton_, shareButton_;
};
