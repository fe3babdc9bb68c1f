#pragma once
// The demo data set: the fixture files of one folder, read once, with the few changes a session
// makes (sign-ups, read messages, praises) kept in memory. Every operation gives the whole reply
// envelope; all are safe to call from the server's worker threads.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FormParams.h"
#include "MatchTally.h"

class FixtureStore {
public:
    using json = nlohmann::json;

    // Reads the fixture files of `dir`; false, with the reason in `error`, when one is missing. A
    // file that is not the expected JSON is served as empty and a record the server cannot serve
    // is left out; `problems()` names each.
    bool load(const std::string& dir, std::string& error);
    std::vector<std::string> problems() const;
    // Now as the records write times, "yyyy-MM-dd HH:mm:ss" in GMT+8: base::now(), the
    // simulator's clock inside it.
    static std::string recordNow();
    // An uploaded picture (the request's body), kept and served as sent at the path answered.
    json upload(std::int64_t viewer, std::string picture = {});
    // The bytes of a picture uploaded this session (a formation, a post's photo, an avatar) at
    // `path` when they are a JPEG or PNG picture.
    std::optional<std::string> uploadedPicture(const std::string& path) const;
    // Every image path the fixtures name.
    std::set<std::string> imagePaths() const;

    // --- Accounts and sessions (FixtureStoreAccounts.cpp) ----------------------------------------
    // The user whose "login_user_id" and "login_token" match; 0 for a guest or a wrong token.
    std::int64_t viewer(const FormParams& params) const;
    json launch(std::int64_t viewer) const;
    json login(const std::string& phone, const std::string& digest) const;
    // Every number's SMS code is kDemoSmsCode. The answer's msg is "request token,sha1(code+number)";
    // by phone a known number is -3, in a binding a known number is 1 and a new one 0.
    static constexpr const char* kDemoSmsCode = "246810";
    json smsToken(const std::string& phone, bool binding) const;
    // Binds to the account of a known number when the token and the code are right: its session.
    json bind(const std::string& phone, const std::string& token, const std::string& code) const;
    // Registration: a new account for a number no account holds, given the request token and the
    // digest of "account/getToken" and the demo SMS code; its session values, kept in memory.
    json registerUser(const FormParams& form);
    // Password reset and phone change; the demo's SMS code is always kDemoResetCode.
    static constexpr const char* kDemoResetCode = "246810";
    json resetToken(const std::string& phone) const;
    json resetPassword(const std::string& phone, const std::string& token, const std::string& code,
                       const std::string& digest);
    // The token is the first part of an "account/getToken" answer for the new number: "sms-" + number.
    json reBind(std::int64_t viewer, const std::string& newPhone, const std::string& code, const std::string& token);
    // Today's clock-in: status -1 until the user has clocked in, then 0; the run of days and coins.
    json clockState(std::int64_t userId) const;
    json clockIn(std::int64_t userId);
    json slogan(const std::string& origin) const;
    // The discover hub's banner: its picture path and its page's address below `pageBase`.
    json discoverBanner(const std::string& pageBase) const;

    // --- Users and follows (FixtureStoreUsers.cpp, FixtureStoreProfile.cpp) ----------------------
    json user(std::int64_t userId) const;          // data: the user
    json advanceUser(std::int64_t userId, std::int64_t viewer = 0) const;  // data and the profile figures
    // The profile editor's save of the viewer's own record (not the number, not the main team).
    json updateProfile(std::int64_t viewer, std::int64_t userId, const FormParams& form);
    // Follows or unfollows `userId` for the viewer.
    json setFollow(std::int64_t viewer, std::int64_t userId, bool follow);
    // The players `viewer` follows, as the contacts book lists them.
    json followedUsers(std::int64_t viewer) const;
    // The teams `viewer` follows, each with its captain's id and name.
    json followedTeams(std::int64_t viewer) const;
    json mineTeams(std::int64_t userId) const;
    // Makes one of the viewer's teams their main team.
    json setMainTeam(std::int64_t viewer, std::int64_t teamId);

    // --- The find page (FixtureStoreDiscover.cpp) ------------------------------------------------
    // Finding teams: the teams of the users whose mobile numbers the "|"-joined list holds.
    // Teams and players of the users whose numbers are in the "|"-joined list, a page at a time.
    json teamsOfPhones(const std::string& phoneList, std::int64_t start, std::int64_t count) const;
    json usersOfPhones(const std::string& phoneList, std::int64_t start, std::int64_t count) const;
    // The find page: recommended teams or players (those of the people in `phoneList`, "|"
    // between numbers, the viewer's own left out) and the others as nearby, `count` from `start`;
    // and the player search by a part of the name.
    json discoverTeams(std::int64_t viewer, std::int64_t start, std::int64_t count, const std::string& phoneList) const;
    json discoverUsers(std::int64_t viewer, std::int64_t start, std::int64_t count, const std::string& phoneList) const;
    json searchUsers(const std::string& keyword, std::int64_t start, std::int64_t count) const;

    // --- Teams and members (FixtureStoreTeams.cpp) -----------------------------------------------
    json teamInfo(std::int64_t teamId, std::int64_t viewer) const;
    // Follows or unfollows team `teamId` for the viewer; the team page reads it back as isFollow.
    json setTeamFollow(std::int64_t viewer, std::int64_t teamId, bool follow);
    // Answers a membership change with the status that code reads as done; it changes no record.
    json manageTeamMember(std::int64_t viewer, std::int64_t teamId, std::int64_t code) const;
    json teamIndex(std::int64_t teamId, std::int64_t viewer) const;
    // Team roster: one statistics list ("attends", "gains", "cards" or "liveness") of the team's
    // members, the same figures for every year; the jersey number of a member, set by the member
    // or one of the team's managers.
    json rosterStats(std::int64_t teamId, const std::string& kind) const;
    json setJerseyNumber(std::int64_t viewer, std::int64_t teamId, std::int64_t userId, std::int64_t number);
    // Teams whose name holds `keyword` (all for an empty one), `count` from `start`; a negative
    // count is the rest of the list.
    json searchTeams(const std::string& keyword, std::int64_t start, std::int64_t count) const;
    // The team form: a new team led by the viewer, or a change of name, badge, signature and home
    // pitch by the team's captain. A home pitch of 0 (or one the fixtures lack) is none.
    struct TeamForm {
        std::string name, imageUrl, signature;
        std::int64_t homeFieldId = 0, areaId = 0;
    };
    json createTeam(std::int64_t viewer, const TeamForm& form);
    json updateTeamInfo(std::int64_t viewer, std::int64_t teamId, const TeamForm& form);

    // --- Member groups (FixtureStoreGroups.cpp) --------------------------------------------------
    // A team's member groups (groups.json), as the group screens read and change them: the list
    // with each group's members (the members of the year with their activity are the roster's
    // "liveness" list). Only the
    // team's captain and managers change groups; the default group (a negative id) is not
    // changed. Id lists are decimal ids joined with ",".
    json groupList(std::int64_t teamId) const;
    json addGroup(std::int64_t viewer, std::int64_t teamId, const std::string& name, const std::string& userIds);
    json updateGroup(std::int64_t viewer, std::int64_t teamId, std::int64_t groupId, const std::string& name,
                     const std::string& removedIds, const std::string& addedIds);
    json deleteGroup(std::int64_t viewer, std::int64_t groupId);
    // The group text-message notice: a team's monthly quota (the team record's "messageCount",
    // else 100), kept in memory; a send by the team's captain or a manager costs one message per
    // listed member of the group and answers the quota left in "data".
    int messageQuota(std::int64_t teamId) const;
    json sendGroupMessage(std::int64_t viewer, std::int64_t teamId, std::int64_t groupId, const std::string& userIds);

    // --- Matches and attendance (FixtureStoreMatches.cpp) ----------------------------------------
    // One page of a schedule: `history` "0" the matches not started, soonest first, "1" the
    // started ones, latest first, anything else all in fixture order; `count` below 1 is the rest.
    struct SchedulePage {
        std::int64_t start = 0;
        std::int64_t count = 0;
        std::string history;
    };
    json teamMatches(std::int64_t teamId, std::int64_t viewer, const SchedulePage& page) const;
    json userMatches(std::int64_t viewer, const SchedulePage& page) const;
    json match(std::int64_t matchId, std::int64_t viewer) const;
    // The hub's automatic check-in of the viewer at the pitch: the member shows as present.
    json checkIn(std::int64_t matchId, std::int64_t viewer);
    // Sets `member`'s state in the match as `actor` asks: themselves, or a captain or manager of
    // the match's team for a member.
    json setAttendance(std::int64_t matchId, std::int64_t member, std::int64_t actor, int state,
                       const std::string& reason);
    // A captain's or manager's check-in of `member` at the match, or its undoing with `cancel`.
    json setCheckIn(std::int64_t matchId, std::int64_t member, std::int64_t actor, bool cancel);
    // A captain's or manager's late mark: `member` counts as checked in, late; an undone check-in drops it.
    json markLate(std::int64_t matchId, std::int64_t member, std::int64_t actor);
    // A captain's or manager's cancel of `member`'s answer `state`: the member answers no more.
    json cancelAnswer(std::int64_t matchId, std::int64_t member, int state, std::int64_t actor);

    // --- The game form (FixtureStoreMatchForm.cpp) -----------------------------------------------
    // The game form's matches: made by a member of the home team (a new id, status 0 and the id
    // as "data"), changed by one, deleted by its captain or a manager (status -1 otherwise).
    struct MatchForm {
        std::int64_t teamAId = 0, teamBId = 0, pitchId = 0, matchType = 7;
        std::string teamBName, pitchName, time, desc, teamAColor, title, upperLimit, deadline;
    };
    json createMatch(std::int64_t viewer, const MatchForm& form);
    // A match made this session starts by the clock (base::now(), the simulator's date inside
    // it): from its time on it is a played game waiting for its score. The fixtures' keep their
    // state.
    void followClock();
    json updateMatch(std::int64_t viewer, std::int64_t matchId, const MatchForm& form);
    json deleteMatch(std::int64_t viewer, std::int64_t matchId, std::int64_t teamId);

    // --- Results and formations (FixtureStoreResults.cpp) ----------------------------------------
    // A played game's result, recorded by a captain or manager of its home team: the final score
    // alone, or the score with the players' events (a JSON list, as the score sheet sends them),
    // which the sheet reads back while the server runs.
    json matchEvents(std::int64_t matchId) const;
    // The formation picture a captain of the match's home team uploads (kept while the server
    // runs; served under images/uploads/), and the path of the last one. `picture` is the first
    // file part's bytes.
    json uploadFormation(std::int64_t matchId, std::int64_t teamId, std::int64_t viewer, std::size_t files,
                         std::string picture = {});
    json formationInfo(std::int64_t matchId, std::int64_t teamId) const;
    json recordScore(std::int64_t matchId, std::int64_t viewer, const std::string& aScore, const std::string& bScore);
    json recordEvents(std::int64_t matchId, std::int64_t viewer, const std::string& aScore, const std::string& bScore,
                      const std::string& body);

    // --- Championships (FixtureStoreChampionships.cpp) -------------------------------------------
    // The championship lists, five a page: every one ("filter" 0), the viewer's area ones (1, those
    // marked "local"), or a player's ones ("userId", those listing the player in "members"); each
    // with the viewer's isFollow.
    json championshipList(std::int64_t viewer, std::int64_t filter, std::int64_t userId, std::int64_t start,
                          std::int64_t count) const;
    // Names containing the keyword; without a count, all of them.
    json searchChampionships(std::int64_t viewer, const std::string& keyword, std::int64_t start,
                             std::int64_t count) const;
    json setChampionshipFollow(std::int64_t viewer, std::int64_t championshipId, bool follow);
    // The championships `viewer` follows, as the lists send them.
    json followedChampionships(std::int64_t viewer) const;
    // A championship's matches with their teams and pitches nested; an unknown id has none.
    json championshipMatches(std::int64_t championshipId) const;

    // --- Rankings (FixtureStoreRankings.cpp) -----------------------------------------------------
    // A page of one ranking board (its path below apis/discover/) under a filter, ordered by the
    // board's figure from the teams' and players' records, with the viewer's own entry (his main
    // team's on a team board; empty when he is not on it); an unknown board has no rows.
    json ranking(const std::string& path, std::int64_t filter, std::int64_t start, std::int64_t count,
                 std::int64_t viewer = 0) const;

    // --- Messages (FixtureStoreMessages.cpp) -----------------------------------------------------
    json unreadCount(std::int64_t userId) const;
    json messages(std::int64_t viewer) const;
    json readMessage(std::int64_t viewer, std::int64_t messageId);
    json readOrDeleteMessages(std::int64_t viewer, const std::string& ids, bool erase);

    // --- Finance (FixtureStoreFinance.cpp) -------------------------------------------------------
    // A team's book: its balances with one page of units (members only), one unit with its
    // people, and the members in arrears; the viewer's own fees, a page at a time.
    json teamFunds(std::int64_t teamId, std::int64_t viewer, std::int64_t start, std::int64_t count) const;
    json teamFund(std::int64_t teamId, std::int64_t fundId, std::int64_t viewer) const;
    json arrears(std::int64_t teamId, std::int64_t viewer) const;
    json userFees(std::int64_t viewer, std::int64_t start, std::int64_t count) const;
    // The captain's and administrators' changes to the book, kept until the server stops: a unit
    // deleted, a person's fee confirmed or dropped (the unit's counts and outstanding amount
    // follow), a reminder sent to people in arrears.
    json deleteFund(std::int64_t teamId, std::int64_t fundId, std::int64_t viewer);
    json changeFee(std::int64_t teamId, std::int64_t fundId, std::int64_t feeId, std::int64_t viewer, bool confirm);
    json remindArrears(std::int64_t teamId, std::int64_t viewer, const std::string& userIds);
    // A new unit at the top of the book: a form, or for a fee item (type 0) the query with the
    // people as a JSON array; more people on a fee item. Its amount and counts follow its people.
    json createFund(std::int64_t teamId, std::int64_t viewer, const FormParams& params, const std::string& body);
    json addFees(std::int64_t teamId, std::int64_t fundId, std::int64_t viewer, const FormParams& params,
                 const std::string& body);

    // --- The feed and the photo circle (FixtureStoreFeed.cpp) ------------------------------------
    // Posts: all, of one team (teamId > 0), or of one author (userId > 0).
    // Which posts a list asks for: those older than a cursor (0: from the newest), or a slice by
    // start and count; count 0 is every post.
    struct TweetPage {
        std::int64_t olderThan = 0;
        std::int64_t start = 0;
        std::int64_t count = 0;
    };
    // Newest first; "lastUpdateTime" is the cursor of the oldest post answered (its creation time
    // as yyyyMMddHHmmss), 0 when none was.
    json tweets(std::int64_t teamId, std::int64_t userId, std::int64_t viewer, const TweetPage& page) const;
    json praise(std::int64_t viewer, std::int64_t tweetId, bool praised);
    // A new post by the viewer with its photos (kept and served as sent, at uploaded addresses);
    // status 2 and its page's path, with a query of its own.
    json publishTweet(std::int64_t viewer, const std::string& content, std::int64_t matchId, std::int64_t teamId,
                      int visibleRange, std::vector<std::string> photos);
    // The photo circle: posts newest first below the cursor `start` (by post id), all or (with
    // `follower` > 0) those of the people `follower` follows and their own; a post's comments
    // (type "0", newest first below `start`) or its praise records (type "1": record 0 is
    // `viewer`'s own state, then the likers, `total` counting the likers); adding a comment or a
    // praise ("1") or its withdrawal ("0"), and a post. Writers are the signed-in user.
    struct PhotoPage {
        std::int64_t start = 0;
        std::int64_t count = 0;
    };
    json photoPosts(const PhotoPage& page, std::int64_t follower) const;
    json photoComments(std::int64_t tweetId, const std::string& type, const PhotoPage& page, std::int64_t viewer) const;
    json addPhotoComment(std::int64_t viewer, std::int64_t tweetId, std::int64_t writer, const std::string& content,
                         const std::string& type);
    json addPhotoPost(std::int64_t viewer, std::int64_t author, const std::string& content, const std::string& imgUrl);

    // --- Pitches (FixtureStorePitches.cpp) -------------------------------------------------------
    json pitches() const;
    // Pitches: the search by keyword (name or address), nearest first from a position when one
    // is given, a page at a time, each marked as the viewer's favourite or not; the viewer's
    // favourites (the pick-up page's reply); marking and unmarking one; a proposed new pitch.
    json searchPitches(const std::string& keyword, std::int64_t start, std::int64_t count, std::int64_t viewer,
                       const std::optional<std::pair<double, double>>& latLon) const;
    json favouritePitches(std::int64_t viewer) const;
    // The pick-up page: the viewer's favourite pitches, with the sign-ups at them from the
    // moment `fromMs` (milliseconds since 1970; 0 for all): how many per hour, the viewer's own,
    // and those of the players the viewer follows. Signing up answers the new sign-up's id as
    // "msg"; withdrawing takes the sign-up's id.
    json pickUpPage(std::int64_t viewer, std::int64_t fromMs) const;
    json attendPickUp(std::int64_t viewer, std::int64_t pitchId, std::int64_t timeSpanMs);
    json quitPickUp(std::int64_t viewer, std::int64_t hookupId);
    json setFavouritePitch(std::int64_t viewer, std::int64_t pitchId, bool favourite);
    json uploadPitch(std::int64_t viewer, const std::string& name, const std::string& location);

private:
    enum class Mark { CheckIn, Late, Undo };
    // The match whose member `actor` may answer for (themselves, or as a captain or manager of its
    // team), or null with the refusal.
    json* answerableMatch(std::int64_t matchId, std::int64_t member, std::int64_t actor, json& refusal);
    json markAttendance(std::int64_t matchId, std::int64_t member, std::int64_t actor, Mark mark);
    // Writes the form into `match`; a refusal, or null.
    static json applyMatchForm(json& match, const MatchForm& form);
    const json* find(const json& list, const char* key, std::int64_t id) const;
    json publicUser(const json& user) const;
    json teamRecord(std::int64_t teamId) const;
    // A championship as the lists send it (callers hold the mutex).
    json championshipCard(const json& championship, std::int64_t viewer) const;
    json championshipPage(const std::vector<const json*>& found, std::int64_t viewer, std::int64_t start,
                          std::int64_t count) const;
    json matchRecord(const json& match, std::int64_t viewer) const;
    json schedulePage(const std::function<bool(const json&)>& wanted, std::int64_t viewer,
                      const SchedulePage& page) const;
    json tweetRecord(const json& tweet, std::int64_t viewer) const;
    bool managesTeam(std::int64_t userId, std::int64_t teamId) const;
    bool belongsToTeam(std::int64_t userId, std::int64_t teamId) const;
    // A message to a user (toType 1) or to a team (toType 2, seen by its captain and managers).
    bool addressedTo(const json& message, std::int64_t viewer) const;
    json clockRecord(std::int64_t userId) const;
    json photoRecord(const json& post) const;
    json userRecord(std::int64_t userId) const;
    // The ids the viewer's record lists under `list` ("follows", "followedTeams").
    std::vector<std::int64_t> followedBy(std::int64_t viewer, const char* list) const;
    // Adds `followed` to that list of a signed-in viewer, or takes it out.
    json setFollowed(std::int64_t viewer, const char* list, std::int64_t followed, bool follow);  // the public record, or null
    // A ranking board's row of a team or a player from its records, or null when there is none.
    json rankingRow(bool teams, std::int64_t rowId) const;
    // The counts of the matches as they stand (callers hold the mutex).
    MatchTally tally() const { return MatchTally(matches_, events_); }

    // Leaves out what would make one reply pass FixtureCheck::kMaxReplyBytes: a team's groups too
    // large together, then the teams whose roster makes a reply too large; one line each.
    std::vector<std::string> boundReplies();

    const json* book(std::int64_t teamId) const;
    json* book(std::int64_t teamId);
    // The book of a team the viewer manages, or null with the refusal (`missing` when the team has
    // none); one of its units by id, the same way.
    json* managedBook(std::int64_t teamId, std::int64_t viewer, const char* missing, json& refusal);
    json* managedUnit(std::int64_t teamId, std::int64_t fundId, std::int64_t viewer, json& refusal);
    std::vector<std::int64_t> teamMemberIds(std::int64_t teamId) const;  // captain, managers, members

    // The match `viewer` may record a result for, or the refusal in `refusal`.
    // The scores it is sent are a few digits each.
    struct Score {
        std::int64_t a = 0, b = 0;
    };
    json* recordableMatch(std::int64_t matchId, std::int64_t viewer, const std::string& aScore,
                          const std::string& bScore, Score& score, json& refusal);
    static void setResult(json& match, std::int64_t aScore, std::int64_t bScore);

    mutable std::mutex mutex_;
    json finance_;
    json users_, teams_, pitches_, locations_, matches_, tweets_, messages_, app_;
    json championships_;  // each with its own matches
    json rankings_;       // boards by path, each with its rows and the own entry
    json photos_;  // the photo circle's posts with their likers and comments
    json groups_;  // member groups, changed by the group screens
    std::set<std::pair<std::int64_t, std::int64_t>> praised_;  // (user, post)
    std::set<std::pair<std::int64_t, std::int64_t>> favouritePitches_;  // (user, pitch)
    struct PickUp {
        std::int64_t id, userId, pitchId;
        std::string startTime;  // "yyyy-MM-dd HH:mm:00" in GMT+0800, as the records write dates
    };
    std::vector<PickUp> pickUps_;  // seeded from the users' "pickUps", then signed up and withdrawn
    std::int64_t nextPickUpId_ = 9001;
    void seedPickUps();
    json proposedPitches_ = json::array();                            // uploads waiting for review
    std::set<std::int64_t> clockedIn_;                          // users who clocked in this session
    int uploads_ = 0;
    std::map<std::int64_t, json> events_;  // match → the events recorded this session
    std::set<std::int64_t> createdMatches_;  // made through the game form this session
    std::set<std::int64_t> sessionFees_;     // people's fees put on fee items this session
    std::map<std::pair<std::int64_t, std::int64_t>, std::string> formations_;  // (match, team) → picture path
    std::map<std::string, std::string> uploadedPictures_;  // picture path → the uploaded bytes
    std::map<std::int64_t, int> messageQuotas_;  // team → messages left, once a send has used some
    std::vector<std::string> problems_;  // what the last load left out
};
