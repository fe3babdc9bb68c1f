/*
 * Loads schedules in two steps: a fetch turns one server reply into a SchedulePage without
 * touching the lists, and an apply sorts its matches into current and past day groups if the
 * loader's ticket is still current. The home page has its own loader, which fills the current list
 * without grouping by day and reads matches and posts independently. The calls share one request
 * controller, whose failure text is read right after a call, so a second call running at the same
 * time could swap that text. The time windows at the end use only their arguments and, for
 * isToday, the device's zone.
 */
#include "kivora/match/KivoraMatchManager.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>
#include <unicode/timezone.h>

#include "base/Calendar.h"
#include "base/DeviceSettings.h"
#include "base/WallClock.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/NewsModel.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/net/ListReply.h"

using nlohmann::json;

namespace {

// The matchType that keeps a started activity out of the home list and out of the unrecorded
// count.
constexpr std::int64_t kActivity = 128;
// A day group whose first match started this long ago or more is past.
constexpr double kPastAfterSeconds = 7200.0;

// Elapsed time since the start, narrowed as the screens have always compared it.
float minutesSince(base::Date start, base::Date now) {
    // Negative before the start. Near 120 a float steps by about 0.46 ms, so 120 minutes plus 0.1
    // ms becomes exactly 120 and still passes a "<= 120" test.
    return static_cast<float>(std::chrono::duration<double>(now - start).count() / 60);
}

float hoursSince(base::Date start, base::Date now) {
    // The steps are coarser in hours, about 27 ms near 74, so a start 74 hours and 10 ms ago still
    // counts as 74.
    return static_cast<float>(std::chrono::duration<double>(now - start).count() / 3600);
}

// The year is part of the comparison, so the same date in two seasons does not join into one
// group.
struct Day {
    int year, month, day;
    bool operator==(const Day&) const = default;
};

std::optional<Day> dayOf(const base::Calendar& calendar, const ModelMatch& match) {
    if (!match.matchTime) return std::nullopt;
    const base::DateComponents c = calendar.components(*match.matchTime);
    return Day{c.year, c.month, c.day};
}

// A reply that is no object, or whose list is of another type, holds no list at all; one
// without a list (or with null) is an empty page.
bool holdsMatchList(const json* envelope) {
    // A missing envelope counts as a bad reply, not as an empty page.
    if (!envelope || !envelope->is_object()) return false;
    auto it = envelope->find("datas");
    return it == envelope->end() || it->is_null() || it->is_array();
}

}  // namespace

KivoraMatchManager::KivoraMatchManager() : request_(std::make_unique<KivoraRequestController>()) {}
// Defined here because the header only forward-declares KivoraRequestController, and unique_ptr
// needs the full type to delete it.
KivoraMatchManager::~KivoraMatchManager() = default;

base::Date KivoraMatchManager::now() { return base::now(); }

// Schedule pages.

std::string KivoraMatchManager::receiveCurrentTeamScheduleWithTeamID(const std::string& teamId) {
    return receiveFirstPage("0", true, teamId);
}

std::string KivoraMatchManager::receiveHistoryTeamShceduleWithTeamID(const std::string& teamId) {
    return receiveFirstPage("1", true, teamId);
}

// Goes on with the id kept by the last applied page or home page load. Whether it asks for current
// or past matches comes from the ticket's query.
std::string KivoraMatchManager::loadMoreTeamScheduelMatch() { return receiveNextPage(true, teamID_); }

std::string KivoraMatchManager::receiveCurrentPersonalScheduleList(const std::string& userId) {
    return receiveFirstPage("0", false, userId);
}

std::string KivoraMatchManager::receiveHistoryPersonalScheduleList(const std::string& userId) {
    return receiveFirstPage("1", false, userId);
}

std::string KivoraMatchManager::loadMorePersonalScheduleMatch() { return receiveNextPage(false, userID_); }

std::string KivoraMatchManager::receiveFirstPage(const std::string& history, bool team, const std::string& id) {
    // The ticket is taken before the blocking fetch, so a reload started meanwhile makes this page
    // stale and the apply drops it.
    const auto ticket = loader_.reload(history);
    return applySchedulePage(ticket, team ? fetchTeamSchedulePage(id, ticket) : fetchPersonalSchedulePage(id, ticket));
}

std::string KivoraMatchManager::receiveNextPage(bool team, const std::string& id) {
    const auto ticket = loader_.more();
    // Without a ticket there is no request, and the caller gets the same empty text as for a
    // superseded page.
    if (!ticket) return {};
    return applySchedulePage(*ticket,
                             team ? fetchTeamSchedulePage(id, *ticket) : fetchPersonalSchedulePage(id, *ticket));
}

KivoraMatchManager::SchedulePage KivoraMatchManager::fetchTeamSchedulePage(const std::string& teamId,
                                                                          const ListLoader::Ticket& ticket) {
    if (teamId == "0") {
        SchedulePage none;
        // An engaged but empty list means "no matches". Left unset, it would be applied as a
        // failed load.
        none.matches.emplace();
        none.id = teamId;
        return none;
    }
    const std::string history = ticket.query;
    SchedulePage page = fetchPage(
        [&](KivoraRequestController& c, int start) {
            return c.getTeamScheduleMatchList(teamId, start, kPageSize, history);
        },
        ticket);
    page.id = teamId;
    return page;
}

KivoraMatchManager::SchedulePage KivoraMatchManager::fetchPersonalSchedulePage(const std::string& userId,
                                                                              const ListLoader::Ticket& ticket) {
    const std::string history = ticket.query;
    // userId is not sent; the request gets an empty value in its place. The id only travels along
    // to be stored when the page is applied.
    SchedulePage page = fetchPage(
        [&](KivoraRequestController& c, int start) { return c.getPersonalScheduleList({}, start, kPageSize, history); },
        ticket);
    // SchedulePage defaults to a team's, and without this the apply would store the user's id in
    // teamID_.
    page.team = false;
    page.id = userId;
    return page;
}

KivoraMatchManager::SchedulePage KivoraMatchManager::fetchPage(const Fetch& fetch, const ListLoader::Ticket& ticket) {
    SchedulePage page;
    // A refused reply may leave no text of its own; an older call's text must not stand for it.
    request_->setRequestFailMsg({});
    request_->reponseUnpacker().setServerReturnError({});
    // The ticket counts in 64 bits and the request takes an int, so an offset of 3,000,000,000 is
    // sent as 2147483647 rather than wrapping to a negative number.
    const auto start = static_cast<int>(std::clamp<std::int64_t>(ticket.page, 0, std::numeric_limits<int>::max()));
    const auto list = fetch(*request_, start);
    // Reads the controller's text only when called, after the fetch, and leaves matches unset,
    // which is how the apply recognises a failure.
    auto failed = [&] {
        const std::string& text = request_->requestFailMsg();
        page.failure = text.empty() ? kFallbackFailure : text;
        return page;
    };
    // The envelope is checked as well as the list, because a reply whose "datas" is of another
    // type has to fail rather than pass as an empty page.
    if (!list || !list->is_array() || list->size() > kMostPerPage ||
        !holdsMatchList(request_->reponseUnpacker().responseDictionary()))
        return failed();
    std::vector<std::shared_ptr<ModelMatch>> matches;
    matches.reserve(list->size());
    // Bad entries are skipped one by one: 20 entries with 3 unusable give 17 matches, while 20
    // unusable ones fail the page.
    for (const json& entry : *list) {
        // A card without its match id would sign up for match 0.
        if (!ListReply::numbered(entry, "matchId")) continue;
        if (auto match = ModelMatch::initWithData(&entry)) matches.push_back(std::move(match));
    }
    // A list of which nothing maps is no schedule: the reply is wrong, not empty.
    if (matches.empty() && !list->empty()) return failed();
    page.matches = std::move(matches);
    return page;
}

std::string KivoraMatchManager::applySchedulePage(const ListLoader::Ticket& ticket, SchedulePage page) {
    // A superseded page is only counted. The lists, the ids and the schedule type stay as the
    // newer load leaves them.
    if (!loader_.isCurrent(ticket)) {
        loader_.countReply();
        return {};
    }
    (page.team ? teamID_ : userID_) = page.id;
    // The id and the type are stored before the outcome is looked at, so a failed page changes
    // them too, though not the lists.
    scheduleType_ = ticket.query;
    if (!page.matches) {
        loader_.fail(ticket, page.failure);
        return page.failure;
    }
    auto& matches = *page.matches;
    if (page.team && page.id == "0") {
        clearSchedule();
        loader_.succeed(ticket, 0);
        return "-1";
    }
    if (matches.empty()) {
        // An empty later page means the end was reached: the lists stay and the loader is told how
        // many matches they hold.
        if (!ticket.replaces) {
            loader_.succeed(ticket, static_cast<std::size_t>(
                                        currentScheduleList_.matches().size() + historyScheduleList_.matches().size()));
            return kScheduleLoaded;
        }
        clearSchedule();
        requestFailMessage_ = kNoSchedule;
        loader_.succeed(ticket, 0);
        return "-1";
    }
    // classify() only appends, so a first page has to empty both lists beforehand.
    if (ticket.replaces) clearSchedule();
    receivedMatchDictList_ = std::move(matches);
    classify();
    loader_.succeed(ticket, currentScheduleList_.matches().size() + historyScheduleList_.matches().size());
    return "0";
}

void KivoraMatchManager::clearSchedule() {
    currentScheduleList_.clear();
    historyScheduleList_.clear();
}

// Makes one pass in reply order and joins only neighbours of the same day, so matches of one day
// with another day between them form two groups. The open group does not outlive the call, so a
// day that runs over a page boundary is appended in two parts.
void KivoraMatchManager::classify() {
    // Read once, so that every group of the page is judged against the same moment.
    const base::Date now = KivoraMatchManager::now();
    const base::Calendar calendar;
    DayGroup open;
    auto close = [&] {
        // The first match decides for the whole group. With matches at 11:00 and 20:00 on one day,
        // at 13:00 exactly 7200 seconds have passed since the first, and both go to the past list.
        const auto& start = open.front()->matchTime;
        // A match without a start time cannot be past.
        const bool past = start && std::chrono::duration<double>(now - *start).count() >= kPastAfterSeconds;
        (past ? historyScheduleList_ : currentScheduleList_).append(std::exchange(open, {}));
    };
    std::optional<Day> openDay;
    for (const auto& match : receivedMatchDictList_) {
        const std::optional<Day> day = dayOf(calendar, *match);
        // A match without a start time keeps a group of its own.
        if (!open.empty() && !(day && openDay && *day == *openDay)) close();
        if (open.empty()) openDay = day;
        open.push_back(match);
    }
    // The loop closes a group only when the next one begins, so the last group is still open here.
    if (!open.empty()) close();
}

// Home page.

std::string KivoraMatchManager::receiveMainPageTeamScheduleAndTweeets(const std::string& teamId) {
    teamID_ = teamId;
    // The counts and the list are reset together before the request, so no early return below
    // leaves old counts beside an empty list.
    unStartedMatchCount_ = 0;
    unRecordedMatchCount_ = 0;
    lastUnRecordedMatchPostion_ = 0;
    currentScheduleList_.clear();
    scheduleRead_ = postsRead_ = true;
    if (teamId == "0") {
        tweets_.clear();
        return "0";
    }
    request_->setRequestFailMsg({});
    request_->reponseUnpacker().setServerReturnError({});
    const auto reply = request_->geTeamScheduleAndTweetsListWithTeamId(teamId);
    if (!reply || !reply->is_object()) {
        const std::string& text = request_->requestFailMsg();
        return text.empty() ? kFallbackFailure : text;
    }
    // Each list is read on its own: one of another kind, or one of which nothing maps, fails that
    // list rather than showing as no schedule or no posts, and leaves the other list to show.
    std::vector<std::shared_ptr<ModelMatch>> shown;
    // Counted in locals while the entries are read, and copied to the members only if the list as
    // a whole reads.
    std::int32_t unStarted = 0, unRecorded = 0;
    ListReply::Rules rules;
    rules.most = kMostPerPage;
    // The callback returns false for an entry that cannot be mapped and true for one that was
    // understood, even if it is not shown.
    const auto matches = ListReply::read(
        &*reply, "matches",
        [&](const json& entry) {
            // A card without its match id would sign up for match 0.
            if (!ListReply::numbered(entry, "matchId")) return false;
            auto match = ModelMatch::initWithData(&entry);
            if (!match) return false;
            // Coming matches, started games and scored ones; started activities and any other
            // state are left out (they read, so the reply does).
            switch (match->matchRunState) {
            case 0:
                // The statuses affect only the count: a coming match with statuses 0 and 1 is
                // shown but not counted.
                if (match->teamAStatus + match->teamBStatus == 0) ++unStarted;
                break;
            case 1:
                // Returns before the push, so a reply with nothing but started activities is a
                // success with an empty list.
                if (match->matchType == kActivity) return true;
                ++unRecorded;
                break;
            case 3:
                break;
            default:
                return true;
            }
            shown.push_back(std::move(match));
            return true;
        },
        rules);
    std::vector<std::shared_ptr<NewsModel>> tweets;
    const auto posts = ListReply::read(
        &*reply, "tweets",
        [&](const json& entry) {
            // A post numbered by anything but a number would open post 0.
            if (!ListReply::numbered(entry, "tId")) return false;
            auto post = std::make_shared<NewsModel>();
            post->setValuesForKeysWithDictionary(entry);
            tweets.push_back(std::move(post));
            return true;
        },
        rules);
    scheduleRead_ = matches.has_value();
    postsRead_ = posts.has_value();
    // Only when both lists fail is the whole load a failure, and the posts of an earlier load then
    // stay.
    if (!matches && !posts) return kFallbackFailure;
    if (matches) {
        for (auto& match : shown) currentScheduleList_.append(std::move(match));
        unStartedMatchCount_ = unStarted;
        unRecordedMatchCount_ = lastUnRecordedMatchPostion_ = unRecorded;
    }
    if (posts) tweets_ = std::move(tweets);
    return "0";
}

// Actions.

std::string KivoraMatchManager::action(const std::string& result) {
    // The request has already run as the caller's argument, so the failure text read below is
    // looked up after it.
    serverResult_ = result;
    if (serverResult_ == "0") return serverResult_;
    // A refusal without a text of its own still says why nothing changed.
    const std::string& text = request_->requestFailMsg();
    return text.empty() ? kFallbackFailure : text;
}

std::string KivoraMatchManager::signUpForMatchWithMatchID(const std::string& matchId, const std::string& teamId) {
    return action(request_->signUpForMatchWithMatchID(matchId, teamId));
}

std::string KivoraMatchManager::pendingForMatchWithMatchID(const std::string& matchId, const std::string& teamId) {
    return action(request_->pendingForMatchWithMatchID(matchId, teamId));
}

std::string KivoraMatchManager::leaveForMatchWithMatchID(const std::string& matchId, const std::string& teamId,
                                                         const std::string& leaveReason) {
    return action(request_->leaveForMatchWithMatchID(matchId, teamId, leaveReason));
}

std::string KivoraMatchManager::signUpCancelForMatchWithMatchID(const std::string& matchId, const std::string& teamId) {
    return action(request_->cancelSignUpForMatchWithMatchID(matchId, teamId));
}

// Time windows.

bool KivoraMatchManager::isFortyFiveMinutesTillMatch(base::Date start, base::Date now) {
    // There is no upper limit: this stays true long after the match is over.
    return minutesSince(start, now) >= -45;
}

bool KivoraMatchManager::isMatchInGame(base::Date start, base::Date now) {
    const float m = minutesSince(start, now);
    // Meets isTwoHoursFromMatchBegin without a gap or an overlap: exactly 120 minutes belongs
    // here, anything above it there.
    return m >= -45 && m <= 120;
}

bool KivoraMatchManager::isTwoHoursFromMatchBegin(base::Date start, base::Date now) {
    return minutesSince(start, now) > 120;
}

bool KivoraMatchManager::hasGameBegan(base::Date start, base::Date now) {
    const float m = minutesSince(start, now);
    // The start itself is excluded, so at 0 minutes this is false while isMatchInGame is true.
    return m > 0 && m <= 120;
}

bool KivoraMatchManager::isThreeDaysAfterMatchBegin(base::Date start, base::Date now) {
    const float h = hoursSince(start, now);
    // Measures elapsed time, not calendar days: a start on Monday at 18:00 counts until Thursday
    // at 20:00, 72 + 2 hours later.
    return h > 0 && h <= 74;
}

bool KivoraMatchManager::isTwoDaysAfterMatchBegin(base::Date start, base::Date now) const {
    const float h = hoursSince(start, now);
    // Works like the three-day window with 48 + 2 hours: Monday 18:00 lasts until Wednesday 20:00.
    return h > 0 && h <= 50;
}

namespace {

// Local day numbers in the device zone. Every card asks, so the zone is built once per thread and
// again only when the device's zone setting changes.
class DeviceDays {
public:
    // Shifts the moment by the zone's offset and counts whole days since 1970. At an offset of one
    // hour, 23:30 UTC on day 0 is 00:30 local time and gives day 1. Nothing is returned if the
    // zone or its offset cannot be had.
    std::optional<std::int64_t> dayOf(base::Date date) {
        std::string setting = base::DeviceSettings::timeZone();
        if (!zone_ || setting != setting_) {
            // createTimeZone hands over ownership, and reset() frees the zone built for the
            // earlier setting.
            zone_.reset(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(base::effectiveTimeZone({}))));
            setting_ = std::move(setting);
        }
        if (!zone_) return std::nullopt;
        // ICU dates are in milliseconds. Both floors round down, so a moment just before 1970
        // falls on day -1 instead of being cut to day 0.
        const auto ms = std::chrono::floor<std::chrono::milliseconds>(date);
        std::int32_t raw = 0, dst = 0;
        UErrorCode status = U_ZERO_ERROR;
        // false says the date is in UTC, not local wall time. raw and dst come back separately,
        // and only their sum is the full offset at that moment.
        zone_->getOffset(static_cast<UDate>(ms.time_since_epoch().count()), false, raw, dst, status);
        if (U_FAILURE(status)) return std::nullopt;
        const auto local = ms + std::chrono::milliseconds(raw + dst);
        return std::chrono::floor<std::chrono::days>(local).time_since_epoch().count();
    }

private:
    // The setting zone_ was built from, kept as read from the device so that a change is noticed
    // without resolving the zone again.
    std::string setting_;
    std::unique_ptr<icu::TimeZone> zone_;
};

}  // namespace

bool KivoraMatchManager::isToday(base::Date start, base::Date now) {
    // dayOf() changes its cache without a lock, so each thread needs an instance of its own.
    thread_local DeviceDays days;
    // Two unknown days do not count as equal: if either is missing, the answer is false.
    const auto a = days.dayOf(start), b = days.dayOf(now);
    return a && b && *a == *b;
}
