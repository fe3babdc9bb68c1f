#pragma once
// Turns the reply text of one synchronous server operation into that operation's result: a
// success code, a failure text, a dictionary, a list or a model. Each request controller owns one;
// the server operations' own unpacking is built from the status tests and failure-text rules here.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

struct FindTeamListModel;
class ModelPitch;
class ModelSearchTeamInfo;

// Which statuses an operation counts as success. A reply that is not one JSON value fails
// every test but None.
enum class StatusTest {
    AtLeastZero,         // integer value >= 0: a JSON reply without status passes
    Positive,            // > 0 (also written ">= 1")
    AtLeastTwo,          // >= 2
    EqualsOne,           // = 1
    EqualsThree,         // = 3
    TextIsZero,          // the status text is exactly "0" ("00" is not)
    TextIsOne,           // the status text is exactly "1"
    PresentAndPositive,  // the key is there and its integer value > 0
    None,                // always
};

// How a refused action operation forms its failure text.
enum class FailureRule {
    WithFallback,  // the server's msg, or the fallback text when it is empty
    KeptText,      // the server's msg; empty msg keeps the last text; no msg gives the empty text
    ServerText,    // the server's msg when it sent one; otherwise the last text stays
};

class KivoraResponseUnpacker {
public:
    static constexpr const char* kInitialFailureText = "服务器忙，稍后再试试^^";
    static constexpr const char* kFallbackFailureText = "服务器忙,请稍后再试";

    KivoraResponseUnpacker();
    ~KivoraResponseUnpacker();

    // Parse a reply text into responseAarry or responseDictionary; a text that is not JSON
    // leaves nothing. Returns the parsed value or nullptr.
    const nlohmann::json* parseDataToArray(const std::string& text);
    const nlohmann::json* parseDataToDictionary(const std::string& text);
    const nlohmann::json* responseAarry() const { return responseAarry_.get(); }
    const nlohmann::json* responseDictionary() const { return responseDictionary_.get(); }

    // null or nothing -> ""; text -> itself; number -> its 64-bit integer as decimal text (a
    // fraction cut off, true and false "1" and "0"); empty list -> nothing (null); other lists
    // and objects -> themselves.
    static nlohmann::json checkNullAndNil(const nlohmann::json* value);

    // The status of a parsed envelope (nullptr for a reply that is not JSON).
    static std::string statusText(const nlohmann::json* envelope);
    static std::int64_t statusValue(const nlohmann::json* envelope);
    bool passes(StatusTest test, const nlohmann::json* envelope) const;
    // The server's own text of a refused reply: the msg of a JSON reply whose status fails `test`;
    // empty for a reply that is not JSON, too large or too deep to read, or whose status says
    // success (its msg is then no failure text, whatever else is wrong with the reply).
    static std::string refusalText(const std::string& reply, StatusTest test = StatusTest::AtLeastZero);
    static std::string refusalText(const nlohmann::json* envelope, StatusTest test = StatusTest::AtLeastZero);
    // Applies `rule` to the envelope's msg, updates serverReturnError and returns it; a text that
    // would read as the operation's `successCode` becomes the fallback text.
    std::string recordFailure(FailureRule rule, const nlohmann::json* envelope, const std::string& successCode = "0");
    // The text an operation answers a refusal with: one that is empty or reads as its success
    // word is the fallback text, so that no screen takes a refusal for a success.
    static std::string refusalAnswer(std::string text, const std::string& successCode);

    // The common action: parse into responseDictionary; the success code when `test` passes,
    // else the failure text by `rule`.
    std::string unpackAction(const std::string& reply, StatusTest test, FailureRule rule,
                             const std::string& successCode = "0");
    // The common fetch: parse into responseDictionary; the envelope when `test` passes, else
    // nullptr, recording a failure text when a rule is given.
    const nlohmann::json* unpackFetch(const std::string& reply, StatusTest test,
                                      std::optional<FailureRule> rule = std::nullopt);

    // Unpacking of account, message, finance and match replies.
    // The login result dictionary (`unionKey`: "unionid" for WeChat, "openid" for QQ).
    nlohmann::json weChatLogin(const std::string& reply);
    nlohmann::json qqLogin(const std::string& reply);
    nlohmann::json loginResult(const std::string& reply, const char* unionKey);
    nlohmann::json getCaptchaInfo(const std::string& reply);
    std::optional<nlohmann::json> getLuanchImage(const std::string& reply);
    // The message deletion and batch read: "1", or the msg as text (empty when none).
    std::string deleteMessage(const std::string& reply);
    // A list of the envelope's `key` list elements (empty when missing); nothing when `test` fails
    // or `key` holds anything but a list.
    std::optional<nlohmann::json> listOf(const std::string& reply, const char* key, StatusTest test,
                                         std::optional<FailureRule> rule = std::nullopt);

    std::shared_ptr<class ModelMatch> createWarmUpGame(const std::string& reply);
    std::string deleteMatch(const std::string& reply);
    std::string recordMatchScore(const std::string& reply);
    std::shared_ptr<ModelMatch> getMatchDetails(const std::string& reply);
    std::vector<std::shared_ptr<class DressesPlayerScoreModel>> getDressesPlayersScore(const std::string& reply);
    std::optional<std::string> matchFormationImage(const std::string& reply);
    std::optional<std::vector<class historyMatchModel>> getHistoryMactchs(const std::string& reply);
    std::optional<nlohmann::json> getTeamScheduleAndTweets(const std::string& reply);
    std::optional<nlohmann::json> getMatchList(const std::string& reply);

    // Unpacking of team, discover, feed and pitch replies.
    // Rows of a search reply with status 0; otherwise none, and a msg of the server's becomes
    // serverReturnError (without one the last text stays).
    std::vector<std::shared_ptr<ModelSearchTeamInfo>> teamSearchList(const std::string& reply);
    // "3" for status 3, else the reply's msg; nothing when it has none.
    std::optional<std::string> applyJoinTeam(const std::string& reply);
    static const std::string& parsePlayerListPaper(const std::string& reply) { return reply; }

    // The whole reply for status 1; status -1, 0, -2 (or none) take the server's msg as
    // serverReturnError, any other the fallback text; nothing then.
    std::shared_ptr<nlohmann::json> getTeamRankList(const std::string& reply);
    std::optional<FindTeamListModel> getFindTeam(const std::string& reply);
    std::optional<FindTeamListModel> getFindPlayer(const std::string& reply);
    // "1" for status 1 or more, else the reply's msg (nothing when it has none).
    std::optional<std::string> getFollowTeam(const std::string& reply);
    std::optional<std::string> getFollowPlayer(const std::string& reply) { return getFollowTeam(reply); }

    // A post reply: "requestSuccess" and "resultStr" (see the post operation).
    std::map<std::string, std::string> postTweets(const std::string& reply);

    // The rows of a pitch search with status 0; else nothing, the server's msg (or no text)
    // becoming serverReturnError when the status is not 0.
    std::optional<std::vector<std::shared_ptr<ModelPitch>>> feildSearchList(const std::string& reply);
    // One pitch per element of the top-level list under `key` ("datas" for the nearby search,
    // "pitches" for the favourites, which come marked as such); nothing without that list, and
    // for the nearby search nothing when the list is longer than any page. A negative status is a
    // refusal, whatever list comes with it: nothing, its msg (or no text) becoming serverReturnError.
    std::optional<std::vector<std::shared_ptr<ModelPitch>>> feildSearchResultList(const std::string& reply);
    std::optional<std::vector<std::shared_ptr<ModelPitch>>> conllectionFeildList(const std::string& reply);
    // status > 0: "0" / "ok"; else the msg, or the fallback text when it is empty.
    std::string collectField(const std::string& reply);
    std::string attentionChamption(const std::string& reply);
    std::optional<std::vector<std::shared_ptr<class ModelChampionship>>> attentionChamptionAll(
        const std::string& reply);

    const std::string& serverReturnError() const { return serverReturnError_; }
    void setServerReturnError(std::string text) { serverReturnError_ = std::move(text); }
    // The status text of the last unpacked reply.
    const std::string& requestSuccess() const { return requestSuccess_; }
    void setRequestSuccess(std::string text) { requestSuccess_ = std::move(text); }


private:
    std::shared_ptr<nlohmann::json> responseAarry_;
    std::shared_ptr<nlohmann::json> responseDictionary_;
    std::string requestSuccess_;
    std::string serverReturnError_ = kInitialFailureText;
};
