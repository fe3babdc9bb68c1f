#pragma once
// Every change of a user's membership or role in a team is one POST of "apis/team/manageTeamMember".
// The fields each code is sent with, and how each sender reads the reply, are the two tables of
// the .cpp; senders only show the outcome.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "http/Pairs.h"

class TeamMembership {
public:
    static constexpr const char* kPath = "apis/team/manageTeamMember";
    static constexpr const char* kFailedText = "操作失败";
    static constexpr const char* kBusyText = "服务器繁忙，请稍后再试";
    static constexpr const char* kAlertTitle = "提示";
    static constexpr const char* kAlertButton = "确定";
    static constexpr const char* kAlreadyCaptainText = "该人已是队长无法移交袖标";
    static constexpr const char* kAlreadyManagerText = "该人已是管理员无法再次任命";

    enum class Sender { TeamPage, FindTeamPage, PlayerPage, Roster, MemberList, ManagerChooser };

    struct Request {
        int code = 0;
        Sender sender = Sender::TeamPage;
        std::int64_t teamId = 0;
        // The other user the change is about (the player, applicant, member, new captain or
        // manager); the acting user is the current one.
        std::int64_t otherUserId = 0;
    };

    enum class Outcome {
        Done,
        Refused,  // `text` is what the sender shows (may be empty)
        Alert,    // a fixed alert: kAlertTitle / `text` / kAlertButton
        Failed,   // the transfer failed: kFailedText
    };
    struct Result {
        Outcome outcome = Outcome::Failed;
        std::string text;
        std::int64_t status = 0;
        bool done() const { return outcome == Outcome::Done; }
    };
    using Completion = std::function<void(const Result& result)>;

    // The form for `request`, or nothing for a code its sender never sends.
    static std::optional<http::Pairs> form(const Request& request);
    // Posts the change; `completion` runs on the main thread. A code its sender never sends
    // completes at once as refused.
    static void manageTeamMember(const Request& request, Completion completion);
    // How `sender` reads a reply text to `code`.
    static Result read(int code, Sender sender, const std::string& replyText);
    // The synchronous apply-with-a-reason form (KivoraRequestController::applyJionTeam): done on "3",
    // otherwise the returned text is shown; no answer is a failure.
    static Result readApplyResult(const std::optional<std::string>& result);
};
