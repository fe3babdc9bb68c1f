/*
 * Exercises membership changes against a local test server: which fields leave for each code and
 * sender, how replies become outcomes, and what happens when nothing is sent or the transfer
 * fails. The tables here repeat the expected values in full instead of reading them from the code
 * under test, so a changed row there must be changed here too. Most cases go through send(), which
 * posts for real and waits for the completion. The last test covers the synchronous apply call,
 * whose result is read by a separate function.
 */
#include "kivora/team/TeamMembership.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "kivora/net/KivoraRequestController.h"
#include "kivora/net/NetTestFixture.h"

namespace {

using Sender = TeamMembership::Sender;
using Outcome = TeamMembership::Outcome;

class TeamMembershipTest : public NetTestFixture {
protected:
    // The base fixture comes up first, then user 13 logs in. That id is the "13" expected wherever
    // the acting user is sent.
    void SetUp() override {
        NetTestFixture::SetUp();
        logIn(13, "tok");
    }

    // Sends `request` against a reply and waits for the outcome.
    TeamMembership::Result send(const TeamMembership::Request& request, uitest::Reply reply) {
        // Starts afresh for each case, so that lastRequest() afterwards belongs to this send.
        server().clear();
        server().route("POST", api(TeamMembership::kPath), std::move(reply));
        // Doubles as the arrival flag: empty until the completion runs. The lambda refers to this
        // local, so the wait has to happen before the function returns.
        std::optional<TeamMembership::Result> result;
        TeamMembership::manageTeamMember(request, [&](const TeamMembership::Result& r) { result = r; });
        EXPECT_TRUE(runUntil([&] { return result.has_value(); }));
        // If the wait timed out, the expectation above has already failed, and a default Result,
        // whose outcome is Failed, lets the test go on without reading an empty optional.
        return result.value_or(TeamMembership::Result{});
    }
};

// The fields each code and sender sends; "-" is a field not sent.
TEST_F(TeamMembershipTest, EachCodeSendsItsFields) {
    struct Case {
        int code;
        Sender sender;
        const char* userId;
        const char* memberId;
        const char* type;
        const char* state;
        const char* isBaby;
    };
    // 13 is the acting user and 77 the other one, so each row shows whose id lands in which field.
    // Code 11 differs by sender: Roster sends 77 twice, MemberList sends 13 and 77.
    const Case cases[] = {
        {0, Sender::TeamPage, "13", "13", "-", "2", "-"},
        {1, Sender::PlayerPage, "13", "77", "-", "3", "-"},
        {2, Sender::TeamPage, "13", "13", "0", "-", "-"},
        {2, Sender::FindTeamPage, "13", "13", "0", "-", "-"},
        {3, Sender::PlayerPage, "77", "77", "0", "0", "-"},
        {4, Sender::TeamPage, "13", "13", "0", "0", "-"},
        {4, Sender::FindTeamPage, "13", "13", "0", "0", "-"},
        {4, Sender::PlayerPage, "77", "77", "0", "0", "-"},
        {5, Sender::TeamPage, "13", "13", "-", "2", "-"},
        {7, Sender::TeamPage, "13", "13", "-", "-", "1"},
        {7, Sender::PlayerPage, "77", "77", "-", "-", "1"},
        {9, Sender::Roster, "77", "77", "3", "1", "-"},
        {9, Sender::MemberList, "77", "77", "3", "1", "-"},
        {10, Sender::TeamPage, "13", "13", "3", "1", "-"},
        {11, Sender::Roster, "77", "77", "-", "-", "-"},
        {11, Sender::MemberList, "13", "77", "-", "-", "-"},
        {12, Sender::ManagerChooser, "13", "77", "-", "-", "-"},
        {13, Sender::TeamPage, "13", "77", "-", "-", "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code) + " sender " + std::to_string(static_cast<int>(c.sender)));
        // The team id is above the 32-bit range, so a narrowing anywhere on the way to the form
        // would show. The outcome is ignored, because status 0 is a refusal for some of these
        // codes.
        send({c.code, c.sender, 5000000000LL, 77}, uitest::Reply::json(R"({"status":0})"));
        auto sent = server().lastRequest();
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->method, "POST");
        // Looks the key up in the form as received. "-" stands for an absent key, so a field sent
        // with an empty value does not match it.
        auto field = [&](const char* key) {
            for (const auto& [k, v] : sent->form)
                if (k == key) return v;
            return std::string("-");
        };
        EXPECT_EQ(field("teamId"), "5000000000");
        EXPECT_EQ(field("operationType"), std::to_string(c.code));
        EXPECT_EQ(field("userId"), c.userId);
        EXPECT_EQ(field("memberId"), c.memberId);
        EXPECT_EQ(field("type"), c.type);
        EXPECT_EQ(field("state"), c.state);
        EXPECT_EQ(field("isBaby"), c.isBaby);
        // This field belongs to the synchronous apply form and must not appear here.
        EXPECT_EQ(field("addition"), "-");
        // form() does not add this one; it joins the request below it, on the way through the
        // posting layer.
        EXPECT_EQ(field("login_user_id"), "13");
    }
}

// Neither table has these codes for any sender.
TEST_F(TeamMembershipTest, CodesNeverSentPostNothing) {
    for (int code : {6, 8, 14}) {
        std::optional<TeamMembership::Result> result;
        TeamMembership::manageTeamMember({code, Sender::TeamPage, 1, 2},
                                         [&](const TeamMembership::Result& r) { result = r; });
        // Asserted without waiting: the refusal has to arrive before manageTeamMember() returns.
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->done());
    }
    // A code sent by another sender only.
    EXPECT_FALSE(TeamMembership::form({9, Sender::TeamPage, 1, 2}));
    // Gives a request posted by mistake the chance to reach the server before the list is found
    // empty.
    drain();
    EXPECT_TRUE(server().requests().empty());
}

// How each sender reads the reply.
TEST_F(TeamMembershipTest, RepliesReadBySender) {
    struct Case {
        int code;
        Sender sender;
        const char* reply;
        Outcome outcome;
        const char* text;
    };
    // The rows sit on the borders between readings. Status 3 is a refusal for code 10, which needs
    // 4, but done for 11, 12 and 13. Status 2 is an alert for 11 and 12, a refusal for code 1 and
    // done for code 7 from the team page. A status sent as the text "3" counts as the number, and
    // -5 is done for the player page, where only 2 refuses.
    const Case cases[] = {
        {10, Sender::TeamPage, R"({"status":3,"msg":"队长不能退出"})", Outcome::Refused, "队长不能退出"},
        {10, Sender::TeamPage, R"({"status":3})", Outcome::Refused, TeamMembership::kBusyText},
        {10, Sender::TeamPage, R"({"status":4})", Outcome::Done, ""},
        {11, Sender::Roster, R"({"status":2,"msg":"服务器的话"})", Outcome::Alert, TeamMembership::kAlreadyCaptainText},
        {11, Sender::MemberList, R"({"status":3})", Outcome::Done, ""},
        {11, Sender::Roster, R"({"status":0,"msg":"不行"})", Outcome::Refused, "不行"},
        {12, Sender::ManagerChooser, R"({"status":2,"msg":"服务器的话"})", Outcome::Alert,
         TeamMembership::kAlreadyManagerText},
        {12, Sender::ManagerChooser, R"({"status":"3"})", Outcome::Done, ""},
        {13, Sender::TeamPage, R"({"status":0,"msg":"失败"})", Outcome::Refused, "失败"},
        {13, Sender::TeamPage, R"({"status":3})", Outcome::Done, ""},
        {9, Sender::Roster, R"({"status":-1,"msg":"无权限"})", Outcome::Refused, "无权限"},
        {9, Sender::MemberList, R"({"status":-1})", Outcome::Refused, TeamMembership::kFailedText},
        {9, Sender::Roster, "<html>oops", Outcome::Refused, TeamMembership::kFailedText},
        {9, Sender::MemberList, R"({"status":0})", Outcome::Done, ""},
        {0, Sender::TeamPage, R"({"status":-1,"msg":"已申请"})", Outcome::Refused, "已申请"},
        {5, Sender::TeamPage, "not json", Outcome::Refused, ""},
        {0, Sender::TeamPage, R"({"status":0})", Outcome::Done, ""},
        {7, Sender::TeamPage, R"({"status":2})", Outcome::Done, ""},
        {2, Sender::FindTeamPage, "not json", Outcome::Refused, ""},
        {4, Sender::FindTeamPage, R"({"status":-1,"msg":"邀请已失效"})", Outcome::Refused, "邀请已失效"},
        {4, Sender::FindTeamPage, R"({"status":1})", Outcome::Done, ""},
        {1, Sender::PlayerPage, R"({"status":2,"msg":"已邀请"})", Outcome::Refused, "已邀请"},
        {3, Sender::PlayerPage, R"({"status":-5})", Outcome::Done, ""},
        {1, Sender::PlayerPage, "not json", Outcome::Refused, TeamMembership::kFailedText},
        {7, Sender::PlayerPage, "<html>502</html>", Outcome::Refused, TeamMembership::kFailedText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("code ") + std::to_string(c.code) + " " + c.reply);
        // Texts that are not JSON still arrive as successful transfers, so they reach read() and
        // come back as Refused, not Failed.
        auto result = send({c.code, c.sender, 5, 77}, uitest::Reply::json(c.reply));
        EXPECT_EQ(result.outcome, c.outcome);
        // Where an alert is expected, the server's own msg differs from the fixed text, which
        // proves that it is not shown.
        EXPECT_EQ(result.text, c.text);
    }
}

TEST_F(TeamMembershipTest, TransportFailureIsAFailure) {
    // One connection that breaks off and one HTTP 500. Both must take the failure path, with the
    // 500's body left unread.
    for (auto reply : {uitest::Reply::dropped(), uitest::Reply::json("<html>500</html>", 500)}) {
        auto result = send({10, Sender::TeamPage, 5, 0}, reply);
        // The outcome is the telling check, since some refusals carry the same text.
        EXPECT_EQ(result.outcome, Outcome::Failed);
        EXPECT_EQ(result.text, TeamMembership::kFailedText);
    }
}

// The synchronous apply-with-a-reason form.
TEST_F(TeamMembershipTest, SynchronousApplyIsDoneOnlyOnThree) {
    // The synchronous call posts to the same path, so one route serves it. Status 0 makes the
    // controller hand back the msg, which then reads as a refusal.
    server().route("POST", api(TeamMembership::kPath), uitest::Reply::json(R"({"status":0,"msg":"等待审核"})"));
    KivoraRequestController controller;
    auto zero = TeamMembership::readApplyResult(controller.applyJionTeam(5, 13, 0, "想踢球"));
    EXPECT_EQ(zero.outcome, Outcome::Refused);
    EXPECT_EQ(zero.text, "等待审核");
    // The reason given as the last argument travels in this field.
    EXPECT_EQ(server().lastRequest()->formValue("addition"), "想踢球");
    // From here on the texts are passed in directly, without the server: "3" is done, any other
    // text is a refusal that shows it, and no value at all is a failure.
    EXPECT_TRUE(TeamMembership::readApplyResult(std::string("3")).done());
    auto refused = TeamMembership::readApplyResult(std::string("已经申请过了"));
    EXPECT_EQ(refused.outcome, Outcome::Refused);
    EXPECT_EQ(refused.text, "已经申请过了");
    EXPECT_EQ(TeamMembership::readApplyResult(std::nullopt).outcome, Outcome::Failed);
}

}  // namespace
