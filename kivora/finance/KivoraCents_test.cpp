#include "kivora/finance/KivoraCents.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

TEST(KivoraCentsTest, EverySplitAddsUpToTheWholeWithTheCentsLeftOverFirst) {
    for (std::int64_t total = 1; total <= 1000; ++total) {
        for (std::size_t members = 1; members <= 30; ++members) {
            const auto shares = KivoraCents::split(total, members);
            ASSERT_EQ(shares.size(), members);
            ASSERT_EQ(std::accumulate(shares.begin(), shares.end(), std::int64_t{0}), total)
                << total << " cents among " << members;
            // Never rising along the list, and never more than a cent apart.
            for (std::size_t k = 1; k < members; ++k) ASSERT_LE(shares[k], shares[k - 1]) << total << "/" << members;
            ASSERT_LE(shares.front() - shares.back(), 1) << total << "/" << members;
        }
    }
    EXPECT_EQ(KivoraCents::split(10000, 3), (std::vector<std::int64_t>{3334, 3333, 3333}));
    EXPECT_EQ(KivoraCents::split(-100, 3), (std::vector<std::int64_t>{-34, -33, -33}));
    EXPECT_TRUE(KivoraCents::split(100, 0).empty());
}

TEST(KivoraCentsTest, AmountTextsReadToTheCentAndWriteWithTwoDecimals) {
    const struct {
        std::optional<std::string> text;
        std::int64_t cents;
    } cases[] = {
        {"50", 5000},        {"33.33", 3333},   {"12.5", 1250},    {" 12.5元", 1250},  {"0.005", 1},
        {"12.344", 1234},    {"12.345", 1235},  {"-45.5", -4550},  {"-0.005", -1},     {".5", 50},
        {"+3", 300},         {"元", 0},         {"", 0},           {std::nullopt, 0},  {"-", 0},
        {"1e39", KivoraCents::kLargest},   {"-1e400", -KivoraCents::kLargest}, {"1.5e2", 15000}, {"3e-900", 0},
        {"2e", 200},         {"99999999999999999999", KivoraCents::kLargest},
        {"-99999999999999999999.99", -KivoraCents::kLargest},
    };
    for (const auto& c : cases) EXPECT_EQ(KivoraCents::of(c.text), c.cents) << c.text.value_or("(none)");
    EXPECT_EQ(KivoraCents::text(3334), "33.34");
    EXPECT_EQ(KivoraCents::text(5), "0.05");
    EXPECT_EQ(KivoraCents::text(-5), "-0.05");
    EXPECT_EQ(KivoraCents::text(10000), "100.00");
    EXPECT_EQ(KivoraCents::of(KivoraCents::text(-123456)), -123456);
}

}  // namespace
