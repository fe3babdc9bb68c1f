#include "DemoServer.h"

#include <cstdlib>

#include <httplib.h>

#include <chrono>
#include <optional>
#include <regex>
#include <stdexcept>

#include "FixtureCheck.h"
#include "DemoPictures.h"
#include "PlaceholderPng.h"
#include "WebPages.h"

namespace {

using json = nlohmann::json;

// What a route handler gets to work with. It lives for a single request and borrows the store, the
// parameters and the match, so a handler must not keep a reference to it after returning. A
// handler may change httpStatus and move the files out.
struct Call {
    FixtureStore& store;
    const FormParams& params;
    const std::smatch& path;  // the route pattern's groups
    std::int64_t viewer;
    std::string origin;
    int httpStatus = 200;
    std::string body;  // the request's body as sent (a JSON one is not read into `params`)
    std::vector<std::string> files;  // the bytes of the multipart body's file parts, in order

    std::string param(const char* key) const {
        const auto it = params.find(key);
        return it == params.end() ? std::string() : it->second;
    }
    std::int64_t number(const char* key) const { return toNumber(param(key)); }
    FixtureStore::SchedulePage schedulePage() const { return {number("start"), number("count"), param("history")}; }
    std::int64_t group(int i) const { return toNumber(path[i].str()); }
    // Accepts a number only when the whole text is one: "12" gives 12, while "12a" stops after two
    // characters and gives 0. Empty text and values out of range make stoll throw and give 0 as
    // well, so a missing number looks like a sent 0; where that matters, callers test param()
    // first.
    static std::int64_t toNumber(const std::string& text) {
        try {
            std::size_t used = 0;
            const std::int64_t v = std::stoll(text, &used);
            return used == text.size() ? v : 0;
        } catch (...) {
            return 0;
        }
    }
};

// The game form's fields, as the create and update requests send them.
FixtureStore::MatchForm matchForm(const Call& c) {
    // Filled by position, so the order must follow MatchForm's fields. Any matchType but the text
    // "128" becomes 7, a missing one included.
    return {c.number("teamAId"), c.number("teamBId"), c.number("pitchId"),
            c.param("matchType") == "128" ? 128 : 7, c.param("teamBName"), c.param("pitchName"), c.param("time"),
            c.param("desc"), c.param("teamAColor"), c.param("title"), c.param("upperLimitOfMember"),
            c.param("deadline")};
}

// Holds a count up for as long as it lives.
class InFlight {
public:
    // Counting in the constructor and destructor means an early return or an exception still
    // counts down; copying is off because a copy would count down a second time.
    explicit InFlight(std::atomic<int>& count) : count_(count) { ++count_; }
    ~InFlight() { --count_; }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;

private:
    std::atomic<int>& count_;
};

// Posts of one feed page.
constexpr std::int64_t kFeedPage = 20;

// Each post gets its detail page, served below the API base.
json withDetailPages(json reply, const std::string& origin) {
    // A reply without a "datas" array passes through unchanged, and so do entries that are not
    // objects. A post with tId 42 gets an address ending in "pages/tweet/42", which the server's
    // web page branch answers; a post without a tId gets 0.
    if (reply.contains("datas") && reply["datas"].is_array())
        for (auto& t : reply["datas"])
            if (t.is_object())
                t["contentUrl"] = origin + DemoServer::apiPrefix + "pages/tweet/" + std::to_string(t.value("tId", 0));
    return reply;
}

struct Route {
    const char* method;
    std::regex pattern;  // matched against the path below the API base
    std::function<json(Call&)> handler;
};

// The table is built once, on the first call, and then only read, so worker threads can share it
// and the patterns are compiled a single time. The caller takes the first entry that fits, so a
// new pattern must not cover the path of a later one with the same method: "apis/matches/(\d+)"
// leaves "apis/matches/getlist" alone because it takes digits only.
const std::vector<Route>& routes() {
    static const std::vector<Route> table = [] {
        std::vector<Route> r;
        // The pattern is compiled before add returns, so a temporary string will do; the method is
        // kept as a pointer, so it must be a literal.
        auto add = [&](const char* method, const char* pattern, std::function<json(Call&)> h) {
            r.push_back({method, std::regex(pattern), std::move(h)});
        };
        add("GET", "account/launch", [](Call& c) { return c.store.launch(c.viewer); });
        add("GET", "account/login", [](Call& c) { return c.store.login(c.param("phone"), c.param("password")); });
        add("GET", "account/getToken", [](Call& c) {
            return c.store.smsToken(c.param("telphone"), !c.param("union_id").empty());
        });
        add("POST", "account/bind",
            [](Call& c) { return c.store.bind(c.param("telphone"), c.param("Token"), c.param("code")); });
        add("POST", "account/register", [](Call& c) { return c.store.registerUser(c.params); });
        add("GET", "account/getResetToken", [](Call& c) { return c.store.resetToken(c.param("telphone")); });
        add("POST", "account/resetPassword", [](Call& c) {
            return c.store.resetPassword(c.param("telphone"), c.param("Token"), c.param("code"), c.param("newUserPass"));
        });
        add("POST", "account/reBind", [](Call& c) {
            return c.store.reBind(c.viewer, c.param("newPhone"), c.param("code"), c.param("token"));
        });
        add("GET", "app/launch/slogan", [](Call& c) { return c.store.slogan(c.origin); });
        add("GET", "apis/discover/activityGraph", [](Call& c) { return c.store.discoverBanner(c.origin + DemoServer::apiPrefix); });
        add("GET", "api/v1/users/(\\d+)", [](Call& c) {
            // A stale session is refused as the home page expects; a signed-in viewer sees anyone.
            if (c.viewer == 0) {
                // The HTTP status is separate from the "status" field in the body; a handler that
                // leaves it alone answers 200 even when the body carries a refusal.
                c.httpStatus = 403;
                return json{{"status", -1}, {"msg", "登录已过期"}};
            }
            return c.store.advanceUser(c.group(1), c.viewer);
        });
        // The profile editor's save.
        add("PUT", "apis/user/(\\d+)", [](Call& c) { return c.store.updateProfile(c.viewer, c.group(1), c.params); });
        add("POST", "apis/user/follow", [](Call& c) { return c.store.setFollow(c.viewer, c.number("userId"), true); });
        add("POST", "apis/user/unFollow", [](Call& c) { return c.store.setFollow(c.viewer, c.number("userId"), false); });
        add("GET", "apis/user/getById", [](Call& c) { return c.store.user(c.number("userId")); });
        add("GET", "apis/team/getMineTeam", [](Call& c) { return c.store.mineTeams(c.number("userId")); });
        add("PUT", "api/v1/user/home_team/(\\d+)", [](Call& c) { return c.store.setMainTeam(c.viewer, c.group(1)); });
        add("GET", "apis/user/getUserClockState", [](Call& c) { return c.store.clockState(c.viewer); });
        add("POST", "apis/user/userClock", [](Call& c) { return c.store.clockIn(c.viewer); });
        add("GET", "apis/discover/getFollwedUsers", [](Call& c) { return c.store.followedUsers(c.viewer); });
        add("GET", "apis/discover/getFollwedTeams", [](Call& c) { return c.store.followedTeams(c.viewer); });
        // The picture is the body itself.
        add("POST", "apis/utils/upload", [](Call& c) { return c.store.upload(c.viewer, c.body); });
        add("GET", "apis/message/unread", [](Call& c) { return c.store.unreadCount(c.viewer ? c.viewer : 0); });
        add("GET", "apis/message/getAll", [](Call& c) { return c.store.messages(c.viewer); });
        add("GET", "apis/message/readMessage",
            [](Call& c) { return c.store.readMessage(c.viewer, c.number("messageId")); });
        add("POST", "apis/message/batchRead",
            [](Call& c) { return c.store.readOrDeleteMessages(c.viewer, c.param("ids"), false); });
        add("POST", "apis/message/delete",
            [](Call& c) { return c.store.readOrDeleteMessages(c.viewer, c.param("ids"), true); });
        add("GET", "apis/team/getTeamInfoById", [](Call& c) { return c.store.teamInfo(c.number("teamId"), c.viewer); });
        add("POST", "apis/team/manageTeamMember", [](Call& c) {
            // The store answers first; only its success (status 0) is turned into 3 below, so a
            // refusal keeps its own status and message.
            auto answer = c.store.manageTeamMember(c.viewer, c.number("teamId"), c.number("operationType"));
            // An application with a written reason (the outsiders' team page) is sent on at 3.
            if (c.params.count("addition") && c.number("operationType") == 0 && answer["status"] == 0)
                answer = {{"status", 3}, {"msg", "申请已发送"}};
            return answer;
        });
        // Following a team from its page.
        add("POST", "apis/team/follow", [](Call& c) { return c.store.setTeamFollow(c.viewer, c.number("teamId"), true); });
        add("POST", "apis/team/unFollow",
            [](Call& c) { return c.store.setTeamFollow(c.viewer, c.number("teamId"), false); });
        add("GET", "apis/team/index", [](Call& c) { return c.store.teamIndex(c.number("teamId"), c.viewer); });
        add("GET", "api/v1/teams/(\\d+)/matches",
            [](Call& c) { return c.store.teamMatches(c.group(1), c.viewer, c.schedulePage()); });
        add("GET", "api/v1/user/matches", [](Call& c) { return c.store.userMatches(c.viewer, c.schedulePage()); });
        // The team search: by name, a page at a time (the whole list when no count is asked).
        add("GET", "apis/search/allTeam", [](Call& c) {
            // An absent count must become -1 here, since number() would give 0 for it.
            return c.store.searchTeams(c.param("keyword"), c.number("start"),
                                       c.param("count").empty() ? -1 : c.number("count"));
        });
        // The find page of teams and players.
        add("POST", "apis/discover/discoverTeam", [](Call& c) {
            return c.store.discoverTeams(c.viewer, c.number("start"), c.number("count"), c.param("phoneList"));
        });
        add("POST", "apis/discover/discoverUser", [](Call& c) {
            return c.store.discoverUsers(c.viewer, c.number("start"), c.number("count"), c.param("phoneList"));
        });
        add("GET", "apis/search/allUser",
            [](Call& c) { return c.store.searchUsers(c.param("keyword"), c.number("start"), c.number("count")); });
        // The viewer's past matches for the past-match picker, which asks start and start + 10.
        add("GET", "apis/matches/getlist", [](Call& c) {
            // The count sent is an end position here, so the page length is the difference: start
            // 20 and count 30 ask for 10 games. The "1" goes into the history field.
            return c.store.userMatches(c.viewer, {c.number("start"), c.number("count") - c.number("start"), "1"});
        });
        add("GET", "apis/matches/(\\d+)", [](Call& c) { return c.store.match(c.group(1), c.viewer); });
        // The rankings: one board per path, paged by start and count under a filter.
        for (const char* board : {"team/ranking/match", "team/ranking/goal", "team/ranking/clockScore",
                                  "player/ranking/attend", "player/ranking/goal", "player/ranking/assist"})
            add("GET", (std::string("apis/discover/") + board).c_str(), [board](Call& c) {
                return c.store.ranking(board, c.number("filter"), c.number("start"), c.number("count"), c.viewer);
            });
        add("GET", "apis/championship/getMatches",
            [](Call& c) { return c.store.championshipMatches(c.number("championshipId")); });
        add("GET", "apis/championship/upDataMatchState",
            [](Call& c) { return c.store.checkIn(c.number("matchId"), c.viewer); });
        add("GET", "apis/championship/getChampionshipsByFilter", [](Call& c) {
            return c.store.championshipList(c.viewer, c.number("filter"), c.number("userId"), c.number("start"),
                                            c.number("count"));
        });
        add("GET", "apis/search/allChampionship", [](Call& c) {
            return c.store.searchChampionships(c.viewer, c.param("keyword"), c.number("start"), c.number("count"));
        });
        add("PUT", "apis/championship/championFollow/(\\d+)",
            [](Call& c) { return c.store.setChampionshipFollow(c.viewer, c.group(1), true); });
        add("GET", "apis/championship/championFollows",
            [](Call& c) { return c.store.followedChampionships(c.viewer); });
        add("DELETE", "apis/championship/cancelFollow/(\\d+)",
            [](Call& c) { return c.store.setChampionshipFollow(c.viewer, c.group(1), false); });
        // The game form: create, change, delete.
        add("POST", "apis/matches/warmUp", [](Call& c) { return c.store.createMatch(c.viewer, matchForm(c)); });
        add("PUT", "apis/matches/(\\d+)",
            [](Call& c) { return c.store.updateMatch(c.viewer, c.group(1), matchForm(c)); });
        add("DELETE", "apis/matches/(\\d+)",
            [](Call& c) { return c.store.deleteMatch(c.viewer, c.group(1), c.number("teamId")); });
        // Sign up, undecided, leave (with a reason) or withdraw.
        add("POST", "apis/matches/(\\d+)/users/(\\d+)",
            [](Call& c) { return c.store.setAttendance(c.group(1), c.group(2), c.viewer, 0, ""); });
        add("PUT", "apis/matches/(\\d+)/users/(\\d+)",
            [](Call& c) { return c.store.setAttendance(c.group(1), c.group(2), c.viewer, 1, ""); });
        add("DELETE", "apis/matches/(\\d+)/users/(\\d+)", [](Call& c) {
            // One DELETE serves two answers: with a reason it is passed on as 2 (leave), without
            // one as 3 (withdraw). The POST and PUT above send 0 and 1.
            const std::string reason = c.param("reason");
            return c.store.setAttendance(c.group(1), c.group(2), c.viewer, reason.empty() ? 3 : 2, reason);
        });
        // A captain's check-in of a member ("cancel" 1 undoes it) and cancel of a member's answer.
        add("PUT", "apis/matches/(\\d+)/attend/(\\d+)",
            [](Call& c) { return c.store.setCheckIn(c.group(1), c.group(2), c.viewer, c.param("cancel") == "1"); });
        add("POST", "apis/matches/(\\d+)/beLated/(\\d+)",
            [](Call& c) { return c.store.markLate(c.group(1), c.group(2), c.viewer); });
        add("POST", "apis/matches/(\\d+)/cancel/(\\d+)/(\\d+)", [](Call& c) {
            return c.store.cancelAnswer(c.group(1), c.group(2), static_cast<int>(c.group(3)), c.viewer);
        });
        // First pages from the newest post, load-more pages older than the cursor sent.
        for (const char* feed : {"apis/tweet/getList/myfollow", "apis/tweet/getlist", "apis/tweet/getList/local"})
            add("GET", feed, [](Call& c) { return withDetailPages(c.store.tweets(0, 0, c.viewer, {0, 0, kFeedPage}), c.origin); });
        for (const char* feed : {"apis/tweet/getMore/myfollow", "apis/tweet/getmore", "apis/tweet/getMore/local"})
            add("GET", feed, [](Call& c) {
                // The cursor is the first of the three page values: 0 on the first pages above,
                // lastUpdateTime here. A missing or unreadable cursor reads as 0 and so asks for
                // the first page again.
                return withDetailPages(c.store.tweets(0, 0, c.viewer, {c.number("lastUpdateTime"), 0, kFeedPage}), c.origin);
            });
        add("GET", "apis/tweet/getlist/team", [](Call& c) {
            return withDetailPages(c.store.tweets(c.number("teamId"), 0, c.viewer, {0, 0, kFeedPage}), c.origin);
        });
        add("GET", "apis/tweet/getmore/team", [](Call& c) {
            return withDetailPages(
                c.store.tweets(c.number("teamId"), 0, c.viewer, {c.number("lastUpdateTime"), 0, kFeedPage}), c.origin);
        });
        add("GET", "apis/user/getTweets", [](Call& c) {
            // The first two arguments are a team and an author, 0 where the route names none. A
            // user's posts are paged by start and count, with no cursor.
            return withDetailPages(
                c.store.tweets(0, c.number("createUserId"), c.viewer, {0, c.number("start"), c.number("count")}), c.origin);
        });
        // A post: its fields in the query, its photos in the multipart body.
        add("POST", "apis/tweet/publish", [](Call& c) {
            // The photo bytes are moved, not copied: the call belongs to this one request, and
            // nothing reads its files afterwards.
            return c.store.publishTweet(c.viewer, c.param("tweetsContent"), c.number("matchId"), c.number("teamId"),
                                        static_cast<int>(c.number("visibleRange")), std::move(c.files));
        });
        add("POST", "apis/tweet/praise",
            [](Call& c) { return c.store.praise(c.viewer, c.number("tweetId"), c.param("praise") == "1"); });
        // Pitches: the search (nearest first from the request's position, when it carries one),
        // the favourites, marking one (also from the pick-up picker), proposing a new one.
        add("GET", "apis/search/pitch", [](Call& c) {
            std::optional<std::pair<double, double>> at;
            // atof gives 0 for absent or unreadable text, so 0, 0 is taken as no position. One
            // coordinate may still be 0, as for a place on the equator.
            const double lat = std::atof(c.param("lat").c_str()), lon = std::atof(c.param("lon").c_str());
            if (lat != 0 || lon != 0) at = std::make_pair(lat, lon);
            return c.store.searchPitches(c.param("keyword"), c.number("start"),
                                         c.param("count").empty() ? 20 : c.number("count"), c.viewer, at);
        });
        add("GET", "apis/footballHookUp/getByUserId",
            [](Call& c) { return c.store.pickUpPage(c.viewer, c.number("timestamp")); });
        add("GET", "apis/footballHookUp/attend",
            [](Call& c) { return c.store.attendPickUp(c.viewer, c.number("pitchId"), c.number("timeSpan")); });
        add("GET", "apis/footballHookUp/quit",
            [](Call& c) { return c.store.quitPickUp(c.viewer, c.number("hookupId")); });
        add("GET", "apis/user/deleteFavorPitch",
            [](Call& c) { return c.store.setFavouritePitch(c.viewer, c.number("pitchId"), false); });
        add("PUT", "apis/user/favoritePitches/(\\d+)",
            [](Call& c) { return c.store.setFavouritePitch(c.viewer, c.group(1), true); });
        add("DELETE", "apis/user/favoritePitches/(\\d+)",
            [](Call& c) { return c.store.setFavouritePitch(c.viewer, c.group(1), false); });
        // The pick-up picker's choice: a favourite of the viewer, listed on the pick-up page.
        add("GET", "apis/user/addFavorPitch",
            [](Call& c) { return c.store.setFavouritePitch(c.viewer, c.number("pitchId"), true); });
        add("POST", "api/v1/pitches/uploadPitch",
            [](Call& c) { return c.store.uploadPitch(c.viewer, c.param("name"), c.param("location")); });
        // Team finance.
        add("GET", "api/v1/teams/(\\d+)/funds", [](Call& c) {
            return c.store.teamFunds(c.group(1), c.viewer, c.number("start"), c.number("count"));
        });
        add("GET", "api/v1/teams/(\\d+)/funds/arrearage", [](Call& c) { return c.store.arrears(c.group(1), c.viewer); });
        add("GET", "api/v1/teams/(\\d+)/funds/(\\d+)",
            [](Call& c) { return c.store.teamFund(c.group(1), c.group(2), c.viewer); });
        add("DELETE", "api/v1/teams/(\\d+)/funds/(\\d+)",
            [](Call& c) { return c.store.deleteFund(c.group(1), c.group(2), c.viewer); });
        add("PUT", "api/v1/teams/(\\d+)/funds/(\\d+)/fees/(\\d+)",
            [](Call& c) { return c.store.changeFee(c.group(1), c.group(2), c.group(3), c.viewer, true); });
        add("DELETE", "api/v1/teams/(\\d+)/funds/(\\d+)/fees/(\\d+)",
            [](Call& c) { return c.store.changeFee(c.group(1), c.group(2), c.group(3), c.viewer, false); });
        // The store gets the raw body beside the parameters, because a JSON body is not parsed
        // into them.
        add("POST", "api/v1/teams/(\\d+)/funds",
            [](Call& c) { return c.store.createFund(c.group(1), c.viewer, c.params, c.body); });
        add("POST", "api/v1/teams/(\\d+)/funds/(\\d+)/fees",
            [](Call& c) { return c.store.addFees(c.group(1), c.group(2), c.viewer, c.params, c.body); });
        add("POST", "api/v1/teams/(\\d+)/funds/arrearage/remind",
            [](Call& c) { return c.store.remindArrears(c.group(1), c.viewer, c.param("userIds")); });
        add("GET", "api/v1/user/fees",
            [](Call& c) { return c.store.userFees(c.viewer, c.number("start"), c.number("count")); });
        // A played game's result: the score sheet's events with the score, the final score alone.
        add("GET", "apis/matches/(\\d+)/events", [](Call& c) { return c.store.matchEvents(c.group(1)); });
        add("PUT", "apis/matches/(\\d+)/events", [](Call& c) {
            // The scores go on as text, so one that was not sent (empty) stays distinct from a 0;
            // the events are the request's body.
            return c.store.recordEvents(c.group(1), c.viewer, c.param("aScore"), c.param("bScore"), c.body);
        });
        // The captain's formation picture of a match.
        add("POST", "apis/matches/(\\d+)/formation/(\\d+)",
            [](Call& c) {
                // The number of file parts goes along with the first one, which lets the store
                // tell none or several from exactly one.
                return c.store.uploadFormation(c.group(1), c.group(2), c.viewer, c.files.size(),
                                               c.files.empty() ? std::string() : c.files.front());
            });
        add("GET", "apis/matches/(\\d+)/formationInfo/(\\d+)",
            [](Call& c) { return c.store.formationInfo(c.group(1), c.group(2)); });
        add("PUT", "apis/matches/(\\d+)/score", [](Call& c) {
            return c.store.recordScore(c.group(1), c.viewer, c.param("aScore"), c.param("bScore"));
        });
        // The photo circle.
        add("GET", "apis/tweet/getAll", [](Call& c) {
            return c.store.photoPosts({c.number("start"), c.number("count")}, c.params.count("userId") ? c.number("userId") : 0);
        });
        add("GET", "apis/tweetcomment/getAll", [](Call& c) {
            return c.store.photoComments(c.number("tweetId"), c.param("type"), {c.number("start"), c.number("count")},
                                         c.number("userId"));
        });
        add("POST", "apis/tweetcomment/add", [](Call& c) {
            return c.store.addPhotoComment(c.viewer, c.number("tweetId"), c.number("tweetCommentUserId"),
                                           c.param("tweetCommentContent"), c.param("tweetCommentType"));
        });
        add("POST", "apis/tweet/add", [](Call& c) {
            return c.store.addPhotoPost(c.viewer, c.number("createUserId"), c.param("tweetsContent"), c.param("tweetsImgUrl"));
        });
        // Team roster: the statistics pages and the jersey number.
        for (const auto& [path, kind] : {std::pair{"apis/team/getUserAttendsByTeamId", "attends"},
                                         {"apis/team/getUserGainsByTeamId", "gains"},
                                         {"apis/team/getUserCardsByTeamId", "cards"},
                                         {"apis/team/getLivenessByTeamId", "liveness"}})
            add("GET", path, [kind = std::string(kind)](Call& c) { return c.store.rosterStats(c.number("teamId"), kind); });
        add("POST", "apis/team/setJerseyNumber", [](Call& c) {
            return c.store.setJerseyNumber(c.viewer, c.number("teamId"), c.number("usersId"), c.number("jerseyNumber"));
        });
        // The team form.
        auto teamForm = [](Call& c) {
            return FixtureStore::TeamForm{c.param("name"), c.param("imageUrl"), c.param("signature"),
                                          c.number("homeFieldId"), c.number("areaId")};
        };
        add("POST", "apis/team/create", [teamForm](Call& c) { return c.store.createTeam(c.viewer, teamForm(c)); });
        add("POST", "apis/team/updateTeamInfo", [teamForm](Call& c) {
            return c.store.updateTeamInfo(c.viewer, c.number("teamId"), teamForm(c));
        });
        // Member groups and the team's members of the year they are made from.
        add("GET", "apis/team/group/list", [](Call& c) { return c.store.groupList(c.number("teamId")); });
        add("POST", "apis/team/group/add", [](Call& c) {
            return c.store.addGroup(c.viewer, c.number("teamId"), c.param("groupName"), c.param("userIds"));
        });
        add("POST", "apis/team/group/update", [](Call& c) {
            return c.store.updateGroup(c.viewer, c.number("teamId"), c.number("groupId"), c.param("groupName"),
                                       c.param("userIds4Delete"), c.param("userIds4Add"));
        });
        add("POST", "apis/team/group/delete", [](Call& c) { return c.store.deleteGroup(c.viewer, c.number("groupId")); });
        // The group text-message notice.
        add("POST", "apis/team/sendMessage", [](Call& c) {
            return c.store.sendGroupMessage(c.viewer, c.number("teamId"), c.number("groupId"), c.param("userIds"));
        });
        // Finding teams: the contacts tab's teams.
        add("POST", "apis/search/team", [](Call& c) {
            return c.store.teamsOfPhones(c.param("phoneList"), c.number("start"), c.number("count"));
        });
        add("POST", "apis/search/user", [](Call& c) {
            return c.store.usersOfPhones(c.param("phoneList"), c.number("start"), c.number("count"));
        });
        return r;
    }();
    return table;
}

// Parameters whose values describe() prints as ***. Keys are compared exactly, so both spellings
// of token are listed.
const std::set<std::string> secretKeys = {"login_token", "password", "token", "Token"};

// Pages the app shows in its web views: served pages below the API base, the guide site and the
// product site, and the feed's news site.
const std::regex webPagePath("(web|activity|pages)/.+");
// Matched on the path without its leading slash. Nothing need follow the slash here, so "guide/"
// is a page, while a bare "web/" below the API base is not.
const std::regex sitePagePath("(guide|about|kivoranews)/.*");


}  // namespace

DemoServer::DemoServer(std::string fixturesDir) : fixturesDir_(std::move(fixturesDir)) {}

// Destroying a thread that is still joinable ends the program, so it is joined first. That also
// lets running handlers finish while the store, the pictures and the log still exist.
DemoServer::~DemoServer() { stop(); }

// The port is known only once start() has bound it, so addresses must be taken after that.
std::string DemoServer::origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::string DemoServer::baseUrl() const { return origin() + apiPrefix; }

// Draws a placeholder at the first request for it and keeps it; an empty string means not drawn
// yet. The lock covers test, fill and copy, so two workers asking for one picture cannot write it
// at once. The handler looks paths up without this lock, which works because start() adds the
// entries before the server listens and only their values change later.
std::string DemoServer::imageAt(std::map<std::string, std::string>::iterator named) {
    std::lock_guard lock(imagesMutex_);
    if (named->second.empty()) named->second = placeholderPng(named->first);
    return named->second;
}

// Returns once the server can take requests. A call while it is running returns true and ignores
// the port. After a failure server_ is null, so start() can be tried again.
bool DemoServer::start(int port) {
    if (server_) return true;
    // An earlier stop() leaves this true, and hold() would then return without waiting.
    stopping_ = false;
    if (!store_.load(fixturesDir_, error_)) return false;
    // The drawn pictures first: a path they give is not drawn a second time as a stand-in.
    for (auto& [path, picture] : DemoPictures::drawn(store_)) images_[path] = std::move(picture);
    // try_emplace leaves a picture drawn above as it is and gives the other paths an empty string,
    // which imageAt() fills when first asked, so starting does not wait for the placeholders.
    for (const auto& path : store_.imagePaths()) images_.try_emplace(path);

    server_ = std::make_unique<httplib::Server>();
    server_->set_payload_max_length(maxBody);
    // Each kept-alive connection holds a worker while idle; the app keeps several (its request
    // threads, the session, every picture download), so a small pool would leave pictures waiting.
    // Replies held on purpose each keep a worker too.
    const std::size_t workers = filter_ ? kWorkers * 4 : kWorkers;
    // httplib calls this when its loop starts and owns the pool it gets, hence the plain new. The
    // count is captured by value because that call comes on another thread.
    server_->new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    server_->set_keep_alive_timeout(1);
    // The answer to one request and its status; it may throw on fixture data it did not expect.
    auto respond = [this](const httplib::Request& req, httplib::Response& res, RecordedRequest& rec) {
        rec.method = req.method;
        rec.bodySize = req.body.size();
        // Of a parameter sent more than once, the last value stays.
        for (const auto& [k, v] : req.params) rec.params[k] = v;
        const std::string type = req.get_header_value("Content-Type");
        // A body without a content type counts as form text too. Multipart, JSON and binary bodies
        // are left out, since reading them as form text would fill the parameters with meaningless
        // keys.
        if (!req.body.empty() && type.find("multipart") == std::string::npos && type.find("json") == std::string::npos &&
            type.find("octet-stream") == std::string::npos)
            parseFormText(req.body, rec.params);

        json reply;
        int status = 404;
        const bool api = req.path.rfind(apiPrefix, 0) == 0;
        const std::string below = api ? req.path.substr(std::char_traits<char>::length(apiPrefix))
                                      : (req.path.empty() ? std::string() : req.path.substr(1));
        // Pages are tried before the route table, so a GET route below web/, activity/ or pages/
        // would not be reached.
        if (req.method == "GET" && std::regex_match(below, api ? webPagePath : sitePagePath)) {
            rec.path = below;
            status = 200;
            res.set_content(webPage(below, rec.params, store_, origin()), "text/html; charset=utf-8");
        } else if (api) {
            rec.path = below;
            reply = {{"status", -1}, {"msg", "未知接口"}};
            store_.followClock();
            for (const auto& route : routes()) {
                std::smatch m;
                // The match keeps iterators into rec.path, so that string must stay unchanged
                // while the handler reads its groups. A path that fits only under another method
                // moves on to the next entry.
                if (req.method != route.method || !std::regex_match(rec.path, m, route.pattern)) continue;
                // Filled by position in the order of Call's fields. The viewer is worked out from
                // the request's own parameters, and 200 stands unless the handler changes it.
                Call call{store_, rec.params, m, store_.viewer(rec.params), origin(), 200, req.body, {}};
                for (const auto& [name, part] : req.files) call.files.push_back(part.content);
                reply = route.handler(call);
                status = call.httpStatus;
                break;
            }
            // Invalid UTF-8, for instance from a sent parameter, is replaced; by default dump()
            // would throw on it.
            std::string body = reply.dump(-1, ' ', false, json::error_handler_t::replace);
            // What the data set grew to this session may still pass the bound its check keeps at start.
            if (body.size() > FixtureCheck::kMaxReplyBytes)
                throw std::length_error("a reply of " + std::to_string(body.size() / 1024) + " KB, over the " +
                                        std::to_string(FixtureCheck::kMaxReplyBytes / 1024) + " KB one reply may hold");
            res.set_content(body, "application/json; charset=utf-8");
        } else {
            rec.path = req.path.empty() ? std::string() : req.path.substr(1);
            // A thumbnail ("…_200") is the picture itself.
            auto it = images_.find(rec.path);
            if (it == images_.end() && rec.path.size() > 4 && rec.path.ends_with("_200"))
                it = images_.find(rec.path.substr(0, rec.path.size() - 4));
            // Uploads are asked of the store, since they can arrive after images_ was filled.
            // Names of 200 characters or more do not count as uploads.
            const bool uploaded = rec.path.rfind("images/uploads/", 0) == 0 && rec.path.size() < 200;
            auto picture = uploaded ? store_.uploadedPicture(rec.path) : std::nullopt;
            if (uploaded && !picture && rec.path.ends_with("_200"))
                picture = store_.uploadedPicture(rec.path.substr(0, rec.path.size() - 4));
            if (req.method == "GET" && picture) {
                status = 200;
                // The type is read from the bytes: a PNG starts with this signature, and anything
                // else is sent as JPEG.
                res.set_content(*picture, picture->starts_with("\x89PNG") ? "image/png" : "image/jpeg");
            } else if (req.method == "GET" && (it != images_.end() || uploaded)) {
                status = 200;
                // An upload path the store has no picture for still gets a placeholder. It is
                // drawn anew for each request and not added to images_, so arbitrary names cannot
                // make the map grow.
                res.set_content(it != images_.end() ? imageAt(it) : placeholderPng(rec.path), "image/png");
            } else {
                res.set_content(R"({"status":-1,"msg":"未知接口"})", "application/json; charset=utf-8");
            }
        }
        return status;
    };
    // The handler registered below for all paths. It keeps its own copy of respond, because
    // start() may have returned by the time a request arrives, and it settles the status, the
    // filter and the log around that answer.
    auto answer = [this, respond](const httplib::Request& req, httplib::Response& res) {
        // Counted until the request is recorded, however its handler ends.
        std::optional<InFlight> counted(std::in_place, inFlight_);
        RecordedRequest rec;
        // Stays 500 when respond throws, since the assignment below then does not happen.
        int status = 500;
        try {
            status = respond(req, res, rec);
        } catch (const std::exception& e) {
            rec.error = e.what();
        } catch (...) {
            rec.error = "unknown error";
        }
        // Replaces whatever content was set before the failure, so the client gets a whole JSON
        // reply. A failure that came before the path was worked out logs the raw one.
        if (!rec.error.empty()) {
            if (rec.path.empty()) rec.path = req.path;
            res.set_content(R"({"status":-1,"msg":"服务器内部错误"})", "application/json; charset=utf-8");
        }
        res.status = status;
        rec.httpStatus = status;
        // Only JSON replies below the API base are filtered; pages and pictures go out as they
        // are.
        if (filter_ && req.path.rfind(apiPrefix, 0) == 0 &&
            res.get_header_value("Content-Type").rfind("application/json", 0) == 0) {
            // The filter works on a copy. Unless it writes a note, its changes are dropped and the
            // first reply goes out.
            OutgoingReply out;
            out.status = status;
            out.body = res.body;
            out.contentType = res.get_header_value("Content-Type");
            filter_(rec, out);
            if (!out.note.empty()) {
                rec.note = out.note;
                rec.httpStatus = res.status = out.status;
                // A reply held on purpose is no work under way: the app's own time-out ends the wait.
                if (out.never || out.delayMs > 0) counted.reset();
                if (out.never) {
                    // Recorded before the wait, which may last until stop(); otherwise the log
                    // would not show the request meanwhile.
                    record(rec);
                    hold(-1);
                    return;
                }
                hold(out.delayMs / 1000.0);
                if (out.cutMidBody) {
                    // httplib calls the provider after this handler has returned, so the body
                    // lives in a shared pointer that the lambda holds.
                    auto body = std::make_shared<std::string>(std::move(out.body));
                    res.body.clear();  // else it is sent in place of the provider's
                    // The full size is announced but only half is sent. Of 1001 bytes the first
                    // call writes 500; the next comes with offset 500 and returns false, which
                    // makes httplib give up the connection. The client sees a reply that ends too
                    // early.
                    res.set_content_provider(body->size(), out.contentType,
                                             [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                                 // Half the body, then the connection closes.
                                                 if (offset > 0 || body->size() < 2) return false;
                                                 sink.write(body->data(), body->size() / 2);
                                                 return true;
                                             });
                } else {
                    res.set_content(out.body, out.contentType);
                }
            }
        }
        // httplib writes the reply after this handler returns, so a client that has its answer
        // finds the request in the log. The in-flight count, declared first, is released after
        // this call.
        record(std::move(rec));
    };
    server_->Get(".*", answer);
    server_->Post(".*", answer);
    server_->Put(".*", answer);
    server_->Delete(".*", answer);

    // Binding happens here and not on the thread, so the real port is known and a failure can be
    // returned to the caller. Port 0 lets the system choose a free one.
    port_ = port == 0 ? server_->bind_to_any_port("127.0.0.1") : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
    if (port_ <= 0) {
        error_ = "cannot listen on 127.0.0.1:" + std::to_string(port);
        server_.reset();
        port_ = 0;
        return false;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only reaches a server that has entered its loop.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

// Blocks the worker for the given time or until stop(). A negative value waits the longest time,
// and larger values are cut to it, so the wait has an end. The predicate ignores spurious wake-ups
// and lets a hold that begins after stop() return at once.
void DemoServer::hold(double seconds) {
    if (seconds == 0) return;
    const double longest = kNeverHoldSeconds;
    const auto wait = std::chrono::duration<double>(seconds < 0 ? longest : std::min(seconds, longest));
    std::unique_lock lock(holdMutex_);
    released_.wait_for(lock, wait, [this] { return stopping_; });
}

// Does nothing when no server runs, so the destructor can follow an explicit stop(). Held replies
// are released before the server is stopped: its loop waits for the workers on the way out, and
// the join would otherwise last as long as the longest hold. server_ goes last, as the thread uses
// it until joined.
void DemoServer::stop() {
    if (!server_) return;
    {
        // Set under the mutex the holds wait on; otherwise a worker between its test and its sleep
        // could miss the notification.
        std::lock_guard lock(holdMutex_);
        stopping_ = true;
    }
    released_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
}

// The observer is copied under the lock and called outside it, so it may call requests() or
// clearRequests() without locking logMutex_ twice. It runs on the worker thread before the reply
// goes out: a slow observer delays the reply, and several workers may call it at the same time.
void DemoServer::record(RecordedRequest request) {
    std::function<void(const RecordedRequest&)> observer;
    {
        std::lock_guard lock(logMutex_);
        log_.push_back(request);
        observer = observer_;
    }
    if (observer) observer(request);
}

// A copy, so the caller can walk it while workers add more requests.
std::vector<RecordedRequest> DemoServer::requests() const {
    std::lock_guard lock(logMutex_);
    return log_;
}

std::size_t DemoServer::requestCount() const {
    std::lock_guard lock(logMutex_);
    return log_.size();
}

// Empties the log only; the observer stays, and a request still being answered is logged
// afterwards.
void DemoServer::clearRequests() {
    std::lock_guard lock(logMutex_);
    log_.clear();
}

// An empty function turns observing off. A worker that has already copied the old observer may
// still call it shortly after this returns.
void DemoServer::setObserver(std::function<void(const RecordedRequest&)> observer) {
    std::lock_guard lock(logMutex_);
    observer_ = std::move(observer);
}

// Builds one line of text, such as "200 GET account/login password=***&phone=123". A space comes
// before the first parameter and "&" before the later ones; body size, error and note follow only
// when there is something to tell.
std::string describe(const RecordedRequest& request) {
    std::string line = std::to_string(request.httpStatus) + " " + request.method + " " + request.path;
    const char* sep = " ";
    for (const auto& [k, v] : request.params) {
        line += sep + k + "=" + (secretKeys.count(k) ? std::string("***") : v);
        sep = "&";
    }
    if (request.bodySize) line += " (" + std::to_string(request.bodySize) + " bytes)";
    if (!request.error.empty()) line += " -- handler failed: " + request.error;
    if (!request.note.empty()) line += " -- " + request.note;
    return line;
}
