/*
 * Runs the phone check over texts paired with the expected answer, then over a missing text. The
 * rows sit on the rule's edges: the accepted prefixes, their neighbours 12 and 16, one digit short
 * or over, and stray characters.
 */
#include "kivora/common/Validater.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(Validater, IsPhone) {
    const std::pair<const char*, bool> cases[] = {
        {"13912345678", true},
        {"14012345678", true},
        {"15912345678", true},
        {"17012345678", true},
        {"18912345678", true},
        {"19812345678", true},
        {"198", true},  // any text after "198" passes
        {"198abc", true},
        {"16912345678", false},
        {"12912345678", false},
        {"1391234567", false},    // ten digits
        {"139123456789", false},  // twelve
        {"139 1234 5678", false},
        {"1391234567a", false},
        {"13912345678\n", false},
        {" 13912345678", false},
        {"+8613912345678", false},
        {"", false},
        {"19", false},
    };
    // The text goes into the message because a failure in a loop names the same line for every
    // row.
    for (const auto& [text, phone] : cases) EXPECT_EQ(Validater::isPhone(text), phone) << text;
    EXPECT_FALSE(Validater::isPhone(std::nullopt));
}

}  // namespace
