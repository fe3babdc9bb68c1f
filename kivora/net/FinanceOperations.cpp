// Team finance operations of the request controller.
#include <nlohmann/json.hpp>

#include "kivora/common/KRString.h"
#include "kivora/model/KivoraFeeListMember.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/net/OperationHelpers.h"

using nlohmann::json;

namespace {

// The paths build on one another: fund(5, 7) gives api/v1/teams/5/funds/7 and fee(5, 7, 9) appends
// /fees/9. A change here therefore moves every address below that starts from a team's funds.
std::string funds(std::int64_t teamId) { return "api/v1/teams/" + std::to_string(teamId) + "/funds"; }
std::string fund(std::int64_t teamId, std::int64_t fundId) { return funds(teamId) + "/" + std::to_string(fundId); }
std::string fee(std::int64_t teamId, std::int64_t fundId, std::int64_t feeId) {
    return fund(teamId, fundId) + "/fees/" + std::to_string(feeId);
}

// A change to team 0, fund 0 or fee 0 is never sent.
constexpr const char* kNoFinanceRecord = KivoraResponseUnpacker::kFallbackFailureText;

// Makes the callback that a frame runs on its reply. The test is captured by value because this
// function has returned by the time the callback is used.
KivoraRequestFrame::Unpack copied(StatusTest test) {
    return [test](KivoraResponseUnpacker& u, const std::string& reply) {
        return u.unpackAction(reply, test, FailureRule::WithFallback);
    };
}

// Puts members first and strangers after them in one flat array, with nothing added to tell the
// groups apart. Starting from json::array() matters: with both lists empty the body is [], whereas
// a default json would be null.
json memberList(const std::vector<KivoraFeeListMember>& members, const std::vector<KivoraFeeListMember>& strangers) {
    json list = json::array();
    for (const auto& m : members) list.push_back(m.toDictionary());
    for (const auto& m : strangers) list.push_back(m.toDictionary());
    return list;
}

}  // namespace

// Reads the list under key once the status passes the test. With "datas" and a positive status,
// {"status":1} gives [], while {"status":1,"datas":null} gives no value. Callers can thus tell
// "nothing there" from "could not be read".
std::optional<json> KivoraResponseUnpacker::listOf(const std::string& reply, const char* key, StatusTest test,
                                                   std::optional<FailureRule> rule) {
    // A JSON reply without the list passes with an empty one; a list of another type, null
    // included, is no list (it would read as nobody to remind).
    const json* envelope = parseDataToDictionary(reply);
    requestSuccess_ = statusText(envelope);
    // Points into the parsed envelope and stays null when the key is missing. The return at the
    // end copies the list, so the result does not depend on the envelope.
    const json* list = nullptr;
    if (envelope && envelope->is_object())
        if (auto it = envelope->find(key); it != envelope->end()) list = &*it;
    // The status is judged before the list, so a refusal is reported as such whatever its list
    // looks like. Without a rule the refusal leaves no message behind.
    if (!passes(test, envelope)) {
        if (rule) recordFailure(*rule, envelope);
        return std::nullopt;
    }
    // A list of the wrong type is recorded even when the caller gave no rule, since the status
    // alone would have passed as success.
    if (list && !list->is_array()) {
        recordFailure(FailureRule::WithFallback, envelope);
        return std::nullopt;
    }
    return list ? *list : json::array();
}

namespace {

// Fixes the status test and failure rule for the finance changes, so that they judge replies
// alike. Only the fact that a reply came is passed on; the frame itself goes along for the rest.
std::string returnedOnly(KivoraRequestFrame& frame, const std::string& url, const std::string& params, int method) {
    const bool replied = frame.receiveDataWithURL(url, params, method).has_value();
    return operation::returnedOnly(frame, replied, StatusTest::AtLeastZero, FailureRule::WithFallback);
}

// Same judgement as returnedOnly, but the members travel as a JSON body while the other values
// stay in params. It is always a POST.
std::string returnedOnlyJson(KivoraRequestFrame& frame, const std::string& url, const std::string& params,
                             const json& body) {
    const bool replied = frame.receiveMatchDataWithURL(url, params, body, kRequestPost).has_value();
    return operation::returnedOnly(frame, replied, StatusTest::AtLeastZero, FailureRule::WithFallback);
}

}  // namespace

// Hands back the whole envelope and not just its list, so the caller can also read the values
// beside it.
std::optional<json> KivoraRequestController::getTeamFinanceListWithTeamId(std::int64_t teamId, int start, int count) {
    return frame()->fetch<std::optional<json>>(
        serverUrl(funds(teamId)), "start=" + std::to_string(start) + "&count=" + std::to_string(count), kRequestGet,
        [](KivoraResponseUnpacker& u, const std::string& reply) -> std::optional<json> {
            // A refusal without words of its own says the generic text, never an earlier reply's.
            u.setServerReturnError(KivoraResponseUnpacker::kInitialFailureText);
            const json* envelope = u.unpackFetch(reply, StatusTest::Positive, FailureRule::ServerText);
            if (!envelope) return std::nullopt;
            return *envelope;
        });
}

// Gives the content of data. A passing reply without that key gives a JSON null inside the
// optional, which is different from no value, the result of a failed one; callers have to tell the
// two apart.
std::optional<json> KivoraRequestController::getCurretnFinanceUnitDetailWithTeamId(std::int64_t teamId,
                                                                                    std::int64_t fundId) {
    return frame()->fetch<std::optional<json>>(
        serverUrl(fund(teamId, fundId)), "", kRequestGet,
        [](KivoraResponseUnpacker& u, const std::string& reply) -> std::optional<json> {
            const json* envelope = u.unpackFetch(reply, StatusTest::Positive);
            if (!envelope) return std::nullopt;
            // find is only asked of an object; for any other JSON the end iterator stands in, so
            // the next line treats it as a missing key.
            auto it = envelope->is_object() ? envelope->find("data") : envelope->end();
            return it == envelope->end() ? json() : *it;
        });
}

// The minus sign is put in front of the text, so amount has to come unsigned: "120" is sent as
// "-120", but "-120" would become "--120".
std::string KivoraRequestController::createOutComeWithTeamId(std::int64_t teamId, int type, const std::string& amount,
                                                             const std::string& description, const std::string& date) {
    // Tested before anything is sent; the caller gets the generic failure text and no request
    // leaves the device.
    if (!operation::namesRecords({teamId})) return kNoFinanceRecord;
    auto frame = frame_;
    // An expense travels as a negative amount.
    const std::string params = convertParamDictionaryToString(
        {{"type", std::to_string(type)}, {"amount", "-" + amount}, {"description", description}, {"date", date}});
    return returnedOnly(*frame, serverUrl(funds(teamId)), params, kRequestPost);
}

// Posts to the same address as an expense, with the amount unchanged. For a type other than 0 both
// member lists are ignored, even if they are filled.
std::string KivoraRequestController::createInComeWithTeamId(std::int64_t teamId, int type, const std::string& amount,
                                                            const std::string& description, const std::string& date,
                                                            const std::vector<KivoraFeeListMember>& selectedMemberLise,
                                                            const std::vector<KivoraFeeListMember>& strangerList) {
    if (!operation::namesRecords({teamId})) return kNoFinanceRecord;
    auto frame = frame_;
    const std::string params = convertParamDictionaryToString(
        {{"type", std::to_string(type)}, {"amount", amount}, {"description", description}, {"date", date}});
    // Only a team fee (type 0) carries its member list.
    if (type != 0) return returnedOnly(*frame, serverUrl(funds(teamId)), params, kRequestPost);
    return returnedOnlyJson(*frame, serverUrl(funds(teamId)), params, memberList(selectedMemberLise, strangerList));
}

// Posts the changed values and the member list to the fund's fees address. The type is not sent,
// and the list goes along even when it is empty, as [].
std::string KivoraRequestController::editCurrentFinanceIncomeUnitWithTeamId(
    std::int64_t teamId, std::int64_t fundId, const std::string& amount, const std::string& description,
    const std::string& date, const std::vector<KivoraFeeListMember>& selectedMemberLise,
    const std::vector<KivoraFeeListMember>& strangerList) {
    if (!operation::namesRecords({teamId, fundId})) return kNoFinanceRecord;
    auto frame = frame_;
    const std::string params =
        convertParamDictionaryToString({{"amount", amount}, {"description", description}, {"date", date}});
    return returnedOnlyJson(*frame, serverUrl(fund(teamId, fundId) + "/fees"), params,
                            memberList(selectedMemberLise, strangerList));
}

// Team, fund and fee must all be named, because together they form the address that is deleted.
std::string KivoraRequestController::deleteFinanceDetailUnpayedMemberWith(std::int64_t teamId, std::int64_t fundId,
                                                                          std::int64_t feeId) {
    if (!operation::namesRecords({teamId, fundId, feeId})) return kNoFinanceRecord;
    auto frame = frame_;
    return returnedOnly(*frame, serverUrl(fee(teamId, fundId, feeId)), "", kRequestDelete);
}

// Uses the same address as the deletion above; only the PUT method makes it a confirmation, so the
// two must not be mixed up.
std::string KivoraRequestController::confirmUserPaymentWith(std::int64_t teamId, std::int64_t fundId,
                                                            std::int64_t feeId) {
    if (!operation::namesRecords({teamId, fundId, feeId})) return kNoFinanceRecord;
    auto frame = frame_;
    return returnedOnly(*frame, serverUrl(fee(teamId, fundId, feeId)), "", kRequestPut);
}

// The fund comes first here and the team second, the reverse of the other operations. Both are
// 64-bit integers, so swapped arguments compile without a warning and address another record.
std::string KivoraRequestController::deleteFinanceUnitWithID(std::int64_t fundId, std::int64_t teamId) {
    if (!operation::namesRecords({teamId, fundId})) return kNoFinanceRecord;
    auto frame = frame_;
    // Without a reply the missing reply is unpacked: the busy text, recorded.
    const bool replied = frame->receiveDataWithURL(serverUrl(fund(teamId, fundId)), "", kRequestDelete).has_value();
    // Asks for a positive status, whereas the other changes accept 0. An empty text replaces a
    // missing reply, so whatever the frame still holds is not unpacked by mistake.
    std::string r = frame->reponseUnpacker.unpackAction(replied ? frame->receivedDataString : std::string(),
                                                        StatusTest::Positive, FailureRule::WithFallback);
    // "0" is the result that stands for success here; any other text is the message for the user
    // and is kept in the frame as well.
    if (r != "0") frame->requestFailMsg = r;
    return r;
}

// Passes no failure rule, so a refused status gives no value without a message being recorded;
// only a list of the wrong type records one.
std::optional<json> KivoraRequestController::getMyFinanceUnitsWithStart(int start, int count) {
    return frame()->fetch<std::optional<json>>(
        serverUrl("api/v1/user/fees"), "start=" + std::to_string(start) + "&count=" + std::to_string(count),
        kRequestGet, [](KivoraResponseUnpacker& u, const std::string& reply) {
            return u.listOf(reply, "datas", StatusTest::Positive);
        });
}

// Reads its list from "data" and not "datas", accepts status 0, and records a message when
// refused. An empty array means that nobody owes anything, which must stay distinct from a failed
// request.
std::optional<json> KivoraRequestController::getFinanceAlertMemberListWithTeamId(std::int64_t teamId) {
    return frame()->fetch<std::optional<json>>(
        serverUrl(funds(teamId) + "/arrearage"), "", kRequestGet, [](KivoraResponseUnpacker& u, const std::string& reply) {
            return u.listOf(reply, "data", StatusTest::AtLeastZero, FailureRule::WithFallback);
        });
}

// memberIds is placed in the parameter text as it stands. The reply is judged by the callback from
// copied, with the same test and rule as the other changes that accept status 0.
std::string KivoraRequestController::sendFinanceAlertWithTeamId(std::int64_t teamId, const std::string& memberIds) {
    if (!operation::namesRecords({teamId})) return kNoFinanceRecord;
    return frame()->action(serverUrl(funds(teamId) + "/arrearage/remind"), "userIds=" + memberIds, kRequestPost,
                           copied(StatusTest::AtLeastZero));
}
