/*
 * Drives the demo server over HTTP to check a team's book: paging, derived figures, new units, fee
 * changes and each user's own fees. The tests act as captain, member and guest, reading status 1
 * as success and -1 as refusal. After a change they fetch the list or unit again, because the
 * expected amounts come from the people and units and not from the reply to the change. The
 * numbers depend on the fixture's starting book and on the order of steps within a test, since
 * each expected total builds on the one before.
 */
#include "DemoServerTest.h"

namespace {

using namespace demotest;

TEST_F(DemoServerTest, TheTeamBookPagesItsUnitsAndShowsThePeopleOfAFeeItem) {
    const json first = call("GET", "api/v1/teams/1/funds", captain + "&start=0&count=20").body;
    EXPECT_EQ(first["status"], 1);
    ASSERT_EQ(first["datas"].size(), 20u);
    EXPECT_FALSE(first["datas"][0].contains("feeList"));
    // Characters 5 and 6 of "2016-06-01 00:00:00" are the month, so this counts the different
    // months among the first 20 units.
    std::set<std::string> months;
    for (const auto& u : first["datas"]) months.insert(u["date"].get<std::string>().substr(5, 2));
    EXPECT_EQ(months.size(), 2u);
    // 20 and 10 make a book of 30 units. A start beyond the end, as in the next call, is an empty
    // page and not a refusal.
    EXPECT_EQ(call("GET", "api/v1/teams/1/funds", captain + "&start=20&count=20").body["datas"].size(), 10u);
    EXPECT_TRUE(call("GET", "api/v1/teams/1/funds", captain + "&start=40&count=20").body["datas"].empty());
    // The list refuses only viewers outside the team, as a team without a book still gets an empty
    // page. So -1 here is about belonging.
    EXPECT_EQ(call("GET", "api/v1/teams/3/funds", captain + "&start=0&count=20").body["status"], -1);

    // A plain member may read a unit's detail, people included, while the list above leaves
    // `feeList` out.
    const json item = call("GET", "api/v1/teams/1/funds/701", member).body;
    ASSERT_EQ(item["status"], 1);
    EXPECT_EQ(item["data"]["type"], 0);
    std::set<int> states;
    for (const auto& f : item["data"]["feeList"]) states.insert(f["state"].get<int>());
    // The item needs both a paid (0) and an owed (1) fee, or the checks on paid and unpaid figures
    // would prove little.
    EXPECT_EQ(states, (std::set<int>{0, 1}));
    EXPECT_EQ(call("GET", "api/v1/teams/1/funds/1", member).body["status"], -1);

    const json arrears = call("GET", "api/v1/teams/1/funds/arrearage", captain).body;
    ASSERT_FALSE(arrears["data"].empty());
    EXPECT_EQ(arrears["data"][0]["state"], 1);
}

// Every figure of the book follows from its units and their people, each time it is asked.
TEST_F(DemoServerTest, TheBooksFiguresAddUpFromItsUnitsAndPeople) {
    // Asks the server anew at each call, so every comparison below sees the book as it stands
    // after the last change.
    const auto overview = [&] { return call("GET", "api/v1/teams/1/funds", captain + "&start=0&count=20").body; };
    // The order of the keys is the order of the expected lists below: balance, income, payout,
    // notReceived, mine_balance. At the start 7850 - 6130 = 1720.
    const auto figures = [](const json& o) {
        std::vector<std::string> out;
        for (const char* key : {"balance", "income", "payout", "notReceived", "mine_balance"})
            out.push_back(o[key].get<std::string>());
        return out;
    };
    // 3 sponsorships, 3 rewards and the fees paid; 18 expenses; the fees still owed; his six fees.
    EXPECT_EQ(figures(overview()), (std::vector<std::string>{"1720", "7850", "-6130", "700", "300"}));
    // Three paid fees of 50 give the amount 150, and the two unpaid ones give 100 due. The amount
    // is a number, the other figures are text.
    const json item = call("GET", "api/v1/teams/1/funds/701", captain).body["data"];
    EXPECT_EQ(item["amount"], 150) << "three of five paid 50";
    EXPECT_EQ(item["done"], "3");
    EXPECT_EQ(item["undone"], "2");
    EXPECT_EQ(item["due"], "100");
    EXPECT_EQ(item["average"], "50");

    // A sponsorship of 150 and an expense of 100 move the totals.
    call("POST", "api/v1/teams/1/funds", captain, "type=2&amount=150&description=x&date=2016-6-1");
    // The client sends the minus itself. Income becomes 7850 + 150 = 8000, payout -6130 - 100.5 =
    // -6230.5, and the balance 8000 - 6230.5 = 1769.5.
    call("POST", "api/v1/teams/1/funds", captain, "type=5&amount=-100.5&description=y&date=2016-6-1");
    EXPECT_EQ(figures(overview()), (std::vector<std::string>{"1769.5", "8000", "-6230.5", "700", "300"}));

    // 100 shared among three: each owes 33.33, and the item, the book and each member say so.
    const json shares = json::array({{{"userId", 1001}, {"name", "陈志远"}, {"amount", "33.33"}, {"state", 1}},
                                     {{"userId", 1003}, {"name", "王浩然"}, {"amount", "33.33"}, {"state", 1}},
                                     {{"userId", 1004}, {"name", "赵子豪"}, {"amount", "33.33"}, {"state", 1}}});
    // The JSON people fill the request body, so the unit's own fields travel in the query.
    const std::string target = std::string(DemoServer::apiPrefix) + "api/v1/teams/1/funds?" + captain +
                               "&type=0&amount=100&description=z&date=2016-6-2";
    ASSERT_TRUE(client->Post(target.c_str(), shares.dump(), "application/json"));
    // New units go to the front of the list, so the one just made is entry 0.
    const json shared = overview()["datas"][0];
    // Nobody has paid yet, so the amount is 0 in spite of the 100 in the query. What is due is 3 x
    // 33.33 = 99.99, with the missing cent not made up.
    EXPECT_EQ(shared["amount"], 0);
    EXPECT_EQ(shared["due"], "99.99");
    EXPECT_EQ(shared["average"], "33.33");
    // Only what is owed moves: 700 + 99.99 = 799.99, and the captain's own total 300 + 33.33 =
    // 333.33. Income waits until someone pays.
    EXPECT_EQ(figures(overview()), (std::vector<std::string>{"1769.5", "8000", "-6230.5", "799.99", "333.33"}));
    // A page of one unit is enough, as the member's total does not depend on the page.
    const json memberBook = call("GET", "api/v1/teams/1/funds", member + "&start=0&count=1").body;
    EXPECT_EQ(memberBook["mine_balance"], "333.33") << "王浩然's six fees and his share";
    const json memberFees = call("GET", "api/v1/user/fees", member + "&start=0&count=20").body["datas"];
    // Six fees from the starting book and one share. The share comes first because it was added in
    // this session.
    ASSERT_EQ(memberFees.size(), 7u);
    EXPECT_EQ(memberFees[0]["amount"], "33.33");

    // Paying a share and dropping another: the item's and the book's figures follow.
    const auto fees = call("GET", "api/v1/teams/1/funds/" + std::to_string(shared["id"].get<int>()), captain)
                          .body["data"]["feeList"];
    const std::string unit = "api/v1/teams/1/funds/" + std::to_string(shared["id"].get<int>()) + "/fees/";
    // Fees keep the order of the posted people, so 1001's share is paid here and 1003's is dropped
    // in the next call.
    call("PUT", unit + std::to_string(fees[0]["id"].get<int>()), captain);
    call("DELETE", unit + std::to_string(fees[1]["id"].get<int>()), captain);
    // One share is collected and 1004's is still due, 33.33 each; the dropped one counts for
    // neither.
    EXPECT_EQ(overview()["datas"][0]["amount"], 33.33);
    EXPECT_EQ(overview()["datas"][0]["due"], "33.33");
    // Income is 8000 + 33.33, the balance 1769.5 + 33.33, and the sum owed 799.99 - 2 x 33.33 =
    // 733.33. The captain's own total does not change.
    EXPECT_EQ(figures(overview()), (std::vector<std::string>{"1802.83", "8033.33", "-6230.5", "733.33", "333.33"}));

    // The arrears list sums what each member owes, once a member, in the book's order.
    const json arrears = call("GET", "api/v1/teams/1/funds/arrearage", captain).body["data"];
    // Pairs keep the order of the reply, which a map would hide. 1004 owes just the open share,
    // while the paid and the dropped share add nothing to 1001 and 1003.
    std::vector<std::pair<std::int64_t, std::string>> owed;
    for (const auto& a : arrears) owed.emplace_back(a["userId"].get<std::int64_t>(), a["amount"].get<std::string>());
    EXPECT_EQ(owed, (std::vector<std::pair<std::int64_t, std::string>>{{1004, "33.33"}, {1003, "50"}, {1001, "100"}, {1002, "250"}}));
}

TEST_F(DemoServerTest, NewUnitsAndTheirPeopleStayInTheBook) {
    // Answers null when the request itself fails, so the status check fails as an ordinary
    // expectation instead of dereferencing an empty result.
    const auto postJson = [&](const std::string& path, const std::string& query, const json& body) {
        const std::string target = std::string(DemoServer::apiPrefix) + path + "?" + query;
        auto r = client->Post(target.c_str(), body.dump(), "application/json");
        return r ? json::parse(r->body, nullptr, false) : json();
    };
    // The page of 40 must hold the whole book, the units added here included, because the test
    // compares its size before and after.
    const auto units = [&] { return call("GET", "api/v1/teams/1/funds", captain + "&start=0&count=40").body["datas"]; };
    const std::size_t before = units().size();

    // A sponsorship as a form; an expense with its minus; members may not add.
    EXPECT_EQ(call("POST", "api/v1/teams/1/funds", captain, "type=2&amount=300&description=A%26B%3DC&date=2016-6-1")
                  .body["status"], 1);
    // The description arrives as A%26B%3DC: its & and = must be decoded after the form is split
    // into fields, or the text would be cut. The date is padded to two digits on the way in.
    json top = units()[0];
    EXPECT_EQ(top["description"], "A&B=C");
    EXPECT_EQ(top["amount"], 300);
    EXPECT_EQ(top["date"], "2016-06-01 00:00:00");
    EXPECT_EQ(call("POST", "api/v1/teams/1/funds", captain, "type=5&amount=-45&description=x&date=2016-6-2")
                  .body["status"], 1);
    EXPECT_EQ(units()[0]["amount"], -45);
    EXPECT_EQ(call("POST", "api/v1/teams/1/funds", member, "type=2&amount=1&description=x&date=2016-6-2")
                  .body["status"], -1);

    // A fee item: the query and its people; then more people on it.
    const json people = json::array({{{"userId", 1002}, {"name", "李明轩"}, {"amount", "50"}, {"state", 0}},
                                     {{"userId", 0}, {"name", "外援"}, {"amount", "33.33"}, {"state", 1}}, "x"});
    EXPECT_EQ(postJson("api/v1/teams/1/funds", captain + "&type=0&amount=50&description=六月&date=2016-6-3", people)["status"],
              1);
    const auto id = units()[0]["id"].get<int>();
    const auto fund = [&] { return call("GET", "api/v1/teams/1/funds/" + std::to_string(id), captain).body["data"]; };
    // Three elements were sent, but "x" is no object and is skipped. The person with userId 0 is
    // kept.
    EXPECT_EQ(fund()["feeList"].size(), 2u);
    EXPECT_EQ(fund()["done"], "1");
    EXPECT_EQ(fund()["due"], "33.33");
    // This 50 is the paid fee of 1002, not the amount in the query, which happens to be the same.
    EXPECT_EQ(fund()["amount"], 50) << "what has been collected";
    EXPECT_EQ(postJson("api/v1/teams/1/funds/" + std::to_string(id) + "/fees",
                       captain + "&amount=50&description=六月&date=2016-06-03",
                       json::array({{{"userId", 1003}, {"name", "王浩然"}, {"amount", "50"}, {"state", 1}}}))["status"],
              1);
    EXPECT_EQ(fund()["feeList"].size(), 3u);
    // The one added now and the person with 33.33 are unpaid; the first stays paid.
    EXPECT_EQ(fund()["undone"], "2");
    EXPECT_EQ(postJson("api/v1/teams/1/funds/702/fees", captain + "&amount=1", json::array())["status"], -1)
        << "not a fee item";
    // Sponsorship, expense and fee item make three. The member's refused request and the people
    // added to an existing item bring no new unit.
    EXPECT_EQ(units().size(), before + 3);
}

TEST_F(DemoServerTest, TheCaptainChangesTheBookUntilTheServerStops) {
    const auto fund701 = [&] { return call("GET", "api/v1/teams/1/funds/701", captain).body["data"]; };
    // -1 stands for a fee that is no longer there, which differs from both real states, 0 and 1.
    const auto stateOf = [](const json& unit, int feeId) {
        for (const auto& f : unit["feeList"])
            if (f["id"] == feeId) return f["state"].get<int>();
        return -1;
    };
    // A member may change nothing.
    EXPECT_EQ(call("PUT", "api/v1/teams/1/funds/701/fees/9012", member).body["status"], -1);
    EXPECT_EQ(call("DELETE", "api/v1/teams/1/funds/702", member).body["status"], -1);
    EXPECT_EQ(call("POST", "api/v1/teams/1/funds/arrearage/remind", member, "userIds=1003").body["status"], -1);

    // A confirmed fee is paid; a dropped one is gone; the counts and the amount owed follow.
    EXPECT_EQ(call("PUT", "api/v1/teams/1/funds/701/fees/9012", captain).body["status"], 1);
    EXPECT_EQ(stateOf(fund701(), 9012), 0);
    EXPECT_EQ(call("DELETE", "api/v1/teams/1/funds/701/fees/9019", captain).body["status"], 1);
    EXPECT_EQ(stateOf(fund701(), 9019), -1);
    // The item began with two unpaid fees of 50. One was confirmed and one dropped, so 100 - 50 -
    // 50 = 0 remains due.
    EXPECT_EQ(fund701()["undone"], "0");
    EXPECT_EQ(fund701()["due"], "0");
    // There is no fee 1 on this item, and confirming it is refused.
    EXPECT_EQ(call("PUT", "api/v1/teams/1/funds/701/fees/1", captain).body["status"], -1);

    // A deleted unit leaves the list.
    EXPECT_EQ(call("DELETE", "api/v1/teams/1/funds/702", captain).body["status"], 1);
    EXPECT_EQ(call("GET", "api/v1/teams/1/funds/702", captain).body["status"], -1);
    // 702 stood second; with it gone, 703 moves up to index 1. Deleting it again, as below, is
    // refused because the unit can no longer be found.
    EXPECT_EQ(call("GET", "api/v1/teams/1/funds", captain + "&start=0&count=20").body["datas"][1]["id"], 703);
    EXPECT_EQ(call("DELETE", "api/v1/teams/1/funds/702", captain).body["status"], -1);

    EXPECT_EQ(call("POST", "api/v1/teams/1/funds/arrearage/remind", captain, "userIds=1003,1002").body["status"], 1);
    // An empty choice is refused even for the captain, who may otherwise send reminders.
    EXPECT_EQ(call("POST", "api/v1/teams/1/funds/arrearage/remind", captain, "userIds=").body["status"], -1);
}

TEST_F(DemoServerTest, TheUsersOwnFeesPaidAndUnpaid) {
    const json fees = call("GET", "api/v1/user/fees", captain + "&start=0&count=20").body;
    ASSERT_EQ(fees["status"], 1);
    ASSERT_EQ(fees["datas"].size(), 6u);
    std::set<int> states;
    for (const auto& f : fees["datas"]) states.insert(f["state"].get<int>());
    EXPECT_EQ(states, (std::set<int>{0, 1}));
    // Past the last fee the page is empty, as in the team's list.
    EXPECT_TRUE(call("GET", "api/v1/user/fees", captain + "&start=20&count=20").body["datas"].empty());
    // Every member's fees come from the book: 王浩然 is on the same six items.
    EXPECT_EQ(call("GET", "api/v1/user/fees", member + "&start=0&count=20").body["datas"].size(), 6u);
    // Without a logged-in user there is nobody whose fees could be listed, so this is a refusal
    // and not an empty page.
    EXPECT_EQ(call("GET", "api/v1/user/fees", guest).body["status"], -1);
}

}  // namespace
