/*
 * Runs ICU regular expressions on UTF-8 text by converting pattern and text to UTF-16 first. The
 * constructor compiles the pattern once, and copies of a Regex share the result and its pool of
 * idle matchers. A search borrows a matcher through a Lease, points it at the converted text, runs
 * it and passes the ICU status to ok(); the Lease then returns the matcher to the pool or drops
 * it.
 */
#include "base/Regex.h"

#include <unicode/regex.h>
#include <unicode/utypes.h>

#include <algorithm>
#include <climits>
#include <mutex>
#include <vector>

namespace base {

namespace {

// ICU takes a 32-bit length, so the size is capped at INT32_MAX rather than wrapping to a negative
// number; bytes beyond that are not looked at. Invalid UTF-8 becomes U+FFFD.
icu::UnicodeString unicode(std::string_view utf8) {
    const auto size = static_cast<int32_t>(std::min<std::size_t>(utf8.size(), INT32_MAX));
    return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), size));
}

}  // namespace

// A matcher costs more to make than a short match does, so finished ones wait here for the next
// call on any thread. Each call has a matcher of its own for as long as it runs.
struct Regex::Impl {
    // Limits what is kept, not how many calls may run: a fifth simultaneous call makes its own
    // matcher.
    static constexpr std::size_t kMostIdle = 4;

    std::unique_ptr<icu::RegexPattern> pattern;
    mutable std::mutex mutex;
    mutable std::vector<std::unique_ptr<icu::RegexMatcher>> idle;  // after pattern: gone before it

    class Lease {
    public:
        explicit Lease(const Impl& impl) : impl_(impl) {
            {
                // The lock covers just the pop. Making a new matcher happens outside it, so slow
                // creation does not hold up other threads.
                const std::lock_guard lock(impl_.mutex);
                if (!impl_.idle.empty()) {
                    matcher_ = std::move(impl_.idle.back());
                    impl_.idle.pop_back();
                }
            }
            if (!matcher_) {
                UErrorCode status = U_ZERO_ERROR;
                matcher_.reset(impl_.pattern->matcher(status));
                if (U_FAILURE(status)) matcher_.reset();
            }
        }
        // A matcher that failed is not trusted again.
        ~Lease() {
            if (!matcher_ || !reusable_) return;
            const std::lock_guard lock(impl_.mutex);
            // When the pool is full the matcher stays in matcher_ and is destroyed after the lock
            // is released.
            if (impl_.idle.size() < kMostIdle) impl_.idle.push_back(std::move(matcher_));
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        // The matcher set to search text, which must outlive the use; null when none could be made.
        icu::RegexMatcher* on(const icu::UnicodeString& text) {
            if (!matcher_) return nullptr;
            // ICU keeps a reference to the text instead of copying it. A pooled matcher still
            // refers to the text of an earlier call, so this reset must come before any other use.
            matcher_->reset(text);
            return matcher_.get();
        }
        bool ok(UErrorCode status) {
            // One failure sticks: a later good status does not make the matcher reusable again.
            if (U_FAILURE(status)) reusable_ = false;
            return reusable_;
        }

    private:
        const Impl& impl_;
        std::unique_ptr<icu::RegexMatcher> matcher_;
        bool reusable_ = true;
    };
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
    // Set last and only on success, which is what isValid() relies on.
    impl_ = std::move(impl);
}

bool Regex::fullMatch(std::string_view text) const {
    if (!impl_) return false;
    const icu::UnicodeString u = unicode(text);
    // Declared after u, so the matcher is given back before the text it refers to is destroyed.
    Impl::Lease lease(*impl_);
    icu::RegexMatcher* m = lease.on(u);
    if (!m) return false;
    UErrorCode status = U_ZERO_ERROR;
    const bool matches = m->matches(status);
    // ok() comes first so that a failure is recorded even when matches is false.
    return lease.ok(status) && matches;
}

bool Regex::find(std::string_view text) const { return firstMatch(text).has_value(); }

std::optional<RegexMatch> Regex::firstMatch(std::string_view text) const {
    if (!impl_) return std::nullopt;
    const icu::UnicodeString u = unicode(text);
    Impl::Lease lease(*impl_);
    icu::RegexMatcher* m = lease.on(u);
    if (!m) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const bool found = m->find(status);
    if (!lease.ok(status) || !found) return std::nullopt;
    RegexMatch match;
    // groupCount() leaves out group 0, hence the <=. A group that took no part starts at -1 and is
    // stored as an empty string, which keeps the later group numbers in place.
    for (int32_t g = 0; g <= m->groupCount(); ++g) {
        std::string group;
        if (m->start(g, status) >= 0) m->group(g, status).toUTF8String(group);
        match.groups.push_back(std::move(group));
    }
    const int32_t start = m->start(status), end = m->end(status);
    // ICU calls do nothing once status holds a failure, so this one check covers the loop and both
    // offsets.
    if (!lease.ok(status)) return std::nullopt;
    match.range = {static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)};
    return match;
}

}  // namespace base
