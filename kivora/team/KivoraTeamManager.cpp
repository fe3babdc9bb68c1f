#include "kivora/team/KivoraTeamManager.h"

#include "kivora/model/ModelSearchTeamInfo.h"
#include "kivora/model/ModelTeamMembers.h"
#include "kivora/net/KivoraRequestController.h"

namespace {

template <class List>
typename List::value_type at(const List* list, int index) {
    if (!list || index < 0 || static_cast<std::size_t>(index) >= list->size()) return nullptr;
    return (*list)[static_cast<std::size_t>(index)];
}

template <class List>
int countOf(const List* list) {
    return list ? static_cast<int>(list->size()) : 0;
}

}  // namespace

KivoraTeamManager::KivoraTeamManager() : requestController_(std::make_unique<KivoraRequestController>()) {}
KivoraTeamManager::~KivoraTeamManager() = default;

KivoraTeamManager::History* KivoraTeamManager::history() { return std::get_if<History>(&teamList_); }
const KivoraTeamManager::History* KivoraTeamManager::history() const { return std::get_if<History>(&teamList_); }
const KivoraTeamManager::Memberships* KivoraTeamManager::memberships() const {
    return std::get_if<Memberships>(&teamList_);
}

std::string KivoraTeamManager::receiveTeamDataWithKeyWord(const std::string& keyword) {
    searchKeyWord_ = keyword;
    return fetch(search_.reload(keyword));
}

std::string KivoraTeamManager::loadMoreSearchResultTeam() {
    // One operation at a time: nothing is on the way here.
    auto ticket = search_.more();
    return ticket ? fetch(*ticket) : std::string(kSearchFailed);
}

std::string KivoraTeamManager::fetch(const ListLoader::Ticket& ticket) {
    KivoraRequestController& request = *requestController_;
    const auto frame = request.frame();
    auto teams = request.getTeamSearchListWithKeyWord(ticket.query, static_cast<int>(ticket.page) * kPageSize, kPageSize);
    std::erase(teams, nullptr);
    // The search answers an empty list for a failure too: only a reply with status 0 is a page
    // without teams. A transport failure leaves the previous reply's status text behind.
    const bool emptyPage =
        teams.empty() && frame->receivedData.has_value() && request.reponseUnpacker().requestSuccess() == "0";
    if (teams.empty() && !emptyPage) {
        const std::string why = request.requestFailMsg().empty() ? kSearchFailed : request.requestFailMsg();
        search_.fail(ticket, why);
        return why;
    }
    if (!searchResultList_) searchResultList_.emplace();
    search_.apply(ticket, *searchResultList_, std::optional(std::move(teams)));
    if (!emptyPage) return kFound;
    return ticket.replaces ? kNothingFound : kAllLoaded;
}

int KivoraTeamManager::getSearchTeamListCount() const {
    return countOf(searchResultList_ ? &*searchResultList_ : nullptr);
}

std::shared_ptr<ModelSearchTeamInfo> KivoraTeamManager::getSearchResultTeamAtIndex(int index) const {
    return at(searchResultList_ ? &*searchResultList_ : nullptr, index);
}

bool KivoraTeamManager::readHistroyTeam() {
    History list;
    for (auto& team : KRTeam::readHistory()) list.push_back(std::make_shared<KRTeam>(std::move(team)));
    teamList_ = std::move(list);
    return true;
}

int KivoraTeamManager::getHistoryTeamListCount() const { return countOf(history()); }

std::shared_ptr<KRTeam> KivoraTeamManager::getHistoryTeamAtIndex(int index) const { return at(history(), index); }

void KivoraTeamManager::addNewTeamToList(const KRTeam& team) {
    if (const History* list = history(); list && !team.teamID.empty())
        for (const auto& listed : *list)
            if (listed && listed->teamID == team.teamID) return;
    addTeamToList(team);
}

void KivoraTeamManager::addTeamToList(const KRTeam& team) {
    if (!history()) teamList_ = History{};
    history()->push_back(std::make_shared<KRTeam>(team));
}

bool KivoraTeamManager::saveHistoryTeamFile() {
    if (!history()) teamList_ = History{};
    History& list = *history();
    KRTeam::sortByLastGameTime(list);
    std::vector<KRTeam> records;
    records.reserve(list.size());
    for (const auto& team : list)
        if (team) records.push_back(*team);
    return KRTeam::writeHistory(records);
}

std::string KivoraTeamManager::getAllUserTeams(const std::string& userId) {
    teamList_ = std::monostate{};
    auto teams = requestController_->userAllTeamListWihtUserId(userId);
    if (!teams) {
        requestFailMessage_ = requestController_->requestFailMsg();
        return requestFailMessage_;
    }
    const bool any = !teams->empty();
    teamList_ = std::move(*teams);
    return any ? kFound : kNothingFound;
}

int KivoraTeamManager::getUserAllTeamCount() const { return countOf(memberships()); }

std::shared_ptr<ModelTeamMembers> KivoraTeamManager::getTeamAtIndex(int index) const { return at(memberships(), index); }
