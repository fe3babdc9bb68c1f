#include "FinanceBook.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using json = nlohmann::json;

TEST(FinanceBook, ReadsAmountsAsTheBookAndTheClientWriteThemInCents) {
    const struct {
        json amount;
        std::int64_t cents;
        const char* text;
    } cases[] = {
        {"50", 5000, "50"},         {"-45.5", -4550, "-45.5"},   {"33.33", 3333, "33.33"},
        {"33.335", 3334, "33.34"},  {"0.05", 5, "0.05"},         {"12元", 1200, "12"},
        {" 7.1", 710, "7.1"},       {250, 25000, "250"},         {-310, -31000, "-310"},
        {12.5, 1250, "12.5"},       {"", 0, "0"},                {"abc", 0, "0"},
        {"-", 0, "0"},              {nullptr, 0, "0"},           {json::array(), 0, "0"},
        {"1e400", 100, "1"},        {1e300, 0, "0"},             {"99999999999999999999", 0, "0"},
        {std::numeric_limits<std::int64_t>::max(), 0, "0"},      {std::numeric_limits<std::int64_t>::min(), 0, "0"},
        {std::numeric_limits<std::uint64_t>::max(), 0, "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FinanceBook::cents(c.amount), c.cents) << c.amount.dump();
        EXPECT_EQ(FinanceBook::text(FinanceBook::cents(c.amount)), c.text) << c.amount.dump();
    }
    EXPECT_EQ(FinanceBook::number(15000), 150);
    EXPECT_EQ(FinanceBook::number(3333), 33.33);
}

TEST(FinanceBook, AFeeItemsFiguresFollowItsPeople) {
    const json item = {{"id", 1}, {"type", 0}, {"amount", 999}, {"done", "9"}, {"due", "9"},
                       {"feeList", json::array({{{"amount", "33.33"}, {"state", 0}},
                                                {{"amount", "33.33"}, {"state", 1}},
                                                {{"amount", "33.34"}, {"state", 1}},
                                                {{"amount", "50"}},                    // no state: neither
                                                {{"amount", "50"}, {"state", 2}},      // nor another value
                                                {{"amount", "50"}, {"state", "0"}},
                                                "not a person"})}};
    const json figures = FinanceBook::withFigures(item);
    EXPECT_EQ(figures["amount"], 33.33) << "what has been collected";
    EXPECT_EQ(figures["done"], "1");
    EXPECT_EQ(figures["undone"], "2");
    EXPECT_EQ(figures["due"], "66.67");
    EXPECT_EQ(figures["average"], "33.33");
    EXPECT_EQ(figures["feeList"], item["feeList"]);

    // Nobody yet: nothing collected, the amount per head it was made with.
    const json empty = FinanceBook::withFigures({{"type", 0}, {"average", "50"}});
    EXPECT_EQ(empty["amount"], 0);
    EXPECT_EQ(empty["due"], "0");
    EXPECT_EQ(empty["average"], "50");
    // Another unit keeps its amount and has no head counts.
    const json expense = FinanceBook::withFigures({{"type", 1}, {"amount", -310}, {"due", "5"}});
    EXPECT_EQ(expense["amount"], -310);
    EXPECT_EQ(expense["due"], "0");
    EXPECT_EQ(FinanceBook::withFigures({{"type", "0"}, {"amount", 5}})["amount"], 5) << "a type that is no number";
}

TEST(FinanceBook, TheSummaryArrearsAndOwnFeesComeFromTheUnits) {
    const json book = {
        {"units", json::array({
                      {{"id", 3}, {"type", 0}, {"description", "队费"}, {"date", "2016-05-02 00:00:00"},
                       {"feeList", json::array({{{"id", 31}, {"userId", 7}, {"name", "甲"}, {"amount", "50"}, {"state", 1}},
                                                {{"id", 32}, {"userId", 8}, {"name", "乙"}, {"amount", "50"}, {"state", 0}},
                                                {{"id", 33}, {"userId", 0}, {"name", "外援"}, {"amount", "50"}, {"state", 1}}})}},
                      {{"id", 2}, {"type", 1}, {"amount", -120.5}},
                      {{"id", 1}, {"type", 2}, {"amount", "300"}},
                      {{"id", 0}, {"type", 0},
                       {"feeList", json::array({{{"id", 11}, {"userId", 7}, {"amount", "33.33"}, {"state", 1}, {"date", "d"}},
                                                {{"id", 12}, {"userId", 8}, {"amount", "33.33"}, {"state", 1}}})}},
                      "broken",
                  })}};
    EXPECT_EQ(FinanceBook::summary(book), json::parse(R"({"balance": "229.5", "income": "350", "payout": "-120.5",
                                                          "notReceived": "166.66"})"));
    EXPECT_EQ(FinanceBook::summary(json::object())["balance"], "0");

    const json arrears = FinanceBook::arrears(book);
    ASSERT_EQ(arrears.size(), 2u) << "the member entered by name cannot be reminded";
    EXPECT_EQ(arrears[0], json::parse(R"({"userId": 7, "name": "甲", "amount": "83.33", "state": 1})"));
    EXPECT_EQ(arrears[1]["amount"], "33.33");

    const json books = json::array({book});
    const json fees = FinanceBook::ownFees(books, 7, {11});
    ASSERT_EQ(fees.size(), 2u);
    EXPECT_EQ(fees[0]["id"], 11) << "this session's fees first";
    EXPECT_EQ(fees[0]["date"], "d");
    EXPECT_EQ(fees[1], json::parse(R"({"id": 31, "fundDesc": "队费", "state": 1, "amount": "50",
                                       "date": "2016-05-02 00:00:00"})"));
    EXPECT_EQ(FinanceBook::ownTotal(books, 7), "83.33");
    EXPECT_EQ(FinanceBook::ownTotal(books, 8), "83.33") << "paid and unpaid";
    EXPECT_EQ(FinanceBook::ownTotal(books, 9), "0");
    EXPECT_TRUE(FinanceBook::ownFees(books, 0, {}).empty());
}

}  // namespace
