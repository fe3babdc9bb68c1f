/*
 * Runs a table of form texts through parseFormText and compares the whole map, so an extra key
 * fails as much as a missing one.
 */
#include "FormParams.h"

#include <gtest/gtest.h>

namespace {

TEST(FormParams, ParsesPairsAndKeepsWhatItCannotDecode) {
    const struct {
        const char* text;
        FormParams expected;
    } cases[] = {
        {"", {}},
        {"a=1&b=2", {{"a", "1"}, {"b", "2"}}},
        {"name=%E9%99%88+%E5%BF%97", {{"name", "陈 志"}}},
        {"flag&x=", {{"flag", ""}, {"x", ""}}},
        {"=orphan&&a=1&a=2", {{"a", "2"}}},  // empty keys dropped, the later pair wins
        {"p=%zz%4&q=100%", {{"p", "%zz%4"}, {"q", "100%"}}},
        {"k=a=b", {{"k", "a=b"}}},
    };
    for (const auto& c : cases) {
        // A new map for each case, as parseFormText adds to what the map already holds.
        FormParams parsed;
        parseFormText(c.text, parsed);
        EXPECT_EQ(parsed, c.expected) << c.text;
    }
}

}  // namespace
