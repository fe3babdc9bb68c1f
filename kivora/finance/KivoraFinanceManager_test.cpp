/*
 * Runs the finance manager against the fixture's test server and checks the text a load returns,
 * the lists and summary the getters then show, and the query the server received. A test routes a
 * reply for a path, calls a blocking load, and reads the outcome; routing the path again decides
 * what the next load gets. Paging is read off the "start" value of the last request, which tells a
 * repeated page from an advanced one. The last test runs loads on a second thread while the main
 * thread filters and reads.
 */
#include "kivora/finance/KivoraFinanceManager.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "kivora/finance/FinanceTestData.h"
#include "kivora/finance/KivoraFinanceUnitModel.h"
#include "kivora/finance/KivoraMyFundUnitModel.h"
#include "kivora/finance/KivoraTeamFinanceDetailModel.h"
#include "kivora/model/KivoraFeeListMember.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/net/NetTestFixture.h"

using nlohmann::json;
using namespace finance_test;

// GoogleTest builds a new fixture for each test, so lists, page counters and ticks in m never
// carry over from one test to the next.
class KivoraFinanceManagerTest : public NetTestFixture {
protected:
    static constexpr const char* kFunds = "api/v1/teams/1/funds";
    static constexpr const char* kFees = "api/v1/user/fees";
    static constexpr const char* kArrears = "api/v1/teams/1/funds/arrearage";
    static constexpr const char* kRemind = "api/v1/teams/1/funds/arrearage/remind";

    // Runs after m is constructed, so the manager's constructor has finished before user 42 is
    // logged in.
    void SetUp() override {
        NetTestFixture::SetUp();
        logIn(42, "tok");
    }
    // A later call for the same path takes the place of the earlier reply, which lets one test
    // walk through several pages.
    void serve(const char* path, const std::string& body) {
        server().route("GET", api(path), uitest::Reply::json(body));
    }
    // The connection ends without a reply, so a load fails in transport rather than by a status or
    // a body the server sent.
    void drop(const char* path) { server().route("GET", api(path), uitest::Reply::dropped()); }
    // The row offset last asked for, page number times 20. "none" means the server got no request,
    // which can't be mistaken for an offset.
    std::string lastStart() {
        const auto r = server().lastRequest();
        return r ? r->queryValue("start") : "none";
    }
    // A unit without an id shows as "?" rather than being left out, so positions in the result
    // still match those in the list.
    static std::vector<std::string> ids(const std::vector<KivoraFinanceManager::Unit>& list) {
        std::vector<std::string> out;
        for (const auto& u : list) out.push_back(u->financeUnitId.value_or("?"));
        return out;
    }

    KivoraFinanceManager m;
};

// With no load run, the getters answer zero or null for sections and indexes that don't exist yet,
// so a screen may ask before its first reply.
TEST_F(KivoraFinanceManagerTest, ANewManagerAnswersNothing) {
    EXPECT_EQ(m.getTeamFinanceDetailModel(), nullptr);
    EXPECT_EQ(m.getTeamFinanceListSectionCount(), 0);
    EXPECT_EQ(m.getTeamFinanceUnitAtSection(1, 0), nullptr);
    EXPECT_EQ(m.getDevidenTypeFinanceSectionCount(), 0);
    EXPECT_EQ(m.getMyFinanceUnitCount(), 0);
    EXPECT_EQ(m.getFinanceAlertListMemberAtIndex(0), nullptr);
    EXPECT_EQ(m.pageNum(), 0);
}

// The summary belongs to the reply and not to its rows: balance "250" must show even though the
// three units of the earlier page are gone.
TEST_F(KivoraFinanceManagerTest, AnEmptyFirstPageClearsTheListsAndStillReplacesTheSummary) {
    serve(kFunds, fundsReply(units(3), "100"));
    ASSERT_EQ(m.refreshTeamFiananceUnitWithTeamId(1), "0");
    ASSERT_EQ(m.getTeamFinanceListSectionCount(), 1);

    serve(kFunds, fundsReply(json::array(), "250"));
    EXPECT_EQ(m.refreshTeamFiananceUnitWithTeamId(1), "-1");
    EXPECT_TRUE(m.teamFinanceList().empty());
    EXPECT_EQ(m.getTeamFinanceListSectionCount(), 0);
    ASSERT_NE(m.getTeamFinanceDetailModel(), nullptr);
    EXPECT_EQ(m.getTeamFinanceDetailModel()->financeTeamBalance, "250");
    EXPECT_EQ(m.getTeamFinanceDetailModel()->financeTeamUnPayedIncome, "75");
}

// The offsets go 0, 20, 40, 60. The empty reply at 40 still moves the counter from 2 to 3, so the
// next call asks for 60; the end of the list is not remembered and a further call does reach the
// server.
TEST_F(KivoraFinanceManagerTest, PagesOfTwentyUntilTheEndAndTheCounterStaysAdvancedThere) {
    serve(kFunds, fundsReply(units(20, 1)));
    EXPECT_EQ(m.refreshTeamFiananceUnitWithTeamId(1), "0");
    EXPECT_EQ(lastStart(), "0");
    EXPECT_EQ(server().lastRequest()->queryValue("count"), "20");
    serve(kFunds, fundsReply(units(20, 21), "300"));
    EXPECT_EQ(m.loadMoreTeamFinanceUnitWthTeamId(1), "0");
    EXPECT_EQ(lastStart(), "20");
    serve(kFunds, fundsReply(json::array(), "310"));
    EXPECT_EQ(m.loadMoreTeamFinanceUnitWthTeamId(1), "列表加载完成");
    EXPECT_EQ(lastStart(), "40");
    EXPECT_EQ(m.loadMoreTeamFinanceUnitWthTeamId(1), "列表加载完成");
    EXPECT_EQ(lastStart(), "60");

    const auto list = m.teamFinanceList();
    ASSERT_EQ(list.size(), 40u);
    EXPECT_EQ(list.front()->financeUnitId, "1");
    EXPECT_EQ(list.back()->financeUnitId, "40");
    // Both pages fall in the same month, so the second joins the group of the first instead of
    // opening another section with the same title.
    EXPECT_EQ(m.getTeamFinanceUnitNumberInSection(1), 40);
    EXPECT_EQ(m.getTeamFinanceDetailModel()->financeTeamBalance, "310") << "the latest reply's, even empty";

    // A refresh starts again from the first page.
    serve(kFunds, fundsReply(units(2, 90)));
    EXPECT_EQ(m.refreshTeamFiananceUnitWithTeamId(1), "0");
    EXPECT_EQ(lastStart(), "0");
    EXPECT_EQ(ids(m.teamFinanceList()), (std::vector<std::string>{"90", "91"}));
}

// The counter stands at 1 after the first page and must not move on failure. Had it moved, the
// retry would ask for 40 and rows 21 to 40 would be missing from the list for good.
TEST_F(KivoraFinanceManagerTest, AFailedPageIsAskedAgainAndChangesNothing) {
    serve(kFunds, fundsReply(units(20, 1)));
    ASSERT_EQ(m.refreshTeamFiananceUnitWithTeamId(1), "0");
    const auto summary = m.getTeamFinanceDetailModel();

    drop(kFunds);
    const std::string text = m.loadMoreTeamFinanceUnitWthTeamId(1);
    EXPECT_FALSE(text.empty());
    EXPECT_NE(text, "0");
    EXPECT_EQ(text, m.requestController().requestFailMsg());
    EXPECT_EQ(lastStart(), "20");
    // Still the page after the rows shown.
    EXPECT_EQ(m.pageNum(), 1);
    // Compares pointers, so even an equal copy put in place of the summary would fail here.
    EXPECT_EQ(m.getTeamFinanceDetailModel(), summary);
    EXPECT_EQ(m.teamFinanceList().size(), 20u);

    // The retry asks for 20 again and appends five units to the twenty shown, giving 25.
    serve(kFunds, fundsReply(units(5, 21)));
    EXPECT_EQ(m.loadMoreTeamFinanceUnitWthTeamId(1), "0");
    EXPECT_EQ(lastStart(), "20");
    EXPECT_EQ(m.teamFinanceList().size(), 25u);
}

TEST_F(KivoraFinanceManagerTest, RefusalsAndDropsKeepTheListsAndReturnTheControllersTexts) {
    serve(kFunds, fundsReply(units(2)));
    ASSERT_EQ(m.refreshTeamFiananceUnitWithTeamId(1), "0");
    // Holds shared pointers, so the comparison at the end demands the very same unit objects in
    // the same order.
    const auto before = m.teamFinanceList();
    const auto summary = m.getTeamFinanceDetailModel();

    // The refusal carries an empty list as well. The status has to be judged first, or the reply
    // would pass for an empty first page, return "-1" and clear the rows.
    serve(kFunds, R"({"status": 0, "msg": "您已不是该队成员", "datas": []})");
    EXPECT_EQ(m.refreshTeamFiananceUnitWithTeamId(1), "您已不是该队成员");
    serve(kFunds, R"({"status": 0, "datas": []})");
    EXPECT_EQ(m.refreshTeamFiananceUnitWithTeamId(1), "服务器忙，稍后再试试^^");
    serve(kFunds, "<html>502</html>");
    EXPECT_EQ(m.refreshTeamFiananceUnitWithTeamId(1), "服务器忙，稍后再试试^^");
    drop(kFunds);
    // A lost connection has a text of its own, different from the one given for a refusal without
    // a message or for a body that is no JSON.
    const std::string dropped = m.refreshTeamFiananceUnitWithTeamId(1);
    EXPECT_NE(dropped, "服务器忙，稍后再试试^^");
    EXPECT_FALSE(dropped.empty());

    EXPECT_EQ(m.teamFinanceList(), before);
    EXPECT_EQ(m.getTeamFinanceDetailModel(), summary);
    EXPECT_EQ(m.getTeamFinanceListSectionCount(), 1);
}

// Draws the line between replies that are tolerated and those that fail: a missing list counts as
// empty, a bad element is skipped, and a bad field falls back to its default.
TEST_F(KivoraFinanceManagerTest, MalformedPagesGiveNoUnitsOrUnitsWithDefaults) {
    struct Case {
        const char* name;
        std::string body;
        const char* result;
    };
    const Case cases[] = {
        {"no datas", R"({"status": 1, "balance": 5})", "-1"},
        {"a unit whose id is no number", R"({"status": 1, "datas": [{"id": {}}, {"id": 9}]})", "0"},
        {"amounts as objects", R"({"status": 1, "datas": [{"id": 8, "amount": {"v": 1}, "due": {"v": 1},
            "date": {"d": 1}, "type": [], "description": []}]})", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serve(kFunds, c.body);
        // A manager per case, so a summary left by the case before can't satisfy the check for
        // null.
        KivoraFinanceManager fresh;
        EXPECT_EQ(fresh.refreshTeamFiananceUnitWithTeamId(1), c.result);
        EXPECT_NE(fresh.getTeamFinanceDetailModel(), nullptr);
        // The first character is enough to choose the outcome: "0" expects Loaded, while "-1"
        // starts with a minus sign and expects Empty.
        EXPECT_EQ(fresh.teamLoad().outcome, *c.result == '0' ? ListLoader::Outcome::Loaded : ListLoader::Outcome::Empty);
    }
    // A list of another type, or one of which nothing is a unit, is a wrong reply, not an empty
    // book: the failure text, and what was shown stays.
    for (const char* wrong : {R"({"status": 1, "datas": "none"})", R"({"status": 1, "datas": [1, 2, "x", {"id": []}]})"}) {
        SCOPED_TRACE(wrong);
        KivoraFinanceManager shown;
        serve(kFunds, fundsReply(units(3)));
        ASSERT_EQ(shown.refreshTeamFiananceUnitWithTeamId(1), "0");
        serve(kFunds, wrong);
        EXPECT_EQ(shown.refreshTeamFiananceUnitWithTeamId(1), KivoraFinanceManager::kFallbackFailure);
        EXPECT_EQ(shown.teamFinanceList().size(), 3u);
        EXPECT_EQ(shown.getTeamFinanceListSectionCount(), 1);
        EXPECT_EQ(shown.teamLoad().outcome, ListLoader::Outcome::Failed);
        // The same wrong reply with no rows to keep. Only then is failureFace set, since the
        // failure has nothing shown behind it.
        KivoraFinanceManager fresh;
        EXPECT_EQ(fresh.refreshTeamFiananceUnitWithTeamId(1), KivoraFinanceManager::kFallbackFailure);
        EXPECT_TRUE(fresh.teamLoad().failureFace);
        EXPECT_EQ(fresh.teamLoad().failureText, KivoraFinanceManager::kFallbackFailure);
    }
    // The id "x9" is text that holds a digit yet is no number, so it is skipped like the object,
    // and only unit 9 remains.
    serve(kFunds, R"({"status": 1, "datas": [{"id": {}}, {"id": 9}, {"id": "x9"}]})");
    KivoraFinanceManager skipped;
    ASSERT_EQ(skipped.refreshTeamFiananceUnitWithTeamId(1), "0");
    EXPECT_EQ(ids(skipped.teamFinanceList()), (std::vector<std::string>{"9"}));
    serve(kFunds, R"({"status": 1, "datas": [{"id": 8, "amount": {"v": 1}, "due": {"v": 1},
            "date": {"d": 1}, "type": [], "description": []}]})");
    KivoraFinanceManager odd;
    ASSERT_EQ(odd.refreshTeamFiananceUnitWithTeamId(1), "0");
    const auto u = odd.getTeamFinanceUnitAtSection(1, 0);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->financeAmount, "0");
    EXPECT_FALSE(u->financeDue);
    EXPECT_FALSE(u->financeUnitDescription);
    EXPECT_EQ(u->financeDate, "");
    EXPECT_EQ(u->financeType, 0);
    EXPECT_EQ(odd.getTitleForTeamFinanceType(1), "") << "the undated group";
}

// The key is the month without its year, so unit 1 of March 2015 and unit 4 of March 2016 share
// "03月". Unit 2 has no date and comes second in the reply, yet its group goes last. The sections
// are therefore 1 with units 1 and 4, 2 with units 3 and 5, and 3 with unit 2.
TEST_F(KivoraFinanceManagerTest, MonthGroupsInFirstOccurrenceOrderTheUndatedLast) {
    serve(kFunds, fundsReply(json::array({unit(1, "2015-03-02 10:00:00", 0), unit(2, "", 0),
                                          unit(3, "2016-12-01 09:00:00", 0), unit(4, "2016-03-20 18:30:00", 0),
                                          unit(5, "2016-12-05 09:00:00", 1)})));
    ASSERT_EQ(m.refreshTeamFiananceUnitWithTeamId(1), "0");

    // Team grouping, from table section 1.
    EXPECT_EQ(m.getTeamFinanceListSectionCount(), 3);
    EXPECT_EQ(m.getTeamFinanceUnitNumberInSection(0), 0);
    EXPECT_EQ(m.getTitleForTeamFinanceType(0), std::nullopt);
    EXPECT_EQ(m.getTeamFinanceUnitAtSection(0, 0), nullptr);
    EXPECT_EQ(m.getTitleForTeamFinanceType(1), "03月");
    EXPECT_EQ(m.getTeamFinanceUnitNumberInSection(1), 2);
    EXPECT_EQ(m.getTeamFinanceUnitAtSection(1, 1)->financeUnitId, "4");
    EXPECT_EQ(m.getTitleForTeamFinanceType(2), "12月");
    EXPECT_EQ(m.getTeamFinanceUnitNumberInSection(2), 2);
    EXPECT_EQ(m.getTitleForTeamFinanceType(3), "");
    EXPECT_EQ(m.getTeamFinanceUnitAtSection(3, 0)->financeUnitId, "2");
    // Section 4 is one past the last group. Like section 0 and the bad row indexes below, it
    // answers zero, nothing or null, so a stale table position does no harm.
    EXPECT_EQ(m.getTeamFinanceUnitNumberInSection(4), 0);
    EXPECT_EQ(m.getTitleForTeamFinanceType(4), std::nullopt);
    EXPECT_EQ(m.getTeamFinanceUnitAtSection(1, 2), nullptr);
    EXPECT_EQ(m.getTeamFinanceUnitAtSection(1, -1), nullptr);

    // Fee items only, from section 0, and only once filtered.
    EXPECT_EQ(m.getDevidenTypeFinanceSectionCount(), 0);
    // Leaves out unit 5, the one of another type, so December shrinks to one row. Sections count
    // from 0 here, one lower than in the team grouping.
    m.filterDevidenUnit();
    EXPECT_EQ(m.getDevidenTypeFinanceSectionCount(), 3);
    EXPECT_EQ(m.getTitleForDevidenType(0), "03月");
    EXPECT_EQ(m.getDevidenTypeFinanceUnitNumberInSection(0), 2);
    EXPECT_EQ(m.getDevidenFinanceUnitAtSection(0, 0)->financeUnitId, "1");
    EXPECT_EQ(m.getDevidenTypeFinanceUnitNumberInSection(1), 1) << "unit 5 is no fee item";
    EXPECT_EQ(m.getTitleForDevidenType(2), "");
    EXPECT_EQ(m.getTitleForDevidenType(3), std::nullopt);
    EXPECT_EQ(m.getDevidenFinanceUnitAtSection(-1, 0), nullptr);

    // A load leaves the filtered grouping as it was.
    serve(kFunds, fundsReply(json::array({unit(9, "2016-07-01 10:00:00", 0)})));
    // The team sections change to July while the fee items still show the three old groups. A
    // caller that wants the new page in them has to filter again.
    ASSERT_EQ(m.refreshTeamFiananceUnitWithTeamId(1), "0");
    EXPECT_EQ(m.getDevidenTypeFinanceSectionCount(), 3);
    EXPECT_EQ(m.getTitleForTeamFinanceType(1), "07月");
}

// Of four units in one month only the one owing "0.5" stays. The fraction matters: read as a whole
// number it would be 0 and drop out with the others.
TEST_F(KivoraFinanceManagerTest, OnlyAnOutstandingAmountAboveZeroIsInTheOutstandingGrouping) {
    json list = json::array({unit(1, "2016-03-02 10:00:00", 0, "0.5"), unit(2, "2016-03-02 10:00:00", 0, "0"),
                             unit(3, "2016-03-02 10:00:00", 0, "")});
    // Removes the key altogether, a case apart from the empty text of unit 3.
    json unset = unit(4, "2016-03-02 10:00:00", 0);
    unset.erase("due");
    list.push_back(unset);
    serve(kFunds, fundsReply(list));
    ASSERT_EQ(m.refreshTeamFiananceUnitWithTeamId(1), "0");
    EXPECT_EQ(m.getUnpayedTypeFinanceScetionCount(), 0);
    m.filterUnpayedUnit();
    EXPECT_EQ(m.getUnpayedTypeFinanceScetionCount(), 1);
    // The grouping has one section but is addressed from 1, so section 0 is empty and the unit is
    // found under 1.
    EXPECT_EQ(m.getUnpayedUnitNumberInSection(0), 0);
    EXPECT_EQ(m.getTitleForUnpayedType(1), "03月");
    EXPECT_EQ(m.getUnpayedUnitNumberInSection(1), 1);
    EXPECT_EQ(m.getUnpayedFinanceUnitAtSection(1, 0)->financeUnitId, "1");
    EXPECT_EQ(m.getUnpayedFinanceUnitAtSection(1, 1), nullptr);
}

// The month is taken as written between the dashes, without padding: "2015-3-5" gives "3月", a
// different key from "03月". A day isn't needed, as "2016-11" shows, but a date with no month part
// gives no key.
TEST_F(KivoraFinanceManagerTest, MonthKeys) {
    for (const auto& [date, key] : std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>>{
             {"2016-03-05", "03月"}, {"2015-3-5", "3月"}, {"", std::nullopt}, {std::nullopt, std::nullopt},
             {"2016", std::nullopt}, {"2016-11", "11月"}})
        EXPECT_EQ(KivoraFinanceManager::getKeyStrInDictFromDateString(date), key) << date.value_or("unset");
}

// The bare 3 in the first reply is no record and is skipped, leaving two fees. Offsets count pages
// and not rows: after the failed try and its repeat at 20, the next page is asked at 40 although
// only three fees are shown.
TEST_F(KivoraFinanceManagerTest, OwnFeesPageTheSameWay) {
    serve(kFees, listReply(json::array({myFee(1, 0), myFee(2, 2), 3})));
    EXPECT_EQ(m.refreshMyFinanceUnit(), "0");
    ASSERT_EQ(m.getMyFinanceUnitCount(), 2);
    EXPECT_EQ(m.getMyFianceUnitAtIndex(1)->financeState, 1);
    EXPECT_EQ(m.getMyFianceUnitAtIndex(2), nullptr);

    drop(kFees);
    EXPECT_NE(m.loadMoreMyFiananceUnit(), "0");
    EXPECT_EQ(lastStart(), "20");
    serve(kFees, listReply(json::array({myFee(3, 1)})));
    EXPECT_EQ(m.loadMoreMyFiananceUnit(), "0");
    EXPECT_EQ(lastStart(), "20");
    serve(kFees, listReply(json::array()));
    EXPECT_EQ(m.loadMoreMyFiananceUnit(), "列表加载完成");
    EXPECT_EQ(lastStart(), "40");
    EXPECT_EQ(m.getMyFinanceUnitCount(), 3);

    // A list of another type fails and keeps the fees; only an empty list empties them.
    serve(kFees, listReply("none"));
    EXPECT_EQ(m.refreshMyFinanceUnit(), KivoraResponseUnpacker::kFallbackFailureText);
    EXPECT_EQ(m.getMyFinanceUnitCount(), 3);
    serve(kFees, listReply(json::array({myFee(1, 0), {{"id", {{"x", 1}}}}})));
    EXPECT_EQ(m.refreshMyFinanceUnit(), "0");
    EXPECT_EQ(m.getMyFinanceUnitCount(), 1);
    serve(kFees, listReply(json::array()));
    EXPECT_EQ(m.refreshMyFinanceUnit(), "-1");
    EXPECT_EQ(m.getMyFinanceUnitCount(), 0);
    EXPECT_EQ(m.myFeesLoad().outcome, ListLoader::Outcome::Empty);
}

// The list comes under "data" here, and an entry may give its id as "userId" or "usersId". The
// text "x" is skipped, which leaves 12, 7 and 34. For the reminder a status of 0 is success,
// unlike the funds list, where it is a refusal.
TEST_F(KivoraFinanceManagerTest, ArrearsAndTheReminder) {
    server().route("POST", api(kRemind), uitest::Reply::json(R"({"status": 0})"));
    serve(kArrears, listReply(json::array({json{{"userId", 12}, {"name", "李"}, {"amount", "30"}}, json{{"userId", 7}},
                                           json{{"usersId", 34}}, "x"}),
                              "data"));
    ASSERT_EQ(m.receiveFinanceAlertMemberList(1), "0");
    ASSERT_EQ(m.getFinanceAlertMemberCount(), 3);

    // Nothing ticked: no request.
    server().clear();
    EXPECT_EQ(m.sendFinanceAlertWithTeamId(1), "没有选择球员哦");
    EXPECT_TRUE(server().requests().empty());

    // The getter hands out the manager's own entry, not a copy, so a tick set through it is what
    // the reminder reads. Entries 0 and 2 give "12,34"; 7 stays out.
    m.getFinanceAlertListMemberAtIndex(0)->isSelected = true;
    m.getFinanceAlertListMemberAtIndex(2)->isSelected = true;
    EXPECT_EQ(m.sendFinanceAlertWithTeamId(1), "0");
    ASSERT_TRUE(server().lastRequest());
    EXPECT_EQ(server().lastRequest()->formValue("userIds"), "12,34");

    server().route("POST", api(kRemind), uitest::Reply::json(R"({"status": -1, "msg": "今天已提醒"})"));
    EXPECT_EQ(m.sendFinanceAlertWithTeamId(1), "今天已提醒");

    // A failed reload keeps the list; an empty one empties it.
    serve(kArrears, R"({"status": -1, "msg": "没有权限"})");
    EXPECT_EQ(m.receiveFinanceAlertMemberList(1), "没有权限");
    EXPECT_EQ(m.getFinanceAlertMemberCount(), 3);
    drop(kArrears);
    EXPECT_NE(m.receiveFinanceAlertMemberList(1), "0");
    EXPECT_EQ(m.getFinanceAlertMemberCount(), 3);
    serve(kArrears, listReply(json::array(), "data"));
    EXPECT_EQ(m.receiveFinanceAlertMemberList(1), "-1");
    EXPECT_EQ(m.getFinanceAlertMemberCount(), 0);
}

// Looks for crashes and broken state under concurrent use rather than for particular values, since
// what the main thread sees depends on timing.
TEST_F(KivoraFinanceManagerTest, GettersReadWhileLoadsRunInTheBackground) {
    serve(kFunds, fundsReply(units(20, 1)));
    serve(kFees, listReply(json::array({myFee(1, 0), myFee(2, 1)})));
    std::atomic<int> done{0};
    constexpr int kLoads = 30;
    // Loads come from this one thread, in ten rounds of refresh, next page and own fees. No ASSERT
    // may stand between here and the join: it would return from the test with the thread still
    // joinable, and destroying it then ends the process.
    std::thread loader([&] {
        for (int i = 0; i < kLoads; ++i) {
            if (i % 3 == 0) m.refreshTeamFiananceUnitWithTeamId(1);
            else if (i % 3 == 1) m.loadMoreTeamFinanceUnitWthTeamId(1);
            else m.refreshMyFinanceUnit();
            ++done;
        }
    });
    std::int64_t seen = 0;
    while (done < kLoads) {
        m.filterDevidenUnit();
        m.filterUnpayedUnit();
        // Each getter takes the lock by itself, so a refresh may swap the list between the count
        // and the read. A row counted a moment ago can be gone, hence the null check on the unit.
        for (std::int64_t s = 1; s <= m.getTeamFinanceListSectionCount(); ++s) {
            const auto n = m.getTeamFinanceUnitNumberInSection(s);
            for (std::int64_t r = 0; r < n; ++r)
                if (auto u = m.getTeamFinanceUnitAtSection(s, r)) seen += u->financeUnitId ? 1 : 0;
        }
        if (auto d = m.getTeamFinanceDetailModel()) seen += d->financeTeamBalance ? 1 : 0;
        seen += m.getMyFinanceUnitCount() + m.pageNum();
        std::this_thread::yield();
    }
    loader.join();
    // True for whatever was read; it gives the sum a use, so the reads in the loop count for
    // something.
    EXPECT_GE(seen, 0);
    // Pages go in whole, twenty units at a time. The last round refreshes and then loads one more
    // page, so 40 rows are expected; a remainder would mean a page applied in part.
    EXPECT_EQ(m.teamFinanceList().size() % 20, 0u);
}
