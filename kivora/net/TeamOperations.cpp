// Team search, member groups and their text messages, roster lists, jersey numbers and join
// requests.
#include <nlohmann/json.hpp>

#include "base/Json.h"
#include "kivora/model/ModelSearchTeamInfo.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/net/ParamText.h"

using nlohmann::json;

namespace {


// Gives the server's text only when there is something to show: a missing, null, non-text or empty
// msg all come out as nullopt. The key is tested before it is read because indexing a const json
// object with an absent key is undefined.
std::optional<std::string> nonEmptyMsg(const json* envelope) {
    json text = KivoraResponseUnpacker::checkNullAndNil(
        envelope && envelope->is_object() && envelope->contains("msg") ? &(*envelope)["msg"] : nullptr);
    if (!text.is_string() || text.get<std::string>().empty()) return std::nullopt;
    return text.get<std::string>();
}

struct PlayerList {
    int number;
    const char* path;
    int method;
};

// Rows are found by their number, not their position, so their order is free. Number 5 is the odd
// one out: it changes a jersey number, goes out as POST, and has its own parameters in
// loadPlayerList.
const PlayerList kPlayerLists[] = {
    {1, "apis/team/getTeamInfoById", kRequestGet},
    {2, "apis/team/getUserAttendsByTeamId", kRequestGet},
    {3, "apis/team/getUserGainsByTeamId", kRequestGet},
    {4, "apis/team/getUserCardsByTeamId", kRequestGet},
    {5, "apis/team/setJerseyNumber", kRequestPost},
};

}  // namespace

// Reads the reply twice: as a plain envelope for status and msg, and as typed records for the
// teams. Only status 0 gives teams. A reply that doesn't map, or status 0 without rows, also comes
// back empty, so an empty result alone doesn't say which happened.
std::vector<std::shared_ptr<ModelSearchTeamInfo>> KivoraResponseUnpacker::teamSearchList(const std::string& reply) {
    const json* envelope = parseDataToDictionary(reply);
    requestSuccess_ = statusText(envelope);
    auto list = WrappersSearchTeamInfo::objectFromJSON(reply);
    if (list && list->status == 0) return list->datas;
    // The error text is replaced only by a msg worth showing. Status 1 with "关键字太短" stores that
    // text; status 1 with an empty msg leaves the text that was there.
    if (list)
        if (auto msg = nonEmptyMsg(envelope)) serverReturnError_ = *msg;
    return {};
}

// Status 3 gives "3" whatever msg says. Any other status, or none, falls back on msg: status 2
// with "已是成员" returns that text, and a msg that is missing or not text gives nullopt.
std::optional<std::string> KivoraResponseUnpacker::applyJoinTeam(const std::string& reply) {
    const json* envelope = parseDataToDictionary(reply);
    requestSuccess_ = statusText(envelope);
    if (envelope && envelope->is_object() && envelope->contains("status") && statusValue(envelope) == 3) return "3";
    json msg = checkNullAndNil(envelope && envelope->is_object() && envelope->contains("msg") ? &(*envelope)["msg"]
                                                                                              : nullptr);
    if (!envelope || !envelope->is_object() || !envelope->contains("msg") || !msg.is_string()) return std::nullopt;
    // The caller gets one string for both outcomes, so the helper is told which text means
    // success.
    return refusalAnswer(msg.get<std::string>(), "3");
}

KivoraRequestController::SearchTeams KivoraRequestController::getTeamSearchListWithKeyWord(const std::string& keyword,
                                                                                           int start, int count) {
    // The local copy keeps the request, the reply text and the failure message on one frame for
    // the whole call.
    auto frame = frame_;
    auto session = ModelUser::shareUser();
    // Token and keyword are escaped because a "&" or "=" inside them would otherwise start a new
    // parameter. The numbers can't contain such characters.
    const std::string p = params::text({{"login_token", params::escaped(session->userToken)},
                                        {"login_user_id", params::number(session->usersId)},
                                        {"keyword", params::escaped(keyword)},
                                        {"start", params::number(start)},
                                        {"count", params::number(count)}});
    // Leaves requestFailMsg alone here, so the caller still finds the text the transport set.
    if (!frame->receiveDataWithURL(serverUrl("apis/search/allTeam"), p, kRequestGet)) return {};
    SearchTeams teams = frame->reponseUnpacker.teamSearchList(frame->receivedDataString);
    // Empty is this call's only sign of failure, and a search that simply found nothing takes the
    // same path and also leaves a failure text.
    if (teams.empty()) frame->requestFailMsg = frame->reponseUnpacker.serverReturnError();
    return teams;
}

// Gives the whole reply as JSON without judging its status, so a caller must look at the status
// before using the groups.
KivoraRequestController::ParsedReply KivoraRequestController::TeamGroupList(std::int64_t teamId, std::int64_t matchId) {
    auto frame = frame_;
    return parsed(frame->receiveDataWithURL(
        serverUrl("apis/team/group/list"),
        params::text({{"teamId", params::number(teamId)}, {"matchId", params::number(matchId)}}), kRequestGet));
}

// Returns the reply text as it came, a refusal included; a value therefore means only that the
// server answered. The ids become one comma-separated parameter without their signs: {4, -5} is
// sent as "4,5".
std::optional<std::string> KivoraRequestController::createNewGroup(std::int64_t teamId, const std::string& groupName,
                                                                   const std::vector<std::int64_t>& userIds) {
    auto frame = frame_;
    return frame->receiveDataWithURL(serverUrl("apis/team/group/add"),
                                     params::text({{"teamId", params::number(teamId)},
                                                   {"groupName", params::escaped(groupName)},
                                                   {"userIds", params::escaped(params::idList(userIds))}}),
                                     kRequestPost);
}

std::optional<std::string> KivoraRequestController::deleteGroup(std::int64_t groupId) {
    auto frame = frame_;
    return frame->receiveDataWithURL(serverUrl("apis/team/group/delete"),
                                     params::text({{"groupId", params::number(groupId)}}), kRequestPost);
}

std::optional<std::string> KivoraRequestController::updateGroup(std::int64_t teamId, std::int64_t groupId,
                                                                const std::string& groupName,
                                                                const std::vector<std::int64_t>& userIds4Delete,
                                                                const std::vector<std::int64_t>& userIds4Add) {
    auto frame = frame_;
    std::string p = params::text({{"teamId", params::number(teamId)},
                                  {"groupId", params::number(groupId)},
                                  {"groupName", params::escaped(groupName)}});
    // Each list is sent only when it holds ids. Removing 7 and adding no one sends
    // userIds4Delete=7 and no userIds4Add, so the server never sees an empty list. The "&" can be
    // put in by hand because the three parameters above are already there.
    if (!userIds4Delete.empty()) p += "&userIds4Delete=" + params::escaped(params::idList(userIds4Delete));
    if (!userIds4Add.empty()) p += "&userIds4Add=" + params::escaped(params::idList(userIds4Add));
    return frame->receiveDataWithURL(serverUrl("apis/team/group/update"), p, kRequestPost);
}

// The arguments run team, match, users, group, while the request puts the group before the match.
// The three single ids share one type, so the compiler won't notice two of them swapped.
KivoraRequestController::ParsedReply KivoraRequestController::sendMessage(std::int64_t teamId, std::int64_t matchId,
                                                                          const std::vector<std::int64_t>& userIds,
                                                                          std::int64_t groupId) {
    auto frame = frame_;
    return parsed(frame->receiveDataWithURL(serverUrl("apis/team/sendMessage"),
                                            params::text({{"teamId", params::number(teamId)},
                                                          {"groupId", params::number(groupId)},
                                                          {"matchId", params::number(matchId)},
                                                          {"userIds", params::escaped(params::idList(userIds))}}),
                                            kRequestPost));
}

std::optional<std::string> KivoraRequestController::getLivenList(std::int64_t teamId, int year) {
    auto frame = frame_;
    return frame->receiveDataWithURL(serverUrl("apis/team/getLivenessByTeamId"),
                                     params::text({{"teamId", params::number(teamId)}, {"year", params::number(year)}}),
                                     kRequestGet);
}

// The number chooses both the path and which arguments count: 1 to 4 use only the team and the
// year, and 5 uses the team, the jersey number and the user. The other arguments are ignored
// without complaint.
std::optional<std::string> KivoraRequestController::loadPlayerList(std::int64_t teamId, int number, std::int64_t userId,
                                                                   std::int64_t jerseyNumber, int year) {
    auto frame = frame_;
    for (const auto& list : kPlayerLists) {
        if (list.number != number) continue;
        // With team 3, user 77, jersey 10 and year 2016, number 5 sends teamId=3, jerseyNumber=10
        // and usersId=77, and number 2 sends teamId=3 and year=2016.
        const std::string p =
            number == 5 ? params::text({{"teamId", params::number(teamId)},
                                        {"jerseyNumber", params::number(jerseyNumber)},
                                        {"usersId", params::number(userId)}})
                        : params::text({{"teamId", params::number(teamId)}, {"year", params::number(year)}});
        auto reply = frame->receiveDataWithURL(serverUrl(list.path), p, list.method);
        // The returned value only tells whether a reply came; the text that is parsed is read from
        // the frame.
        if (!reply) return std::nullopt;
        return KivoraResponseUnpacker::parsePlayerListPaper(frame->receivedDataString);
    }
    // Reached when no row has the number: nothing was sent, and requestFailMsg wasn't set by this
    // call.
    return std::nullopt;
}

// The result has three forms: "3" for a request the server took, another text for a refusal to
// show, and nullopt when no reply came or it held neither status 3 nor a text msg.
std::optional<std::string> KivoraRequestController::applyJionTeam(std::int64_t teamId, std::int64_t memberId, int type,
                                                                  const std::string& reason) {
    auto frame = frame_;
    if (!frame->receiveDataWithURL(serverUrl("apis/team/manageTeamMember"),
                                   params::text({{"teamId", params::number(teamId)},
                                                 {"memberId", params::number(memberId)},
                                                 {"operationType", params::number(type)},
                                                 {"addition", params::escaped(reason)}}),
                                   kRequestPost))
        return std::nullopt;
    return frame->reponseUnpacker.applyJoinTeam(frame->receivedDataString);
}
