/*
 * Draws a thousand identifiers and checks their length, their shape and that none repeats.
 */
#include <gtest/gtest.h>

#include <set>

#include "base/Regex.h"
#include "base/Uuid.h"

namespace {

TEST(Uuid, RandomVersionFourInUpperCase) {
    // The fourth group starts with 8, 9, A or B because its top two bits are fixed to 10.
    const base::Regex shape("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string uuid = base::uuidString();
        ASSERT_EQ(uuid.size(), 36u);
        ASSERT_TRUE(shape.fullMatch(uuid)) << uuid;
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

}  // namespace
