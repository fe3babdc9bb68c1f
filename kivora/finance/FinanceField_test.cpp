#include "kivora/finance/FinanceField.h"

#include <gtest/gtest.h>

#include "kivora/finance/KivoraFinanceUnitModel.h"
#include "kivora/finance/KivoraMyFundUnitModel.h"
#include "kivora/model/KivoraFeeListMember.h"

using nlohmann::json;
using Text = std::optional<std::string>;

namespace {

// A value under every key a unit reads, or no key at all.
KivoraFinanceUnitModel unitWith(const std::optional<json>& value) {
    json data = json::object();
    if (value)
        for (const char* key : {"description", "amount", "date", "type"}) data[key] = *value;
    return KivoraFinanceUnitModel(data);
}

}  // namespace

TEST(FinanceFieldTest, EachConversionOfEachKindOfValue) {
    struct Case {
        const char* name;
        std::optional<json> value;
        Text text, amount, day;
        std::int64_t integer;
    };
    const Case cases[] = {
        {"missing", std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0},
        {"null", json(nullptr), "", "0", "", 0},
        {"text", json("球衣"), "球衣", "0", "", 0},
        {"empty text", json(""), "", "0", "", 0},
        {"12.9", json(12.9), "12", "12", "", 12},
        {"-7.5", json(-7.5), "-7", "-7", "", -7},
        {"empty list", json::array(), std::nullopt, "0", "", 0},
        {"object", json{{"a", 1}}, std::nullopt, "0", "", 0},
        {"decimal text", json("12.5"), "12.5", "12", "", 12},
        {"negative text", json("-30"), "-30", "-30", "", -30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto u = unitWith(c.value);
        EXPECT_EQ(u.financeUnitDescription, c.text);
        EXPECT_EQ(u.financeAmount, c.amount);
        EXPECT_EQ(u.financeDate, c.day);
        EXPECT_EQ(u.financeUnitType, c.integer);
        // The one text conversion of every record.
        if (c.value) {
            EXPECT_EQ(KivoraFinanceUnitModel::checkNullAndNil(*c.value), c.text);
            EXPECT_EQ(KivoraMyFundUnitModel::checkNullAndNil(*c.value), c.text);
        }
    }
}

TEST(FinanceFieldTest, OnlyAFullDateTimeGivesADay) {
    struct Case {
        json value;
        std::string day;
    };
    const Case cases[] = {
        {"2016-03-05 20:15:00", "2016-03-05"},
        {"2016-03-05", ""},
        {"2016-13-45 99:00:00", ""},
        {"2016-03-05 20:15:00 extra", ""},
        {1457180100, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KivoraFinanceUnitModel(json{{"date", c.value}}).financeDate, c.day) << c.value.dump();
        EXPECT_EQ(KivoraMyFundUnitModel(json{{"date", c.value}}).financeDate, c.day) << c.value.dump();
    }
}

TEST(FinanceFieldTest, AnAmountOfTwelveAndAHalfPerRecord) {
    // Units and own fees keep whole numbers; a fee member keeps a text as sent.
    for (const json& v : {json(12.5), json("12.5")}) {
        EXPECT_EQ(KivoraFinanceUnitModel(json{{"amount", v}}).financeAmount, "12") << v.dump();
        EXPECT_EQ(KivoraMyFundUnitModel(json{{"amount", v}}).financeAmount, "12") << v.dump();
    }
    EXPECT_EQ(KivoraFeeListMember(json{{"amount", 12.5}}).amount, "12");
    EXPECT_EQ(KivoraFeeListMember(json{{"amount", "12.5"}}).amount, "12.5");
    EXPECT_EQ(KivoraFeeListMember(json{{"amount", nullptr}}).amount, "");
}
