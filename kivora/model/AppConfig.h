#pragma once
// The values fixed at build time (API server base URL, image host, share-page host, guide site).
// Each can be overridden by an environment variable of the same name, so tests and the simulator
// point the app at a loopback server.
#include <string>

class AppConfig {
public:
    // KIVORA_API_BASE_URL; ends in "/".
    static std::string apiBaseUrl();
    // KIVORA_IMAGE_HOST
    static std::string imageHost();
    // KIVORA_SHARE_HOST
    static std::string shareHost();
    // KIVORA_GUIDE_SITE
    static std::string guideSite();
    // KIVORA_NEWS_SITE: the feed's news start page; by default plain http on the guide site's
    // host, port 8888, "/kivoranews/".
    static std::string newsSite();
    // KIVORA_PRODUCT_SITE: the about page.
    static std::string productSite();
    static std::string appStoreUrl();
    // Keys of the outside services: KIVORA_MAP_KEY, KIVORA_WECHAT_APP_ID, KIVORA_WECHAT_APP_SECRET,
    // KIVORA_QQ_APP_ID, KIVORA_QQ_APP_KEY. The secret and the key are never logged.
    static std::string mapKey();
    static std::string weChatAppId();
    static std::string weChatAppSecret();
    static std::string qqAppId();
    static std::string qqAppKey();
    // KIVORA_SERVICE_APP_KEY: one key for the analytics, push, share and feedback services; never logged.
    static std::string serviceAppKey();

    // The environment value of `name` when set and not empty, else `buildValue`.
    static std::string value(const char* name, const char* buildValue);
};
