// The discover banner, discovered teams and players, follows, followed lists and rankings.
#include <nlohmann/json.hpp>

#include "base/Json.h"
#include "base/Sandbox.h"
#include "kivora/model/DiscoverRecords.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/net/ParamText.h"
#include "kivora/net/RequestTimeouts.h"

using nlohmann::json;

namespace {


// Ranking paths by category: team ranking, player ranking.
const char* const kRankingPaths[][2] = {
    {"apis/discover/team/ranking/match", "apis/discover/player/ranking/attend"},
    {"apis/discover/team/ranking/goal", "apis/discover/player/ranking/goal"},
    {"apis/discover/team/ranking/clockScore", "apis/discover/player/ranking/assist"},
};

// Keeps "no msg" apart from "an empty msg": an absent or null member, or one that is not text
// after checkNullAndNil, gives nothing, while "" is returned as a text. The callers treat the two
// differently.
std::optional<std::string> msgOf(const json* envelope) {
    if (!envelope || !envelope->is_object()) return std::nullopt;
    auto it = envelope->find("msg");
    if (it == envelope->end() || it->is_null()) return std::nullopt;
    json text = KivoraResponseUnpacker::checkNullAndNil(&*it);
    if (!text.is_string()) return std::nullopt;
    return text.get<std::string>();
}

}  // namespace

// Returns the whole reply only for status 1. In the other cases it returns null and leaves the
// reason in serverReturnError_, which getTeamRankDataWithTeamId copies to the frame's failure
// text.
std::shared_ptr<json> KivoraResponseUnpacker::getTeamRankList(const std::string& reply) {
    const json* envelope = parseDataToDictionary(reply);
    requestSuccess_ = statusText(envelope);
    // A portal or error page carries no status to read; it is a busy server, not a silent failure.
    if (!envelope || !envelope->is_object()) {
        serverReturnError_ = kFallbackFailureText;
        return nullptr;
    }
    const std::int64_t status = statusValue(envelope);
    // The parsed reply itself, shared: a long list is not copied.
    if (status == 1) return responseDictionary_;
    // These three statuses are answered in the server's words, which leaves the text empty if it
    // sent none. Another value, such as 5, gets the fallback text even when a msg came with it.
    if (status == -1 || status == 0 || status == -2)
        serverReturnError_ = msgOf(envelope).value_or("");
    else
        serverReturnError_ = kFallbackFailureText;
    return nullptr;
}

// Does not look at the status, so a refusal has to be filtered out before; getFindTeamWithStar
// does that with discoverReplied. An empty result means that the lists could not be read.
std::optional<FindTeamListModel> KivoraResponseUnpacker::getFindTeam(const std::string& reply) {
    return FindTeamListModel::initWithData(parseDataToDictionary(reply));
}

// Same contract as getFindTeam, but reads the player form of the reply into the same model type.
std::optional<FindTeamListModel> KivoraResponseUnpacker::getFindPlayer(const std::string& reply) {
    return FindTeamListModel::initWithPlayerData(parseDataToDictionary(reply));
}

// Gives "1" for success, a refusal text, or nothing when the server refused without a msg. Passing
// "1" to refusalAnswer tells it the success word, which a refusal must not be mistaken for.
std::optional<std::string> KivoraResponseUnpacker::getFollowTeam(const std::string& reply) {
    const json* envelope = parseDataToDictionary(reply);
    requestSuccess_ = statusText(envelope);
    // Any positive status is a success, so 2 also gives "1".
    if (statusValue(envelope) >= 1) return "1";
    auto msg = msgOf(envelope);
    if (msg) return refusalAnswer(std::move(*msg), "1");
    return std::nullopt;
}

KivoraRequestController::ParsedReply KivoraRequestController::getFindMainData() {
    auto frame = frame_;
    const std::string url = serverUrl("apis/discover/activityGraph");
    // The first request is made and its reply dropped; only the anonymous one counts.
    frame->receiveDataWithURL(url, "", kRequestGet);
    // The first request can take long enough for the frame to be released meanwhile; the second is
    // then not sent.
    if (frame->released()) return nullptr;
    // Built by hand so that login_user_id is 0 whoever is logged in. The query is part of the
    // address, since getReceivedData sends the request as given.
    http::Request second(http::Method::Get, url + "?login_user_id=0&version=ios_" + base::Bundle::shortVersion(),
                         RequestTimeouts::current().get);
    frame->URL = second.url;
    return parsed(frame->getReceivedData(std::move(second)));
}

// `catagory` picks the row of kRankingPaths and `rankClass` the column: 1 with 0 asks for the team
// goal ranking, 1 with any other class for the player one. The first argument is unnamed and has
// no effect on the request.
KivoraRequestController::ParsedReply KivoraRequestController::getTeamRankDataWithTeamId(std::int64_t, int type,
                                                                                        int catagory, int start,
                                                                                        int count, int rankClass) {
    // No path is defined for other categories: nothing is sent.
    if (catagory < 0 || catagory > 2) return nullptr;
    auto frame = frame_;
    const std::string p = params::text(
        {{"filter", params::number(type)}, {"start", params::number(start)}, {"count", params::number(count)}});
    // The index is in range because of the check at the top. When no reply comes, the failure text
    // stays as the request layer left it.
    if (!frame->receiveDataWithURL(serverUrl(kRankingPaths[catagory][rankClass == 0 ? 0 : 1]), p, kRequestGet))
        return nullptr;
    auto reply = frame->reponseUnpacker.getTeamRankList(frame->receivedDataString);
    // The reason is copied only on failure, so that callers find it through requestFailMsg like
    // other failures.
    if (!reply) frame->requestFailMsg = frame->reponseUnpacker.serverReturnError();
    return reply;
}

namespace {

// Shared by the team and player searches so that both page in the same way. The phone list is free
// text and must be escaped; the numbers contain no separators.
std::string discoverParams(int start, int count, const std::string& phoneStr) {
    return params::text({{"start", params::number(start)},
                         {"count", params::number(count)},
                         {"phoneList", params::escaped(phoneStr)}});
}

}  // namespace

namespace {

// A discover reply that came, reads as an object and is not refused; else nothing, and the
// failure text says why (the server's msg, or the request layer's own text).
bool discoverReplied(KivoraRequestFrame& frame, bool sent) {
    // Nothing arrived, so there is nothing to parse and the request layer's text is left alone.
    if (!sent) return false;
    const json* envelope = frame.reponseUnpacker.parseDataToDictionary(frame.receivedDataString);
    // Only a negative status is a refusal: 0 passes here, although the follow operations treat it
    // as a failure.
    if (envelope && envelope->is_object() && KivoraResponseUnpacker::statusValue(envelope) >= 0) return true;
    frame.requestFailMsg = frame.reponseUnpacker.recordFailure(FailureRule::WithFallback, envelope);
    return false;
}

// A reply whose lists do not read is a failure with the app's own text.
std::optional<FindTeamListModel> readDiscover(KivoraRequestFrame& frame, std::optional<FindTeamListModel> list) {
    // The reply was accepted, so no failure text describes this case yet; without this line the
    // caller could show an unrelated one.
    if (!list) frame.requestFailMsg = KivoraResponseUnpacker::kFallbackFailureText;
    return list;
}

}  // namespace

std::optional<FindTeamListModel> KivoraRequestController::getFindTeamWithStar(int start, int count,
                                                                              const std::string& phoneStr) {
    auto frame = frame_;
    // Only whether a reply came is kept; the text itself is read from the frame's
    // receivedDataString in the steps below.
    const bool sent = frame->receiveDataWithURL(serverUrl("apis/discover/discoverTeam"),
                                                discoverParams(start, count, phoneStr), kRequestPost)
                          .has_value();
    // Has to come before getFindTeam, which would read a refusal without noticing its status.
    if (!discoverReplied(*frame, sent)) return std::nullopt;
    return readDiscover(*frame, frame->reponseUnpacker.getFindTeam(frame->receivedDataString));
}

// Follows the same steps as the team search, with the user path and the player reader.
std::optional<FindTeamListModel> KivoraRequestController::getFindPlayerWithStar(int start, int count,
                                                                                const std::string& phoneStr) {
    auto frame = frame_;
    const bool sent = frame->receiveDataWithURL(serverUrl("apis/discover/discoverUser"),
                                                discoverParams(start, count, phoneStr), kRequestPost)
                          .has_value();
    if (!discoverReplied(*frame, sent)) return std::nullopt;
    return readDiscover(*frame, frame->reponseUnpacker.getFindPlayer(frame->receivedDataString));
}

namespace {

// The common body of the four follow operations. It borrows the frame by reference, so each caller
// holds its own copy for the length of the call. Nothing is returned when no reply came, and
// `player` picks which unpacker method judges the one that did.
std::optional<std::string> followCall(KivoraRequestFrame& frame, const char* path, const char* key,
                                      const std::string& id, bool player) {
    if (!frame.receiveDataWithURL(KivoraRequestController::serverUrl(path), params::text({{key, params::escaped(id)}}),
                                  kRequestPost))
        return std::nullopt;
    return player ? frame.reponseUnpacker.getFollowPlayer(frame.receivedDataString)
                  : frame.reponseUnpacker.getFollowTeam(frame.receivedDataString);
}

}  // namespace

// "1" means that the server accepted the request, not that the team is now followed: unfollowTeam
// gives the same word for the opposite change.
std::optional<std::string> KivoraRequestController::followTeam(const std::string& teamId) {
    auto frame = frame_;
    return followCall(*frame, "apis/team/follow", "teamId", teamId, false);
}

std::optional<std::string> KivoraRequestController::unfollowTeam(const std::string& teamId) {
    auto frame = frame_;
    return followCall(*frame, "apis/team/unFollow", "teamId", teamId, false);
}

// The id is sent as userId, and the reply goes to getFollowPlayer instead of getFollowTeam.
std::optional<std::string> KivoraRequestController::followPlayer(const std::string& userId) {
    auto frame = frame_;
    return followCall(*frame, "apis/user/follow", "userId", userId, true);
}

std::optional<std::string> KivoraRequestController::unFollowPlayer(const std::string& userId) {
    auto frame = frame_;
    return followCall(*frame, "apis/user/unFollow", "userId", userId, true);
}

// Passes no parameters of its own and hands the reply to parsed() without a status check here, so
// callers have to read the status themselves.
KivoraRequestController::ParsedReply KivoraRequestController::getFindMyAttentionTeam() {
    auto frame = frame_;
    return parsed(frame->receiveDataWithURL(serverUrl("apis/discover/getFollwedTeams"), "", kRequestGet));
}

// The player counterpart of getFindMyAttentionTeam; only the path differs.
KivoraRequestController::ParsedReply KivoraRequestController::getFindMyAttentionPlayer() {
    auto frame = frame_;
    return parsed(frame->receiveDataWithURL(serverUrl("apis/discover/getFollwedUsers"), "", kRequestGet));
}
