/*
 * Pins down two ways of reading JSON values: filling the fields of a record, which leaves a field
 * alone when the value does not suit, and the strict helpers for required numbers, ids and flags.
 * The tests parse JSON snippets rather than build values by hand, so the number kinds are those
 * the parser produces. A failure in a table names its snippet, through SCOPED_TRACE or the
 * streamed message.
 */
#include "kivora/model/KeyValueRecord.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

// A 32-bit and a 64-bit field side by side, so one value shows where the two ranges part. Starting
// at 42 rather than 0 keeps an untouched field distinct from one set to 0.
struct Numbers {
    std::int32_t small = 42;
    std::int64_t wide = 42;

    static const KeyValueTable<Numbers>& keyValueTable() {
        static const KeyValueTable<Numbers> table{KV_PROPERTY(Numbers, small), KV_PROPERTY(Numbers, wide)};
        return table;
    }
};

}  // namespace

// A value a field cannot hold leaves the field as it was; 42 marks "left alone".
TEST(KeyValueRecord, NumbersPastAFieldsRangeLeaveItAlone) {
    // 4294967297 is 2^32 + 1, which plain narrowing would turn into 1, so 42 in the small field
    // proves it was turned away. The lowest 32-bit value is spelled -2147483647 - 1 because
    // 2147483648 does not fit in a 32-bit int.
    const struct {
        const char* json;
        std::int32_t small;
        std::int64_t wide;
    } cases[] = {
        {"2147483647", 2147483647, 2147483647},
        {"-2147483648", -2147483647 - 1, -2147483648LL},
        {"2147483648", 42, 2147483648LL},
        {"-2147483649", 42, -2147483649LL},
        {"4294967297", 42, 4294967297LL},
        {"9007199254740992", 42, 9007199254740992LL},  // 2^53
        {"9223372036854775807", 42, 9223372036854775807LL},
        {"18446744073709551615", 42, 42},  // past 64 bits
        {"1e19", 42, 42},
        {"-1e19", 42, 42},
        {"1.9", 1, 1},  // fractions are cut off
        {"-1.9", -1, -1},
        {"2147483647.5", 2147483647, 2147483647},
        {"\"4294967297\"", 42, 4294967297LL},  // a numeric text reads as its number
        {"\"12abc\"", 12, 12},
        {"true", 1, 1},
        {"[1]", 42, 42},
        {"{\"a\":1}", 42, 42},
        {"null", 42, 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto value = nlohmann::json::parse(c.json);
        Numbers record;
        // The same value goes under both keys, and the fresh record keeps one case from hiding the
        // result of another.
        kv::fill(record, Numbers::keyValueTable(), nlohmann::json{{"small", value}, {"wide", value}});
        EXPECT_EQ(record.small, c.small);
        EXPECT_EQ(record.wide, c.wide);
    }
}

// A value a record cannot be without: there, and a whole number or its decimal text.
TEST(KeyValueRecord, AWholeNumberIsThereAsANumberOrItsText) {
    // Zero and -2 count, since the question is only whether a whole number is there, not whether
    // it could be an id. "3x" fails here, although filling a field would take its leading digits.
    const struct {
        const char* element;
        bool whole;
    } cases[] = {
        {R"({"eventType":3})", true},       {R"({"eventType":"3"})", true},
        {R"({"eventType":0})", true},       {R"({"eventType":"3x"})", false},
        {R"({"eventType":""})", false},     {R"({"eventType":3.5})", false},
        {R"({"eventType":3.0})", true},     {R"({"eventType":-2})", true},
        {R"({"eventType":null})", false},   {R"({"eventType":{}})", false},
        {R"({"eventType":[3]})", false},    {R"({"eventType":true})", false},
        {R"({"other":3})", false},          {R"(["x"])", false},
        {"3", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kv::wholeNumberAt(nlohmann::json::parse(c.element), "eventType"), c.whole) << c.element;
}

// One rule for every id a row or a request is made from: a whole number above zero, however the
// server writes it; a 0/1 flag also reads true and false.
TEST(KeyValueRecord, AnIdIsAWholeNumberAboveZeroHoweverItIsWritten) {
    // The text of twenty nines and 1e30 must give nothing instead of some other id, while
    // 9000000000 checks that ids past 32 bits survive.
    const struct {
        const char* element;
        std::optional<std::int64_t> id;
    } cases[] = {
        {R"({})", std::nullopt},
        {R"({"id":null})", std::nullopt},
        {R"({"id":0})", std::nullopt},
        {R"({"id":"0"})", std::nullopt},
        {R"({"id":0.0})", std::nullopt},
        {R"({"id":-7})", std::nullopt},
        {R"({"id":"-7"})", std::nullopt},
        {R"({"id":"abc"})", std::nullopt},
        {R"({"id":""})", std::nullopt},
        {R"({"id":1.5})", std::nullopt},
        {R"({"id":"7x"})", std::nullopt},
        {R"({"id":true})", std::nullopt},
        {R"({"id":[7]})", std::nullopt},
        {R"({"id":1e30})", std::nullopt},
        {R"({"id":"99999999999999999999"})", std::nullopt},
        {R"({"id":18446744073709551615})", std::nullopt},
        {R"([7])", std::nullopt},
        {R"({"id":7})", 7},
        {R"({"id":"7"})", 7},
        {R"({"id":7.0})", 7},
        {R"({"id":901.0})", 901},
        {R"({"id":9000000000})", 9000000000LL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        const auto element = nlohmann::json::parse(c.element);
        EXPECT_EQ(kv::idAt(element, "id"), c.id);
        // Run on the same cases so that the row filter and the id reading cannot drift apart.
        EXPECT_EQ(kv::numberedRow(element, "id"), c.id.has_value());
    }
    // true is no id in the table above but reads as 1 for a flag; 1.0 takes the whole-number path.
    EXPECT_EQ(kv::flagAt(nlohmann::json::parse(R"({"f":true})"), "f"), 1);
    EXPECT_EQ(kv::flagAt(nlohmann::json::parse(R"({"f":false})"), "f"), 0);
    EXPECT_EQ(kv::flagAt(nlohmann::json::parse(R"({"f":1.0})"), "f"), 1);
    EXPECT_EQ(kv::flagAt(nlohmann::json::parse(R"({"f":"x"})"), "f"), std::nullopt);
}
