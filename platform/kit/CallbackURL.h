#pragma once
// The address another app opens ours with: "scheme://host/path?name=value&...". Query values are
// percent-decoded ('+' stays a plus); build() encodes everything but the unreserved characters.
#include <map>
#include <optional>
#include <string>

namespace kit {

struct CallbackURL {
    std::string scheme;  // lower case
    std::string host;
    std::string path;
    std::map<std::string, std::string> query;  // the first of repeated names wins

    static std::optional<CallbackURL> parse(const std::string& text);
    std::string build() const;
    // The value of a query item, or empty.
    std::string item(const std::string& name) const;
    bool has(const std::string& name) const { return query.count(name) != 0; }

    static std::string percentEncode(const std::string& text);
    static std::optional<std::string> percentDecode(const std::string& text);
};

}  // namespace kit
