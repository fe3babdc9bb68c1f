#include "kivora/match/KivoraMatchManager.h"

#include <nlohmann/json.hpp>

#include "base/DateFormatter.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/NewsModel.h"
#include "kivora/net/KivoraRequestController.h"

using nlohmann::json;

namespace {

constexpr std::int64_t kActivity = 128;

// Coming matches, started games and scored ones; started activities and anything else are left out.
bool shownOnMainPage(const ModelMatch& m) {
    switch (m.matchRunState) {
    case 0:
    case 3:
        return true;
    case 1:
        return m.matchType != kActivity;
    default:
        return false;
    }
}

const json* arrayAt(const json& reply, const char* key) {
    auto it = reply.find(key);
    return it != reply.end() && it->is_array() ? &*it : nullptr;
}

}  // namespace

KivoraMatchManager::KivoraMatchManager() : request_(std::make_unique<KivoraRequestController>()) {}
KivoraMatchManager::~KivoraMatchManager() = default;

std::string KivoraMatchManager::receiveMainPageTeamScheduleAndTweeets(const std::string& teamId) {
    currentMatches_.clear();
    historyMatches_.clear();
    if (teamId == "0") {
        tweets_.clear();
        return "0";
    }
    // A refused reply leaves no text of its own; an older call's text must not stand for it.
    request_->setRequestFailMsg({});
    request_->reponseUnpacker().setServerReturnError({});
    const auto reply = request_->geTeamScheduleAndTweetsListWithTeamId(teamId);
    if (!reply || !reply->is_object()) {
        const std::string& text = request_->requestFailMsg();
        return text.empty() ? kFallbackFailure : text;
    }
    if (const json* matches = arrayAt(*reply, "matches"))
        for (const json& entry : *matches) {
            // An entry that is no record would make a card without a match behind it.
            if (!entry.is_object()) continue;
            auto match = ModelMatch::initWithData(&entry);
            if (match && shownOnMainPage(*match)) currentMatches_.push_back(std::move(match));
        }
    std::vector<std::shared_ptr<NewsModel>> tweets;
    if (const json* posts = arrayAt(*reply, "tweets"))
        for (const json& entry : *posts) {
            if (!entry.is_object()) continue;
            auto post = std::make_shared<NewsModel>();
            post->setValuesForKeysWithDictionary(entry);
            tweets.push_back(std::move(post));
        }
    tweets_ = std::move(tweets);
    return "0";
}

std::string KivoraMatchManager::signUpForMatchWithMatchID(const std::string& matchId, const std::string& teamId) {
    return request_->signUpForMatchWithMatchID(matchId, teamId);
}

std::string KivoraMatchManager::pendingForMatchWithMatchID(const std::string& matchId, const std::string& teamId) {
    return request_->pendingForMatchWithMatchID(matchId, teamId);
}

std::string KivoraMatchManager::leaveForMatchWithMatchID(const std::string& matchId, const std::string& teamId,
                                                         const std::string& leaveReason) {
    return request_->leaveForMatchWithMatchID(matchId, teamId, leaveReason);
}

bool KivoraMatchManager::isMatchInGame(base::Date start, base::Date now) {
    const float minutes = static_cast<float>(std::chrono::duration<double>(now - start).count() / 60);
    return minutes >= -45 && minutes <= 120;
}

bool KivoraMatchManager::isToday(base::Date start, base::Date now) {
    const base::DateFormatter day("yyyy-MM-dd");
    return day.format(start) == day.format(now);
}
