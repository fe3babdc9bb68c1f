#pragma once
// A screen's schedule manager: loads a team's schedule and posts for the home page and runs the
// user's sign-up, undecided and leave calls. The calls block; run them off the main thread and
// read the lists only after a call has returned.
#include <memory>
#include <string>
#include <vector>

#include "base/Value.h"

class KivoraRequestController;
class ModelMatch;
struct NewsModel;

class KivoraMatchManager {
public:
    static constexpr const char* kFallbackFailure = "请求失败，请稍后再试";

    KivoraMatchManager();
    ~KivoraMatchManager();
    KivoraMatchManager(const KivoraMatchManager&) = delete;
    KivoraMatchManager& operator=(const KivoraMatchManager&) = delete;

    // "0" on success, else a failure text. "0" as the team id clears both lists without a request.
    std::string receiveMainPageTeamScheduleAndTweeets(const std::string& teamId);

    int getCurrentMatchListCount() const { return static_cast<int>(currentMatches_.size()); }
    int getHistoryMatchListCount() const { return static_cast<int>(historyMatches_.size()); }
    // The matches the home page shows, in reply order.
    std::vector<std::shared_ptr<ModelMatch>> getMainPageCurretnArray() const { return currentMatches_; }
    // The posts of the last successful home-page load.
    std::vector<std::shared_ptr<NewsModel>> getTweetsArray() const { return tweets_; }
    int getTweetCount() const { return static_cast<int>(tweets_.size()); }

    // "0" on success, else the request controller's failure text.
    std::string signUpForMatchWithMatchID(const std::string& matchId, const std::string& teamId);
    std::string pendingForMatchWithMatchID(const std::string& matchId, const std::string& teamId);
    std::string leaveForMatchWithMatchID(const std::string& matchId, const std::string& teamId,
                                         const std::string& leaveReason);

    // From 45 minutes before the start to 120 minutes after it, both ends included.
    static bool isMatchInGame(base::Date start, base::Date now = std::chrono::system_clock::now());
    // The start falls on the current calendar date of the device's zone.
    static bool isToday(base::Date start, base::Date now = std::chrono::system_clock::now());

    KivoraRequestController& requestController() { return *request_; }

private:
    std::unique_ptr<KivoraRequestController> request_;
    std::vector<std::shared_ptr<ModelMatch>> currentMatches_;
    std::vector<std::shared_ptr<ModelMatch>> historyMatches_;
    std::vector<std::shared_ptr<NewsModel>> tweets_;
};
