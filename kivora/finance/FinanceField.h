#pragma once
// How the finance records fill themselves: one table a record, each row a server key, the
// conversion it takes and the field it sets. A key that is missing leaves its field alone.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

enum class FinanceConversion {
    Text,         // null "", a text itself, a number its integer part; lists and objects unset
    WholeAmount,  // the integer part of a number or of decimal text, "0" when unreadable
    DayDate,      // "yyyy-MM-dd HH:mm:ss" in the device zone to "yyyy-MM-dd", else ""
    Integer,      // a number or a text's decimal integer; null and other values 0
    NonZero,      // 1 when the integer reading is not 0, else 0
};

// The text conversions; nothing (unset) only for Text of a list or an object.
std::optional<std::string> convertFinanceText(FinanceConversion conversion, const nlohmann::json& value);
std::int64_t convertFinanceInteger(FinanceConversion conversion, const nlohmann::json& value);

template <class Record>
struct FinanceField {
    const char* key;
    FinanceConversion conversion;
    std::optional<std::string> Record::*text = nullptr;
    std::int64_t Record::*integer = nullptr;

    static void fill(Record& record, const nlohmann::json& data, std::span<const FinanceField> table) {
        if (!data.is_object()) return;
        for (const FinanceField& f : table) {
            const auto it = data.find(f.key);
            if (it == data.end()) continue;
            if (f.text) record.*f.text = convertFinanceText(f.conversion, *it);
            if (f.integer) record.*f.integer = convertFinanceInteger(f.conversion, *it);
        }
    }
};
