/*
 * Checks the team finance calls of KivoraRequestController against a test server: what each one
 * sends and what it makes of the reply. One table runs the calls through their method, path and
 * parameters, with a canned reply and the expected result as text. A second test reads the JSON
 * body of the two fee calls, and a third points the client at a dead port to see the failure
 * results. The fixture supplies one team member and one stranger for the fee lists.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kivora/model/KivoraFeeListMember.h"
#include "kivora/net/OperationTable.h"

using nlohmann::json;

class FinanceOperationsTest : public NetTestFixture {
protected:
    // Built through the JSON constructor, which takes the name from "userName"; toDictionary
    // writes it back as "name", which the body check further down relies on.
    static std::vector<KivoraFeeListMember> members() {
        KivoraFeeListMember m(json{{"userId", 42}, {"userName", "王"}, {"amount", "50"}});
        return {m};
    }
    // Sets neither a user id nor a picture, so the dictionary sent for it has no "userImg" key.
    static std::vector<KivoraFeeListMember> strangers() {
        KivoraFeeListMember s;
        s.name = "路人";
        s.amount = "50";
        s.state = 1;
        return {s};
    }
};

TEST_F(FinanceOperationsTest, EachOperationSendsItsRequestAndGivesItsResult) {
    runTable(server(), {
        {"fund list", [](auto& c) { return shown(c.getTeamFinanceListWithTeamId(3, 0, 20)); }, "GET",
         "api/v1/teams/3/funds", {{"start", "0"}, {"count", "20"}}, R"({"status": 1, "balance": 5})",
         R"({"balance":5,"status":1})"},
        {"fund list refused", [](auto& c) {
             return shown(c.getTeamFinanceListWithTeamId(3, 0, 20)) + c.requestFailMsg();
         },
         "GET", "api/v1/teams/3/funds", {{"start", "0"}, {"count", "20"}}, R"({"status": 0, "msg": "x"})",
         "<none>x"},
        {"fund list refused without a text", [](auto& c) {
             // An empty msg counts as none: a fallback text is stored, worded differently from the
             // one the arrears rows expect.
             return shown(c.getTeamFinanceListWithTeamId(3, 0, 20)) + c.requestFailMsg();
         },
         "GET", "api/v1/teams/3/funds", {{"start", "0"}, {"count", "20"}}, R"({"status": 0, "msg": ""})",
         "<none>服务器忙，稍后再试试^^"},
        {"unit", [](auto& c) { return shown(c.getCurretnFinanceUnitDetailWithTeamId(3, 8)); }, "GET",
         "api/v1/teams/3/funds/8", {}, R"({"status": 1, "data": {"id": 8}})", R"({"id":8})"},
        {"expense", [](auto& c) { return c.createOutComeWithTeamId(3, 1, "50", "场 地", "2016-03-05"); }, "POST",
         "api/v1/teams/3/funds", {{"type", "1"}, {"amount", "-50"}, {"description", "场 地"}, {"date", "2016-03-05"}},
         R"({"status": 0})", "0"},
        {"expense refused", [](auto& c) {
             // The returned and the stored text differ: the first has an ASCII comma, the second a
             // full-width one. The amount "50" is sent as "-50" for an expense, while the income
             // row below sends "80" unchanged.
             return c.createOutComeWithTeamId(3, 1, "50", "d", "t") + "|" + c.requestFailMsg();
         },
         "POST", "api/v1/teams/3/funds", {{"type", "1"}, {"amount", "-50"}, {"description", "d"}, {"date", "t"}},
         R"({"status": -1})", "服务器忙,请稍后再试|服务器忙，请稍后再试"},
        {"income", [](auto& c) { return c.createInComeWithTeamId(3, 2, "80", "d", "t", members(), strangers()); },
         "POST", "api/v1/teams/3/funds", {{"type", "2"}, {"amount", "80"}, {"description", "d"}, {"date", "t"}},
         "{}", "0"},
        {"unpaid member removed", [](auto& c) { return c.deleteFinanceDetailUnpayedMemberWith(3, 8, 11); }, "DELETE",
         "api/v1/teams/3/funds/8/fees/11", {}, R"({"status": 0})", "0"},
        {"payment confirmed", [](auto& c) { return c.confirmUserPaymentWith(3, 8, 11); }, "PUT",
         "api/v1/teams/3/funds/8/fees/11", {}, R"({"status": -2, "msg": "已付"})", "已付"},
        {"unit deleted", [](auto& c) { return c.deleteFinanceUnitWithID(8, 3); }, "DELETE", "api/v1/teams/3/funds/8",
         {}, R"({"status": 1})", "0"},
        {"unit delete refused", [](auto& c) { return c.deleteFinanceUnitWithID(8, 3) + "|" + c.requestFailMsg(); },
         "DELETE", "api/v1/teams/3/funds/8", {}, R"({"status": 0, "msg": "不能"})", "不能|不能"},
        {"my fees", [](auto& c) { return shown(c.getMyFinanceUnitsWithStart(0, 10)); }, "GET", "api/v1/user/fees",
         {{"start", "0"}, {"count", "10"}}, R"({"status": 1})", "[]"},
        {"arrears", [](auto& c) { return shown(c.getFinanceAlertMemberListWithTeamId(3)); }, "GET",
         "api/v1/teams/3/funds/arrearage", {}, R"({"status": 0, "data": [{"userId": 1}]})", R"([{"userId":1}])"},
        {"arrears not json", [](auto& c) { return shown(c.getFinanceAlertMemberListWithTeamId(3)); }, "GET",
         "api/v1/teams/3/funds/arrearage", {}, "oops", "<none>"},
        {"arrears without a list", [](auto& c) { return shown(c.getFinanceAlertMemberListWithTeamId(3)); }, "GET",
         "api/v1/teams/3/funds/arrearage", {}, "{}", "[]"},
        {"arrears of another type", [](auto& c) {
             // The type of "data" matters even when the status is accepted: a string or null gives
             // nothing, while a missing key gives an empty list.
             return shown(c.getFinanceAlertMemberListWithTeamId(3)) + c.requestFailMsg();
         },
         "GET", "api/v1/teams/3/funds/arrearage", {}, R"({"status": 0, "data": "阿强"})", "<none>服务器忙,请稍后再试"},
        {"arrears null", [](auto& c) { return shown(c.getFinanceAlertMemberListWithTeamId(3)); }, "GET",
         "api/v1/teams/3/funds/arrearage", {}, R"({"status": 0, "data": null})", "<none>"},
        {"my fees of another type", [](auto& c) { return shown(c.getMyFinanceUnitsWithStart(0, 10)); }, "GET",
         "api/v1/user/fees", {{"start", "0"}, {"count", "10"}}, R"({"status": 1, "datas": {"id": 1}})", "<none>"},
        {"arrears refused", [](auto& c) {
             // Status 0 is a success for this call, so a refusal needs a negative status.
             return shown(c.getFinanceAlertMemberListWithTeamId(3)) + c.requestFailMsg();
         },
         "GET", "api/v1/teams/3/funds/arrearage", {}, R"({"status": -1})", "<none>服务器忙,请稍后再试"},
        {"reminder", [](auto& c) { return c.sendFinanceAlertWithTeamId(3, "1,2"); }, "POST",
         "api/v1/teams/3/funds/arrearage/remind", {{"userIds", "1,2"}}, R"({"status": 0})", "0"},
    });
}

TEST_F(FinanceOperationsTest, FeeOperationsSendTheMemberListAsJson) {
    server().setDefaultReply(uitest::Reply::json(R"({"status": 0})"));
    // Selected members come first and strangers after them; array comparison is order-sensitive,
    // so swapping the two lists would fail.
    const json expected = json::array({members()[0].toDictionary(), strangers()[0].toDictionary()});
    KivoraRequestController c;

    EXPECT_EQ(c.createInComeWithTeamId(3, 0, "100", "队费", "2016-03-05", members(), strangers()), "0");
    auto r = server().lastRequest();
    EXPECT_EQ(r->method, "POST");
    EXPECT_EQ(r->path, api("api/v1/teams/3/funds"));
    EXPECT_EQ(r->header("Content-Type"), "application/json");
    // Only the last four pairs are compared, so parameters placed ahead of them don't affect the
    // check.
    EXPECT_EQ(lastPairs(r->query, 4),
              (uitest::Pairs{{"type", "0"}, {"amount", "100"}, {"description", "队费"}, {"date", "2016-03-05"}}));
    json body = json::parse(r->body);
    EXPECT_EQ(body, expected);
    EXPECT_EQ(body[0]["userId"], 42);
    EXPECT_EQ(body[0]["name"], "王");
    EXPECT_FALSE(body[1].contains("userImg"));

    EXPECT_EQ(c.editCurrentFinanceIncomeUnitWithTeamId(3, 8, "50", "d", "t", members(), strangers()), "0");
    r = server().lastRequest();
    EXPECT_EQ(r->method, "POST");
    EXPECT_EQ(r->path, api("api/v1/teams/3/funds/8/fees"));
    // An edit sends no type, so three pairs remain, and the fund id is part of the path.
    EXPECT_EQ(lastPairs(r->query, 3), (uitest::Pairs{{"amount", "50"}, {"description", "d"}, {"date", "t"}}));
    EXPECT_EQ(json::parse(r->body), expected);
}

TEST_F(FinanceOperationsTest, WithoutNetwork) {
    // Must run before the calls, since serverUrl asks AppConfig for the base address each time.
    // With nothing listening on port 1, the connection itself fails and no reply arrives.
    setenv("KIVORA_API_BASE_URL", "http://127.0.0.1:1/vantor_api/", 1);
    KivoraRequestController c;
    const std::string sent = c.sendFinanceAlertWithTeamId(3, "1");
    EXPECT_NE(sent, "0");
    // After a transport failure the reminder returns the same text that it leaves in
    // requestFailMsg.
    EXPECT_EQ(sent, c.requestFailMsg());
    EXPECT_FALSE(c.getTeamFinanceListWithTeamId(3, 0, 10));
    EXPECT_EQ(c.deleteFinanceUnitWithID(8, 3), "服务器忙,请稍后再试");
    EXPECT_EQ(c.requestFailMsg(), "服务器忙,请稍后再试");
}
