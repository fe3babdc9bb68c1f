#pragma once
// ICU regular expressions on UTF-8 texts. A pattern that does not compile gives a Regex that is
// not valid and matches nothing; nothing here throws. Safe to share between threads.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Text.h"

namespace base {

struct RegexMatch {
    // groups[0] is the whole match, then each capture group; a group that took no part is empty.
    std::vector<std::string> groups;
    Utf16Range range;  // of the whole match, in UTF-16 units of the searched text
};

class Regex {
public:
    explicit Regex(std::string_view pattern);

    bool isValid() const { return impl_ != nullptr; }
    const std::string& pattern() const { return pattern_; }
    const std::string& error() const { return error_; }  // why the pattern did not compile

    // The whole text matches (anchors in the pattern are not needed).
    bool fullMatch(std::string_view text) const;
    // A match anywhere in the text.
    bool find(std::string_view text) const;
    std::optional<RegexMatch> firstMatch(std::string_view text) const;

private:
    struct Impl;
    std::string pattern_, error_;
    std::shared_ptr<const Impl> impl_;
};

}  // namespace base
