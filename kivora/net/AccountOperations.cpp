// Account, launch and user operations of the request controller and their unpacking.
#include <cstdio>

#include <nlohmann/json.hpp>

#include "base/DateFormatter.h"
#include "base/Sandbox.h"
#include "base/UserDefaults.h"
#include "kivora/common/KRString.h"
#include "kivora/model/ModelTeamMembers.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/net/ListReply.h"
#include "kivora/net/OperationHelpers.h"
#include "kivora/net/RequestTimeouts.h"
#include "ui/Screen.h"

using nlohmann::json;
using operation::memberOf;
using operation::textOf;

namespace {

// Narrows to 32 bits before printing, so a value outside that range wraps: 4294967297 becomes "1".
// Ids that need 64 bits must not go through here.
std::string int32Text(std::int64_t v) { return std::to_string(static_cast<std::int32_t>(v)); }

// A request of its own: the query as given, no default parameters, no body.
std::optional<std::string> ownRequest(KivoraRequestFrame& frame, const std::string& url, http::Method method,
                                      double timeout) {
    http::Request req(method, url, timeout);
    // The address is noted on the frame before the request is moved away and sent.
    frame.URL = url;
    return frame.getReceivedData(std::move(req));
}

// A reply that is neither a known user nor a new user with a union id (a server error, an
// unreadable reply) would send the user to phone binding with nothing to bind: it is a failure.
std::optional<json> acceptedLogin(KivoraRequestFrame& frame, json result) {
    // An existing user's result has no unionId at all, so isNewUser has to be tested as well;
    // value() supplies "" for the absent key.
    if (result.value("isNewUser", "") == "0" || !result.value("unionId", "").empty()) return result;
    // For example, status -1 with the msg "授权失败" and no data arrives here as isNewUser "1" without
    // a union id, and that msg becomes the failure text.
    const std::string msg = result.value("msg", "");
    frame.requestFailMsg = msg.empty() ? KivoraResponseUnpacker::kFallbackFailureText : msg;
    return std::nullopt;
}

}  // namespace

// Turns either login reply into one flat object of texts; `unionKey` names the member of "data"
// that holds the provider's id. It does not judge failures: anything but status 1 comes out as a
// new user, even an unreadable reply, and acceptedLogin must sort those out afterwards.
json KivoraResponseUnpacker::loginResult(const std::string& reply, const char* unionKey) {
    const json* envelope = parseDataToDictionary(reply);
    requestSuccess_ = statusText(envelope);
    json result = json::object();
    result["msg"] = textOf(memberOf(envelope, "msg"));
    // An existing user needs only the msg: status 1 with "42,tok,rc" gives isNewUser "0" and that
    // text, and "data" is not read.
    if (passes(StatusTest::EqualsOne, envelope)) {
        result["isNewUser"] = "0";
        return result;
    }
    result["isNewUser"] = "1";
    const json* data = memberOf(envelope, "data");
    result["unionId"] = textOf(memberOf(data, unionKey));
    // textOf also turns numbers into text, so a userGender of 1 is stored as "1".
    for (const char* key : {"userName", "userGender", "userImage"}) result[key] = textOf(memberOf(data, key));
    result["qqOrWeChatTempImgurl"] = textOf(memberOf(data, "realImage"));
    return result;
}

json KivoraResponseUnpacker::weChatLogin(const std::string& reply) { return loginResult(reply, "unionid"); }

json KivoraResponseUnpacker::qqLogin(const std::string& reply) { return loginResult(reply, "openid"); }

// Answers with a status and a msg whatever came in, so the caller has no empty case to handle. The
// comparison is on the status as text; a status outside the table, such as 5, or an unreadable
// reply becomes "-15" with the fallback text.
json KivoraResponseUnpacker::getCaptchaInfo(const std::string& reply) {
    struct Known {
        const char* status;
        const char* msg;  // nullptr: the server's
    };
    // Only "0" passes on the server's own msg; the three refusals have fixed texts that replace
    // whatever the server wrote.
    static const Known known[] = {
        {"0", nullptr}, {"-2", "发送失败"}, {"-3", "账户已存在，请联系客服"}, {"-1", "手机号格式不对"}};
    const json* envelope = parseDataToDictionary(reply);
    requestSuccess_ = statusText(envelope);
    for (const auto& k : known)
        if (requestSuccess_ == k.status)
            return {{"status", k.status}, {"msg", k.msg ? std::string(k.msg) : textOf(memberOf(envelope, "msg"))}};
    return {{"status", "-15"}, {"msg", kFallbackFailureText}};
}

// Nothing is returned unless the status is present and positive; a reply of only {"msg": "x"} is
// therefore a refusal. Otherwise the result is the "data" member after checkNullAndNil.
std::optional<json> KivoraResponseUnpacker::getLuanchImage(const std::string& reply) {
    const json* envelope = unpackFetch(reply, StatusTest::PresentAndPositive);
    if (!envelope) return std::nullopt;
    return checkNullAndNil(memberOf(envelope, "data"));
}

std::optional<json> KivoraRequestController::wxLoginWithWeChatCode(const std::string& code) {
    // The member is copied so that the request, the unpacking and the failure text all use one
    // frame, even if frame_ is given another meanwhile. The other operations do the same.
    auto frame = frame_;
    // The code comes from an opened link: escaped so it cannot add query pairs.
    const std::string url = serverUrl("account/wxLogin") + "?deviceId=ios&code=" + encodeString(code);
    // The POST has an empty body, as everything is in the query, and it waits for the write
    // timeout. If no reply comes, the failure text is the one the frame already holds.
    auto reply = ownRequest(*frame, url, http::Method::Post, RequestTimeouts::current().write);
    if (!reply) return std::nullopt;
    return acceptedLogin(*frame, frame->reponseUnpacker.weChatLogin(*reply));
}

// Same path as the WeChat login, but the token travels as access_token and the new user's id is
// read from "openid".
std::optional<json> KivoraRequestController::qqLoginWithAccessToken(const std::string& token) {
    auto frame = frame_;
    const std::string url = serverUrl("account/qqLogin") + "?deviceId=ios&access_token=" + encodeString(token);
    auto reply = ownRequest(*frame, url, http::Method::Post, RequestTimeouts::current().write);
    if (!reply) return std::nullopt;
    return acceptedLogin(*frame, frame->reponseUnpacker.qqLogin(*reply));
}

json KivoraRequestController::getCaptcha(const std::string& mobile) {
    auto frame = frame_;
    auto reply = frame->receiveDataWithURL(serverUrl("account/getToken"), "telphone=" + encodeString(mobile),
                                           kRequestGet);
    // A failed request is unpacked as an empty reply, which cannot be read and so gives status
    // "-15" like any unknown answer.
    return frame->reponseUnpacker.getCaptchaInfo(reply ? *reply : std::string());
}

// Gives nothing when no reply came, "1" on success and otherwise the server's refusal text, which
// may be empty. The second argument is unnamed and is not sent.
std::optional<std::string> KivoraRequestController::changePhotoNum(const std::string& newPhone, const std::string&,
                                                                   const std::string& code, const std::string& token) {
    auto frame = frame_;
    // Typed texts are escaped so that "&" or "=" in them cannot add or replace fields.
    auto reply = frame->receiveDataWithURL(serverUrl("account/reBind"),
                                           "newPhone=" + encodeString(newPhone) + "&code=" + encodeString(code) +
                                               "&token=" + encodeString(token),
                                           kRequestPost);
    if (!reply) return std::nullopt;
    KivoraResponseUnpacker& u = frame->reponseUnpacker;
    // unpackFetch gives null for a refusal, but the parsed reply stays in the unpacker, and the
    // msg is read from there.
    const json* envelope = u.unpackFetch(*reply, StatusTest::TextIsOne);
    if (envelope) return std::string("1");
    // Without a text the screen answers with the controller's; the success word is never one.
    const std::string why = textOf(memberOf(u.responseDictionary(), "msg"));
    // A refusal whose msg happened to be "1" would be taken for success by the caller, so it is
    // replaced with the fallback text.
    return why == "1" ? std::string(KivoraResponseUnpacker::kFallbackFailureText) : why;
}

// Sends the whole profile, not just changes: an unset text goes out empty and an unset number as
// "0". The result is "0" on success, otherwise a text to show.
std::string KivoraRequestController::updateUserInfo(const ModelUser& user) {
    // Built once and reused. The pattern ends in a space, so 4 May 1990 is sent as "1990-05-04 "
    // with the space kept.
    static const base::DateFormatter birthday("yyyy-MM-dd ", "", "en_US_POSIX");
    const ParamList fields = {
        {"userName", user.userName},
        {"userGender", int32Text(user.userGender)},
        {"userNickName", user.userNickName},
        {"userCategory", int32Text(user.userCategory)},
        // Ids keep all their 64 bits.
        {"userBelongToMainTeam", user.userBelongToMainTeam ? std::to_string(user.userBelongToMainTeam) : ""},
        {"position", int32Text(user.position)},
        {"userImage", user.userImage},
        {"userBirthday", user.userBirthday ? birthday.format(*user.userBirthday) : ""},
        {"userSignature", user.userSignature},
        {"userHeight", int32Text(user.userHeight)},
        {"userWeight", int32Text(user.userWeight)},
        {"telphone", user.telphone},
        {"userAreaId", std::to_string(user.userAreaId)},
    };
    return frame()->action(serverUrl("apis/user/" + std::to_string(user.usersId)),
                           convertParamDictionaryToString(fields), kRequestPut,
                           [](KivoraResponseUnpacker& u, const std::string& reply) {
                               return u.unpackAction(reply, StatusTest::Positive, FailureRule::WithFallback);
                           });
}

std::string KivoraRequestController::changeMianTeamWithTeamId(std::int64_t teamId) {
    // An id that names no record is refused here with the fallback text, before any request is
    // sent.
    if (!operation::namesRecords({teamId})) return KivoraResponseUnpacker::kFallbackFailureText;
    // The id is part of the path and the parameter text is empty. A status of 0 fails the Positive
    // test and gives a failure text instead of "0".
    std::string r = frame()->action(serverUrl("api/v1/user/home_team/" + std::to_string(teamId)), "", kRequestPut,
                                    [](KivoraResponseUnpacker& u, const std::string& reply) {
                                        return u.unpackAction(reply, StatusTest::Positive, FailureRule::WithFallback);
                                    });
    // The home page reloads its main team when it next appears.
    if (r == "0") base::UserDefaults::standard().setString("teamChanged", "1");
    return r;
}

std::optional<std::vector<std::shared_ptr<ModelTeamMembers>>> KivoraRequestController::userAllTeamListWihtUserId(
    const std::string& userId) {
    auto frame = frame_;
    auto reply = frame->receiveDataWithURL(serverUrl("apis/team/getMineTeam"), "userId=" + encodeString(userId),
                                           kRequestGet);
    if (!reply) return std::nullopt;
    // A refused or unreadable list is a failure, so callers keep the teams they show; a reply
    // without the list is a user without teams.
    ListReply::Rules rules;
    // With this rule a reply without "datas", or with null there, gives an empty list and not a
    // failure.
    rules.missingIsEmpty = true;
    auto teams = ListReply::models<ModelTeamMembers>(*reply, "datas", rules);
    if (!teams) {
        // The server's msg is preferred, as in "请先登录" for status -1; a reply with no readable msg
        // gets the frame's initial text.
        const std::string why = ListReply::message(*reply);
        frame->requestFailMsg = why.empty() ? KivoraRequestFrame::kInitialFailureText : why;
    }
    return teams;
}

// Returns the reply text as it came, without looking at its status: {"status": 7} is handed on
// unchanged, and the caller has to judge it. Nothing is returned only when the request itself
// failed.
std::optional<std::string> KivoraRequestController::userClock(std::int64_t userId) {
    auto frame = frame_;
    return frame->receiveDataWithURL(serverUrl("apis/user/userClock"), "usersId=" + std::to_string(userId),
                                     kRequestPost);
}

// The reading counterpart of userClock: same parameter, sent as a GET, and the reply is again not
// unpacked, so even plain text passes through.
std::optional<std::string> KivoraRequestController::userClockState(std::int64_t userId) {
    auto frame = frame_;
    return frame->receiveDataWithURL(serverUrl("apis/user/getUserClockState"), "usersId=" + std::to_string(userId),
                                     kRequestGet);
}

std::optional<json> KivoraRequestController::getLaunchImage() {
    auto frame = frame_;
    const ui::Rect bounds = ui::Screen::main().bounds();
    // snprintf cuts off at the buffer's size instead of writing past it. "%.0f" prints whole
    // points, so a 375 by 667 screen gives "width=375&height=667".
    char size[96];
    std::snprintf(size, sizeof size, "width=%.0f&height=%.0f", bounds.size.width, bounds.size.height);
    const std::string url =
        serverUrl("app/launch/slogan") + "?" + size + "&version=ios_" + base::Bundle::shortVersion();
    // ownRequest adds nothing to the query, so the screen size and version put in the address are
    // all the server gets.
    auto reply = ownRequest(*frame, url, http::Method::Get, RequestTimeouts::current().get);
    if (!reply) return std::nullopt;
    return frame->reponseUnpacker.getLuanchImage(*reply);
}
