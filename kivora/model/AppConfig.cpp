/*
 * Answers each setting from the process environment, falling back on the constant compiled into
 * the build. Nothing is cached, so a changed variable shows at the next call. Two settings do more
 * than this lookup: the API base gains a closing slash, and the news page is derived from the
 * guide site when it has no variable of its own.
 */
#include "kivora/model/AppConfig.h"

#include <cstdlib>

#include <curl/curl.h>

#include "BuildConfig.h"

std::string AppConfig::value(const char* name, const char* buildValue) {
    // The result is copied into a string at once, since a later change to the environment may
    // invalidate getenv's pointer.
    if (const char* v = std::getenv(name); v && *v) return v;
    return buildValue;
}

std::string AppConfig::apiBaseUrl() {
    std::string base = value("KIVORA_API_BASE_URL", KIVORA_BUILD_API_BASE_URL);
    // Paths are appended to the base, so it must end in "/".
    if (!base.empty() && base.back() != '/') base += '/';
    return base;
}

std::string AppConfig::imageHost() { return value("KIVORA_IMAGE_HOST", KIVORA_BUILD_IMAGE_HOST); }
std::string AppConfig::shareHost() { return value("KIVORA_SHARE_HOST", KIVORA_BUILD_SHARE_HOST); }
std::string AppConfig::guideSite() { return value("KIVORA_GUIDE_SITE", KIVORA_BUILD_GUIDE_SITE); }
std::string AppConfig::newsSite() {
    if (const char* v = std::getenv("KIVORA_NEWS_SITE"); v && *v) return v;
    // Stays in use when the guide site does not parse or has no host. With flags 0 curl also
    // refuses a text without a scheme.
    std::string host = "127.0.0.1";
    if (CURLU* url = curl_url()) {
        char* part = nullptr;
        // Only the host is taken over: a guide site on port 80 with a path still gives port 8888
        // and the fixed news path.
        if (curl_url_set(url, CURLUPART_URL, guideSite().c_str(), 0) == CURLUE_OK &&
            curl_url_get(url, CURLUPART_HOST, &part, 0) == CURLUE_OK && part && *part)
            host = part;
        // The part is curl's own allocation, so curl_free releases it, after host has copied it;
        // it accepts null when no host was found.
        curl_free(part);
        curl_url_cleanup(url);
    }
    return "http://" + host + ":8888/kivoranews/";
}

std::string AppConfig::productSite() { return value("KIVORA_PRODUCT_SITE", KIVORA_BUILD_PRODUCT_SITE); }
std::string AppConfig::appStoreUrl() { return value("KIVORA_APP_STORE_URL", KIVORA_BUILD_APP_STORE_URL); }
std::string AppConfig::mapKey() { return value("KIVORA_MAP_KEY", KIVORA_BUILD_MAP_KEY); }
std::string AppConfig::weChatAppId() { return value("KIVORA_WECHAT_APP_ID", KIVORA_BUILD_WECHAT_APP_ID); }
std::string AppConfig::weChatAppSecret() { return value("KIVORA_WECHAT_APP_SECRET", KIVORA_BUILD_WECHAT_APP_SECRET); }
std::string AppConfig::qqAppId() { return value("KIVORA_QQ_APP_ID", KIVORA_BUILD_QQ_APP_ID); }
std::string AppConfig::qqAppKey() { return value("KIVORA_QQ_APP_KEY", KIVORA_BUILD_QQ_APP_KEY); }
std::string AppConfig::serviceAppKey() { return value("KIVORA_SERVICE_APP_KEY", KIVORA_BUILD_SERVICE_APP_KEY); }
