#pragma once
// How the app writes the addresses it opens and shares: a host and a path with one "/" between
// them, and the API server's own pages, which carry the current user's session.
#include <string>
#include <string_view>

class ModelUser;

class LinkBuilder {
public:
    LinkBuilder() = delete;

    // `host` and `path` with exactly one "/" between them, whether either side carries one.
    static std::string join(std::string_view host, std::string_view path);
    // A page of the API server opened for `user`: `path` below the API base, then "?" `query` and
    // the signing "&login_user_id=…&login_token=…&deviceId=ios" (0 and an empty token without a
    // user). The token goes only to this host.
    static std::string signedPage(std::string_view path, std::string_view query, const ModelUser* user);
};
