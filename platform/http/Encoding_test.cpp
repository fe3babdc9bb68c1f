/*
 * Checks exact escaped texts and addresses, including empty input, non-ASCII bytes and repeated
 * keys.
 */
#include "http/Encoding.h"

#include <gtest/gtest.h>

namespace http {
namespace {

TEST(Encoding, PercentEscapeKeepsOnlyUnreservedBytes) {
    // The explicit length 2 keeps the NUL byte, which would otherwise end the text. Each Chinese
    // character is three UTF-8 bytes and so gives three escapes.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b+c", "a%20b%2Bc"},
        {"&=?#/%:", "%26%3D%3F%23%2F%25%3A"},
        {"中文", "%E4%B8%AD%E6%96%87"},
        {std::string("\x00\xff", 2), "%00%FF"},
        {"\r\n\"'", "%0D%0A%22%27"},
    };
    for (const auto& [raw, escaped] : cases) EXPECT_EQ(percentEscape(raw), escaped) << raw;
}

TEST(Encoding, PairsKeepTheirOrderAndDuplicates) {
    EXPECT_EQ(encodePairs({}), "");
    // "&" and "=" inside a key or value come out as %26 and %3D, so they cannot be taken for
    // separators.
    EXPECT_EQ(encodePairs({{"b", "2"}, {"a", "x y"}, {"b", ""}, {"k&", "="}}), "b=2&a=x%20y&b=&k%26=%3D");

    EXPECT_EQ(withQuery("http://h/p", {}), "http://h/p");
    EXPECT_EQ(withQuery("http://h/p", {{"a", "1"}}), "http://h/p?a=1");
    EXPECT_EQ(withQuery("http://h/p?x=0", {{"a", "1"}}), "http://h/p?x=0&a=1");
    EXPECT_EQ(withQuery("http://h/p?", {{"a", "1"}}), "http://h/p?a=1");
}

}  // namespace
}  // namespace http
