/*
 * Turns a membership change into form fields, posts it and reduces the reply to one of four
 * outcomes. Two constant tables drive both halves, keyed by operation code and sending page: one
 * says which fields go out, the other how the status that comes back is judged. The same code can
 * differ by sender in either half, so the pair is always looked up together. manageTeamMember()
 * ties the halves together, while form() and read() can also be used alone. The only outside state
 * is the current user, whose id is read when the form is built.
 */
#include "kivora/team/TeamMembership.h"

#include <memory>

#include "kivora/model/CurrentUser.h"
#include "kivora/model/DataWrapper.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/API.h"

namespace {

using Sender = TeamMembership::Sender;
using Outcome = TeamMembership::Outcome;

// Whose id goes into a field: Acting is the logged-in user, Other the request's otherUserId.
enum class Who { None, Acting, Other };

// Code and sender → the fields sent. Empty texts are not sent.
struct FormRow {
    int code;
    Sender sender;
    // The two ids differ when one user acts on another: code 1 sends the acting user here and the
    // player as memberId. Code 3 sends the player's id in both.
    Who userId;
    Who memberId;
    // "0" is a value and is sent, which is not the same as an empty text: code 2 goes out without
    // a state, code 4 with state 0.
    const char* type;
    const char* state;
    const char* isBaby;
};

// A pair absent from this table is never posted. A new pair needs a row here and one in kReadings;
// with this one alone the change would be posted, yet its reply always read as refused. Keep pairs
// unique, since the first match wins.
constexpr FormRow kForms[] = {
    {0, Sender::TeamPage, Who::Acting, Who::Acting, "", "2", ""},
    {1, Sender::PlayerPage, Who::Acting, Who::Other, "", "3", ""},
    {2, Sender::TeamPage, Who::Acting, Who::Acting, "0", "", ""},
    {2, Sender::FindTeamPage, Who::Acting, Who::Acting, "0", "", ""},
    {3, Sender::PlayerPage, Who::Other, Who::Other, "0", "0", ""},
    {4, Sender::TeamPage, Who::Acting, Who::Acting, "0", "0", ""},
    {4, Sender::FindTeamPage, Who::Acting, Who::Acting, "0", "0", ""},
    {4, Sender::PlayerPage, Who::Other, Who::Other, "0", "0", ""},
    {5, Sender::TeamPage, Who::Acting, Who::Acting, "", "2", ""},
    {7, Sender::TeamPage, Who::Acting, Who::Acting, "", "", "1"},
    {7, Sender::PlayerPage, Who::Other, Who::Other, "", "", "1"},
    {9, Sender::Roster, Who::Other, Who::Other, "3", "1", ""},
    {9, Sender::MemberList, Who::Other, Who::Other, "3", "1", ""},
    {10, Sender::TeamPage, Who::Acting, Who::Acting, "3", "1", ""},
    {11, Sender::Roster, Who::Other, Who::Other, "", "", ""},
    {11, Sender::MemberList, Who::Acting, Who::Other, "", "", ""},
    {12, Sender::ManagerChooser, Who::Acting, Who::Other, "", "", ""},
    {13, Sender::TeamPage, Who::Acting, Who::Other, "", "", ""},
};

// How a reply is read.
enum class Reading {
    // Done unless the reply does not parse or has a negative status; refused with the reply's msg.
    ParsedNotNegative,
    // Status 2 refused with msg; a reply that does not parse refused with kFailedText; anything
    // else done.
    NotTwo,
    // Status `threshold` or more done; else refused with msg (or `fallback`).
    AtLeast,
    // Status `threshold` done; status 2 the fixed `alert`; else refused with msg.
    Exactly,
};

struct ReadRow {
    int code;
    Sender sender;
    Reading reading;
    // The lowest accepted status for AtLeast and the single accepted one for Exactly; the other
    // two readings ignore it.
    std::int64_t threshold;
    // Used by AtLeast only, and only when the reply brings no msg of its own.
    const char* fallback;
    // Used by Exactly for status 2. Left empty, as for code 13, status 2 becomes an ordinary
    // refusal with the reply's msg.
    const char* alert;
};

constexpr ReadRow kReadings[] = {
    {0, Sender::TeamPage, Reading::ParsedNotNegative, 0, "", ""},
    {2, Sender::TeamPage, Reading::ParsedNotNegative, 0, "", ""},
    {4, Sender::TeamPage, Reading::ParsedNotNegative, 0, "", ""},
    {5, Sender::TeamPage, Reading::ParsedNotNegative, 0, "", ""},
    {7, Sender::TeamPage, Reading::ParsedNotNegative, 0, "", ""},
    // An invitation answered from the team's page: a failure must not read as done.
    {2, Sender::FindTeamPage, Reading::ParsedNotNegative, 0, "", ""},
    {4, Sender::FindTeamPage, Reading::ParsedNotNegative, 0, "", ""},
    {1, Sender::PlayerPage, Reading::NotTwo, 0, "", ""},
    {3, Sender::PlayerPage, Reading::NotTwo, 0, "", ""},
    {4, Sender::PlayerPage, Reading::NotTwo, 0, "", ""},
    {7, Sender::PlayerPage, Reading::NotTwo, 0, "", ""},
    // A removal the server refused keeps the member's row.
    {9, Sender::Roster, Reading::AtLeast, 0, TeamMembership::kFailedText, ""},
    {9, Sender::MemberList, Reading::AtLeast, 0, TeamMembership::kFailedText, ""},
    {10, Sender::TeamPage, Reading::AtLeast, 4, TeamMembership::kBusyText, ""},
    {11, Sender::Roster, Reading::Exactly, 3, "", TeamMembership::kAlreadyCaptainText},
    {11, Sender::MemberList, Reading::Exactly, 3, "", TeamMembership::kAlreadyCaptainText},
    {12, Sender::ManagerChooser, Reading::Exactly, 3, "", TeamMembership::kAlreadyManagerText},
    {13, Sender::TeamPage, Reading::Exactly, 3, "", ""},
};

// Serves both tables, as each row type has `code` and `sender`. The pointer refers into a constant
// table and stays valid; null means the pair has no row.
template <class Row, std::size_t N>
const Row* find(const Row (&rows)[N], int code, Sender sender) {
    for (const auto& row : rows)
        if (row.code == code && row.sender == sender) return &row;
    return nullptr;
}

// Gives 0 when nobody is logged in. The form is still built then, with "0" as the acting user's
// id.
std::int64_t actingUserId() {
    auto user = CurrentUser::get();
    return user ? user->usersId : 0;
}

TeamMembership::Result refused(std::string text, std::int64_t status) {
    return {Outcome::Refused, std::move(text), status};
}

}  // namespace

std::optional<http::Pairs> TeamMembership::form(const Request& request) {
    const auto* row = find(kForms, request.code, request.sender);
    if (!row) return std::nullopt;
    // Read once, so userId and memberId name the same user when both are Acting.
    const auto acting = actingUserId();
    auto id = [&](Who who) { return std::to_string(who == Who::Acting ? acting : request.otherUserId); };
    http::Pairs fields{{"teamId", std::to_string(request.teamId)}, {"userId", id(row->userId)},
                       {"memberId", id(row->memberId)}};
    // Tests the first character, so an empty text leaves its key out altogether instead of sending
    // it blank.
    for (const auto& [key, value] : {std::pair{"type", row->type}, {"state", row->state}, {"isBaby", row->isBaby}})
        if (*value) fields.emplace_back(key, value);
    fields.emplace_back("operationType", std::to_string(request.code));
    return fields;
}

// The form is settled before anything is posted. For an unknown pair the completion runs inside
// this call, so a caller must be ready for it before the call returns.
void TeamMembership::manageTeamMember(const Request& request, Completion completion) {
    auto fields = form(request);
    if (!fields) {
        if (completion) completion(refused(kFailedText, 0));
        return;
    }
    // Both callbacks need the one completion, so it moves into shared storage. It may be empty,
    // hence the check before each use; the change is posted all the same.
    auto done = std::make_shared<Completion>(std::move(completion));
    // The callbacks outlive this call, so they copy the code and sender and do not keep the
    // reference to `request`.
    API::postPath(
        kPath, *fields,
        [done, code = request.code, sender = request.sender](const APIRequestOperation& op) {
            if (*done) (*done)(read(code, sender, op.responseString()));
        },
        [done](const APIRequestOperation&, int) {
            // No reply text is judged on this path, which keeps Failed apart from a refusal read
            // out of a reply.
            if (*done) (*done)(Result{Outcome::Failed, kFailedText, 0});
        });
}

TeamMembership::Result TeamMembership::read(int code, Sender sender, const std::string& replyText) {
    const auto* row = find(kReadings, code, sender);
    auto reply = DataWrapper::objectFromJSON(replyText);
    // A reply that does not parse reads as status 0 without text, except where stated.
    const std::int64_t status = reply ? reply->status : 0;
    const std::string msg = reply ? reply->msg : std::string();
    if (!row) return refused(kFailedText, status);
    switch (row->reading) {
    case Reading::ParsedNotNegative:
        // Any status from 0 up is done, 2 included. When the text does not parse, msg is empty and
        // so is the refusal's text.
        if (!reply || status < 0) return refused(msg, status);
        return {Outcome::Done, "", status};
    case Reading::NotTwo:
        // An error page is no answer: the change cannot be taken as made.
        if (!reply) return refused(kFailedText, status);
        // Only 2 refuses here, so even a negative status such as -5 counts as done.
        if (status == 2) return refused(msg, status);
        return {Outcome::Done, "", status};
    case Reading::AtLeast:
        // The check on `reply` matters for code 9: its threshold is 0, and an unparsed reply also
        // reads as status 0, so an error page would otherwise pass as a removal.
        if (reply && status >= row->threshold) return {Outcome::Done, "", status};
        return refused(msg.empty() ? row->fallback : msg, status);
    case Reading::Exactly:
        // Needs no such check while every Exactly row has threshold 3, since an unparsed reply
        // gives 0. A row with threshold 0 would need one.
        if (status == row->threshold) return {Outcome::Done, "", status};
        // The fixed text replaces whatever msg the server sent with status 2.
        if (status == 2 && *row->alert) return {Outcome::Alert, row->alert, status};
        return refused(msg, status);
    }
    return refused(kFailedText, status);
}

// The input is either the text "3" or a message to show, so the comparison is on the exact string.
// A refusal carries status 0 because the text holds no number to pass on.
TeamMembership::Result TeamMembership::readApplyResult(const std::optional<std::string>& result) {
    if (!result) return {Outcome::Failed, kFailedText, 0};
    if (*result == "3") return {Outcome::Done, "", 3};
    return refused(*result, 0);
}
