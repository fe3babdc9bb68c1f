#pragma once
// A feed list's paging cursor in the key-value store: the server's lastUpdateTime kept as it came
// (a number stays a number, a text a text), replaced only by a value whose integer is not 0, and
// sent back by the next load-more as text. The keys are device-wide and never reset.
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "base/Value.h"

class FeedCursor {
public:
    FeedCursor() = delete;

    // The integer of a reply value: a number's, or a text holding a decimal integer; else 0.
    static std::int64_t integerValue(const nlohmann::json& value);
    // What `store` writes for `value`: null when its integer is 0.
    static base::Value kept(const nlohmann::json& value);
    // Stores `value` under `key` when its integer is not 0; true when stored.
    static bool store(const char* key, const nlohmann::json& value);
    // The load-more parameter of a kept value: the text, a number in decimal without fraction, or
    // "(null)" for none.
    static std::string text(const base::Value& kept);
    // `text` of the value stored under `key`.
    static std::string parameter(const char* key);

    static constexpr const char* kNeverWritten = "(null)";
};
