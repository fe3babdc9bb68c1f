/*
 * Checks parsing of a full address, rejection of malformed ones, and that building and parsing
 * again keeps the query items.
 */
#include "kit/CallbackURL.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

TEST(CallbackURL, ParsesSchemeHostPathAndQuery) {
    auto url = CallbackURL::parse("WxApp://oauth/done?code=a%20b+c&state=&empty&code=second#frag");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme, "wxapp");
    EXPECT_EQ(url->host, "oauth");
    EXPECT_EQ(url->path, "/done");
    EXPECT_EQ(url->item("code"), "a b+c") << "the first of repeated names, plus kept";
    EXPECT_TRUE(url->has("state"));
    EXPECT_TRUE(url->has("empty"));
    EXPECT_FALSE(url->has("frag"));
}

TEST(CallbackURL, RejectsWhatIsNotAnAddress) {
    // Covers a missing separator, an empty scheme, a scheme starting with a digit or holding a
    // space, and escapes that are cut short or not hex.
    for (const char* bad : {"", "://host", "no scheme", "1ab://x", "a b://x", "s://h?x=%", "s://h?x=%4", "s://h?x=%g0"})
        EXPECT_FALSE(CallbackURL::parse(bad)) << bad;
}

TEST(CallbackURL, BuildThenParseGivesTheSameItems) {
    // The values hold separators and non-ASCII text, which would split or cut the query if build()
    // left them unencoded.
    CallbackURL url{"qq42", "oauth", "", {{"access_token", "a/b+c=d&e"}, {"state", "令牌 ?#"}}};
    auto back = CallbackURL::parse(url.build());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->query, url.query);
    EXPECT_EQ(back->scheme, "qq42");
}

}  // namespace
}  // namespace kit
