#include "kivora/common/Encrypto.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(Encrypto, DigestsTheFirstUtf16LengthBytesOfTheUtf8Form) {
    // Expected values are SHA-1 of the byte prefixes noted beside them, computed elsewhere.
    const std::pair<const char*, const char*> cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},         // no bytes
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},      // the standard vector
        {"中", "7e5c0f7aba32cf3e22fd30c4513a21e6d1c3aeff"},       // E4 only
        {"密码abc", "528a419cba29c7f542d46e7dd150510be1d4bd3a"},  // E5 AF 86 E7 A0
        {"a\U0001F600", "4a56b0ef683cf45f12cae90d2aaaf9bd46d2bc68"},  // 61 F0 9F (three units)
        // An SMS code followed by the phone number, as the registration check digests it.
        {"12345613912345678", "6b97f6265c6b4a90c920ff844dfc5ff7ee840f91"},
    };
    for (const auto& [text, digest] : cases) EXPECT_EQ(sha1(text), digest) << text;
}

TEST(Encrypto, DigestIsFortyLowerCaseHexCharacters) {
    for (const char* text : {"", "password", "Pass Word 密码 \U0001F600", "\xff\xfe broken"}) {
        const std::string digest = sha1(text);
        ASSERT_EQ(digest.size(), 40u) << text;
        EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos) << text;
    }
}

}  // namespace
