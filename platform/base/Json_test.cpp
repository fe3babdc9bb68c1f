/*
 * Tests parsing, printing and the Value bridge. The first test feeds parseJson texts it must
 * refuse, the next ones check good input and exact printed output. The last sends one Value of
 * many kinds through JSON text and back, and checks which kinds survive and which change.
 */
#include "base/Json.h"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>

namespace {

using base::Dictionary;
using base::List;
using base::Value;
using nlohmann::json;

TEST(Json, BadInputGivesNothing) {
    // 100000 open brackets, far beyond kMaxJsonDepth, so the nesting scan has to refuse them
    // before the parser runs.
    std::string deep(100000, '[');
    // The two quotes make this text two bytes longer than the limit, though it is otherwise valid
    // JSON.
    std::string huge = "\"" + std::string(base::kMaxJsonBytes, 'a') + "\"";
    struct Case {
        const char* why;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"blank", "  \n\t"},
        {"unterminated object", "{\"a\":1"},
        {"trailing comma", "[1,]"},
        {"single quotes", "{'a':1}"},
        {"bare word", "nul"},
        {"html error page", "<html><body>502 Bad Gateway</body></html>"},
        {"trailing garbage", "{} x"},
        {"comment", "/* c */ {}"},
        {"nan literal", "[NaN]"},
        {"invalid utf-8", "\"\xc3\x28\""},
        {"bad escape", "\"\\x41\""},
        {"lone surrogate escape", "\"\\ud800\""},
        {"nul byte", std::string("{\"a\":\0}", 7)},
        {"garbage after a nul", std::string("{\"status\":1}\0garbage", 20)},
        {"a second value after a nul", std::string("{\"status\":\"1\",\"msg\":\"a\"}\0{\"status\":-1}", 38)},
        {"number then nul", std::string("123\0", 4)},
        {"nul inside a string", std::string("\"a\0b\"", 5)},
        {"too deep", deep},
        {"too large", huge},
    };
    // The NUL cases are built with explicit lengths, since a plain C string would stop at the NUL
    // and lose what follows. A failure prints the reason and not the text, which can be over 32
    // MB.
    for (const auto& c : cases) EXPECT_FALSE(base::parseJson(c.text)) << c.why;
}

TEST(Json, GoodInputParses) {
    auto j = base::parseJson(" {\"name\":\"张三\",\"list\":[1,-2,3.5,true,null],\"s\":\"a\\\"b\\u4e2d\"} ");
    ASSERT_TRUE(j);
    EXPECT_EQ((*j)["name"], "张三");
    EXPECT_EQ((*j)["list"].size(), 5u);
    EXPECT_EQ((*j)["s"], "a\"b中");
    // Brackets inside strings do not count toward nesting.
    std::string manyBrackets = "\"" + std::string(10000, '[') + "\"";
    // 10000 brackets would break the limit of 512 if the scan counted them.
    EXPECT_TRUE(base::parseJson(manyBrackets));
    // A bare number is a whole document; the top level need not be an object or array.
    EXPECT_EQ(base::parseJson("3"), json(3));
}

TEST(Json, DumpReplacesInvalidUtf8AndIndents) {
    // The lone 0xff byte is not valid UTF-8 and must come out as EF BF BD, the encoding of U+FFFD.
    json j = {{"a", std::string("x\xff" "y")}, {"b", {1, 2}}};
    EXPECT_EQ(base::dumpJson(j), "{\"a\":\"x\xef\xbf\xbdy\",\"b\":[1,2]}");
    EXPECT_EQ(base::dumpJson(json::array({json::object({{"k", "中"}})}), true), "[\n  {\n    \"k\": \"中\"\n  }\n]");
}

TEST(Json, ValueBridgeKeepsKinds) {
    const auto when = base::Date(std::chrono::seconds(1450137600));
    Value v = Dictionary{
        {"text", "中文"}, {"int", -5},     {"real", 2.0},    {"yes", true},
        {"none", Value()}, {"data", base::Bytes{'f', 'o', 'o'}}, {"date", when},
        {"list", List{1, "a", List{}}}, {"dict", Dictionary{{"k", Dictionary{}}}},
    };
    json j = base::jsonFromValue(v);
    EXPECT_EQ(j["data"], "Zm9v");
    EXPECT_EQ(j["date"], 1450137600);
    // 2.0 must stay a float here, and be printed as one, or it would read back as an integer and
    // fail the type check further down.
    EXPECT_TRUE(j["real"].is_number_float());
    EXPECT_TRUE(j["none"].is_null());
    EXPECT_EQ(base::jsonFromValue(base::Date(std::chrono::milliseconds(1500))), 1.5);

    // Goes through printed text and not just the tree, so number formatting and parsing are
    // covered too.
    Value back = base::valueFromJson(*base::parseJson(base::dumpJson(j)));
    Dictionary d = back.asDictionary();
    // "data" and "date" are left out because JSON has no such kinds: they return as the text
    // "Zm9v" and the integer 1450137600, checked separately below.
    for (const char* same : {"text", "int", "real", "yes", "none", "list", "dict"})
        EXPECT_EQ(d[same], v.asDictionary()[same]) << same;
    EXPECT_EQ(d["real"].type(), Value::Type::Double);
    EXPECT_EQ(d["data"], Value("Zm9v"));
    EXPECT_EQ(d["date"], Value(1450137600));

    // The largest unsigned 64-bit number does not fit a signed one and becomes a double; the
    // largest signed one, on the next line, must stay exact.
    EXPECT_EQ(base::valueFromJson(json(18446744073709551615ULL)).type(), Value::Type::Double);
    EXPECT_EQ(base::valueFromJson(json(9223372036854775807ULL)), Value(9223372036854775807LL));
}

}  // namespace
