// Publishing posts, praising them and reading the feed lists page by page.
#include <nlohmann/json.hpp>

#include "base/Json.h"
#include "base/Sandbox.h"
#include "http/Multipart.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/net/ParamText.h"
#include "kivora/net/RequestTimeouts.h"
#include "ui/Image.h"

using nlohmann::json;

namespace {

// Separates the parts of a post. The Content-Type header and the body must use the same text, or
// the server cannot split the body. In the body it appears as "--*****" before a part and as
// "--*****--" at the end.
constexpr const char* kBoundary = "*****";

// Builds the multipart body with one part per image, in the order given. Without images only the
// closing delimiter is left, which is still a valid body to send.
std::string postBody(const std::vector<KivoraRequestController::TweetImage>& images) {
    http::Multipart body(kBoundary);
    for (const auto& image : images) {
        ui::Image::Bytes jpeg;
        // An entry without a picture keeps its part with zero bytes, so the number of parts still
        // equals the number of entries.
        if (image.fullScreenImage) jpeg = image.fullScreenImage->jpegData(0.0);
        // The image's name ends up between quotes in a raw header line, so it goes through
        // safeFileName first. "IMG_1" is sent as imageIMG_1.png, an empty name as image.png.
        http::Multipart::Part part;
        part.data.assign(jpeg.begin(), jpeg.end());
        // The server reads these header lines exactly as written, without blanks.
        part.rawHeaderLines = {
            "Content-Disposition:form-data;name=\"tweetsImg\";filename=\"image" +
                http::Multipart::safeFileName(image.fileName) + ".png\"",
            "Content-Type:application/octet-stream",
        };
        body.addPart(std::move(part));
    }
    return body.body();
}

}  // namespace

// Turns a publish reply into a map that holds requestSuccess and resultStr in every case, so
// callers need not test for the keys. On success resultStr is the text under data, on failure a
// message for the user.
std::map<std::string, std::string> KivoraResponseUnpacker::postTweets(const std::string& reply) {
    const json* envelope = parseDataToDictionary(reply);
    requestSuccess_ = statusText(envelope);
    std::map<std::string, std::string> result{{"requestSuccess", requestSuccess_}, {"resultStr", ""}};
    const bool isObject = envelope && envelope->is_object();
    // Publishing succeeds from status 2 upwards, so status 1 is a refusal here although other
    // operations accept it: {"status":1,"msg":"内容违规"} gives requestSuccess 1 and that message. A
    // reply that is not JSON takes the failure path too, with an empty requestSuccess.
    if (statusValue(envelope) >= 2) {
        if (isObject && envelope->contains("data")) {
            json page = checkNullAndNil(&envelope->at("data"));
            // A data value that is no string, such as [], leaves resultStr empty; the post still
            // counts as published.
            if (page.is_string()) result["resultStr"] = page.get<std::string>();
        }
        return result;
    }
    // at() throws on anything but an object that has the key, so both are tested first and a null
    // pointer stands for a missing message.
    json msg = checkNullAndNil(isObject && envelope->contains("msg") ? &envelope->at("msg") : nullptr);
    // Assigned even when there is no message, so the words of an earlier reply cannot linger. The
    // fallback text goes only into the result, not into this member.
    serverReturnError_ = msg.is_string() ? msg.get<std::string>() : std::string();
    result["resultStr"] = serverReturnError_.empty() ? std::string(kFallbackFailureText) : serverReturnError_;
    return result;
}

// Sends the text, ids and login in the query and only the photos in the body, then gives the reply
// to postTweets. An empty map is returned only when the transfer failed and the frame was
// released; other failures come back as a filled map.
std::map<std::string, std::string> KivoraRequestController::postTweetWithDict(const std::string& content,
                                                                              const std::vector<TweetImage>& imageData,
                                                                              std::int64_t matchId, std::int64_t teamId,
                                                                              int visibleRange) {
    // The whole call works on this one frame, even if the member is pointed at another while the
    // request runs. The other operations here do the same.
    auto frame = frame_;
    // Nobody may be logged in; the query then carries an empty token and user id 0 instead of
    // leaving the two out.
    auto user = CurrentUser::get();
    // This query stands in for the default parameters: no position and no UUID travel with a post.
    const std::string url = serverUrl("apis/tweet/publish") + "?login_token=" +
                            params::escaped(user ? user->userToken : std::string()) +
                            "&login_user_id=" + params::number(user ? user->usersId : 0) +
                            "&api=v2&referer=iosreferer&deviceId=ios&version=ios_" + base::Bundle::shortVersion() +
                            "&tweetsContent=" + params::escaped(content) + "&matchId=" + params::number(matchId) +
                            "&teamId=" + params::number(teamId) + "&visibleRange=" + params::number(visibleRange);
    std::string body = postBody(imageData);
    http::Request request(http::Method::Post, url, RequestTimeouts::current().upload);
    // Must be measured before the next line moves the body away; afterwards its size is
    // unspecified and the header would not match what is sent.
    const std::string length = std::to_string(body.size());
    request.setBody(std::move(body), std::string("multipart/form-data;boundary=") + kBoundary);
    request.setHeader("Content-Length", length);
    frame->URL = url;
    // A failed transfer alone does not end the call: the frame's text is still unpacked, so the
    // user gets the busy message.
    if (!frame->getReceivedData(std::move(request)) && frame->released()) return {};
    return frame->reponseUnpacker.postTweets(frame->receivedDataString);
}

// Returns the reply text as it came, without looking at its status, so a refusal such as
// {"status":0} is also a value and the caller has to read it. The tests send praised 0 for
// praising and 1 for withdrawing it.
std::optional<std::string> KivoraRequestController::praise(std::int64_t usersId, int praised, std::int64_t tweetId) {
    auto frame = frame_;
    return frame->receiveDataWithURL(serverUrl("apis/tweet/praise"),
                                     params::text({{"usersId", params::number(usersId)},
                                                   {"praise", params::number(praised)},
                                                   {"tweetId", params::number(tweetId)}}),
                                     kRequestPost);
}

namespace {

// Common path of the feed lists: a GET request whose reply is parsed and handed back whole. No
// status is tested, so a page with status 0 still reaches the caller; text that is not JSON gives
// no value.
KivoraRequestController::ParsedReply list(KivoraRequestFrame& frame, const char* path, const std::string& p) {
    return KivoraRequestController::parsed(frame.receiveDataWithURL(KivoraRequestController::serverUrl(path), p, kRequestGet));
}

// The time is the caller's own text, so it is escaped here, while ids and counts are formatted by
// params::number.
std::string since(const std::string& lastUpdateTime) {
    return params::text({{"lastUpdateTime", params::escaped(lastUpdateTime)}});
}

}  // namespace

KivoraRequestController::ParsedReply KivoraRequestController::getFollowList() {
    auto frame = frame_;
    return list(*frame, "apis/tweet/getList/myfollow", "");
}

// Continues a list from a point in time, not from a row number; the list replies carry a
// lastUpdateTime of their own to pass back.
KivoraRequestController::ParsedReply KivoraRequestController::getFollowListMore(const std::string& lastUpdateTime) {
    auto frame = frame_;
    return list(*frame, "apis/tweet/getMore/myfollow", since(lastUpdateTime));
}

// The paths are spelled partly getList and partly getlist. URL paths are case-sensitive in
// general, so keep each spelling as it is.
KivoraRequestController::ParsedReply KivoraRequestController::getTweetList() {
    auto frame = frame_;
    return list(*frame, "apis/tweet/getlist", "");
}

KivoraRequestController::ParsedReply KivoraRequestController::getTweetMore(const std::string& lastUpdateTime) {
    auto frame = frame_;
    return list(*frame, "apis/tweet/getmore", since(lastUpdateTime));
}

KivoraRequestController::ParsedReply KivoraRequestController::getTweetListLocal() {
    auto frame = frame_;
    return list(*frame, "apis/tweet/getList/local", "");
}

KivoraRequestController::ParsedReply KivoraRequestController::getTweetMoreLocal(const std::string& lastUpdateTime) {
    auto frame = frame_;
    return list(*frame, "apis/tweet/getMore/local", since(lastUpdateTime));
}

// Unlike the other feeds this one is paged by position: start 10 with count 10 follows the page
// asked for with start 0 and count 10.
KivoraRequestController::ParsedReply KivoraRequestController::PlayerTweets(std::int64_t createUserId, int start,
                                                                           int count) {
    auto frame = frame_;
    return list(*frame, "apis/user/getTweets",
                params::text({{"createUserId", params::number(createUserId)},
                              {"start", params::number(start)},
                              {"count", params::number(count)}}));
}

KivoraRequestController::ParsedReply KivoraRequestController::TeamTweetsList(std::int64_t usersId, std::int64_t teamId) {
    auto frame = frame_;
    return list(*frame, "apis/tweet/getlist/team",
                params::text({{"usersId", params::number(usersId)}, {"teamId", params::number(teamId)}}));
}

// Builds its own lastUpdateTime entry because since returns a finished parameter text, which
// cannot be merged into the list of three.
KivoraRequestController::ParsedReply KivoraRequestController::TeamTweetsMore(std::int64_t usersId, std::int64_t teamId,
                                                                             const std::string& lastUpdateTime) {
    auto frame = frame_;
    return list(*frame, "apis/tweet/getmore/team",
                params::text({{"usersId", params::number(usersId)},
                              {"teamId", params::number(teamId)},
                              {"lastUpdateTime", params::escaped(lastUpdateTime)}}));
}
