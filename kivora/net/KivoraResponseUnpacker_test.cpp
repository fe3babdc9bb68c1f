/*
 * Feeds literal reply texts to the unpacker and compares the outcomes, largely from tables whose
 * rows pair a reply with its expected result. Where stored state could carry over, table rows get
 * a new unpacker each, because the failure text and the dictionary persist between calls. The
 * tests of the kept-text rule and of fetching share one unpacker across their calls, so there the
 * order of the checks is part of the test.
 */
#include "kivora/net/KivoraResponseUnpacker.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using nlohmann::json;

// 9007199254740993 is 2^53 + 1, which a double would round, so that row shows that integers do not
// pass through one. 18446744073709551615 is 2^64 - 1 and is clamped to the largest signed value.
// 12.9 and -2.7 give 12 and -2: cut toward zero, not rounded down.
TEST(KivoraResponseUnpacker, CheckNullAndNilNormalisesValues) {
    struct Case {
        const char* value;  // JSON text; nullptr for no value at all
        json expected;
    } cases[] = {
        {nullptr, ""},       {"null", ""},          {R"("")", ""},      {R"("ab")", "ab"},
        {"0", "0"},          {"12.9", "12"},        {"-2.7", "-2"},     {"true", "1"},
        {"false", "0"},      {"9007199254740993", "9007199254740993"},
        {"18446744073709551615", "9223372036854775807"},  {"[]", json()},
        {"[1]", json::parse("[1]")},                {R"({"a": 1})", json::parse(R"({"a": 1})")},
    };
    for (const auto& c : cases) {
        json parsed = c.value ? json::parse(c.value) : json();
        // A row without a value passes a null pointer, a different path from the JSON null of the
        // second row.
        EXPECT_EQ(KivoraResponseUnpacker::checkNullAndNil(c.value ? &parsed : nullptr), c.expected)
            << (c.value ? c.value : "(none)");
    }
}

// The row for status 0 reads "ynnnnynny": it passes AtLeastZero, TextIsZero and None. "00" also
// has the value 0 but loses TextIsZero, which compares the text. " 5abc" is read by its number
// despite the space and the letters.
TEST(KivoraResponseUnpacker, StatusTestsReadTheStatusAsThePlatformDoes) {
    using T = StatusTest;
    // The position in this array is the index into each row's letters, so a test added or moved
    // here needs the same change in every row.
    const T tests[] = {T::AtLeastZero, T::Positive,  T::AtLeastTwo,         T::EqualsOne, T::EqualsThree,
                       T::TextIsZero,  T::TextIsOne, T::PresentAndPositive, T::None};
    struct Case {
        // A std::string, since one row holds a NUL and gives its length: 13 characters of valid
        // JSON, the NUL and 7 more make 21. Built from a plain C string it would end at the NUL
        // and parse as status 1.
        std::string reply;
        const char* passes;  // one letter per test above: y passes, n fails
    } cases[] = {
        {R"({"status": 0})", "ynnnnynny"},
        {R"({"status": "0"})", "ynnnnynny"},
        {R"({"status": "00"})", "ynnnnnnny"},
        {R"({"status": 1})", "yynynnyyy"},
        {R"({"status": "2"})", "yyynnnnyy"},
        {R"({"status": 3})", "yyynynnyy"},
        {R"({"status": -1})", "nnnnnnnny"},
        {R"({"status": " 5abc"})", "yyynnnnyy"},
        {R"({"status": null})", "ynnnnnnny"},
        {R"({"status": "abc"})", "nnnnnnnny"},  // a text without a number is no status code
        {R"({"status": ""})", "nnnnnnnny"},
        {R"({"msg": "no status"})", "ynnnnnnny"},
        {"<html>error page</html>", "nnnnnnnny"},
        {"", "nnnnnnnny"},
        {R"({"status": 1)", "nnnnnnnny"},
        {std::string("{\"status\": 1}\0garbage", 21), "nnnnnnnny"},
        {R"({"status": 1} {"status": 2})", "nnnnnnnny"},
    };
    for (const auto& c : cases) {
        for (std::size_t i = 0; i < std::size(tests); ++i) {
            KivoraResponseUnpacker unpacker;
            // The envelope points into this unpacker, so the unpacker has to live until the check
            // is done.
            const json* envelope = unpacker.parseDataToDictionary(c.reply);
            EXPECT_EQ(unpacker.passes(tests[i], envelope), c.passes[i] == 'y') << c.reply << " test #" << i;
        }
    }
}

TEST(KivoraResponseUnpacker, ARefusalTextIsTheMsgOfARefusalOnly) {
    // The 600 lists are all closed, so only the depth is unusual. The status says success, so "ok"
    // must not come back as a failure text, whether or not the parser accepts that depth.
    const std::string deep = R"({"status":1,"msg":"ok","data":)" + std::string(600, '[') + std::string(600, ']') + "}";
    const struct {
        std::string reply;
        StatusTest test;
        const char* text;
    } cases[] = {
        {R"({"status":-1,"msg":"服务器维护中"})", StatusTest::AtLeastZero, "服务器维护中"},
        {R"({"status":"abc","msg":"维护"})", StatusTest::AtLeastZero, "维护"},
        {R"({"status":0,"msg":"未登录"})", StatusTest::EqualsOne, "未登录"},
        {R"({"status":1,"msg":"ok","data":"x"})", StatusTest::AtLeastZero, ""},  // success: no failure text
        {R"({"msg":"ok"})", StatusTest::AtLeastZero, ""},
        {R"({"status":-1})", StatusTest::AtLeastZero, ""},
        {deep, StatusTest::AtLeastZero, ""},
        {"<html>500</html>", StatusTest::AtLeastZero, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KivoraResponseUnpacker::refusalText(c.reply, c.test), c.text) << c.reply.substr(0, 60);
}

TEST(KivoraResponseUnpacker, ReplyThatIsNotJsonFailsEveryTest) {
    KivoraResponseUnpacker unpacker;
    EXPECT_EQ(unpacker.unpackAction("<html>502 Bad Gateway</html>", StatusTest::AtLeastZero, FailureRule::WithFallback),
              "服务器忙,请稍后再试");
    EXPECT_EQ(unpacker.unpackAction("", StatusTest::AtLeastZero, FailureRule::WithFallback), "服务器忙,请稍后再试");
    // A JSON reply keeps its reading: no status still passes status >= 0.
    EXPECT_EQ(unpacker.unpackAction(R"({"msg": ""})", StatusTest::AtLeastZero, FailureRule::WithFallback), "0");
    // This msg is stored as well as returned, so the KeptText check below starts from it and shows
    // that a missing msg clears it.
    EXPECT_EQ(unpacker.unpackAction(R"({"status": -1, "msg": "比赛已取消"})", StatusTest::AtLeastZero,
                                    FailureRule::WithFallback),
              "比赛已取消");
    // The kept-text rule: no msg, so the empty text (the controller's own then).
    EXPECT_EQ(unpacker.unpackAction("Bad Gateway", StatusTest::AtLeastZero, FailureRule::KeptText), "");
}

TEST(KivoraResponseUnpacker, FailureTextWithFallback) {
    struct Case {
        const char* reply;
        const char* result;
    } cases[] = {
        {R"({"status": -1})", "服务器忙,请稍后再试"},
        {R"({"status": -1, "msg": ""})", "服务器忙,请稍后再试"},
        {R"({"status": -1, "msg": null})", "服务器忙,请稍后再试"},
        {R"({"status": -1, "msg": {"a": 1}})", "服务器忙,请稍后再试"},
        {R"({"status": -1, "msg": "手机号已注册"})", "手机号已注册"},
        {"not json", "服务器忙,请稍后再试"},
        {R"({"status": 1})", "0"},
    };
    for (const auto& c : cases) {
        KivoraResponseUnpacker unpacker;
        EXPECT_EQ(unpacker.unpackAction(c.reply, StatusTest::Positive, FailureRule::WithFallback), c.result) << c.reply;
        // A success does not write the stored text, which here still has its initial value, so
        // only refusals are compared with it.
        if (std::string(c.result) != "0") {
            EXPECT_EQ(unpacker.serverReturnError(), c.result);
        }
    }
}

TEST(KivoraResponseUnpacker, KeptTextRuleKeepsTheLastTextForAnEmptyMessage) {
    KivoraResponseUnpacker unpacker;
    // Captures the unpacker by reference, so each call starts from the text the previous one left.
    auto refuse = [&](const char* reply) { return unpacker.unpackAction(reply, StatusTest::Positive, FailureRule::KeptText); };
    // Fresh: an empty msg gives the initial text.
    EXPECT_EQ(refuse(R"({"status": 0, "msg": ""})"), "服务器忙，稍后再试试^^");
    EXPECT_EQ(refuse(R"({"status": 0, "msg": "已签到"})"), "已签到");
    EXPECT_EQ(refuse(R"({"status": 0, "msg": ""})"), "已签到");
    // Success returns before recordFailure is reached, so the text of the last refusal survives
    // it.
    EXPECT_EQ(refuse(R"({"status": 1, "msg": ""})"), "0");
    EXPECT_EQ(unpacker.serverReturnError(), "已签到");
    // No msg at all: the empty text.
    EXPECT_EQ(refuse(R"({"status": 0})"), "");
    EXPECT_EQ(refuse(R"({"status": 0, "msg": null})"), "");
    // The same reply gave the initial text at first and gives an empty one now: the rule keeps
    // whatever is stored, and the calls before cleared it.
    EXPECT_EQ(refuse(R"({"status": 0, "msg": ""})"), "");
}

TEST(KivoraResponseUnpacker, FetchGivesTheEnvelopeOrNothing) {
    KivoraResponseUnpacker unpacker;
    const json* envelope = unpacker.unpackFetch(R"({"status": 1, "data": {"x": 1}})", StatusTest::Positive);
    ASSERT_TRUE(envelope);
    EXPECT_EQ(envelope->at("data").at("x"), 1);
    EXPECT_EQ(unpacker.requestSuccess(), "1");
    // The same address, not just equal content: the envelope is the stored dictionary. The next
    // fetch replaces it, so envelope must not be read after this check.
    EXPECT_EQ(unpacker.responseDictionary(), envelope);

    // A fetch that records nothing leaves the earlier text.
    EXPECT_FALSE(unpacker.unpackFetch(R"({"status": 0, "msg": "x"})", StatusTest::Positive));
    EXPECT_EQ(unpacker.serverReturnError(), "服务器忙，稍后再试试^^");
    EXPECT_FALSE(unpacker.unpackFetch(R"({"status": 0, "msg": "没有数据"})", StatusTest::Positive, FailureRule::WithFallback));
    EXPECT_EQ(unpacker.serverReturnError(), "没有数据");

    // Broken input gives nullptr and leaves no stored array either, so the return value and the
    // accessor agree.
    EXPECT_FALSE(unpacker.parseDataToArray("{broken"));
    EXPECT_FALSE(unpacker.responseAarry());
}
