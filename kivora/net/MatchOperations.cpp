// Match attendance and lifecycle operations of the request controller and their unpacking.
#include <nlohmann/json.hpp>

#include "http/Multipart.h"
#include "kivora/common/KRString.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/DressesPlayerScoreModel.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/historyMatchModel.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/net/OperationHelpers.h"
#include "kivora/net/RequestTimeouts.h"

using nlohmann::json;
using operation::memberOf;
using operation::textOf;

namespace {

// Id of the user from CurrentUser as decimal text, "0" when there is none. The attendance calls
// use this one; delete and the team index use storedUser().
std::string actingUser() {
    auto user = CurrentUser::get();
    return std::to_string(user ? user->usersId : 0);
}

// Reads ModelUser::shareUser(), another source than actingUser(). The pointer is dereferenced at
// once, so a shared user object has to exist.
std::string storedUser() { return std::to_string(ModelUser::shareUser()->usersId); }

std::string matchPath(const std::string& matchId) { return "apis/matches/" + matchId; }
// Id 42 gives "apis/matches/42". Going through the text overload keeps both forms on one path.
std::string matchPath(std::int64_t matchId) { return matchPath(std::to_string(matchId)); }

// A change request for match 0, or for member 0 where the path names one, is never sent.
constexpr const char* kNoMatchRecord = KivoraResponseUnpacker::kFallbackFailureText;
// True means that the caller returns kNoMatchRecord and sends nothing. The default member 1 is
// there for paths that name no member: it is a valid id, so the answer then depends on the match
// alone.
bool unnamedMatch(std::int64_t matchId, std::int64_t memberId = 1) {
    return !operation::namesRecords({matchId, memberId});
}
// The text is read as a number first, so text and numeric ids are held to one rule.
bool unnamedMatch(const std::string& matchId, std::int64_t memberId = 1) {
    return unnamedMatch(operation::idOfText(matchId), memberId);
}

// Builds the unpack step that `action` is given with a request. `test` is captured by value
// because the returned function outlives this call.
KivoraRequestFrame::Unpack kept(StatusTest test) {
    return [test](KivoraResponseUnpacker& u, const std::string& reply) {
        return u.unpackAction(reply, test, FailureRule::KeptText);
    };
}

// For team 3, user 9 and match 42 this is "teamId=3&userId=9&matchId=42". The team id arrives as
// free text and is encoded; the user id is made with std::to_string by the callers and needs no
// encoding.
std::string attendanceParams(const std::string& teamId, const std::string& userId, const std::string& matchId) {
    return "teamId=" + encodeString(teamId) + "&userId=" + userId + "&matchId=" + matchId;
}

// Begins with "&", so it can only be appended after other parameters.
std::string leaveReasonParam(const std::string& reason) { return "&reason=" + encodeString(reason); }

// Create and update share this form, so a field added here reaches both requests. The values are
// put in unencoded, as a list for convertParamDictionaryToString, whereas activityForm returns
// finished text.
ParamList gameForm(std::int64_t hostTeamId, const std::string& opponentId, const std::string& opponentTeamName,
                   const std::string& feildId, const std::string& feildName, const std::string& time,
                   const std::string& gameDes, const std::string& teamClothDesc, const std::string& gameTitle,
                   const std::string& gameUpperLimitNumber, const std::string& signUpEndTime) {
    // The opponent and pitch ids come as text and go through a number and back, so what is sent is
    // a plain integer whatever the text looked like.
    ParamList form = {
        {"teamAId", std::to_string(hostTeamId)},
        {"teamBId", std::to_string(base::integerValueOfText(opponentId))},
        {"teamBName", opponentTeamName},
        {"pitchId", std::to_string(base::integerValueOfText(feildId))},
        {"pitchName", feildName},
        {"time", time},
        {"desc", gameDes},
        {"teamAColor", teamClothDesc},
        {"matchType", "7"},
        {"title", gameTitle},
    };
    // Without a deadline the key is left out altogether. The member limit below is sent even when
    // it is empty.
    if (!signUpEndTime.empty()) form.emplace_back("deadline", signUpEndTime);
    form.emplace_back("upperLimitOfMember", gameUpperLimitNumber);
    return form;
}

// The form of a match without an opponent: no teamB fields, and another matchType than gameForm
// sends. The string is sent as built, so the pitch name and the description are encoded here.
std::string activityForm(std::int64_t hostTeamId, const std::string& feildId, const std::string& feildName,
                         const std::string& time, const std::string& desc) {
    return "teamAId=" + std::to_string(hostTeamId) + "&pitchId=" +
           std::to_string(base::integerValueOfText(feildId)) + "&pitchName=" + encodeString(feildName) +
           "&time=" + time + "&desc=" + encodeString(desc) + "&matchType=128";
}

// Reads a flag that may come as a boolean, a number or text. Null, objects and arrays count as
// false. The type is checked before each `get`, which would throw on a mismatch such as a number
// read as a string.
bool truthy(const json& v) {
    if (v.is_boolean()) return v.get<bool>();
    // Read as a double so that integers and fractions share one branch: 1 and 0.5 are true, 0 and
    // 0.0 are false.
    if (v.is_number()) return v.get<double>() != 0;
    if (v.is_string()) return base::boolValueOfText(v.get<std::string>());
    return false;
}

// The match dictionaries of a list, each told whether the user has signed up.
json signInMarked(const json* list) {
    // Starts as an empty array and not as null, so a missing list still comes out as a list with
    // no rows.
    json out = json::array();
    if (!list || !list->is_array()) return out;
    // Taken by value: the parsed reply is const, and the mark goes into the copy.
    for (json match : *list) {
        // An element that is no object is passed on unmarked. Indexing it by key would throw for a
        // number and would turn a null into an object.
        if (match.is_object()) {
            const json* signedUp = memberOf(&match, "hasSignUp");
            // The mark is the text "1" or "0", not a boolean, and replaces a value the server may
            // have sent under that key. A match without "hasSignUp" gets "0".
            match["isMemberSignIn"] = signedUp && truthy(*signedUp) ? "1" : "0";
        }
        out.push_back(std::move(match));
    }
    return out;
}

}  // namespace

// Unpacking.

std::shared_ptr<ModelMatch> KivoraResponseUnpacker::createWarmUpGame(const std::string& reply) {
    // Success here is a status whose text is zero, unlike the other match changes, most of which
    // want a positive one or accept zero and above.
    const json* envelope = unpackFetch(reply, StatusTest::TextIsZero);
    if (!envelope) {
        // `envelope` is null on this path, so the message has to be fetched from the parsed reply
        // through responseDictionary().
        serverReturnError_ = textOf(memberOf(responseDictionary(), "msg"));
        return nullptr;
    }
    // "data" holds the new match's id itself and not a match object. It is wrapped as {"matchId":
    // id} so that ModelMatch can read it like any other match dictionary; a missing id becomes a
    // JSON null.
    const json* id = memberOf(envelope, "data");
    json data = {{"matchId", id ? *id : json()}};
    return ModelMatch::initWithData(&data);
}

// Returns "0" for a deleted match and "-1" for a refusal, with the reason left in
// serverReturnError_. Status 1 gives "0", status -1 gives "-1" with the text saying that the user
// is not the captain, and status 0 gives "-1" with what recordFailure chooses.
std::string KivoraResponseUnpacker::deleteMatch(const std::string& reply) {
    const json* envelope = parseDataToDictionary(reply);
    // Stored before the status is judged, so the raw status text is there after a refusal too.
    requestSuccess_ = statusText(envelope);
    if (passes(StatusTest::Positive, envelope)) return "0";
    if (statusValue(envelope) == -1)
        serverReturnError_ = "您不是队长,无法删除";
    else
        recordFailure(FailureRule::WithFallback, envelope);
    return "-1";
}

// Returns "0" or the refusal text itself, where deleteMatch returns a bare "-1". `recorded` copes
// with both, since it compares with "0" alone.
std::string KivoraResponseUnpacker::recordMatchScore(const std::string& reply) {
    struct Refusal {
        std::int64_t status;
        const char* text;
    };
    // Texts for the statuses known to this operation. Zero belongs here because success needs a
    // positive status: its text says that the score was entered but the players' figures were not
    // plausible.
    static const Refusal refusals[] = {{-1, "只有队长才能更新比分哦"},
                                       {-2, "该比赛不存在哦"},
                                       {-3, "比赛结果不科学"},
                                       {0, "比分已经录入,个人数据不科学"}};
    const json* envelope = parseDataToDictionary(reply);
    requestSuccess_ = statusText(envelope);
    if (passes(StatusTest::Positive, envelope)) return "0";
    const std::int64_t status = statusValue(envelope);
    // The text is stored and returned in one step, so the return value and serverReturnError_
    // agree. A status outside the table, such as -4, falls through to recordFailure.
    for (const auto& r : refusals)
        if (r.status == status) return serverReturnError_ = r.text;
    return recordFailure(FailureRule::WithFallback, envelope);
}

// Asks for no status test, unlike the other fetches here, so the outcome rests on what
// initWithData makes of "data".
std::shared_ptr<ModelMatch> KivoraResponseUnpacker::getMatchDetails(const std::string& reply) {
    const json* envelope = unpackFetch(reply, StatusTest::None);
    return ModelMatch::initWithData(memberOf(envelope, "data"));
}

// A refused reply and a match without events both give an empty vector. A caller that must tell
// them apart has to look at the frame or unpacker state.
std::vector<std::shared_ptr<DressesPlayerScoreModel>> KivoraResponseUnpacker::getDressesPlayersScore(
    const std::string& reply) {
    std::vector<std::shared_ptr<DressesPlayerScoreModel>> events;
    const json* envelope = unpackFetch(reply, StatusTest::Positive);
    const json* datas = memberOf(envelope, "datas");
    // Elements are asked one by one with `maps` before a model is made: three elements of which
    // one does not map give two events, in the order sent.
    if (datas && datas->is_array())
        for (const json& e : *datas)
            if (DressesPlayerScoreModel::maps(e)) events.push_back(DressesPlayerScoreModel::initWithData(e));
    return events;
}

// An empty optional means a refusal. A reply that passes gives an engaged one whatever "data"
// holds, so the optional alone does not prove that there is an image.
std::optional<std::string> KivoraResponseUnpacker::matchFormationImage(const std::string& reply) {
    const json* envelope = unpackFetch(reply, StatusTest::Positive, FailureRule::KeptText);
    if (!envelope) return std::nullopt;
    return textOf(memberOf(envelope, "data"));
}

// Here a refusal (nullopt) and a history with no rows (an empty vector) stay apart, so a paging
// caller can tell a failure from the end of the list.
std::optional<std::vector<historyMatchModel>> KivoraResponseUnpacker::getHistoryMactchs(const std::string& reply) {
    const json* envelope = unpackFetch(reply, StatusTest::Positive);
    if (!envelope) {
        serverReturnError_ = textOf(memberOf(responseDictionary(), "msg"));
        return std::nullopt;
    }
    std::vector<historyMatchModel> rows;
    // A passing reply without a "datas" array gives no rows. Otherwise each element adds exactly
    // one row, even if setValuesForKeys finds nothing in it, so the row count equals the length of
    // the list.
    if (const json* datas = memberOf(envelope, "datas"); datas && datas->is_array())
        for (const json& row : *datas) rows.emplace_back().setValuesForKeys(row);
    return rows;
}

// The result is an object that has "matches" whenever the reply passes and "tweets" only when the
// reply has "tweetdatas". Both are copies and do not point into the parsed reply.
std::optional<json> KivoraResponseUnpacker::getTeamScheduleAndTweets(const std::string& reply) {
    const json* envelope = parseDataToDictionary(reply);
    requestSuccess_ = statusText(envelope);
    if (!passes(StatusTest::AtLeastZero, envelope)) {
        recordFailure(FailureRule::ServerText, envelope);
        return std::nullopt;
    }
    // A list of another kind stays as it came, for the reader to refuse; only a missing one is none.
    const json* matches = memberOf(envelope, "matchdatas");
    // An array is marked match by match, and a missing or null list becomes []. Something like
    // {"x":1} is handed on unchanged.
    json out = {{"matches", matches && !matches->is_null() && !matches->is_array() ? *matches : signInMarked(matches)}};
    if (const json* tweets = memberOf(envelope, "tweetdatas")) out["tweets"] = *tweets;
    return out;
}

std::optional<json> KivoraResponseUnpacker::getMatchList(const std::string& reply) {
    const json* envelope = parseDataToDictionary(reply);
    requestSuccess_ = statusText(envelope);
    if (!passes(StatusTest::AtLeastZero, envelope)) {
        // The server's reason for a refusal; without one the last text stays.
        if (std::string msg = textOf(memberOf(envelope, "msg")); !msg.empty()) serverReturnError_ = std::move(msg);
        return std::nullopt;
    }
    // An accepted reply without "datas" gives an empty array, so nullopt is kept for the refusals
    // above.
    return signInMarked(memberOf(envelope, "datas"));
}

// Attendance.

std::string KivoraRequestController::signUpForMatchWithMatchID(const std::string& matchId, const std::string& teamId) {
    // The path ending in /users/<id> is told apart by its verb: POST signs up, PUT sets pending,
    // DELETE takes leave or cancels. This group of calls shares the same guard and parameters, so
    // a change to one usually concerns the others.
    if (unnamedMatch(matchId)) return kNoMatchRecord;
    return frame()->action(serverUrl(matchPath(matchId) + "/users/" + actingUser()),
                           attendanceParams(teamId, actingUser(), matchId), kRequestPost, kept(StatusTest::AtLeastZero));
}

// Signs up another member: the member's id stands in both the path and the parameters, where the
// call above puts the acting user's. A member id of 0 is turned away as well.
std::string KivoraRequestController::signUpTeamMemberWithMemberId(std::int64_t memberId, const std::string& matchId,
                                                                  const std::string& teamId) {
    if (unnamedMatch(matchId, memberId)) return kNoMatchRecord;
    const std::string member = std::to_string(memberId);
    return frame()->action(serverUrl(matchPath(matchId) + "/users/" + member), attendanceParams(teamId, member, matchId),
                           kRequestPost, kept(StatusTest::AtLeastZero));
}

std::string KivoraRequestController::pendingForMatchWithMatchID(const std::string& matchId, const std::string& teamId) {
    if (unnamedMatch(matchId)) return kNoMatchRecord;
    return frame()->action(serverUrl(matchPath(matchId) + "/users/" + actingUser()),
                           attendanceParams(teamId, actingUser(), matchId), kRequestPut, kept(StatusTest::AtLeastZero));
}

std::string KivoraRequestController::leaveForMatchWithMatchID(const std::string& matchId, const std::string& teamId,
                                                              const std::string& leaveReason) {
    if (unnamedMatch(matchId)) return kNoMatchRecord;
    return frame()->action(serverUrl(matchPath(matchId) + "/users/" + actingUser()),
                           attendanceParams(teamId, actingUser(), matchId) + leaveReasonParam(leaveReason),
                           kRequestDelete, kept(StatusTest::AtLeastZero));
}

// Takes leave on behalf of a member. There is no reason argument; the fixed text says that the
// captain or an administrator asked for it.
std::string KivoraRequestController::leaveTeamMemberWithMemberId(std::int64_t memberId, const std::string& matchId,
                                                                 const std::string& teamId) {
    if (unnamedMatch(matchId, memberId)) return kNoMatchRecord;
    const std::string member = std::to_string(memberId);
    return frame()->action(serverUrl(matchPath(matchId) + "/users/" + member),
                           attendanceParams(teamId, member, matchId) + leaveReasonParam("队长／管理员代请假"),
                           kRequestDelete, kept(StatusTest::AtLeastZero));
}

// The same DELETE as leaveForMatchWithMatchID but without "&reason=", so the presence of that
// parameter is the one difference between the two requests.
std::string KivoraRequestController::cancelSignUpForMatchWithMatchID(const std::string& matchId,
                                                                     const std::string& teamId) {
    if (unnamedMatch(matchId)) return kNoMatchRecord;
    return frame()->action(serverUrl(matchPath(matchId) + "/users/" + actingUser()),
                           attendanceParams(teamId, actingUser(), matchId), kRequestDelete,
                           kept(StatusTest::AtLeastZero));
}

// The path names the member being checked in, while "userId" names who does it; the two may
// differ. The team argument is not sent.
std::string KivoraRequestController::checkInForMatchWithMatchID(const std::string& matchId, const std::string&,
                                                                std::int64_t memberId) {
    if (unnamedMatch(matchId, memberId)) return kNoMatchRecord;
    return frame()->action(serverUrl(matchPath(matchId) + "/attend/" + std::to_string(memberId)),
                           "userId=" + actingUser() + "&cancel=0", kRequestPut, kept(StatusTest::AtLeastZero));
}

// The same request as above. Mind the order of the arguments: the member comes first here and last
// there.
std::string KivoraRequestController::checkInForOtherMemberWithMemberId(std::int64_t memberId, const std::string& matchId,
                                                                       const std::string& teamId) {
    return checkInForMatchWithMatchID(matchId, teamId, memberId);
}

// Differs from the check-in by "cancel=1" alone, so path, verb and status test should change
// together in both.
std::string KivoraRequestController::checkOutForMatchWithMatchID(const std::string& matchId, const std::string&,
                                                                 std::int64_t memberId) {
    if (unnamedMatch(matchId, memberId)) return kNoMatchRecord;
    return frame()->action(serverUrl(matchPath(matchId) + "/attend/" + std::to_string(memberId)),
                           "userId=" + actingUser() + "&cancel=1", kRequestPut, kept(StatusTest::AtLeastZero));
}

// Needs a positive status: a reply with status 0 is a refusal here, though the plain check-in
// accepts it.
std::string KivoraRequestController::lateCheckinForMatchWithMatchID(const std::string& matchId, const std::string&,
                                                                    std::int64_t memberId) {
    if (unnamedMatch(matchId, memberId)) return kNoMatchRecord;
    return frame()->action(serverUrl(matchPath(matchId) + "/beLated/" + std::to_string(memberId)),
                           "userId=" + actingUser(), kRequestPost, kept(StatusTest::Positive));
}

// Match 42, member 9 and state 2 give "apis/matches/42/cancel/9/2". The guard covers the match and
// the member, not the team or the state.
std::string KivoraRequestController::cancelUserSignUpStateforMatch(std::int64_t matchId, std::int64_t teamId,
                                                                   std::int64_t memberId, std::int64_t userState) {
    if (unnamedMatch(matchId, memberId)) return kNoMatchRecord;
    return frame()->action(serverUrl(matchPath(matchId) + "/cancel/" + std::to_string(memberId) + "/" +
                                     std::to_string(userState)),
                           "teamId=" + std::to_string(teamId), kRequestPost, kept(StatusTest::AtLeastZero));
}

// Lifecycle.

namespace {

// Null stands for two cases: no reply came, and requestFailMsg is not touched here, or the reply
// was refused and the line after the unpacking fills it.
std::shared_ptr<ModelMatch> create(KivoraRequestFrame& frame, const std::string& params) {
    if (!frame.receiveDataWithURL(KivoraRequestController::serverUrl("apis/matches/warmUp"), params, kRequestPost))
        return nullptr;
    auto match = frame.reponseUnpacker.createWarmUpGame(frame.receivedDataString);
    // The unpacker keeps the refusal text to itself, so it is carried over to the frame's
    // requestFailMsg, where the failure text of the request is kept.
    if (!match) frame.requestFailMsg = frame.reponseUnpacker.serverReturnError();
    return match;
}

std::string update(KivoraRequestFrame& frame, const std::string& matchId, const std::string& params) {
    if (unnamedMatch(matchId)) return kNoMatchRecord;
    // A missing reply does not return early: the flag goes to returnedOnly, which settles both
    // outcomes in one place.
    const bool replied =
        frame.receiveDataWithURL(KivoraRequestController::serverUrl(matchPath(matchId)), params, kRequestPut)
            .has_value();
    return operation::returnedOnly(frame, replied, StatusTest::Positive, FailureRule::WithFallback);
}

// Delete, box score and upload: any refusal puts the unpacker's text into requestFailMsg.
std::string recorded(KivoraRequestFrame& frame, const std::string& r) {
    // "0" is the success value of both unpackers used with this. Anything else, deleteMatch's "-1"
    // included, is replaced by the readable text, so the bare code does not reach the caller.
    if (r == "0") return r;
    frame.requestFailMsg = frame.reponseUnpacker.serverReturnError();
    return frame.requestFailMsg;
}

}  // namespace

std::shared_ptr<ModelMatch> KivoraRequestController::createGameWithHostTeamID(
    std::int64_t hostTeamId, const std::string& opponentId, const std::string& opponentTeamName,
    const std::string& feildId, const std::string& feildName, const std::string& time, const std::string& gameDes,
    const std::string& teamClothDesc, const std::string& gameTitle, const std::string& gameUpperLimitNumber,
    const std::string& signUpEndTime) {
    // The frame is taken once and used to the end, so the unpacker and the failure text belong to
    // the request just made. The other operations that do not go through `frame()` do the same.
    auto frame = frame_;
    return create(*frame, convertParamDictionaryToString(gameForm(hostTeamId, opponentId, opponentTeamName, feildId,
                                                                  feildName, time, gameDes, teamClothDesc, gameTitle,
                                                                  gameUpperLimitNumber, signUpEndTime)));
}

// No match id exists yet, so neither create call has a guard for it, unlike the two updates, which
// are guarded inside `update`.
std::shared_ptr<ModelMatch> KivoraRequestController::createActivityWithHostTeamID(std::int64_t hostTeamId,
                                                                                  const std::string& feildId,
                                                                                  const std::string& feildName,
                                                                                  const std::string& time,
                                                                                  const std::string& gameDes) {
    auto frame = frame_;
    // An empty description is replaced by a default word on creation. updateActivityWithMatchId
    // sends an empty one as it is.
    return create(*frame, activityForm(hostTeamId, feildId, feildName, time, gameDes.empty() ? "活动" : gameDes));
}

std::string KivoraRequestController::updateGameWithMatchId(
    const std::string& matchId, std::int64_t hostTeamId, const std::string& opponentId,
    const std::string& opponentTeamName, const std::string& feildId, const std::string& feildName,
    const std::string& time, const std::string& gameDes, const std::string& teamClothDesc, const std::string& gameTitle,
    const std::string& gameUpperLimitNumber, const std::string& signUpEndTime) {
    auto frame = frame_;
    return update(*frame, matchId,
                  convertParamDictionaryToString(gameForm(hostTeamId, opponentId, opponentTeamName, feildId, feildName,
                                                          time, gameDes, teamClothDesc, gameTitle,
                                                          gameUpperLimitNumber, signUpEndTime)));
}

std::string KivoraRequestController::updateActivityWithMatchId(const std::string& matchId, std::int64_t hostTeamId,
                                                               const std::string& feildId, const std::string& feildName,
                                                               const std::string& time, const std::string& gameDes) {
    auto frame = frame_;
    return update(*frame, matchId, activityForm(hostTeamId, feildId, feildName, time, gameDes));
}

// Returns "0" or a text to show. The early return passes on the frame's own text when no reply
// came; a refusal goes through `recorded`.
std::string KivoraRequestController::deleteMatchWithMatchID(std::int64_t matchId, std::int64_t teamId) {
    if (unnamedMatch(matchId)) return kNoMatchRecord;
    auto frame = frame_;
    if (!frame->receiveDataWithURL(serverUrl(matchPath(matchId)),
                                   "userId=" + storedUser() + "&teamId=" + std::to_string(teamId), kRequestDelete))
        return frame->requestFailMsg;
    return recorded(*frame, frame->reponseUnpacker.deleteMatch(frame->receivedDataString));
}

// Sends the score together with the players' events, which travel beside the parameters through
// receiveMatchDataWithURL. The reply is unpacked like that of the plain score below, so both know
// the same refusals.
std::string KivoraRequestController::recordMatchBoxScoreWithMatchId(std::int64_t matchId, std::int64_t aScore,
                                                                    std::int64_t bScore, const json& events) {
    if (unnamedMatch(matchId)) return kNoMatchRecord;
    auto frame = frame_;
    const std::string params =
        convertParamDictionaryToString({{"aScore", std::to_string(aScore)}, {"bScore", std::to_string(bScore)}});
    if (!frame->receiveMatchDataWithURL(serverUrl(matchPath(matchId) + "/events"), params, events, kRequestPut))
        return frame->requestFailMsg;
    return recorded(*frame, frame->reponseUnpacker.recordMatchScore(frame->receivedDataString));
}

// Sends the score alone, to /score instead of /events. The match id goes into the form as well as
// the path.
std::string KivoraRequestController::recordMatchScoreWithTeamId(std::int64_t matchId, std::int64_t aScore,
                                                                std::int64_t bScore) {
    if (unnamedMatch(matchId)) return kNoMatchRecord;
    auto frame = frame_;
    const std::string params = convertParamDictionaryToString(
        {{"matchId", std::to_string(matchId)}, {"aScore", std::to_string(aScore)}, {"bScore", std::to_string(bScore)}});
    if (!frame->receiveDataWithURL(serverUrl(matchPath(matchId) + "/score"), params, kRequestPut))
        return frame->requestFailMsg;
    return recorded(*frame, frame->reponseUnpacker.recordMatchScore(frame->receivedDataString));
}

// Reads carry no guard for match 0; that rule covers changes. Null means that no reply came or
// that the unpacker returned no match.
std::shared_ptr<ModelMatch> KivoraRequestController::getMatchesDetailes(std::int64_t matchId) {
    auto frame = frame_;
    if (!frame->receiveDataWithURL(serverUrl(matchPath(matchId)), "", kRequestGet)) return nullptr;
    return frame->reponseUnpacker.getMatchDetails(frame->receivedDataString);
}

std::vector<std::shared_ptr<DressesPlayerScoreModel>> KivoraRequestController::getDressesScorePlayers(
    std::int64_t matchId) {
    auto frame = frame_;
    // No reply gives the same empty vector as a match without events.
    if (!frame->receiveDataWithURL(serverUrl(matchPath(matchId) + "/events"), "", kRequestGet)) return {};
    return frame->reponseUnpacker.getDressesPlayersScore(frame->receivedDataString);
}

// The team comes first in the arguments, but the path names the match first: team 3 and match 42
// give "apis/matches/42/formationInfo/3".
std::optional<std::string> KivoraRequestController::getMatchFormationUrlWithTeamId(std::int64_t teamId,
                                                                                   std::int64_t matchId) {
    return frame()->fetch<std::optional<std::string>>(
        serverUrl(matchPath(matchId) + "/formationInfo/" + std::to_string(teamId)), "", kRequestGet,
        [](KivoraResponseUnpacker& u, const std::string& reply) { return u.matchFormationImage(reply); });
}

std::string KivoraRequestController::uploadForamtionImageWithTeamId(std::int64_t teamId, std::int64_t matchId,
                                                                    const std::string& image, bool isPushNotifacition) {
    // The team takes the member's place in the guard, so an upload for team 0 is stopped too.
    if (unnamedMatch(matchId, teamId)) return kNoMatchRecord;
    auto frame = frame_;
    // A picture without bytes is refused here rather than sent as an empty part.
    if (image.empty()) return frame->requestFailMsg;
    http::Multipart body("------formantionUpload");
    http::Multipart::Part part;
    part.name = "formationImg";
    part.data = image;
    part.rawHeaderLines = {"Content-Disposition:form-data;name=\"formationImg\";filename=\"" +
                               http::Multipart::safeFileName("image" "matchFormation" ".png") + "\"",
                           "Content-Type:application/octet-stream"};
    body.addPart(std::move(part));
    // The body is the picture, so the default parameters and the push flag travel in the query.
    // They are added by hand because this request is built here and not by receiveDataWithURL.
    const std::string url = serverUrl(matchPath(matchId) + "/formation/" + std::to_string(teamId)) + "?" +
                            frame->getDefaultParameters("") + "&isPush=" + (isPushNotifacition ? "1" : "0");
    // Uses the upload timeout, as the request carries a whole picture.
    http::Request req(http::Method::Post, url, RequestTimeouts::current().upload);
    std::string bytes = body.body();
    // The length has to be read before the next line moves the bytes away; afterwards the size of
    // `bytes` can no longer be relied on.
    req.setHeader("Content-Length", std::to_string(bytes.size()));
    // The boundary is taken from the body itself, because a receiver can split the parts only if
    // the header names the one they were written with.
    req.setBody(std::move(bytes), "multipart/form-data;boundary=" + body.boundary());
    // Set by hand for the same reason as the query: the request goes straight to getReceivedData.
    frame->URL = url;
    if (!frame->getReceivedData(std::move(req))) return frame->requestFailMsg;
    return operation::keptOrRecorded(
        *frame, frame->reponseUnpacker.unpackAction(frame->receivedDataString, StatusTest::Positive, FailureRule::KeptText));
}

// `start` is an offset and `count` a page length, both sent as given. No reply and a refused reply
// both give nullopt, while an empty page is an engaged empty vector.
std::optional<std::vector<historyMatchModel>> KivoraRequestController::getHistoryMatchWithSatr(int start, int count) {
    auto frame = frame_;
    if (!frame->receiveDataWithURL(serverUrl("apis/matches/getlist"),
                                   "start=" + std::to_string(start) + "&count=" + std::to_string(count), kRequestGet))
        return std::nullopt;
    return frame->reponseUnpacker.getHistoryMactchs(frame->receivedDataString);
}

// The stored user goes along as "login_user_id". The matches in the answer come back with the
// sign-up mark of signInMarked.
std::optional<json> KivoraRequestController::geTeamScheduleAndTweetsListWithTeamId(const std::string& teamId) {
    return frame()->fetch<std::optional<json>>(
        serverUrl("apis/team/index"), "teamId=" + encodeString(teamId) + "&login_user_id=" + storedUser(), kRequestGet,
        [](KivoraResponseUnpacker& u, const std::string& reply) { return u.getTeamScheduleAndTweets(reply); });
}

// The list kind goes out as "history". The result is the marked array itself, not an object with
// "matches" as in the call above.
std::optional<json> KivoraRequestController::getTeamScheduleMatchList(const std::string& teamId, int start, int count,
                                                                      const std::string& matchListType) {
    return frame()->fetch<std::optional<json>>(
        serverUrl("api/v1/teams/" + teamId + "/matches"),
        "teamId=" + encodeString(teamId) + "&start=" + std::to_string(start) + "&count=" + std::to_string(count) +
            "&history=" + matchListType,
        kRequestGet, [](KivoraResponseUnpacker& u, const std::string& reply) { return u.getMatchList(reply); });
}

// The first argument is not sent and has no effect on the result. The reply is read by the same
// unpacker as a team's match list, so both kinds of row have the same shape of sign-up mark.
std::optional<json> KivoraRequestController::getPersonalScheduleList(const std::string&, int start, int count,
                                                                     const std::string& matchListType) {
    return frame()->fetch<std::optional<json>>(
        serverUrl("api/v1/user/matches"),
        "start=" + std::to_string(start) + "&count=" + std::to_string(count) + "&history=" + matchListType, kRequestGet,
        [](KivoraResponseUnpacker& u, const std::string& reply) { return u.getMatchList(reply); });
}
