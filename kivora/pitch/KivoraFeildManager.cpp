/*
 * Turns fetched pages into result codes and list changes, and keeps the history records in a
 * property list file. Searching and loading more differ in the ticket they take from the loader;
 * both then run fetchPage and hand the page to applyPage, which favourites go through too, with
 * sorting off. The history half works on fieldsList_ alone and shares nothing with the paging. A
 * save writes that whole list over the file, so the history must be read before it is changed and
 * saved.
 */
#include "kivora/pitch/KivoraFeildManager.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/PropertyList.h"
#include "base/Sandbox.h"
#include "kivora/location/CLocationUtil.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/net/KivoraRequestController.h"

KivoraFeildManager::KivoraFeildManager() : requestController_(std::make_unique<KivoraRequestController>()) {}

// Defined here because the header only declares KivoraRequestController, and the unique_ptr needs
// the full type to delete it.
KivoraFeildManager::~KivoraFeildManager() = default;

void KivoraFeildManager::sortNearestFirst(Pitches& pitches, const kit::Coordinate& origin) {
    ModelPitch::sortByDistance(pitches, origin);
}

// Reads the position at each sort, so pitches loaded earlier are ranked again from where the
// holder is now.
void KivoraFeildManager::sortSearchResults() {
    const CLocationUtil& holder = CLocationUtil::sharedInstance();
    sortNearestFirst(searchResultList_, {holder.latitude(), holder.longtitude()});
}

std::string KivoraFeildManager::failureText() const {
    const std::string& text = requestController_->requestFailMsg();
    return text.empty() ? kRequestFailed : text;
}

std::optional<KivoraFeildManager::Pitches> KivoraFeildManager::fetchPage(const ListLoader::Ticket& ticket,
                                                                         const Position& position) {
    // Counts pages, not rows: page 2 starts at 40 even if pitches were left out of the pages
    // before it.
    const int start = static_cast<int>(ticket.page) * kPageSize;
    if (position)
        return requestController_->getNearByFeildListWithKeyWord(ticket.query, start, kPageSize, position->first,
                                                                 position->second);
    return requestController_->getFeildSearchListWithKeyWord(ticket.query, start, kPageSize);
}

std::string KivoraFeildManager::applyPage(const ListLoader::Ticket& ticket, std::optional<Pitches> page, bool sort) {
    // Comes before anything touches the list, since a stale page may belong to another keyword.
    if (!loader_.isCurrent(ticket)) {
        loader_.countReply();
        return kSuperseded;
    }
    std::string failure;
    if (page) {
        // The lenient readers map a wrong-typed id to no id: such a pitch cannot be shown.
        const bool arrived = !page->empty();
        std::erase_if(*page, [](const std::shared_ptr<ModelPitch>& p) { return !p || p->pitchId <= 0; });
        // Tells a page emptied by the filter from one that came empty: the first is a failure, the
        // second means the end of the list.
        if (arrived && page->empty()) page.reset();
    } else {
        failure = failureText();
    }
    if (!page) {
        // Only the filtered page gets here without a text, as failureText has its own fallback.
        if (failure.empty()) failure = kRequestFailed;
        loader_.fail(ticket, failure);
        return failure;
    }
    if (page->empty()) {
        if (ticket.replaces) searchResultList_.clear();
        loader_.ended(ticket);
        return ticket.replaces ? kEmptyFirstPage : kEndOfList;
    }
    std::optional<Pitches> arrived(std::move(*page));
    // The list is moved out for the loader to change and moved back afterwards; nothing may read
    // searchResultList_ in between.
    Pitches shown = std::move(searchResultList_);
    loader_.apply(ticket, shown, std::move(arrived));
    searchResultList_ = std::move(shown);
    // Sorts the whole list, so a near pitch from a later page can move ahead of earlier ones.
    if (sort) sortSearchResults();
    return kSuccess;
}

std::string KivoraFeildManager::search(const std::string& keyword, const Position& position) {
    // Set before the fetch, so the new keyword stays even when the search fails.
    searchKeyWord_ = keyword;
    const auto ticket = loader_.reload(keyword);
    return applyPage(ticket, fetchPage(ticket, position));
}

std::string KivoraFeildManager::more(const Position& position) {
    auto ticket = loader_.more();
    // A blocking owner has no load on the way; one that fetches elsewhere does not come here.
    if (!ticket) return kSuperseded;
    return applyPage(*ticket, fetchPage(*ticket, position));
}

std::string KivoraFeildManager::receiveFeildDataWithKeyWord(const std::string& keyword) { return search(keyword, {}); }

std::string KivoraFeildManager::receiveFeildDataWithKeyWord(const std::string& keyword, float lon, float lat) {
    return search(keyword, std::pair{lon, lat});
}

std::string KivoraFeildManager::loadMoreSearchResultFeild() { return more({}); }

std::string KivoraFeildManager::loadMoreSearchResultFeild(float lon, float lat) { return more(std::pair{lon, lat}); }

std::string KivoraFeildManager::receiveCollectionFeildList() {
    const auto ticket = loader_.reload();
    return applyPage(ticket, requestController_->getUserCollectionFeildList(), false);
}

std::shared_ptr<ModelPitch> KivoraFeildManager::getSearchResultFeildAtIndex(std::int32_t index) const {
    // The negative check must precede the cast, which would turn -1 into a huge index.
    if (index < 0 || index >= getSearchFeildListCount()) return nullptr;
    return searchResultList_[static_cast<std::size_t>(index)];
}

void KivoraFeildManager::addSearchFeildToList(std::shared_ptr<ModelPitch> pitch) {
    searchResultList_.push_back(std::move(pitch));
}

std::filesystem::path KivoraFeildManager::historyPath() { return base::Sandbox::documents() / kHistoryFile; }

bool KivoraFeildManager::readHistroyFeild() {
    // Reading again replaces the records instead of doubling them.
    fieldsList_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(historyPath(), ec)) {
        const auto seed = base::Bundle::pathForResource(kHistoryFile, "plist");
        if (seed.empty()) return true;
        const auto root = base::PropertyList::readFile(seed);
        const base::List* outer = root ? root->list() : nullptr;
        if (!outer || outer->empty()) return true;
        // The seed is a list of lists; only its first element is stored, then read back below like
        // any saved history.
        base::PropertyList::writeFile(historyPath(), outer->front());
    }
    const auto root = base::PropertyList::readFile(historyPath());
    if (const base::List* list = root ? root->list() : nullptr)
        for (const auto& entry : *list)
            if (const base::Dictionary* d = entry.dictionary()) fieldsList_.push_back(KRFeild::initWithData(*d));
    return true;
}

// Sorts the member itself, so an index or pointer taken earlier may refer to another record
// afterwards. Equal times keep their order.
void KivoraFeildManager::saveHistoryFeildFile() {
    std::stable_sort(fieldsList_.begin(), fieldsList_.end(),
                     [](const KRFeild& a, const KRFeild& b) { return a.compareWithLastGameTime(b) < 0; });
    base::List list;
    list.reserve(fieldsList_.size());
    for (const auto& f : fieldsList_) list.emplace_back(f.toDictionary());
    base::PropertyList::writeFile(historyPath(), base::Value(std::move(list)));
}

void KivoraFeildManager::addNewFeildToList(const KRFeild& feild) {
    // Records without an id are added each time, while a listed id keeps its first record
    // unchanged.
    if (feild.feildID && !feild.feildID->empty()) {
        const bool listed = std::any_of(fieldsList_.begin(), fieldsList_.end(),
                                        [&](const KRFeild& f) { return f.feildID == feild.feildID; });
        if (listed) return;
    }
    fieldsList_.push_back(feild);
}

// Growing the vector can move the records, so pointers from getHistoryFeildAtIndex must not be
// kept across it.
void KivoraFeildManager::addFeildToList(const KRFeild& feild) { fieldsList_.push_back(feild); }

const KRFeild* KivoraFeildManager::getHistoryFeildAtIndex(std::int32_t index) const {
    if (index < 0 || index >= getHistoryFeildListCount()) return nullptr;
    return &fieldsList_[static_cast<std::size_t>(index)];
}

KRFeild* KivoraFeildManager::getHistoryFeildAtIndex(std::int32_t index) {
    // as_const picks the const overload; without it the method would call itself endlessly.
    // Casting const away is allowed because this object is not const.
    return const_cast<KRFeild*>(std::as_const(*this).getHistoryFeildAtIndex(index));
}
