#pragma once
// The share service's stand-in: records the configuration and every share. A share succeeds when
// the platform's app is installed (WeChat for chat and Moments, QQ for friends and Qzone), unless a
// test forces the outcome. A sheet shows as the service's own (ShareSheet) and stays open until a
// person or a test picks a platform or cancels it.
#include <mutex>

#include "kit/Share.h"

namespace kit {

class ShareSheet;

class StandInShare : public Share {
public:
    struct Handler {
        std::string appId, secret, url;
    };
    struct Configuration {
        std::string appKey;
        bool logEnabled = false;
        Handler weChat, qq;
        std::vector<SharePlatform> hiddenWhenNotInstalled;
        ShareMessageType qqMessageType = ShareMessageType::Link;
        ShareMessageType weChatMessageType = ShareMessageType::Link;
        std::string title;
    };
    struct Record {
        SharePlatform platform;
        ShareContent content;
        bool fromSheet = false;
    };
    struct Sheet {
        std::string appKey;
        ShareContent content;
        std::vector<SharePlatform> platforms;  // those shown
        std::weak_ptr<ShareDelegate> delegate;
    };

    void setAppKey(const std::string& key) override;
    void setLogEnabled(bool enabled) override;
    void setWeChatHandler(const std::string& appId, const std::string& appSecret, const std::string& url) override;
    void setQQHandler(const std::string& appId, const std::string& appKey, const std::string& url) override;
    void hideNotInstalledPlatforms(const std::vector<SharePlatform>& platforms) override;
    void setQQMessageType(ShareMessageType type) override;
    void setWeChatMessageType(ShareMessageType type) override;
    void setTitle(const std::string& title) override;
    void share(SharePlatform platform, const ShareContent& content, std::weak_ptr<ShareDelegate> delegate) override;
    void presentShareSheet(const std::string& appKey, const ShareContent& content,
                           const std::vector<SharePlatform>& platforms, std::weak_ptr<ShareDelegate> delegate) override;
    bool handleOpenURL(const std::string& url) override;

    Configuration configuration() const;
    std::vector<Record> shares() const;
    std::optional<Sheet> openSheet() const;
    // The open sheet's view, while it shows.
    std::shared_ptr<ShareSheet> sheetView() const;
    // The user picks `platform` on the open sheet; false when no sheet is open or it does not show it.
    bool chooseSheetPlatform(SharePlatform platform);
    bool cancelSheet();
    // Forces every later share to succeed or fail; nullopt restores the installed-app rule.
    void setForcedOutcome(std::optional<bool> success);
    static bool isPlatformInstalled(SharePlatform platform);
    void reset();

private:
    void perform(SharePlatform platform, const ShareContent& content, std::weak_ptr<ShareDelegate> delegate,
                 bool fromSheet);
    void closeSheetView();

    mutable std::mutex mutex_;
    Configuration config_;
    std::vector<Record> shares_;
    std::optional<Sheet> sheet_;
    std::weak_ptr<ShareSheet> sheetView_;
    std::optional<bool> forced_;
};

}  // namespace kit
