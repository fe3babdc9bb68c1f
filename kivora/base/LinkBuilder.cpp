#include "kivora/base/LinkBuilder.h"

#include "kivora/common/KRString.h"
#include "kivora/model/AppConfig.h"
#include "kivora/model/ModelUser.h"

std::string LinkBuilder::join(std::string_view host, std::string_view path) {
    while (!host.empty() && host.back() == '/') host.remove_suffix(1);
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    std::string link(host);
    link += '/';
    link += path;
    return link;
}

std::string LinkBuilder::signedPage(std::string_view path, std::string_view query, const ModelUser* user) {
    std::string link = join(AppConfig::apiBaseUrl(), path);
    link += '?';
    link += query;
    link += "&login_user_id=" + std::to_string(user ? user->usersId : 0);
    link += "&login_token=" + encodeString(user ? user->userToken : std::string());
    return link + "&deviceId=ios";
}
