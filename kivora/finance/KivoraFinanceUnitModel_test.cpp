/*
 * Checks how three finance models read server JSON: a single unit, a team's summary with its page
 * of units, and one of the user's own fees. The cases feed in values of mixed JSON types and
 * compare the fields that come out, so they pin down the conversions as well as the difference
 * between a missing key and an empty value. Nothing here needs a server or a screen.
 */
#include "kivora/finance/KivoraFinanceUnitModel.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kivora/finance/KivoraMyFundUnitModel.h"
#include "kivora/finance/KivoraTeamFinanceDetailModel.h"
#include "kivora/model/KivoraFeeListMember.h"

using nlohmann::json;

TEST(KivoraFinanceUnitModelTest, TheCategoryCodeGivesKindCodeAndListText) {
    struct Case {
        json type;
        std::int64_t financeType, code;
        std::string text;
    };
    // Each row is the "type" sent, then the expected kind, code and text. 7 lies outside the table
    // and keeps its code while taking the fallback text; the text "2" is read as the number 2.
    const Case cases[] = {
        {0, 0, 0, "队费"},    {4, 1, 4, "奖励"},     {7, 1, 7, "其他"},  {100, 1, 100, "其他"},
        {101, 1, 101, "其他"}, {"2", 1, 2, "赞助"}, {nullptr, 0, 0, "队费"},
    };
    for (const Case& c : cases) {
        const KivoraFinanceUnitModel u(json{{"type", c.type}});
        EXPECT_EQ(u.financeType, c.financeType) << c.type.dump();
        EXPECT_EQ(u.financeUnitType, c.code) << c.type.dump();
        EXPECT_EQ(u.financeUnitTypeDescription, c.text) << c.type.dump();
    }
    // Without a "type" key the kind and code keep their defaults of 0, so only the unset
    // description tells this unit from a real fee item.
    EXPECT_FALSE(KivoraFinanceUnitModel(json::object()).financeUnitTypeDescription);
}

TEST(KivoraFinanceUnitModelTest, AFeeItemCarriesItsPeopleAndSkipsWhatIsNoObject) {
    // The temporary JSON selects the moving constructor. Numbers and texts are mixed on purpose:
    // "done" is the number 3 and "undone" the text "2", and number fields such as the amount must
    // come out as text.
    const KivoraFinanceUnitModel u(json{
        {"id", 31}, {"type", 0}, {"amount", -30}, {"due", "0.5"}, {"done", 3}, {"undone", "2"}, {"average", 25},
        {"feeList", json::array({json{{"usersId", 12}, {"userName", "李"}, {"state", 1}}, 5, "x", json{{"id", 9}}})}});
    EXPECT_EQ(u.financeUnitId, "31");
    EXPECT_EQ(u.financeAmount, "-30");
    EXPECT_EQ(u.financeDue, "0.5");
    EXPECT_TRUE(u.isOutstanding());
    EXPECT_EQ(u.financeDone, "3");
    EXPECT_EQ(u.average, "25");
    ASSERT_TRUE(u.feeListMemberArray);
    ASSERT_EQ(u.feeListMemberArray->size(), 2u);
    // The 5 and "x" between the two objects are dropped, so the person with id 9 moves from
    // position 3 in the JSON to index 1 here.
    EXPECT_EQ((*u.feeListMemberArray)[0]->userId, 12);
    EXPECT_EQ((*u.feeListMemberArray)[0]->name, "李");
    EXPECT_EQ((*u.feeListMemberArray)[1]->feeListId, 9);

    EXPECT_FALSE(KivoraFinanceUnitModel(json::object()).feeListMemberArray);
    // A present key always yields a list, even for null or text; the line above shows that a
    // missing key yields none.
    for (const json& list : {json(nullptr), json("x"), json::array()}) {
        const KivoraFinanceUnitModel empty(json{{"feeList", list}});
        ASSERT_TRUE(empty.feeListMemberArray) << list.dump();
        EXPECT_TRUE(empty.feeListMemberArray->empty());
    }
}

TEST(KivoraFinanceUnitModelTest, OutstandingOnlyAboveZero) {
    struct Case {
        std::optional<json> due;
        bool outstanding;
    };
    // The text "0.5" keeps its fraction and is above 0, but the number 0.5 is cut to 0 before the
    // comparison. Missing, empty and unreadable values count as nothing due, and so does a
    // negative one.
    const Case cases[] = {{json("0.5"), true}, {json(0.5), false}, {json("0"), false}, {json(""), false},
                          {std::nullopt, false}, {json("abc"), false}, {json("-3"), false}, {json(12), true}};
    for (const Case& c : cases) {
        json data = json::object();
        // A missing "due" is a case of its own, so the key is added only when there is a value.
        if (c.due) data["due"] = *c.due;
        // A number keeps only its integer part, so 0.5 sent as a number reads 0.
        EXPECT_EQ(KivoraFinanceUnitModel(data).isOutstanding(), c.outstanding) << data.dump();
    }
}

TEST(KivoraFinanceUnitModelTest, TheIdOpensAnItemOnlyWhenItIsAWholeNumber) {
    struct Case {
        json id;
        std::optional<std::int64_t> unitId;
    };
    // The number 12.9 is stored without its fraction and then parses as 12. Texts must be digits
    // to the end, so a letter before or after them gives no id, and the last case is too large for
    // 64 bits.
    const Case cases[] = {
        {701, 701}, {"702", 702}, {12.9, 12}, {"x701", std::nullopt}, {"701x", std::nullopt},
        {"", std::nullopt}, {nullptr, std::nullopt}, {json::array(), std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(KivoraFinanceUnitModel(json{{"id", c.id}}).unitId(), c.unitId) << c.id.dump();
    EXPECT_EQ(KivoraFinanceUnitModel(json::object()).unitId(), std::nullopt);
}

TEST(KivoraTeamFinanceDetailModelTest, TheSummaryAndItsPage) {
    const KivoraTeamFinanceDetailModel full(json{{"status", 1}, {"balance", 250}, {"income", "900"}, {"payout", -650.5},
                                                 {"mine_balance", nullptr}, {"notReceived", json::array()},
                                                 {"datas", json::array({json{{"id", 1}}, 7, json{{"id", 2}}})}});
    // Numbers become text and lose their fraction toward zero, so -650.5 gives "-650". Null gives
    // an empty text, while an array leaves its field unset.
    EXPECT_EQ(full.financeTeamBalance, "250");
    EXPECT_EQ(full.financeTeamIncome, "900");
    EXPECT_EQ(full.financeTeamOutPut, "-650");
    EXPECT_EQ(full.financeMineBalance, "");
    EXPECT_FALSE(full.financeTeamUnPayedIncome);
    ASSERT_TRUE(full.financeUnitArray);
    // The 7 between the two units is skipped, so the unit with id 2 stands at index 1.
    ASSERT_EQ(full.financeUnitArray->size(), 2u);
    EXPECT_EQ((*full.financeUnitArray)[1]->financeUnitId, "2");

    // As with a unit's people, no "datas" key means no list, and a key with an unusable value
    // means an empty one.
    EXPECT_FALSE(KivoraTeamFinanceDetailModel(json{{"balance", 1}}).financeUnitArray);
    for (const json& datas : {json::array(), json(nullptr), json("x")}) {
        const KivoraTeamFinanceDetailModel empty(json{{"datas", datas}});
        ASSERT_TRUE(empty.financeUnitArray) << datas.dump();
        EXPECT_TRUE(empty.financeUnitArray->empty());
    }
    // Not an object: nothing read, nothing thrown.
    EXPECT_FALSE(KivoraTeamFinanceDetailModel(json::array({1})).financeTeamBalance);
}

TEST(KivoraMyFundUnitModelTest, AnyStateButZeroIsUnpaid) {
    // State 2 is stored as 1, the amount "50.8" is cut to "50", and the time of day is dropped
    // from the date.
    const KivoraMyFundUnitModel fee(json{{"id", 5}, {"fundDesc", "三月队费"}, {"state", 2}, {"amount", "50.8"},
                                         {"date", "2016-03-05 20:15:00"}});
    EXPECT_EQ(fee.financeUnitId, "5");
    EXPECT_EQ(fee.financeUnitDescription, "三月队费");
    EXPECT_EQ(fee.financeState, 1);
    EXPECT_EQ(fee.financeAmount, "50");
    EXPECT_EQ(fee.financeDate, "2016-03-05");
    for (const auto& [state, expected] : std::vector<std::pair<json, std::int64_t>>{
             {0, 0}, {1, 1}, {-1, 1}, {"0", 0}, {nullptr, 0}, {"x", 0}})
        EXPECT_EQ(KivoraMyFundUnitModel(json{{"state", state}}).financeState, expected) << state.dump();
}
