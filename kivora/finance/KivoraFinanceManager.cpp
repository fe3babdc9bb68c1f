/*
 * Keeps the team's finance units, the user's own fees and the members in arrears as loaded from
 * the server, and answers a table's questions about them by section and row. A page load has three
 * steps: take a ticket, fetch and decode the reply without touching the lists, then apply it if
 * the ticket still counts. loading_ lets one request at a time use the controller; mutex_ guards
 * the lists, groupings and loaders and is not held during a request. Where both are held, loading_
 * is taken first.
 */
#include "kivora/finance/KivoraFinanceManager.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "kivora/finance/KivoraFinanceUnitModel.h"
#include "kivora/finance/KivoraMyFundUnitModel.h"
#include "kivora/finance/KivoraTeamFinanceDetailModel.h"
#include "kivora/model/KivoraFeeListMember.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/net/ListReply.h"

using nlohmann::json;

namespace {

// The request takes an int: -5 becomes 0 and 3000000000 becomes 2147483647, where a plain cast
// could give a negative start.
int startOf(std::int64_t start) {
    return static_cast<int>(std::clamp<std::int64_t>(start, 0, std::numeric_limits<int>::max()));
}

// Elements that are no objects are passed over, so a list of one object, a text and a number gives
// one record. Anything but a list, null included, gives none.
template <class Record>
std::vector<std::shared_ptr<Record>> recordsOf(const json& list) {
    std::vector<std::shared_ptr<Record>> out;
    if (!list.is_array()) return out;
    out.reserve(list.size());
    for (const json& e : list)
        if (e.is_object()) out.push_back(std::make_shared<Record>(e));
    return out;
}

// Leaves in `list` only the elements that can be rows (a record whose id, when there, is a
// number: a unit without one would be deleted as unit 0). False when it is no list, or when none
// of its elements is a row.
bool keepRows(json& list) {
    // Null passes as a page without rows and stays null; recordsOf makes an empty list of it.
    if (list.is_null()) return true;
    if (!list.is_array()) return false;
    // Tells an empty page from one whose elements were all unusable. An empty list passes, [3,
    // "x"] loses both elements and fails, and [3, {"id": 7}] passes with one row.
    const bool hadAny = !list.empty();
    json rows = json::array();
    for (json& e : list)
        if (ListReply::numbered(e, "id")) rows.push_back(std::move(e));
    list = std::move(rows);
    return !hadAny || !list.empty();
}

// The same on the "datas" of a whole team reply.
bool keepUnits(json& reply) {
    // A reply that is no object, or has no such key, passes unchanged; the model decodes it as it
    // stands.
    if (!reply.is_object()) return true;
    auto it = reply.find("datas");
    return it == reply.end() || keepRows(*it);
}

// Outside the list the result is T(), which is null for the shared pointers kept here. The sign is
// tested first, because -1 as an unsigned number would be a huge index.
template <class T>
T at(const std::vector<T>& list, std::int64_t index) {
    return index >= 0 && static_cast<std::uint64_t>(index) < list.size() ? list[static_cast<std::size_t>(index)] : T();
}

// Table sections count from 1 on the groupings below the overview's header.
std::optional<std::size_t> fromTableSection(std::int64_t section) {
    // Section 1 is group 0. Section 0 and below have no group, which the helpers below turn into 0
    // rows, no title or a null unit.
    if (section < 1) return std::nullopt;
    return static_cast<std::size_t>(section - 1);
}
// For a grouping whose first group is section 0.
std::optional<std::size_t> fromSection(std::int64_t section) {
    if (section < 0) return std::nullopt;
    return static_cast<std::size_t>(section);
}

std::int64_t countIn(const FinanceMonthGrouping& g, std::optional<std::size_t> index) {
    const auto* units = index ? g.group(*index) : nullptr;
    return units ? static_cast<std::int64_t>(units->size()) : 0;
}
std::optional<std::string> titleIn(const FinanceMonthGrouping& g, std::optional<std::size_t> index) {
    return index ? g.title(*index) : std::nullopt;
}
KivoraFinanceManager::Unit unitIn(const FinanceMonthGrouping& g, std::optional<std::size_t> index, std::int64_t row) {
    if (!index || row < 0) return nullptr;
    return g.unit(*index, static_cast<std::size_t>(row));
}

}  // namespace

namespace {

// The units are copied as pointers, so summary, list and grouping share the same objects. The
// summary must not be null.
KivoraFinanceManager::TeamPage pageOf(std::shared_ptr<KivoraTeamFinanceDetailModel> summary) {
    KivoraFinanceManager::TeamPage page;
    page.summary = std::move(summary);
    if (page.summary->financeUnitArray) page.units = *page.summary->financeUnitArray;
    for (const KivoraFinanceManager::Unit& u : page.units) page.grouping.add(u);
    return page;
}

}  // namespace

KivoraFinanceManager::TeamPage KivoraFinanceManager::decodeTeamPage(const json& reply) {
    return pageOf(std::make_shared<KivoraTeamFinanceDetailModel>(reply));
}

// Takes the reply over instead of copying it; fetchTeamPage uses this one, as it is done with its
// reply by then.
KivoraFinanceManager::TeamPage KivoraFinanceManager::decodeTeamPage(json&& reply) {
    return pageOf(std::make_shared<KivoraTeamFinanceDetailModel>(std::move(reply)));
}

KivoraFinanceManager::KivoraFinanceManager() : request_(std::make_unique<KivoraRequestController>()) {}
KivoraFinanceManager::~KivoraFinanceManager() = default;

// The text goes with the request just made, so the callers read it while they still hold loading_;
// another request could change it afterwards.
std::string KivoraFinanceManager::failureText() const {
    const std::string& text = request_->requestFailMsg();
    return text.empty() ? kFallbackFailure : text;
}

std::optional<ListLoader::Ticket> KivoraFinanceManager::ticketFor(ListLoader& loader, bool more,
                                                                   const std::string& query) {
    // more() may give no ticket, and the callers then answer kNothingAsked without a request. A
    // reload is told what it is for: the team id, or an empty text for the user's own fees.
    std::lock_guard lock(mutex_);
    if (more) return loader.more();
    return loader.reload(query);
}

// Called with mutex_ held. The loader still counts a late reply, but its contents are dropped.
bool KivoraFinanceManager::current(ListLoader& loader, const ListLoader::Ticket& ticket) {
    if (loader.isCurrent(ticket)) return true;
    loader.countReply();
    return false;
}

// The four values are read under one lock, so they describe the same moment.
KivoraFinanceManager::Load KivoraFinanceManager::loadOf(const ListLoader& loader) const {
    std::lock_guard lock(mutex_);
    return {loader.outcome(), loader.showsFailureFace(), loader.loadingFirstPage(), loader.failureText(kFallbackFailure)};
}

KivoraFinanceManager::Load KivoraFinanceManager::teamLoad() const { return loadOf(teamLoader_); }
KivoraFinanceManager::Load KivoraFinanceManager::myFeesLoad() const { return loadOf(myFeesLoader_); }

// --- The team's units --------------------------------------------------------------------------

std::string KivoraFinanceManager::refreshTeamFiananceUnitWithTeamId(std::int64_t teamId) {
    return loadTeamPage(teamId, false);
}

std::string KivoraFinanceManager::loadMoreTeamFinanceUnitWthTeamId(std::int64_t teamId) {
    return loadTeamPage(teamId, true);
}

std::string KivoraFinanceManager::loadTeamPage(std::int64_t teamId, bool more) {
    const auto ticket = beginTeamLoad(teamId, more);
    if (!ticket) return kNothingAsked;
    return applyTeamPage(*ticket, fetchTeamPage(teamId, *ticket));
}

std::optional<ListLoader::Ticket> KivoraFinanceManager::beginTeamLoad(std::int64_t teamId, bool more) {
    return ticketFor(teamLoader_, more, std::to_string(teamId));
}

KivoraFinanceManager::TeamReply KivoraFinanceManager::fetchTeamPage(std::int64_t teamId,
                                                                    const ListLoader::Ticket& ticket) {
    TeamReply out;
    // Held to the end, so that the failure text read below is that of this request and not of
    // another.
    std::lock_guard load(loading_);
    {
        // Superseded while it waited for the request controller: nothing to ask.
        std::lock_guard lock(mutex_);
        // The answer then has neither page nor failure text; applyTeamPage tests the ticket before
        // it looks at either.
        if (!teamLoader_.isCurrent(ticket)) return out;
    }
    auto reply = request_->getTeamFinanceListWithTeamId(teamId, startOf(ticket.page), kPageSize);
    if (reply && keepUnits(*reply)) {
        out.page = decodeTeamPage(std::move(*reply));
    } else {
        // A reply that came but is no book has no text of the controller's.
        out.failure = reply ? std::string(kFallbackFailure) : failureText();
    }
    return out;
}

// The ticket is tested again, since a newer load may have begun during the request. A failure
// leaves summary, list and grouping as they were.
std::string KivoraFinanceManager::applyTeamPage(const ListLoader::Ticket& ticket, TeamReply reply) {
    std::lock_guard lock(mutex_);
    if (!current(teamLoader_, ticket)) return kNothingAsked;
    if (!reply.page) {
        teamLoader_.fail(ticket, reply.failure);
        return reply.failure;
    }
    TeamPage& decoded = *reply.page;
    // A further page without units still brings its summary.
    teamFinanceDetail_ = std::move(decoded.summary);
    // An empty page has two meanings. When loading more it is the end, and the rows held stay; on
    // a reload the team has no units, and list and grouping are emptied together.
    if (decoded.units.empty()) {
        if (!ticket.replaces) {
            teamLoader_.succeed(ticket, teamFinanceList_.size());
            return kEndOfList;
        }
        teamFinanceList_.clear();
        teamFinanceUnitDictionary_ = {};
        teamLoader_.succeed(ticket, 0);
        return kEmptyFirstPage;
    }
    // List and grouping must hold the same units, because the filters read the one and the table
    // the other. A reload swaps in both as decoded; a further page is added to both unit by unit.
    if (ticket.replaces) {
        teamFinanceList_ = std::move(decoded.units);
        teamFinanceUnitDictionary_ = std::move(decoded.grouping);
    } else {
        for (const Unit& u : decoded.units) {
            teamFinanceList_.push_back(u);
            teamFinanceUnitDictionary_.add(u);
        }
    }
    // The loader is told the total held, not the size of the page: 20 rows and a further 5 make
    // 25.
    teamLoader_.succeed(ticket, teamFinanceList_.size());
    return kLoaded;
}

std::shared_ptr<KivoraTeamFinanceDetailModel> KivoraFinanceManager::getTeamFinanceDetailModel() const {
    std::lock_guard lock(mutex_);
    return teamFinanceDetail_;
}

// Counts the groups alone. With 3 of them the section arguments below run from 1 to 3.
std::int64_t KivoraFinanceManager::getTeamFinanceListSectionCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::int64_t>(teamFinanceUnitDictionary_.count());
}

std::int64_t KivoraFinanceManager::getTeamFinanceUnitNumberInSection(std::int64_t section) const {
    std::lock_guard lock(mutex_);
    return countIn(teamFinanceUnitDictionary_, fromTableSection(section));
}

std::optional<std::string> KivoraFinanceManager::getTitleForTeamFinanceType(std::int64_t section) const {
    std::lock_guard lock(mutex_);
    return titleIn(teamFinanceUnitDictionary_, fromTableSection(section));
}

KivoraFinanceManager::Unit KivoraFinanceManager::getTeamFinanceUnitAtSection(std::int64_t section,
                                                                             std::int64_t index) const {
    std::lock_guard lock(mutex_);
    return unitIn(teamFinanceUnitDictionary_, fromTableSection(section), index);
}

// The vector is a copy that can be walked without the lock; the units in it are still the shared
// ones.
std::vector<KivoraFinanceManager::Unit> KivoraFinanceManager::teamFinanceList() const {
    std::lock_guard lock(mutex_);
    return teamFinanceList_;
}

// --- The filtered groupings --------------------------------------------------------------------

void KivoraFinanceManager::filterDevidenUnit() {
    // Built aside from the units loaded so far, then moved in. A load does not refresh it, so this
    // has to run again before newly loaded units show in the filtered sections.
    std::lock_guard lock(mutex_);
    FinanceMonthGrouping g;
    for (const Unit& u : teamFinanceList_)
        if (u->financeType == 0) g.add(u);
    teamFinanceDevidenDictionary_ = std::move(g);
}

std::int64_t KivoraFinanceManager::getDevidenTypeFinanceSectionCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::int64_t>(teamFinanceDevidenDictionary_.count());
}

// Sections count from 0 here, unlike those of the whole list and of the unpaid grouping.
std::int64_t KivoraFinanceManager::getDevidenTypeFinanceUnitNumberInSection(std::int64_t section) const {
    std::lock_guard lock(mutex_);
    return countIn(teamFinanceDevidenDictionary_, fromSection(section));
}

std::optional<std::string> KivoraFinanceManager::getTitleForDevidenType(std::int64_t section) const {
    std::lock_guard lock(mutex_);
    return titleIn(teamFinanceDevidenDictionary_, fromSection(section));
}

KivoraFinanceManager::Unit KivoraFinanceManager::getDevidenFinanceUnitAtSection(std::int64_t section,
                                                                                std::int64_t index) const {
    std::lock_guard lock(mutex_);
    return unitIn(teamFinanceDevidenDictionary_, fromSection(section), index);
}

void KivoraFinanceManager::filterUnpayedUnit() {
    std::lock_guard lock(mutex_);
    FinanceMonthGrouping g;
    // Each unit is asked when the filter runs, so one settled later stays in the grouping until
    // the next run.
    for (const Unit& u : teamFinanceList_)
        if (u->isOutstanding()) g.add(u);
    unpayedUnitDcitionary_ = std::move(g);
}

std::int64_t KivoraFinanceManager::getUnpayedTypeFinanceScetionCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::int64_t>(unpayedUnitDcitionary_.count());
}

std::int64_t KivoraFinanceManager::getUnpayedUnitNumberInSection(std::int64_t section) const {
    std::lock_guard lock(mutex_);
    return countIn(unpayedUnitDcitionary_, fromTableSection(section));
}

std::optional<std::string> KivoraFinanceManager::getTitleForUnpayedType(std::int64_t section) const {
    std::lock_guard lock(mutex_);
    return titleIn(unpayedUnitDcitionary_, fromTableSection(section));
}

KivoraFinanceManager::Unit KivoraFinanceManager::getUnpayedFinanceUnitAtSection(std::int64_t section,
                                                                                std::int64_t index) const {
    std::lock_guard lock(mutex_);
    return unitIn(unpayedUnitDcitionary_, fromTableSection(section), index);
}

// --- The user's own fees -----------------------------------------------------------------------

std::string KivoraFinanceManager::refreshMyFinanceUnit() { return loadMyFees(false); }
std::string KivoraFinanceManager::loadMoreMyFiananceUnit() { return loadMyFees(true); }

std::string KivoraFinanceManager::loadMyFees(bool more) {
    const auto ticket = beginMyFeesLoad(more);
    if (!ticket) return kNothingAsked;
    return applyMyFeesPage(*ticket, fetchMyFeesPage(*ticket));
}

std::optional<ListLoader::Ticket> KivoraFinanceManager::beginMyFeesLoad(bool more) {
    return ticketFor(myFeesLoader_, more, {});
}

KivoraFinanceManager::MyFeesReply KivoraFinanceManager::fetchMyFeesPage(const ListLoader::Ticket& ticket) {
    MyFeesReply out;
    std::lock_guard load(loading_);
    {
        std::lock_guard lock(mutex_);
        if (!myFeesLoader_.isCurrent(ticket)) return out;
    }
    auto list = request_->getMyFinanceUnitsWithStart(startOf(ticket.page), kPageSize);
    // A list of another type is a failure of the request already.
    if (list && keepRows(*list)) out.fees = recordsOf<KivoraMyFundUnitModel>(*list);
    // fees is set for an empty list too, which makes an empty page a success. It stays unset when
    // the request failed or the list held nothing usable.
    if (!out.fees) out.failure = list ? std::string(kFallbackFailure) : failureText();
    return out;
}

std::string KivoraFinanceManager::applyMyFeesPage(const ListLoader::Ticket& ticket, MyFeesReply reply) {
    std::lock_guard lock(mutex_);
    if (!current(myFeesLoader_, ticket)) return kNothingAsked;
    if (!reply.fees) {
        myFeesLoader_.fail(ticket, reply.failure);
        return reply.failure;
    }
    // Handled before apply, so an empty further page leaves the list alone and is reported as its
    // end.
    if (reply.fees->empty() && !ticket.replaces) {
        myFeesLoader_.succeed(ticket, myFinanceUnitList_.size());
        return kEndOfList;
    }
    // The loader updates the list it is handed, and the line below asks that list, after the
    // change, whether there is anything to show.
    myFeesLoader_.apply(ticket, myFinanceUnitList_, std::move(reply.fees));
    return myFinanceUnitList_.empty() ? kEmptyFirstPage : kLoaded;
}

std::int64_t KivoraFinanceManager::getMyFinanceUnitCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::int64_t>(myFinanceUnitList_.size());
}

KivoraFinanceManager::MyFee KivoraFinanceManager::getMyFianceUnitAtIndex(std::int64_t index) const {
    std::lock_guard lock(mutex_);
    return at(myFinanceUnitList_, index);
}

// --- Arrears and the reminder ------------------------------------------------------------------

std::string KivoraFinanceManager::receiveFinanceAlertMemberList(std::int64_t teamId) {
    std::lock_guard load(loading_);
    const auto list = request_->getFinanceAlertMemberListWithTeamId(teamId);
    // Returns before the list is touched, so the earlier members and their ticks stay.
    if (!list) return failureText();
    auto members = recordsOf<KivoraFeeListMember>(*list);
    // Everyone starts unticked, and this is done before the getters can hand the records out.
    for (const Member& m : members) m->isSelected = false;

    // Taken after the request and for the swap alone, so the getters do not wait on the network.
    std::lock_guard lock(mutex_);
    financeAlertMemberList_ = std::move(members);
    return financeAlertMemberList_.empty() ? kEmptyFirstPage : kLoaded;
}

std::int64_t KivoraFinanceManager::getFinanceAlertMemberCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::int64_t>(financeAlertMemberList_.size());
}

// Hands out the shared record: a tick set on it is what sendFinanceAlertWithTeamId reads later.
KivoraFinanceManager::Member KivoraFinanceManager::getFinanceAlertListMemberAtIndex(std::int64_t index) const {
    std::lock_guard lock(mutex_);
    return at(financeAlertMemberList_, index);
}

std::string KivoraFinanceManager::sendFinanceAlertWithTeamId(std::int64_t teamId) {
    std::string ids;
    {
        // The block frees mutex_ before loading_ is waited for; holding both in this order, the
        // reverse of the other methods, could block two threads on each other. Ticked users 12 and
        // 15 give "12,15".
        std::lock_guard lock(mutex_);
        for (const Member& m : financeAlertMemberList_) {
            if (!m->isSelected) continue;
            if (!ids.empty()) ids += ",";
            ids += std::to_string(m->userId);
        }
    }
    // With nobody ticked no request is sent.
    if (ids.empty()) return kNobodyTicked;
    std::lock_guard load(loading_);
    return request_->sendFinanceAlertWithTeamId(teamId, ids);
}

// --- Keys and the page counter -----------------------------------------------------------------

std::optional<std::string> KivoraFinanceManager::getKeyStrInDictFromDateString(const std::optional<std::string>& date) {
    return FinanceMonthGrouping::monthKey(date);
}

// The loader's page is a start row, as the requests use it; with a page size of 20, a start of 40
// gives 2.
std::int32_t KivoraFinanceManager::pageNum() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::int32_t>(teamLoader_.page() / kPageSize);
}
