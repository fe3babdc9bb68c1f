#pragma once
// A feed list's paging cursor in the key-value store: the server's lastUpdateTime kept as it came
// (a number stays a number, a text a text), replaced only by a value whose integer is not 0, and
// sent back by the next load-more as text. The keys are device-wide and never reset.
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

class FeedCursor {
public:
    FeedCursor() = delete;

    // The integer of a reply value: a number's, or a text holding a decimal integer; else 0.
    static std::int64_t integerValue(const nlohmann::json& value);
    // Stores `value` under `key` when its integer is not 0; true when stored.
    static bool store(const char* key, const nlohmann::json& value);
    // The load-more parameter: the stored text, a number in decimal without fraction, or "(null)"
    // for a key never written.
    static std::string parameter(const char* key);

    static constexpr const char* kNeverWritten = "(null)";
};
