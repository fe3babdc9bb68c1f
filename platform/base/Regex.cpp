#include "base/Regex.h"

#include <unicode/regex.h>
#include <unicode/utypes.h>

#include <algorithm>
#include <climits>

namespace base {

namespace {

icu::UnicodeString unicode(std::string_view utf8) {
    const auto size = static_cast<int32_t>(std::min<std::size_t>(utf8.size(), INT32_MAX));
    return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), size));
}

}  // namespace

struct Regex::Impl {
    std::unique_ptr<icu::RegexPattern> pattern;
};

Regex::Regex(std::string_view pattern) : pattern_(pattern) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError where;
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(unicode(pattern), 0, where, status));
    if (U_FAILURE(status) || !compiled) {
        error_ = std::string(u_errorName(status)) + " at offset " + std::to_string(where.offset);
        return;
    }
    auto impl = std::make_shared<Impl>();
    impl->pattern = std::move(compiled);
    impl_ = std::move(impl);
}

bool Regex::fullMatch(std::string_view text) const {
    if (!impl_) return false;
    const icu::UnicodeString u = unicode(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> m(impl_->pattern->matcher(u, status));
    return U_SUCCESS(status) && m->matches(status) && U_SUCCESS(status);
}

bool Regex::find(std::string_view text) const { return firstMatch(text).has_value(); }

std::optional<RegexMatch> Regex::firstMatch(std::string_view text) const {
    if (!impl_) return std::nullopt;
    const icu::UnicodeString u = unicode(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> m(impl_->pattern->matcher(u, status));
    if (U_FAILURE(status) || !m->find(status) || U_FAILURE(status)) return std::nullopt;
    RegexMatch match;
    for (int32_t g = 0; g <= m->groupCount(); ++g) {
        std::string group;
        if (m->start(g, status) >= 0) m->group(g, status).toUTF8String(group);
        match.groups.push_back(std::move(group));
    }
    const int32_t start = m->start(status), end = m->end(status);
    if (U_FAILURE(status)) return std::nullopt;
    match.range = {static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)};
    return match;
}

}  // namespace base
