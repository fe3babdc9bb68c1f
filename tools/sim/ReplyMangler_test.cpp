/*
 * Feeds small JSON replies through option strings such as "empty:^apis/team/" and checks what
 * comes out: the body, the status, the note and the fields that tell the server how to send it.
 * The helpers build a request with a session token, a JSON reply and a mangler made by parse(),
 * and mangled() chains them for one answer on one path. A mangler keeps a count per path, so the
 * seed test holds on to its manglers across several answers, while mangled() takes a fresh one for
 * each call.
 */
#include "ReplyMangler.h"

#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;

const char* const kTeamReply =
    R"({"status":1,"msg":"ok","teamInfo":{"teamName":"星河FC","teamId":1,"members":[{"name":"陈志远","age":30,"captain":true},{"name":"王浩然","age":null}]}})";

// An empty token counts as no session, the same as a missing login_token; the first test passes ""
// for one case and erases the key for the other.
RecordedRequest request(const std::string& path, const std::string& token = "tk") {
    RecordedRequest r;
    r.method = "GET";
    r.path = path;
    r.params["login_token"] = token;
    return r;
}

// A reply big enough for "about half" to show.
std::string bigReply() {
    json members = json::array();
    // Ages run from 20 to 34 and repeat after 15 members, so member 7 has 27, which the huge-text
    // check reads back.
    for (int i = 0; i < 200; ++i) members.push_back({{"name", "队员" + std::to_string(i)}, {"age", 20 + i % 15}});
    return json{{"status", 1}, {"msg", "ok"}, {"members", members}}.dump();
}

OutgoingReply jsonReply(const std::string& body = kTeamReply) {
    OutgoingReply reply;
    reply.body = body;
    reply.contentType = "application/json; charset=utf-8";
    return reply;
}

std::unique_ptr<ReplyMangler> mangler(const std::string& option, std::uint64_t seed = 1) {
    std::string error;
    auto m = ReplyMangler::parse(option, seed, error);
    EXPECT_TRUE(m) << option << ": " << error;
    return m;
}

OutgoingReply mangled(const std::string& option, std::uint64_t seed = 1, const std::string& body = kTeamReply) {
    auto m = mangler(option, seed);
    OutgoingReply reply = jsonReply(body);
    // EXPECT_TRUE in mangler() records a failure without stopping the test, so a null can arrive
    // here; the reply then goes back unchanged.
    if (m) m->apply(request("apis/team/index"), reply);
    return reply;
}

// Every value of `v`, below the top, by kind.
struct Census {
    int nulls = 0, strings = 0, numbers = 0, all = 0;
};
// Walks objects and arrays down to their leaves and leaves out only the top value: {"a":[1,null]}
// gives all = 3 (the list, the 1 and the null), numbers = 1 and nulls = 1. Keys are not counted.
void count(const json& v, Census& c, bool top = true) {
    if (!top) {
        ++c.all;
        c.nulls += v.is_null();
        c.strings += v.is_string();
        c.numbers += v.is_number();
    }
    if (v.is_structured())
        for (const auto& child : v) count(child, c, false);
}

TEST(ReplyMangler, TouchesOnlyRequestsWithASessionWhosePathMatches) {
    auto all = mangler("empty");
    auto team = mangler("empty:^apis/team/");
    EXPECT_TRUE(all->touches(request("api/v1/users/1001")));
    EXPECT_FALSE(all->touches(request("account/login", "")));  // the sign-in itself goes through
    RecordedRequest noSession = request("account/launch");
    noSession.params.erase("login_token");
    EXPECT_FALSE(all->touches(noSession));
    EXPECT_TRUE(team->touches(request("apis/team/index")));
    EXPECT_FALSE(team->touches(request("api/v1/teams/1/matches")));

    OutgoingReply untouched = jsonReply();
    team->apply(request("api/v1/teams/1/matches"), untouched);
    EXPECT_EQ(untouched.body, kTeamReply);
    EXPECT_TRUE(untouched.note.empty());
    EXPECT_EQ(team->count(), 0u);
    OutgoingReply touched = jsonReply();
    team->apply(request("apis/team/index"), touched);
    EXPECT_EQ(touched.body, "");
    EXPECT_EQ(touched.note, "mangled: empty");
    EXPECT_EQ(team->count(), 1u);
}

TEST(ReplyMangler, TheFixedKindsReplaceTheBodyOrHowItIsSent) {
    struct Case {
        const char* option;
        int status;
        const char* contentType;  // a prefix
        bool bodyIsJson;
    };
    const Case cases[] = {
        {"not-json", 200, "text/plain", false},
        {"html-500", 500, "text/html", false},
        {"empty", 200, "application/json", false},
        {"close-mid-body", 200, "application/json", true},
        {"delay:2500", 200, "application/json", true},
        {"never", 200, "application/json", true},
    };
    for (const auto& c : cases) {
        const OutgoingReply r = mangled(c.option);
        EXPECT_EQ(r.status, c.status) << c.option;
        EXPECT_EQ(r.contentType.rfind(c.contentType, 0), 0u) << c.option << ": " << r.contentType;
        // With exceptions switched off, parse() returns a discarded value for bad text, the empty
        // body included. The body of close-mid-body still parses whole, because the cut is only a
        // flag for the sending side.
        EXPECT_EQ(!json::parse(r.body, nullptr, false).is_discarded(), c.bodyIsJson) << c.option << ": " << r.body;
        EXPECT_EQ(r.note, std::string("mangled: ") + c.option);
    }
    EXPECT_TRUE(mangled("close-mid-body").cutMidBody);
    EXPECT_EQ(mangled("delay:2500").delayMs, 2500);
    EXPECT_TRUE(mangled("never").never);
    // The pattern stands where the delay kind has its milliseconds, and must not be taken for
    // them.
    EXPECT_EQ(mangled("never:^apis/").delayMs, 0);
}

TEST(ReplyMangler, TheValueKindsKeepJsonAndChangeAboutHalfOfIt) {
    const std::string body = bigReply();
    Census before;
    count(json::parse(body), before);

    Census nulls;
    count(json::parse(mangled("null-values", 1, body).body), nulls);
    EXPECT_GT(nulls.nulls, 0);
    EXPECT_LT(nulls.all, before.all);  // a null list no longer holds its members

    const json dropped = json::parse(mangled("drop-keys", 1, body).body);
    Census afterDrop;
    count(dropped, afterDrop);
    // The full body has 603 values: 3 at the top, 200 members and 400 fields in them. What is left
    // must lie between 75 and 452, so losing the whole members list, which leaves 2 at most, would
    // fail too.
    EXPECT_GT(afterDrop.all, before.all / 8);
    EXPECT_LT(afterDrop.all, before.all * 3 / 4);

    Census wrong;
    count(json::parse(mangled("wrong-types", 1, body).body), wrong);
    EXPECT_NE(wrong.strings, before.strings);
    EXPECT_NE(wrong.numbers, before.numbers);

    const json huge = json::parse(mangled("huge-text", 1, body).body);
    // size() counts bytes, and this character takes 3 of them in UTF-8, so 4000 characters make
    // 12000.
    EXPECT_EQ(huge["msg"].get<std::string>().size(), ReplyMangler::kHugeTextLength * std::string("长").size());
    EXPECT_EQ(huge["members"][7]["age"], 27);  // only texts grow

    // Not JSON to begin with: sent as it was.
    EXPECT_EQ(mangled("null-values", 1, "<html>").body, "<html>");
}

TEST(ReplyMangler, DeepKeepsTheEnvelopeAndNestsTheRestPastAnyParser) {
    const std::string body = mangled("deep").body;
    // The keys come out sorted, msg before status, though kTeamReply has them the other way round.
    // The body is compared as text, since it is meant to be too deep to parse.
    EXPECT_EQ(body.rfind(R"({"msg":"ok","status":1,"teamInfo":[[[[)", 0), 0u) << body.substr(0, 60);
    EXPECT_GT(body.size(), 2u * ReplyMangler::kDeepLevels);
    // A list at the top has no envelope to keep, so all of it gives way to 20000 opening and 20000
    // closing brackets.
    EXPECT_EQ(mangled("deep", 1, "[1,2]").body, std::string(ReplyMangler::kDeepLevels, '[') + std::string(ReplyMangler::kDeepLevels, ']'));
}

TEST(ReplyMangler, TheSameSeedChangesTheSameRepliesTheSameWay) {
    for (const char* option : {"null-values", "drop-keys", "wrong-types", "truncate"}) {
        auto a = mangler(option, 7), b = mangler(option, 7), other = mangler(option, 8);
        std::vector<std::string> first, second, third;
        for (int i = 0; i < 5; ++i)
            for (const char* path : {"apis/team/index", "api/v1/users/1001"}) {
                OutgoingReply ra = jsonReply(bigReply()), rb = jsonReply(bigReply()), rc = jsonReply(bigReply());
                a->apply(request(path), ra);
                b->apply(request(path), rb);
                other->apply(request(path), rc);
                first.push_back(ra.body);
                second.push_back(rb.body);
                third.push_back(rc.body);
            }
        EXPECT_EQ(first, second) << option;
        EXPECT_NE(first, third) << option;
        // Each answer of a path is drawn afresh.
        std::set<std::string> ofOnePath;
        // The two paths take turns in the list, so the even places 0 to 8 are the five answers of
        // apis/team/index.
        for (std::size_t i = 0; i < first.size(); i += 2) ofOnePath.insert(first[i]);
        EXPECT_GT(ofOnePath.size(), 1u) << option;
    }
    // A cut body is a prefix of the whole.
    const std::string cut = mangled("truncate", 3).body;
    EXPECT_LT(cut.size(), std::string(kTeamReply).size());
    EXPECT_EQ(std::string(kTeamReply).rfind(cut, 0), 0u);
}

}  // namespace
