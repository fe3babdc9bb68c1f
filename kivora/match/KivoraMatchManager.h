#pragma once
// A screen's schedule manager: pages a team's or the user's schedule into current and past day
// groups, loads a team's schedule and posts for the home page with the counts its shortcuts need,
// and runs the user's sign-up, undecided, leave and withdraw calls. Its class operations are the
// match time windows every screen uses. The calls block; run them off the main thread, one at a
// time, and read the lists only after a call has returned.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/Value.h"
#include "base/WallClock.h"
#include "kivora/match/MatchScheduleList.h"
#include "kivora/net/ListLoader.h"

class KivoraRequestController;
class ModelMatch;
struct NewsModel;

class KivoraMatchManager {
public:
    using DayGroup = MatchScheduleList::DayGroup;

    static constexpr const char* kFallbackFailure = "请求失败，请稍后再试";
    static constexpr const char* kScheduleLoaded = "日程已加载完";
    static constexpr const char* kNoSchedule = "还没有日程";
    static constexpr int kPageSize = 20;
    // A reply longer than this is no page of a schedule.
    static constexpr std::size_t kMostPerPage = 10000;

    KivoraMatchManager();
    ~KivoraMatchManager();
    KivoraMatchManager(const KivoraMatchManager&) = delete;
    KivoraMatchManager& operator=(const KivoraMatchManager&) = delete;

    // Schedule pages, paged by the manager's list loader in start offsets: a first page (of the
    // past "1" or the current "0" schedule, the ticket's query) supersedes every load on the way,
    // a next page goes on after the last page applied, and a page that failed or was superseded
    // changes no list and no counter.
    ListLoader& loader() { return loader_; }
    const ListLoader& loader() const { return loader_; }
    // The page the next load-more asks for.
    int pageNum() const { return static_cast<int>(loader_.page() / kPageSize); }

    // One page as it came back: the matches that map, or nothing when the load failed.
    struct SchedulePage {
        std::optional<std::vector<std::shared_ptr<ModelMatch>>> matches;
        std::string failure;
        // Whose schedule: a team's (by id) or the user's.
        bool team = true;
        std::string id;
    };
    // Blocking, and touching no list, so the lists may be read meanwhile: the page of `ticket`
    // of a team's schedule (team "0": none, without a request), or of the logged-in user's.
    SchedulePage fetchTeamSchedulePage(const std::string& teamId, const ListLoader::Ticket& ticket);
    SchedulePage fetchPersonalSchedulePage(const std::string& userId, const ListLoader::Ticket& ticket);
    // On the thread that reads the lists: "0" for a page of matches, "-1" for no schedule (team
    // "0", or an empty first page), kScheduleLoaded for an empty later page, else the failure
    // text; empty for a superseded page. A first page replaces both lists, later ones append.
    std::string applySchedulePage(const ListLoader::Ticket& ticket, SchedulePage page);

    // The same on one thread: fetch and apply.
    std::string receiveCurrentTeamScheduleWithTeamID(const std::string& teamId);
    std::string receiveHistoryTeamShceduleWithTeamID(const std::string& teamId);
    std::string loadMoreTeamScheduelMatch();
    // The logged-in user's schedule: the server answers for the session, the id is only kept.
    std::string receiveCurrentPersonalScheduleList(const std::string& userId);
    std::string receiveHistoryPersonalScheduleList(const std::string& userId);
    std::string loadMorePersonalScheduleMatch();
    // kNoSchedule after an empty first page; empty until then.
    const std::string& getRequestMag() const { return requestFailMessage_; }

    int getCurrentMatchListCount() const { return currentScheduleList_.count(); }
    int getHistoryMatchListCount() const { return historyScheduleList_.count(); }
    std::optional<DayGroup> getCurrentMatchScheduleAtIndex(int index) const {
        return currentScheduleList_.groupAt(index);
    }
    std::optional<DayGroup> getHistoryMatchScheduleAtIndex(int index) const {
        return historyScheduleList_.groupAt(index);
    }
    // The matches the home page shows, in reply order.
    std::vector<std::shared_ptr<ModelMatch>> getMainPageCurretnArray() const { return currentScheduleList_.matches(); }
    std::vector<DayGroup> getMainPageHistoryArray() const { return historyScheduleList_.groups(); }
    const MatchScheduleList& currentScheduleList() const { return currentScheduleList_; }
    const MatchScheduleList& historyScheduleList() const { return historyScheduleList_; }
    void addMatchToCurrentScheduleList(std::shared_ptr<ModelMatch> match) { currentScheduleList_.append(std::move(match)); }
    void addMatchToCurrentScheduleList(DayGroup group) { currentScheduleList_.append(std::move(group)); }
    void addMatchToHistoryScheduleList(std::shared_ptr<ModelMatch> match) { historyScheduleList_.append(std::move(match)); }
    void addMatchToHistoryScheduleList(DayGroup group) { historyScheduleList_.append(std::move(group)); }
    // The matches of the last schedule page that had any, in reply order.
    const std::vector<std::shared_ptr<ModelMatch>>& receivedMatchDictList() const { return receivedMatchDictList_; }

    // "0" on success, else a failure text. "0" as the team id empties the schedule and the posts
    // without a request. A reply of which only one list reads is a success for that list alone:
    // the other keeps what it held, and its read flag below says it failed.
    std::string receiveMainPageTeamScheduleAndTweeets(const std::string& teamId);
    bool scheduleRead() const { return scheduleRead_; }
    bool postsRead() const { return postsRead_; }
    // Matches not started and without a score; started games waiting for their score; the
    // position of the last of those (always equal to their count).
    std::int32_t getUnSartedMatchCount() const { return unStartedMatchCount_; }
    std::int32_t getUnRecordedMatchCount() const { return unRecordedMatchCount_; }
    std::int32_t getLastUnrecordedMatchPosition() const { return lastUnRecordedMatchPostion_; }
    // The posts of the last successful home-page load.
    std::vector<std::shared_ptr<NewsModel>> getTweetsArray() const { return tweets_; }
    int getTweetCount() const { return static_cast<int>(tweets_.size()); }

    // "0" on success, else the request controller's failure text.
    std::string signUpForMatchWithMatchID(const std::string& matchId, const std::string& teamId);
    std::string pendingForMatchWithMatchID(const std::string& matchId, const std::string& teamId);
    std::string leaveForMatchWithMatchID(const std::string& matchId, const std::string& teamId,
                                         const std::string& leaveReason);
    std::string signUpCancelForMatchWithMatchID(const std::string& matchId, const std::string& teamId);
    // The raw result of the last action call.
    const std::string& serverResult() const { return serverResult_; }

    const std::string& teamID() const { return teamID_; }
    const std::string& userID() const { return userID_; }
    // "0" current or "1" past, as the last entry call set it; empty before.
    const std::string& scheduleType() const { return scheduleType_; }

    // Time windows of a start date. Elapsed minutes or hours are narrowed to float before the
    // comparison, so every screen agrees at the boundaries.
    // From 45 minutes before the start on.
    static bool isFortyFiveMinutesTillMatch(base::Date start, base::Date now = base::now());
    // From 45 minutes before the start to 120 minutes after it, both ends included.
    static bool isMatchInGame(base::Date start, base::Date now = base::now());
    // More than 120 minutes after the start.
    static bool isTwoHoursFromMatchBegin(base::Date start, base::Date now = base::now());
    // After the start, up to 120 minutes.
    static bool hasGameBegan(base::Date start, base::Date now = base::now());
    // After the start, up to 74 hours.
    static bool isThreeDaysAfterMatchBegin(base::Date start, base::Date now = base::now());
    // The start falls on the current calendar date of the device's zone.
    static bool isToday(base::Date start, base::Date now = base::now());
    // After the start, up to 50 hours.
    bool isTwoDaysAfterMatchBegin(base::Date start, base::Date now = base::now()) const;

    // The time pages are classified and match cards compared against: base::now(). Any thread.
    static base::Date now();

    KivoraRequestController& requestController() { return *request_; }

private:
    using Fetch = std::function<std::optional<nlohmann::json>(KivoraRequestController&, int start)>;

    SchedulePage fetchPage(const Fetch& fetch, const ListLoader::Ticket& ticket);
    std::string receiveFirstPage(const std::string& history, bool team, const std::string& id);
    std::string receiveNextPage(bool team, const std::string& id);
    void classify();
    void clearSchedule();
    std::string action(const std::string& result);

    std::vector<std::shared_ptr<ModelMatch>> receivedMatchDictList_;
    MatchScheduleList historyScheduleList_;
    MatchScheduleList currentScheduleList_;
    std::vector<std::shared_ptr<NewsModel>> tweets_;
    bool scheduleRead_ = true;
    bool postsRead_ = true;
    std::string requestFailMessage_;
    std::unique_ptr<KivoraRequestController> request_;
    std::string teamID_;
    std::string userID_;
    std::string serverResult_;
    std::string scheduleType_;
    std::int32_t unStartedMatchCount_ = 0;
    std::int32_t unRecordedMatchCount_ = 0;
    std::int32_t lastUnRecordedMatchPostion_ = 0;
    ListLoader loader_{0, kPageSize};
};
