/*
 * These tests send requests through a KivoraRequestController to the fixture's test server and
 * then check both ends: what the server recorded, and what the controller answered and left in its
 * frame. The reply, login and time-outs must be in place before the call that uses them. Later
 * tests run tables of operations against bad replies, refusals and missing ids. Failure texts are
 * compared exactly, because two of them differ only in the width of their comma and so tell which
 * code gave the answer.
 */
#include "kivora/net/KivoraRequestController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <regex>
#include <thread>

#include <nlohmann/json.hpp>

#include "base/Sandbox.h"
#include "http/ErrorCodes.h"
#include "kivora/model/KivoraFeeListMember.h"
#include "kivora/net/NetTestFixture.h"

using namespace std::chrono_literals;
using uitest::Reply;

namespace {

// The order counts here: expectDefaultsFirst compares by position, so a default that is added,
// dropped or moved in the request must change here too.
const char* kDefaultKeys[] = {"api", "deviceId", "login_token", "lat", "lon", "login_user_id", "uuid", "referer", "version"};

// Checks the names of the defaults but not their values, since the uuid differs between requests,
// and then the operation's pairs in full. With {"teamId", "5"} it expects ten pairs, the last of
// them at index 9.
void expectDefaultsFirst(const uitest::Pairs& pairs, const uitest::Pairs& operation) {
    // A failed ASSERT leaves only this helper, not the calling test. It has to come first, because
    // the loops below index pairs without any further bounds check.
    ASSERT_EQ(pairs.size(), std::size(kDefaultKeys) + operation.size());
    for (std::size_t i = 0; i < std::size(kDefaultKeys); ++i) EXPECT_EQ(pairs[i].first, kDefaultKeys[i]);
    for (std::size_t i = 0; i < operation.size(); ++i) EXPECT_EQ(pairs[std::size(kDefaultKeys) + i], operation[i]);
}

// An action as the server operations are written: status >= 0, failure text by `rule`.
std::string signUp(KivoraRequestController& c, FailureRule rule, int method = kRequestPost) {
    // No success code is passed, so the declared default applies; the tests below expect "0" on
    // success. Any other answer is a failure text.
    return c.frame()->action(KivoraRequestController::serverUrl("apis/matches/7/users/42"), "teamId=3", method,
                             [rule](KivoraResponseUnpacker& u, const std::string& reply) {
                                 // Status 0 or 1 passes this test and -1 does not. The rule
                                 // decides only where a failure's text comes from.
                                 return u.unpackAction(reply, StatusTest::AtLeastZero, rule);
                             });
}

}  // namespace

class KivoraRequestControllerTest : public NetTestFixture {};

TEST_F(KivoraRequestControllerTest, GetSendsTheNineDefaultsFirstInTheQuery) {
    server().setDefaultReply(Reply::json(R"({"status": 0})"));
    KivoraRequestController c;
    // The failure text is already filled before any request, so a caller that shows it early never
    // gets an empty string. The comma is the full-width one.
    EXPECT_EQ(c.requestFailMsg(), "服务器忙，请稍后再试");

    ASSERT_TRUE(c.receiveDataWithURL(KivoraRequestController::serverUrl("apis/team/index"), "", kRequestGet));
    auto r = server().lastRequest();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->method, "GET");
    EXPECT_EQ(r->path, api("apis/team/index"));
    // With no operation parameters the query must hold exactly the nine defaults, with no empty
    // tenth pair.
    expectDefaultsFirst(r->query, {});
    // Guest values, nothing after the version.
    const std::string version = "ios_" + base::Bundle::shortVersion();
    // The whole target is matched by pattern because the uuid cannot be predicted. The version
    // goes into the pattern with its dots escaped: 1.2 becomes 1\.2, so a dot matches only a dot.
    EXPECT_TRUE(std::regex_match(r->target, std::regex(
        "/vantor_api/apis/team/index\\?api=v2&deviceId=ios&login_token=&lat=0\\.000000&lon=0\\.000000&login_user_id=0"
        "&uuid=[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}&referer=iosreferer&version=" +
        std::regex_replace(version, std::regex("\\."), "\\.")))) << r->target;
    // The base address ends in a slash and the target begins with one, so the target's first
    // character is dropped before they are joined.
    EXPECT_EQ(c.URL(), server().baseUrl() + r->target.substr(1));

    // The leading slash is the point of this second call: serverUrl must give the same path with
    // or without it, not a double slash.
    ASSERT_TRUE(c.receiveDataWithURL(KivoraRequestController::serverUrl("/apis/team/index"), "teamId=5", kRequestGet));
    auto second = server().lastRequest();
    EXPECT_EQ(second->path, api("apis/team/index"));
    expectDefaultsFirst(second->query, {{"teamId", "5"}});
    // The uuid belongs to the request, not to the controller, so two calls on one controller must
    // differ.
    EXPECT_NE(second->queryValue("uuid"), r->queryValue("uuid"));
    // This is the shortened GET time-out in force during the tests. It differs from the 1.0 of the
    // writing methods, so a mix-up of the two shows.
    EXPECT_EQ(c.frame()->request.timeout, 1.5);
}

TEST_F(KivoraRequestControllerTest, DefaultsCarryTheCurrentUser) {
    server().setDefaultReply(Reply::json("{}"));
    // The id is above 4294967295, the largest unsigned 32-bit number, so it would come out changed
    // if any step on the way to the query narrowed it.
    logIn(5000000001, "tok123");
    KivoraRequestController c;
    ASSERT_TRUE(c.receiveDataWithURL(KivoraRequestController::serverUrl("apis/x"), "", kRequestPut));
    auto r = server().lastRequest();
    EXPECT_EQ(r->method, "PUT");
    EXPECT_EQ(r->queryValue("login_token"), "tok123");
    EXPECT_EQ(r->queryValue("login_user_id"), "5000000001");
    // PUT carries its parameters in the query like GET; only POST moves them into the body.
    EXPECT_TRUE(r->body.empty());
}

TEST_F(KivoraRequestControllerTest, PostSendsDefaultsThenParametersAsItsBodyOrNoBodyAtAll) {
    server().setDefaultReply(Reply::json(R"({"status": 0})"));
    KivoraRequestController c;
    ASSERT_TRUE(c.receiveDataWithURL(KivoraRequestController::serverUrl("apis/message/readMessage"), "ids=3", kRequestPost));
    auto r = server().lastRequest();
    EXPECT_EQ(r->method, "POST");
    EXPECT_EQ(r->target, api("apis/message/readMessage"));
    EXPECT_TRUE(r->query.empty());
    // The form holds the same sequence a GET has in its query: nine defaults, then the operation's
    // own pair.
    expectDefaultsFirst(r->form, {{"ids", "3"}});
    EXPECT_EQ(r->header("Content-Type"), "application/x-www-form-urlencoded");
    // The body, paramString and RequestData must be one and the same text. Building the defaults a
    // second time for any of them would bring in another uuid and break the equality.
    EXPECT_EQ(c.paramString(), r->body);
    EXPECT_EQ(c.frame()->RequestData, r->body);
    EXPECT_EQ(c.frame()->request.timeout, 1.0);

    // The same controller is used again on purpose: the text of the previous POST must be gone
    // from RequestData and paramString, not merely absent from the new body.
    ASSERT_TRUE(c.receiveDataWithURL(KivoraRequestController::serverUrl("apis/message/readMessage"), "", kRequestPost));
    auto empty = server().lastRequest();
    EXPECT_TRUE(empty->body.empty());
    EXPECT_TRUE(empty->form.empty());
    EXPECT_TRUE(empty->query.empty());
    EXPECT_TRUE(c.frame()->RequestData.empty());
    EXPECT_TRUE(c.paramString().empty());
}

// Runs the request numbers through both the name conversion and a real request, so the two
// mappings cannot drift apart. The numbers 7 and -1 stand for no method and must behave as GET in
// name, verb and time-out alike.
TEST_F(KivoraRequestControllerTest, MethodsAndTheirTimeOuts) {
    server().setDefaultReply(Reply::json("{}"));
    RequestTimeouts::set({});  // the real ones, 15 s and 10 s; nothing here waits for them
    struct Case {
        int type;
        const char* name;
        double timeout;
    } cases[] = {{kRequestGet, "GET", 15}, {kRequestPost, "POST", 10}, {kRequestDelete, "DELETE", 10},
                 {kRequestPut, "PUT", 10}, {7, "GET", 15}, {-1, "GET", 15}};
    KivoraRequestController c;
    for (const auto& k : cases) {
        EXPECT_EQ(KivoraRequestController::convertRequestTypeToString(k.type), k.name);
        ASSERT_TRUE(c.receiveDataWithURL(KivoraRequestController::serverUrl("apis/x"), "a=1", k.type));
        EXPECT_EQ(server().lastRequest()->method, k.name);
        // Reads the time-out from the request kept in the frame, so the 15 s and 10 s values are
        // checked without a slow reply.
        EXPECT_EQ(c.frame()->request.timeout, k.timeout) << k.type;
    }
}

TEST_F(KivoraRequestControllerTest, DeleteTimesOutBeforeGetAndLeavesTheTimeOutText) {
    // The GET's time-out is far beyond the delay, so a slow (sanitizer) build still gets its reply.
    RequestTimeouts::set({3.0, 0.25, 3.0});
    Reply slow = Reply::json(R"({"status": 0})");
    // The delay lies between the two limits: 0.45 s is over the 0.25 s that DELETE gets and under
    // the 3 s of GET. One reply therefore fails the first call and reaches the second.
    slow.delay = 450ms;
    server().setDefaultReply(slow);
    KivoraRequestController c;
    EXPECT_EQ(signUp(c, FailureRule::KeptText, kRequestDelete), "网速不给力，请稍后再试");
    EXPECT_EQ(c.requestFailMsg(), "网速不给力，请稍后再试");
    EXPECT_EQ(c.frame()->error, http::TimedOut);
    // A request that fails stores an empty optional, so data from an earlier call could not be
    // mistaken for this one's.
    EXPECT_FALSE(c.frame()->receivedData);

    // The answer is the success word even though a failure text is still stored, so callers must
    // go by the returned value and not by requestFailMsg.
    EXPECT_EQ(signUp(c, FailureRule::KeptText, kRequestGet), "0");
    // The failure text stays until the next failure.
    EXPECT_EQ(c.requestFailMsg(), "网速不给力，请稍后再试");
}

TEST_F(KivoraRequestControllerTest, ErrorStatusWithABodyIsUnpackedNotATransportFailure) {
    KivoraRequestController c;
    // Both calls below get this reply. The first only fetches the bytes; the second also unpacks
    // them, and only then does the msg count.
    server().setDefaultReply(Reply::json(R"({"status": -1, "msg": "名额已满"})", 500));
    auto body = c.receiveDataWithURL(KivoraRequestController::serverUrl("apis/x"), "", kRequestGet);
    ASSERT_TRUE(body);
    EXPECT_EQ(*body, R"({"status": -1, "msg": "名额已满"})");
    EXPECT_EQ(c.receivedDataString(), *body);
    // Receiving a body does not touch the failure text, whatever the HTTP status. The text still
    // has its starting value because nothing has been unpacked yet.
    EXPECT_EQ(c.requestFailMsg(), "服务器忙，请稍后再试");
    // Status -1 fails the AtLeastZero test, and the server's msg becomes both the answer and the
    // stored text.
    EXPECT_EQ(signUp(c, FailureRule::KeptText), "名额已满");
    EXPECT_EQ(c.requestFailMsg(), "名额已满");

    // A JSON reply without status keeps its reading under an error status.
    server().setDefaultReply(Reply::json(R"({"msg": ""})", 500));
    // A missing status passes the AtLeastZero test, so the operation succeeds although the HTTP
    // status is 500 and the msg is empty.
    EXPECT_EQ(signUp(c, FailureRule::KeptText), "0");
}

TEST_F(KivoraRequestControllerTest, ErrorPageIsAFailureWithTheOperationsOwnText) {
    Reply page = Reply::json("<html><body>502 Bad Gateway</body></html>", 502);
    page.contentType = "text/html";
    server().setDefaultReply(page);
    {
        // Each block has its own controller. With a shared one, the fallback text stored here
        // would still be the last text in the next block and hide the difference between the
        // rules.
        KivoraRequestController c;
        // This text has the narrow comma, so it is the operation's fallback. The kept text further
        // down has the full-width comma.
        EXPECT_EQ(signUp(c, FailureRule::WithFallback), "服务器忙,请稍后再试");
        EXPECT_EQ(c.requestFailMsg(), "服务器忙,请稍后再试");
    }
    {
        // The kept-text rule finds no msg: the controller answers with its own last text.
        KivoraRequestController c;
        EXPECT_EQ(signUp(c, FailureRule::KeptText), "服务器忙，请稍后再试");
    }
}

// Pairs each operation with the answer it must give when the reply cannot be read as one JSON
// value. A page that arrives with a good HTTP status must not count as success just because it has
// no status field.
TEST_F(KivoraRequestControllerTest, UnreadableReplyWithStatus200FailsEveryOperationThatTakesStatusAtLeastZero) {
    logIn(42, "tok");
    using Call = std::function<std::string(KivoraRequestController&)>;
    auto shownJson = [](const std::optional<nlohmann::json>& r) { return r ? r->dump() : std::string("<none>"); };
    const std::string kept = "服务器忙，请稍后再试";     // the controller's own last text
    const std::string fallback = "服务器忙,请稍后再试";  // the operation's fallback text
    const std::string none = "<none>";
    const std::vector<KivoraFeeListMember> nobody;
    const struct {
        const char* name;
        Call call;
        // The table holds references to the strings above, so those must be declared before it and
        // live as long as it does.
        const std::string& failure;
    } operations[] = {
        {"sign up", [](auto& c) { return c.signUpForMatchWithMatchID("15", "3"); }, kept},
        {"sign up member", [](auto& c) { return c.signUpTeamMemberWithMemberId(77, "15", "3"); }, kept},
        {"undecided", [](auto& c) { return c.pendingForMatchWithMatchID("15", "3"); }, kept},
        {"leave", [](auto& c) { return c.leaveForMatchWithMatchID("15", "3", "有事"); }, kept},
        {"leave for member", [](auto& c) { return c.leaveTeamMemberWithMemberId(77, "15", "3"); }, kept},
        {"withdraw", [](auto& c) { return c.cancelSignUpForMatchWithMatchID("15", "3"); }, kept},
        {"check in", [](auto& c) { return c.checkInForMatchWithMatchID("15", "3", 77); }, kept},
        {"check in other", [](auto& c) { return c.checkInForOtherMemberWithMemberId(77, "15", "3"); }, kept},
        {"check out", [](auto& c) { return c.checkOutForMatchWithMatchID("15", "3", 77); }, kept},
        {"clear state", [](auto& c) { return c.cancelUserSignUpStateforMatch(15, 3, 77, 2); }, kept},
        {"team schedule and tweets", [&](auto& c) { return shownJson(c.geTeamScheduleAndTweetsListWithTeamId("3")); },
         none},
        {"team matches", [&](auto& c) { return shownJson(c.getTeamScheduleMatchList("3", 0, 10, "0")); }, none},
        {"own matches", [&](auto& c) { return shownJson(c.getPersonalScheduleList("3", 0, 10, "0")); }, none},
        {"expense", [](auto& c) { return c.createOutComeWithTeamId(3, 1, "20", "水", "2016-05-01"); }, fallback},
        {"other income", [&](auto& c) { return c.createInComeWithTeamId(3, 1, "20", "赞助", "2016-05-01", nobody, nobody); },
         fallback},
        {"team fee", [&](auto& c) { return c.createInComeWithTeamId(3, 0, "20", "会费", "2016-05-01", nobody, nobody); },
         fallback},
        {"edit fee", [&](auto& c) { return c.editCurrentFinanceIncomeUnitWithTeamId(3, 9, "20", "会费", "2016-05-01", nobody, nobody); },
         fallback},
        {"delete unpaid member", [](auto& c) { return c.deleteFinanceDetailUnpayedMemberWith(3, 9, 4); }, fallback},
        {"confirm payment", [](auto& c) { return c.confirmUserPaymentWith(3, 9, 4); }, fallback},
        {"arrears list", [&](auto& c) { return shownJson(c.getFinanceAlertMemberListWithTeamId(3)); }, none},
        {"arrears reminder", [](auto& c) { return c.sendFinanceAlertWithTeamId(3, "42"); }, fallback},
    };
    Reply portal = Reply::json("<html><head><title>Wi-Fi 登录</title></head><body>请先登录</body></html>");
    portal.contentType = "text/html";
    // The replies are a login page, an empty body, JSON cut off inside a string, JSON followed by
    // a NUL byte and junk, and two objects in a row. The last two begin with a complete object of
    // status 1, so a parser that stops at the first value would call them a success.
    const Reply replies[] = {portal, Reply::json(""), Reply::json(R"({"status": 1, "msg": "成)"),
                             Reply::json(std::string("{\"status\": 1}\0garbage", 21)),
                             Reply::json(R"({"status": 1} {"status": -1})")};
    for (const auto& op : operations) {
        for (const Reply& reply : replies) {
            SCOPED_TRACE(std::string(op.name) + " <- " + reply.body);
            server().setDefaultReply(reply);
            // A new controller for each reply keeps the stored failure text at its starting value,
            // which is the answer expected in the rows marked kept.
            KivoraRequestController c;
            EXPECT_EQ(op.call(c), op.failure);
        }
        // The same operation still succeeds on a JSON reply without a status.
        server().setDefaultReply(Reply::json("{}"));
        KivoraRequestController c;
        // Only inequality is checked, because a success reads differently by row: a success word
        // for an action, a dumped value for a list.
        EXPECT_NE(op.call(c), op.failure) << op.name;
    }
}

TEST_F(KivoraRequestControllerTest, TransportFailuresByCode) {
    // Codes that share a text are listed one by one, so moving a code to another group is noticed.
    // The final row has codes without a text of their own, including 0.
    struct Case {
        int code;
        const char* text;
    } cases[] = {
        {-1001, "网速不给力，请稍后再试"}, {-1002, "无法链接到服务器"}, {-1003, "无法链接到服务器"},
        {-1006, "无法链接到服务器"},       {-1007, "无法链接到服务器"}, {-1004, "没有可用网络"},
        {-1009, "没有可用网络"},           {-1005, "与网络失去连接"},   {-1008, "资源不存在"},
        {-1010, "请求资源不存在"},         {-1014, "请求资源为空"},     {-1102, "没有请求权限"},
        {-1103, "资源过大"},               {-1200, "安全请求链接失败"}, {-1205, "安全请求链接失败"},
        {-1206, "安全请求链接失败"},       {-1201, "非法请求操作"},     {-1204, "非法请求操作"},
        {-1011, "网络请求错误"},           {-999, "网络请求错误"},      {0, "网络请求错误"},
    };
    for (const auto& k : cases) EXPECT_EQ(KivoraRequestFrame::transportFailureText(k.code), k.text) << k.code;

    // A dropped connection and a closed port, for real.
    server().setDefaultReply(Reply::dropped());
    KivoraRequestController c;
    EXPECT_FALSE(c.receiveDataWithURL(KivoraRequestController::serverUrl("apis/x"), "", kRequestGet));
    // The code of a dropped connection is not fixed here. The test asks only that the stored text
    // belongs to whatever code was recorded.
    EXPECT_EQ(c.requestFailMsg(), KivoraRequestFrame::transportFailureText(c.frame()->error));
    EXPECT_NE(c.frame()->error, 0);

    // Sends the next call to a port where nothing is expected to listen, so connecting fails. It
    // takes effect for the existing controller because signUp builds its address anew on each
    // call.
    setenv("KIVORA_API_BASE_URL", "http://127.0.0.1:1/vantor_api/", 1);
    EXPECT_EQ(signUp(c, FailureRule::KeptText), "没有可用网络");
}

// Here even a POST has its parameters in the query, since the body is taken up by the JSON. In the
// form variant they would be in the body.
TEST_F(KivoraRequestControllerTest, JsonBodyVariantSendsParametersInTheQueryForEveryMethod) {
    server().setDefaultReply(Reply::json(R"({"status": 1})"));
    KivoraRequestController c;
    // The two objects have different keys, so the comparison below also shows that entries are
    // sent as they are and not evened out.
    nlohmann::json body = nlohmann::json::array({{{"userId", 5}, {"amount", "20"}}, {{"userId", 6}}});
    for (int type : {kRequestPost, kRequestPut}) {
        ASSERT_TRUE(c.receiveMatchDataWithURL(KivoraRequestController::serverUrl("api/v1/teamFunds/9"), "teamId=9", body, type));
        auto r = server().lastRequest();
        EXPECT_EQ(r->method, KivoraRequestController::convertRequestTypeToString(type));
        expectDefaultsFirst(r->query, {{"teamId", "9"}});
        EXPECT_EQ(r->header("Content-Type"), "application/json");
        // Comparing parsed values leaves spacing and line breaks out of it; the line after checks
        // the layout on its own.
        EXPECT_EQ(nlohmann::json::parse(r->body), body);
        EXPECT_NE(r->body.find('\n'), std::string::npos);  // pretty-printed
        EXPECT_EQ(c.frame()->request.timeout, 1.0);
    }
}

TEST_F(KivoraRequestControllerTest, AddressBuildersAppendTheDefaults) {
    KivoraRequestController c;
    const std::string base = server().baseUrl() + "vantor_api/";
    // Each call makes a new uuid, so two addresses can be compared only after it is masked. The 36
    // characters are 32 hex digits and 4 hyphens.
    auto withoutUuid = [](std::string url) { return std::regex_replace(url, std::regex("uuid=[-0-9A-F]{36}"), "uuid=U"); };
    const std::string defaults = withoutUuid(c.getDefaultParameters(""));
    EXPECT_EQ(withoutUuid(c.getMessageUrl("12")), base + "activity/goods_detail/13?teamId=12&" + defaults);
    EXPECT_EQ(withoutUuid(c.getIconUrl("12")), base + "activity/goods?teamId=12&" + defaults);
    // This path already has a query, so the defaults must be joined with & and not with a second
    // question mark. Its leading slash must not be doubled either.
    EXPECT_EQ(withoutUuid(c.getPushHtmlUrl("/web/notice?id=3")), base + "web/notice?id=3&" + defaults);
    // The order is reversed compared with the address builders above: here the defaults come first
    // and the given parameters follow.
    EXPECT_EQ(withoutUuid(c.getDefaultParameters("a=1")), defaults + "&a=1");
    // Building an address must not send anything.
    EXPECT_TRUE(server().requests().empty());
}

TEST_F(KivoraRequestControllerTest, FetchThatRecordsNothingReportsTheUnpackersFirstText) {
    // Status 0 is enough for the AtLeastZero operations but not for the Positive test used here,
    // so this reply is a failure and its data is not handed over.
    server().setDefaultReply(Reply::json(R"({"status": 0, "msg": "ignored"})"));
    KivoraRequestController c;
    auto envelope = c.frame()->fetch<const nlohmann::json*>(
        KivoraRequestController::serverUrl("apis/x"), "", kRequestGet,
        [](KivoraResponseUnpacker& u, const std::string& reply) { return u.unpackFetch(reply, StatusTest::Positive); });
    EXPECT_FALSE(envelope);
    EXPECT_EQ(c.requestFailMsg(), "服务器忙，稍后再试试^^");
}

TEST_F(KivoraRequestControllerTest, ReleasedControllerReturnsNothingAndWritesNoField) {
    Reply slow = Reply::json(R"({"status": 0})");
    // The delay keeps the call waiting on the server long enough for the controller to be deleted
    // in the meantime.
    slow.delay = 300ms;
    server().setDefaultReply(slow);
    auto c = std::make_unique<KivoraRequestController>();
    // This copy keeps the frame alive after its controller is gone, so the fields can still be
    // read at the end.
    auto frame = c->frame();
    // A value that no code path would produce, so any write to the failure text after the release
    // shows up.
    frame->requestFailMsg = "earlier";
    auto call = std::async(std::launch::async, [&c] {
        return c->receiveDataWithURL(KivoraRequestController::serverUrl("apis/x"), "", kRequestGet);
    });
    // Once the server has the request, the other thread has already read c and is inside the call.
    // Without this wait, c could be emptied before the lambda uses it.
    ASSERT_TRUE(server().waitForRequests(1, 2000ms));
    // The screen that owned the controller goes away while the call waits.
    KivoraRequestController* raw = c.release();
    delete raw;
    // Getting the result also waits for the other thread to finish, so the field checks below
    // cannot run ahead of a late write.
    EXPECT_FALSE(call.get());
    EXPECT_FALSE(frame->receivedData);
    EXPECT_EQ(frame->receivedDataString, "");
    EXPECT_EQ(frame->replyStatus, 0);
    EXPECT_EQ(frame->requestFailMsg, "earlier");
}

TEST_F(KivoraRequestControllerTest, DefaultsCarryTheDevicePositionAsSixDecimals) {
    server().setDefaultReply(Reply::json("{}"));
    // The position is shared by the whole process and read when the request is built, so it must
    // be set before the call. Both numbers have fewer than six decimals, which makes the padding
    // visible: -121.47375 is sent as -121.473750.
    CLocationUtil::sharedInstance().setMyCurrentLoc(kit::Location::at(31.2304, -121.47375));
    KivoraRequestController c;
    ASSERT_TRUE(c.receiveDataWithURL(KivoraRequestController::serverUrl("apis/x"), "", kRequestGet));
    EXPECT_EQ(server().lastRequest()->queryValue("lat"), "31.230400");
    EXPECT_EQ(server().lastRequest()->queryValue("lon"), "-121.473750");
}

// Every operation that answers with a text compares as its success word on the screens: a refusal
// whose msg is empty, missing or that very word answers with a failure text instead.
TEST_F(KivoraRequestControllerTest, NoRefusalAnswersWithItsOperationsSuccessWord) {
    using C = KivoraRequestController;
    auto text = [](const std::optional<std::string>& r) { return r.value_or("<none>"); };
    const struct {
        const char* name;
        // The word differs by operation ("0", "1", "3" or "ok"), so no single text can be ruled
        // out for all of them. A msg of "1" is harmless for a sign-up but reads as success for a
        // message delete.
        const char* success;
        std::function<std::string(C&)> call;
    } operations[] = {
        {"profile update", "0", [](C& c) { return c.updateUserInfo(ModelUser()); }},
        {"main team", "0", [](C& c) { return c.changeMianTeamWithTeamId(3); }},
        {"phone rebind", "1", [&](C& c) { return text(c.changePhotoNum("139", "138", "1234", "t")); }},
        {"message delete", "1", [](C& c) { return c.deleteMessage("1,2"); }},
        {"message batch read", "1", [](C& c) { return c.readAllMessage("1,2"); }},
        {"expense", "0", [](C& c) { return c.createOutComeWithTeamId(3, 1, "10", "球", "2024-01-01"); }},
        {"income", "0", [](C& c) { return c.createInComeWithTeamId(3, 0, "10", "球", "2024-01-01", {}, {}); }},
        {"fee edit", "0", [](C& c) { return c.editCurrentFinanceIncomeUnitWithTeamId(3, 4, "10", "球", "d", {}, {}); }},
        {"fee member delete", "0", [](C& c) { return c.deleteFinanceDetailUnpayedMemberWith(3, 4, 5); }},
        {"payment", "0", [](C& c) { return c.confirmUserPaymentWith(3, 4, 5); }},
        {"fee unit delete", "0", [](C& c) { return c.deleteFinanceUnitWithID(4, 3); }},
        {"fee reminder", "0", [](C& c) { return c.sendFinanceAlertWithTeamId(3, "5,6"); }},
        {"sign up", "0", [](C& c) { return c.signUpForMatchWithMatchID("7", "3"); }},
        {"sign up a member", "0", [](C& c) { return c.signUpTeamMemberWithMemberId(5, "7", "3"); }},
        {"pending", "0", [](C& c) { return c.pendingForMatchWithMatchID("7", "3"); }},
        {"leave", "0", [](C& c) { return c.leaveForMatchWithMatchID("7", "3", "病"); }},
        {"leave for a member", "0", [](C& c) { return c.leaveTeamMemberWithMemberId(5, "7", "3"); }},
        {"cancel sign-up", "0", [](C& c) { return c.cancelSignUpForMatchWithMatchID("7", "3"); }},
        {"check in", "0", [](C& c) { return c.checkInForMatchWithMatchID("7", "3", 5); }},
        {"check in a member", "0", [](C& c) { return c.checkInForOtherMemberWithMemberId(5, "7", "3"); }},
        {"check out", "0", [](C& c) { return c.checkOutForMatchWithMatchID("7", "3", 5); }},
        {"late", "0", [](C& c) { return c.lateCheckinForMatchWithMatchID("7", "3", 5); }},
        {"cancel a state", "0", [](C& c) { return c.cancelUserSignUpStateforMatch(7, 3, 5, 1); }},
        {"game update", "0",
         [](C& c) { return c.updateGameWithMatchId("7", 3, "4", "对手", "9", "场", "t", "d", "红", "赛", "20", ""); }},
        {"activity update", "0", [](C& c) { return c.updateActivityWithMatchId("7", 3, "9", "场", "t", "d"); }},
        {"match delete", "0", [](C& c) { return c.deleteMatchWithMatchID(7, 3); }},
        {"box score", "0", [](C& c) { return c.recordMatchBoxScoreWithMatchId(7, 1, 0, nlohmann::json::array()); }},
        {"score", "0", [](C& c) { return c.recordMatchScoreWithTeamId(7, 1, 0); }},
        {"formation picture", "0", [](C& c) { return c.uploadForamtionImageWithTeamId(3, 7, "png", false); }},
        {"join request", "3", [&](C& c) { return text(c.applyJionTeam(3, 5, 0, "想加入")); }},
        {"team follow", "1", [&](C& c) { return text(c.followTeam("3")); }},
        {"team unfollow", "1", [&](C& c) { return text(c.unfollowTeam("3")); }},
        {"player follow", "1", [&](C& c) { return text(c.followPlayer("5")); }},
        {"player unfollow", "1", [&](C& c) { return text(c.unFollowPlayer("5")); }},
        {"pitch favourite", "0", [](C& c) { return c.collectFeild(9); }},
        {"pitch unfavourite", "0", [](C& c) { return c.feildCollectionCancel(9); }},
        {"championship follow", "ok", [](C& c) { return c.attentionToChamption(31); }},
        {"championship unfollow", "ok", [](C& c) { return c.cancleAttentionChamption(31); }},
    };
    for (const auto& op : operations) {
        const std::string word = op.success;
        // For the word "1" these are a msg of "1", an empty msg and no msg at all, each with
        // status -1.
        const std::string replies[] = {R"({"status":-1,"msg":")" + word + R"("})", R"({"status":-1,"msg":""})",
                                       R"({"status":-1})"};
        for (const std::string& reply : replies) {
            SCOPED_TRACE(std::string(op.name) + " " + reply);
            server().setDefaultReply(Reply::json(reply));
            C c;
            // A refusal the server gave earlier must not linger as this one's answer either.
            c.frame()->requestFailMsg = word;
            // A failure answer can be drawn from the frame's text or from the unpacker's, so both
            // are set to the success word before the call.
            c.frame()->reponseUnpacker.setServerReturnError(word);
            // Which failure text comes back depends on the operation and the reply, so the check
            // is only that it is not the success word.
            EXPECT_NE(op.call(c), word);
        }
    }
    // Where success is a status above zero, status 0 is a refusal however its msg reads.
    for (const auto& [reply, call] : std::vector<std::pair<std::string, std::function<std::string(C&)>>>{
             {R"({"status":0,"msg":"ok"})", [](C& c) { return c.attentionToChamption(31); }},
             {R"({"status":0,"msg":"0"})", [](C& c) { return c.collectFeild(9); }}}) {
        SCOPED_TRACE(reply);
        server().setDefaultReply(Reply::json(reply));
        C c;
        // Each msg equals its operation's own success word. Passing it on would look like success,
        // so the fallback text must replace it.
        EXPECT_EQ(call(c), KivoraResponseUnpacker::kFallbackFailureText);
    }
}

// A change request for a record without an id (0 or below) is not sent: it answers with the
// failure text and no path holds record 0.
TEST_F(KivoraRequestControllerTest, NoChangeRequestGoesOutForRecordZero) {
    using C = KivoraRequestController;
    logIn(42, "tok");
    // Status 1 would satisfy both status tests, so a failure answer below can come only from the
    // id check made before sending.
    server().setDefaultReply(Reply::json(R"({"status":1})"));
    // The bad id is not always the first argument: the fee edit has team 3 but unit 0. Ids given
    // as text are covered as "0", "", "-7" and "abc", so text that is no number counts as no id.
    const std::pair<const char*, std::function<std::string(C&)>> calls[] = {
        {"main team", [](C& c) { return c.changeMianTeamWithTeamId(0); }},
        {"expense", [](C& c) { return c.createOutComeWithTeamId(0, 1, "10", "球", "d"); }},
        {"income", [](C& c) { return c.createInComeWithTeamId(0, 1, "10", "球", "d", {}, {}); }},
        {"fee edit", [](C& c) { return c.editCurrentFinanceIncomeUnitWithTeamId(3, 0, "10", "球", "d", {}, {}); }},
        {"fee member delete", [](C& c) { return c.deleteFinanceDetailUnpayedMemberWith(3, 4, 0); }},
        {"payment", [](C& c) { return c.confirmUserPaymentWith(3, -4, 5); }},
        {"fee unit delete", [](C& c) { return c.deleteFinanceUnitWithID(0, 3); }},
        {"fee reminder", [](C& c) { return c.sendFinanceAlertWithTeamId(0, "5"); }},
        {"sign up", [](C& c) { return c.signUpForMatchWithMatchID("0", "3"); }},
        {"sign up, no match id", [](C& c) { return c.signUpForMatchWithMatchID("", "3"); }},
        {"sign up a member", [](C& c) { return c.signUpTeamMemberWithMemberId(0, "7", "3"); }},
        {"pending", [](C& c) { return c.pendingForMatchWithMatchID("abc", "3"); }},
        {"leave", [](C& c) { return c.leaveForMatchWithMatchID("-7", "3", "病"); }},
        {"leave for a member", [](C& c) { return c.leaveTeamMemberWithMemberId(0, "7", "3"); }},
        {"cancel sign-up", [](C& c) { return c.cancelSignUpForMatchWithMatchID("0", "3"); }},
        {"check in", [](C& c) { return c.checkInForMatchWithMatchID("7", "3", 0); }},
        {"check out", [](C& c) { return c.checkOutForMatchWithMatchID("0", "3", 5); }},
        {"late", [](C& c) { return c.lateCheckinForMatchWithMatchID("7", "3", 0); }},
        {"cancel a state", [](C& c) { return c.cancelUserSignUpStateforMatch(7, 3, 0, 1); }},
        {"activity update", [](C& c) { return c.updateActivityWithMatchId("0", 3, "9", "场", "t", "d"); }},
        {"match delete", [](C& c) { return c.deleteMatchWithMatchID(0, 3); }},
        {"box score", [](C& c) { return c.recordMatchBoxScoreWithMatchId(0, 1, 0, nlohmann::json::array()); }},
        {"score", [](C& c) { return c.recordMatchScoreWithTeamId(0, 1, 0); }},
        {"formation picture", [](C& c) { return c.uploadForamtionImageWithTeamId(0, 7, "png", false); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        // Forgets the requests of the previous row, so the check for an empty list speaks for this
        // call alone.
        server().clear();
        C c;
        EXPECT_EQ(call(c), KivoraResponseUnpacker::kFallbackFailureText);
        EXPECT_TRUE(server().requests().empty());
    }
}
