#pragma once
// The synchronous client of the API server: every server operation is one operation of this class,
// blocking its calling thread up to its time-out (GET 15 s, the others 10 s). One controller serves
// one call at a time; each screen or manager creates its own.
//
// An operation is written on the frame it holds for the whole call, so a controller released
// while the call waits is never touched again:
//
//   std::string KivoraRequestController::someAction(std::int64_t id) {
//       return frame()->action(serverUrl("apis/things/" + std::to_string(id)), "x=1", kRequestPost,
//                              [](KivoraResponseUnpacker& u, const std::string& reply) {
//                                  return u.unpackAction(reply, StatusTest::AtLeastZero, FailureRule::KeptText);
//                              });
//   }
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "kivora/net/KivoraRequestFrame.h"

struct FindTeamListModel;
namespace ui {
class Image;
}
class ModelPitch;
class ModelSearchTeamInfo;

class KivoraRequestController {
public:
    KivoraRequestController();
    // Marks the frame released: a call still waiting returns nothing and writes no field.
    ~KivoraRequestController();
    KivoraRequestController(const KivoraRequestController&) = delete;
    KivoraRequestController& operator=(const KivoraRequestController&) = delete;

    // The fields and the frame; hold the pointer for the length of a call.
    std::shared_ptr<KivoraRequestFrame> frame() const { return frame_; }

    const std::string& requestFailMsg() const { return frame_->requestFailMsg; }
    void setRequestFailMsg(std::string text) { frame_->requestFailMsg = std::move(text); }
    const std::string& URL() const { return frame_->URL; }
    void setURL(std::string url) { frame_->URL = std::move(url); }
    const std::string& receivedDataString() const { return frame_->receivedDataString; }
    void setReceivedDataString(std::string text) { frame_->receivedDataString = std::move(text); }
    const std::string& paramString() const { return frame_->paramString; }
    void setParamString(std::string text) { frame_->paramString = std::move(text); }
    const std::string& signMsg() const { return frame_->signMsg; }
    void setSignMsg(std::string text) { frame_->signMsg = std::move(text); }
    KivoraResponseUnpacker& reponseUnpacker() { return frame_->reponseUnpacker; }

    std::string getDefaultParameters(const std::string& params) const { return frame_->getDefaultParameters(params); }
    // A new random UUID: 36 upper-case hexadecimal characters, hyphenated.
    static std::string uuid();
    static std::string convertRequestTypeToString(int requestType);

    std::optional<std::string> receiveDataWithURL(const std::string& url, const std::string& params, int requestMethod);
    std::optional<std::string> receiveMatchDataWithURL(const std::string& url, const std::string& params,
                                                       const nlohmann::json& bodyArr, int requestMethod);
    std::optional<std::string> getReceivedData(http::Request request);
    void requestErrorControll() { frame_->requestErrorControll(); }

    // Addresses of server web pages (no request is sent).
    std::string getPushHtmlUrl(const std::string& path) const;
    std::string getMessageUrl(const std::string& teamId) const;
    std::string getIconUrl(const std::string& teamId) const;

    // The API server base followed by `path`, with a single "/" between them.
    static std::string serverUrl(std::string_view path);

    // Account, launch and user operations; messages; team finance; match attendance and lifecycle.
    // Login results: "msg", "isNewUser" and, for a new user, "unionId", "userName", "userGender",
    // "userImage", "qqOrWeChatTempImgurl". Nothing after a transport failure.
    std::optional<nlohmann::json> wxLoginWithWeChatCode(const std::string& code);
    std::optional<nlohmann::json> qqLoginWithAccessToken(const std::string& token);
    // Always {"status", "msg"}; "-15" and the busy text for anything unknown or no reply.
    nlohmann::json getCaptcha(const std::string& mobile);
    std::optional<std::string> changePhotoNum(const std::string& newPhone, const std::string& oldPhone,
                                              const std::string& code, const std::string& token);
    std::string updateUserInfo(const class ModelUser& user);
    std::string changeMianTeamWithTeamId(std::int64_t teamId);
    // The user's memberships with their teams: an empty list when the reply has none; nothing
    // when it can't be read or after a transport failure (requestFailMsg says why).
    std::optional<std::vector<std::shared_ptr<class ModelTeamMembers>>> userAllTeamListWihtUserId(
        const std::string& userId);
    std::optional<std::string> userClock(std::int64_t userId);
    std::optional<std::string> userClockState(std::int64_t userId);
    std::optional<nlohmann::json> getLaunchImage();

    // Messages.
    std::vector<std::shared_ptr<class ModelMessage>> getAllMessage();
    std::string markMessageRead(const std::string& messageId);
    std::string deleteMessage(const std::string& ids);
    std::string readAllMessage(const std::string& ids);

    // Team finance.
    std::optional<nlohmann::json> getTeamFinanceListWithTeamId(std::int64_t teamId, int start, int count);
    std::optional<nlohmann::json> getCurretnFinanceUnitDetailWithTeamId(std::int64_t teamId, std::int64_t fundId);
    std::string createOutComeWithTeamId(std::int64_t teamId, int type, const std::string& amount,
                                        const std::string& description, const std::string& date);
    std::string createInComeWithTeamId(std::int64_t teamId, int type, const std::string& amount,
                                       const std::string& description, const std::string& date,
                                       const std::vector<class KivoraFeeListMember>& selectedMemberLise,
                                       const std::vector<KivoraFeeListMember>& strangerList);
    std::string editCurrentFinanceIncomeUnitWithTeamId(std::int64_t teamId, std::int64_t fundId,
                                                       const std::string& amount, const std::string& description,
                                                       const std::string& date,
                                                       const std::vector<KivoraFeeListMember>& selectedMemberLise,
                                                       const std::vector<KivoraFeeListMember>& strangerList);
    std::string deleteFinanceDetailUnpayedMemberWith(std::int64_t teamId, std::int64_t fundId, std::int64_t feeId);
    std::string confirmUserPaymentWith(std::int64_t teamId, std::int64_t fundId, std::int64_t feeId);
    std::string deleteFinanceUnitWithID(std::int64_t fundId, std::int64_t teamId);
    std::optional<nlohmann::json> getMyFinanceUnitsWithStart(int start, int count);
    std::optional<nlohmann::json> getFinanceAlertMemberListWithTeamId(std::int64_t teamId);
    std::string sendFinanceAlertWithTeamId(std::int64_t teamId, const std::string& memberIds);

    // Match attendance; the acting user is the current user. "0" or a failure text.
    std::string signUpForMatchWithMatchID(const std::string& matchId, const std::string& teamId);
    std::string signUpTeamMemberWithMemberId(std::int64_t memberId, const std::string& matchId, const std::string& teamId);
    std::string pendingForMatchWithMatchID(const std::string& matchId, const std::string& teamId);
    std::string leaveForMatchWithMatchID(const std::string& matchId, const std::string& teamId, const std::string& leaveReason);
    std::string leaveTeamMemberWithMemberId(std::int64_t memberId, const std::string& matchId, const std::string& teamId);
    std::string cancelSignUpForMatchWithMatchID(const std::string& matchId, const std::string& teamId);
    std::string checkInForMatchWithMatchID(const std::string& matchId, const std::string& teamId, std::int64_t memberId);
    std::string checkInForOtherMemberWithMemberId(std::int64_t memberId, const std::string& matchId, const std::string& teamId);
    std::string checkOutForMatchWithMatchID(const std::string& matchId, const std::string& teamId, std::int64_t memberId);
    std::string lateCheckinForMatchWithMatchID(const std::string& matchId, const std::string& teamId, std::int64_t memberId);
    std::string cancelUserSignUpStateforMatch(std::int64_t matchId, std::int64_t teamId, std::int64_t memberId,
                                              std::int64_t userState);

    // Match lifecycle.
    std::shared_ptr<class ModelMatch> createGameWithHostTeamID(
        std::int64_t hostTeamId, const std::string& opponentId, const std::string& opponentTeamName,
        const std::string& feildId, const std::string& feildName, const std::string& time, const std::string& gameDes,
        const std::string& teamClothDesc, const std::string& gameTitle, const std::string& gameUpperLimitNumber,
        const std::string& signUpEndTime);
    std::shared_ptr<ModelMatch> createActivityWithHostTeamID(std::int64_t hostTeamId, const std::string& feildId,
                                                             const std::string& feildName, const std::string& time,
                                                             const std::string& gameDes);
    std::string updateGameWithMatchId(const std::string& matchId, std::int64_t hostTeamId, const std::string& opponentId,
                                      const std::string& opponentTeamName, const std::string& feildId,
                                      const std::string& feildName, const std::string& time,
                                      const std::string& gameDes, const std::string& teamClothDesc,
                                      const std::string& gameTitle, const std::string& gameUpperLimitNumber,
                                      const std::string& signUpEndTime);
    std::string updateActivityWithMatchId(const std::string& matchId, std::int64_t hostTeamId,
                                          const std::string& feildId, const std::string& feildName,
                                          const std::string& time, const std::string& gameDes);
    std::string deleteMatchWithMatchID(std::int64_t matchId, std::int64_t teamId);
    // `events`: the score sheet's list of event dictionaries.
    std::string recordMatchBoxScoreWithMatchId(std::int64_t matchId, std::int64_t aScore, std::int64_t bScore,
                                               const nlohmann::json& events);
    std::string recordMatchScoreWithTeamId(std::int64_t matchId, std::int64_t aScore, std::int64_t bScore);
    std::shared_ptr<ModelMatch> getMatchesDetailes(std::int64_t matchId);
    std::vector<std::shared_ptr<class DressesPlayerScoreModel>> getDressesScorePlayers(std::int64_t matchId);
    std::optional<std::string> getMatchFormationUrlWithTeamId(std::int64_t teamId, std::int64_t matchId);
    // `image`: the picture's JPEG bytes; empty bytes fail without a request.
    std::string uploadForamtionImageWithTeamId(std::int64_t teamId, std::int64_t matchId, const std::string& image,
                                               bool isPushNotifacition);
    std::optional<std::vector<class historyMatchModel>> getHistoryMatchWithSatr(int start, int count);
    std::optional<nlohmann::json> geTeamScheduleAndTweetsListWithTeamId(const std::string& teamId);
    std::optional<nlohmann::json> getTeamScheduleMatchList(const std::string& teamId, int start, int count,
                                                           const std::string& matchListType);
    std::optional<nlohmann::json> getPersonalScheduleList(const std::string& unused, int start, int count,
                                                          const std::string& matchListType);

    // Teams, groups and membership; discover, follow and ranking; feed; pitches and pick-up games.
    // A parsed reply is the JSON value to change at will, or nullptr (no reply, or not JSON).
    // Reply texts are nothing after a transport failure, which leaves its text in requestFailMsg.
    using ParsedReply = std::shared_ptr<nlohmann::json>;
    static ParsedReply parsed(const std::optional<std::string>& reply);
    using SearchTeams = std::vector<std::shared_ptr<ModelSearchTeamInfo>>;
    using Pitches = std::vector<std::shared_ptr<ModelPitch>>;

    // Empty for nothing (also status 0 without rows), with the failure text in requestFailMsg.
    SearchTeams getTeamSearchListWithKeyWord(const std::string& keyword, int start, int count);
    ParsedReply TeamGroupList(std::int64_t teamId, std::int64_t matchId);
    std::optional<std::string> createNewGroup(std::int64_t teamId, const std::string& groupName,
                                              const std::vector<std::int64_t>& userIds);
    std::optional<std::string> deleteGroup(std::int64_t groupId);
    // An empty id list is left out with its key.
    std::optional<std::string> updateGroup(std::int64_t teamId, std::int64_t groupId, const std::string& groupName,
                                           const std::vector<std::int64_t>& userIds4Delete,
                                           const std::vector<std::int64_t>& userIds4Add);
    ParsedReply sendMessage(std::int64_t teamId, std::int64_t matchId, const std::vector<std::int64_t>& userIds,
                            std::int64_t groupId);
    std::optional<std::string> getLivenList(std::int64_t teamId, int year);
    // number 1 team information, 2 attendance, 3 goals and assists, 4 cards (by year, 0 for all),
    // 5 sets the jersey number; any other number sends nothing and gives nothing.
    std::optional<std::string> loadPlayerList(std::int64_t teamId, int number, std::int64_t userId,
                                              std::int64_t jerseyNumber, int year);
    // "3" when the server answers status 3, else its msg (nothing when it has none).
    std::optional<std::string> applyJionTeam(std::int64_t teamId, std::int64_t memberId, int type,
                                             const std::string& reason);

    // The banner: the default-parameter request first, then an anonymous one whose parsed reply
    // alone counts.
    ParsedReply getFindMainData();
    // category 0 matches/attendances, 1 goals, 2 coins/assists; class 0 ranks teams, any other
    // players. The whole reply for status 1; else nothing (requestFailMsg says why).
    ParsedReply getTeamRankDataWithTeamId(std::int64_t teamId, int type, int catagory, int start, int count,
                                          int rankClass);
    // The list model; nothing after a failure or a refusal (requestFailMsg says why).
    std::optional<FindTeamListModel> getFindTeamWithStar(int start, int count, const std::string& phoneStr);
    std::optional<FindTeamListModel> getFindPlayerWithStar(int start, int count, const std::string& phoneStr);
    // "1" when followed (status 1 or more), else the server's msg; nothing without one.
    std::optional<std::string> followTeam(const std::string& teamId);
    std::optional<std::string> unfollowTeam(const std::string& teamId);
    std::optional<std::string> followPlayer(const std::string& userId);
    std::optional<std::string> unFollowPlayer(const std::string& userId);
    ParsedReply getFindMyAttentionTeam();
    ParsedReply getFindMyAttentionPlayer();

    // One photo of a post: its file name in the photo library (empty for a photo just taken).
    struct TweetImage {
        std::string fileName;
        std::shared_ptr<const ui::Image> fullScreenImage;
    };
    // Publishes a post with its photos (JPEG, strongest compression) as one multipart request.
    // "requestSuccess": the reply's status as text; "resultStr": the page to open after a
    // successful post (status 2 or more), else the server's msg or the fallback text.
    std::map<std::string, std::string> postTweetWithDict(const std::string& content,
                                                         const std::vector<TweetImage>& imageData,
                                                         std::int64_t matchId, std::int64_t teamId, int visibleRange);
    // praised: 0 to praise, 1 to withdraw the praise.
    std::optional<std::string> praise(std::int64_t usersId, int praised, std::int64_t tweetId);
    ParsedReply getFollowList();
    ParsedReply getFollowListMore(const std::string& lastUpdateTime);
    ParsedReply getTweetList();
    ParsedReply getTweetMore(const std::string& lastUpdateTime);
    ParsedReply getTweetListLocal();
    ParsedReply getTweetMoreLocal(const std::string& lastUpdateTime);
    ParsedReply PlayerTweets(std::int64_t createUserId, int start, int count);
    ParsedReply TeamTweetsList(std::int64_t usersId, std::int64_t teamId);
    ParsedReply TeamTweetsMore(std::int64_t usersId, std::int64_t teamId, const std::string& lastUpdateTime);

    // Lists of pitches: nothing on failure (requestFailMsg says why); an empty list is a success.
    std::optional<Pitches> getFeildSearchListWithKeyWord(const std::string& keyword, int start, int count);
    std::optional<Pitches> getNearByFeildListWithKeyWord(const std::string& keyword, int start, int count,
                                                         float lon, float lat);
    std::optional<Pitches> getUserCollectionFeildList();
    // "0" (favourites) or "ok" (championships) on success, else the failure text.
    std::string collectFeild(std::int64_t pitchId);
    std::string feildCollectionCancel(std::int64_t pitchId);
    std::string attentionToChamption(std::int64_t championshipId);
    std::string cancleAttentionChamption(std::int64_t championshipId);
    // The followed championships, or nothing.
    std::optional<std::vector<std::shared_ptr<class ModelChampionship>>> getUserAttentionChamption();
    // The raw reply text; the user id is not sent.
    std::optional<std::string> loadField(const std::string& name, const std::string& location, std::int64_t userId,
                                         const std::string& fieldTel, const std::string& fleidPrice,
                                         const std::string& describe, const std::string& uploaderTel,
                                         const std::string& uploaderSeat);

private:
    std::shared_ptr<KivoraRequestFrame> frame_;
};
