#pragma once
// The social share service: shares a text, an image or a link to WeChat (chat or Moments) or QQ
// (friends or Qzone), directly or through a sheet of platforms; results go to a weak delegate on
// the main queue.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {

enum class SharePlatform { WeChatSession, WeChatTimeline, QQ, Qzone };

// "wxsession", "wxtimeline", "qq", "qzone".
std::string sharePlatformName(SharePlatform platform);
std::optional<SharePlatform> sharePlatformNamed(const std::string& name);

enum class ShareMessageType { Link, Image };

struct ShareContent {
    std::string title;
    std::string text;
    std::vector<std::uint8_t> image;  // encoded picture, may be empty
    std::string url;                  // the link, may be empty
};

struct ShareResult {
    static constexpr int kSuccess = 200;
    static constexpr int kFailed = 510;

    int responseCode = kFailed;
    SharePlatform platform = SharePlatform::WeChatSession;
    bool success() const { return responseCode == kSuccess; }
};

enum class ShareSheetClosing { Shared, Cancelled };

class ShareDelegate {
public:
    virtual ~ShareDelegate() = default;
    virtual void shareDidFinish(const ShareResult&) {}
    virtual void shareSheetDidClose(ShareSheetClosing) {}
};

class Share {
public:
    virtual ~Share() = default;

    // Configuration. Keys and secrets are settings; the service never logs them.
    virtual void setAppKey(const std::string& key) = 0;
    virtual void setLogEnabled(bool enabled) = 0;
    virtual void setWeChatHandler(const std::string& appId, const std::string& appSecret, const std::string& url) = 0;
    virtual void setQQHandler(const std::string& appId, const std::string& appKey, const std::string& url) = 0;
    // These platforms are left out of sheets while their app is not installed.
    virtual void hideNotInstalledPlatforms(const std::vector<SharePlatform>& platforms) = 0;
    virtual void setQQMessageType(ShareMessageType type) = 0;
    virtual void setWeChatMessageType(ShareMessageType type) = 0;
    virtual void setTitle(const std::string& title) = 0;

    virtual void share(SharePlatform platform, const ShareContent& content, std::weak_ptr<ShareDelegate> delegate) = 0;
    // Offers `platforms` (the visible ones) to the user; the platform picked is shared to.
    virtual void presentShareSheet(const std::string& appKey, const ShareContent& content,
                                   const std::vector<SharePlatform>& platforms,
                                   std::weak_ptr<ShareDelegate> delegate) = 0;
    // True when the address is the share service's own callback.
    virtual bool handleOpenURL(const std::string& url) = 0;
};

}  // namespace kit
