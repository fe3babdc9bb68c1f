#pragma once
// A pitch chosen before, as the pitch history keeps it: its id and name and when the game that
// used it was set ("yyyy-MM-dd HH:mm:ss"). A value the record lacks stays out of its dictionary.
#include <compare>
#include <optional>
#include <string>

#include "base/Value.h"

struct KRFeild {
    std::optional<std::string> feildID;
    std::optional<std::string> feildName;
    std::optional<std::string> lastGameTime;

    static constexpr const char* kIdKey = "feildID";
    static constexpr const char* kNameKey = "feildName";
    static constexpr const char* kTimeKey = "lastGameTime";

    // The three values by key name; a value that is not text is left out.
    static KRFeild initWithData(const base::Dictionary& d);
    base::Dictionary toDictionary() const;

    // Sorting with this puts the newest first: `other`'s time compared with this one's. A time
    // that does not read counts as the oldest, so the order stays total.
    std::weak_ordering compareWithLastGameTime(const KRFeild& other) const;
};
