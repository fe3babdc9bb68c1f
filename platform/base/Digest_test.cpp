/*
 * Checks the SHA-1, MD5 and Base64 helpers against fixed expected texts. SHA-1 is taken from a
 * string, from bytes and as a raw digest passed to hexString, and the three routes must agree.
 * Base64 uses one table for both directions, while malformed texts must give nullopt.
 */
#include <gtest/gtest.h>

#include "base/Digest.h"

namespace {

TEST(Digest, KnownVectors) {
    struct Case {
        std::string data, sha1, md5;
    } cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12",
         "9e107d9d372bb6826bd81d3542a419d6"},
        {"中文", "7be2d2d20c106eee0836c9bc2b939890a78e8fb3", "a7bac2239fcdcb3a067903d8077c4a07"},
        {"足球队 Kivora", "7151265b0a56bd030234344a3ec15e868b41fddc", "b55c38923d9aae7e7229b4422a1e9803"},
        {std::string("\xe4", 1), "7e5c0f7aba32cf3e22fd30c4513a21e6d1c3aeff", ""},  // a text cut inside a character
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base::sha1Hex(c.data), c.sha1) << c.data;
        // An empty md5 means the row has no expected MD5; its SHA-1 is still checked by all three
        // routes.
        if (!c.md5.empty()) {
            EXPECT_EQ(base::md5Hex(c.data), c.md5) << c.data;
        }
        const base::Bytes bytes(c.data.begin(), c.data.end());
        EXPECT_EQ(base::sha1Hex(bytes), c.sha1);
        EXPECT_EQ(base::hexString(base::sha1(bytes)), c.sha1);
    }
    EXPECT_EQ(base::sha1("x").size(), 20u);
    EXPECT_EQ(base::md5("x").size(), 16u);
}

TEST(Digest, Base64RoundTripsTheStandardVectors) {
    struct Case {
        std::string data, encoded;
    } cases[] = {
        {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string("\xff\xfe\x00", 3), "//4A"},
    };
    // In the last row the explicit length 3 keeps the zero byte. FF FE 00 splits into the 6-bit
    // values 63, 63, 56 and 0, hence "//4A".
    for (const auto& c : cases) {
        EXPECT_EQ(base::base64Encode(c.data), c.encoded);
        EXPECT_EQ(base::base64Decode(c.encoded), base::Bytes(c.data.begin(), c.data.end())) << c.encoded;
    }
}

TEST(Digest, Base64RefusesWhatIsNotBase64) {
    // Padding must complete a group of four and end the text: "Zg=" is one character short, and
    // "Zg==Zm9v" goes on after its padding.
    for (const char* text : {"Zg=", "Z===", "Zm9v\n", "Zg==Zm9v", "Zm9*", "Zm=v", "===="})
        EXPECT_EQ(base::base64Decode(text), std::nullopt) << text;
}

}  // namespace
