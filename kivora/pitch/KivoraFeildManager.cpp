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

KivoraFeildManager::~KivoraFeildManager() = default;

void KivoraFeildManager::sortNearestFirst(Pitches& pitches, const kit::Coordinate& origin) {
    ModelPitch::sortByDistance(pitches, origin);
}

void KivoraFeildManager::sortSearchResults() {
    const CLocationUtil& holder = CLocationUtil::sharedInstance();
    sortNearestFirst(searchResultList_, {holder.latitude(), holder.longtitude()});
}

std::string KivoraFeildManager::applyPage(const std::optional<Pitches>& page, bool sort) {
    if (!page) {
        const std::string& text = requestController_->requestFailMsg();
        return text.empty() ? kRequestFailed : text;
    }
    if (page->empty()) {
        if (pageNum_ != 0) return kEndOfList;
        searchResultList_.clear();
        return kEmptyFirstPage;
    }
    if (pageNum_ == 0) searchResultList_.clear();
    searchResultList_.insert(searchResultList_.end(), page->begin(), page->end());
    if (sort) sortSearchResults();
    return kSuccess;
}

std::string KivoraFeildManager::receiveFeildDataWithKeyWord(const std::string& keyword) {
    searchKeyWord_ = keyword;
    return applyPage(requestController_->getFeildSearchListWithKeyWord(keyword, pageNum_ * kPageSize, kPageSize),
                     true);
}

std::string KivoraFeildManager::receiveFeildDataWithKeyWord(const std::string& keyword, float lon, float lat) {
    searchKeyWord_ = keyword;
    return applyPage(
        requestController_->getNearByFeildListWithKeyWord(keyword, pageNum_ * kPageSize, kPageSize, lon, lat), true);
}

std::string KivoraFeildManager::loadMoreSearchResultFeild() {
    ++pageNum_;
    return receiveFeildDataWithKeyWord(searchKeyWord_);
}

std::string KivoraFeildManager::receiveCollectionFeildList() {
    return applyPage(requestController_->getUserCollectionFeildList(), false);
}

std::shared_ptr<ModelPitch> KivoraFeildManager::getSearchResultFeildAtIndex(std::int32_t index) const {
    if (index < 0 || index >= getSearchFeildListCount()) return nullptr;
    return searchResultList_[static_cast<std::size_t>(index)];
}

void KivoraFeildManager::addSearchFeildToList(std::shared_ptr<ModelPitch> pitch) {
    searchResultList_.push_back(std::move(pitch));
}

std::filesystem::path KivoraFeildManager::historyPath() { return base::Sandbox::documents() / kHistoryFile; }

bool KivoraFeildManager::readHistroyFeild() {
    fieldsList_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(historyPath(), ec)) {
        const auto seed = base::Bundle::pathForResource(kHistoryFile, "plist");
        if (seed.empty()) return true;
        const auto root = base::PropertyList::readFile(seed);
        const base::List* outer = root ? root->list() : nullptr;
        if (!outer || outer->empty()) return true;
        base::PropertyList::writeFile(historyPath(), outer->front());
    }
    const auto root = base::PropertyList::readFile(historyPath());
    if (const base::List* list = root ? root->list() : nullptr)
        for (const auto& entry : *list)
            if (const base::Dictionary* d = entry.dictionary()) fieldsList_.push_back(KRFeild::initWithData(*d));
    return true;
}

void KivoraFeildManager::saveHistoryFeildFile() {
    std::stable_sort(fieldsList_.begin(), fieldsList_.end(),
                     [](const KRFeild& a, const KRFeild& b) { return a.compareWithLastGameTime(b) < 0; });
    base::List list;
    list.reserve(fieldsList_.size());
    for (const auto& f : fieldsList_) list.emplace_back(f.toDictionary());
    base::PropertyList::writeFile(historyPath(), base::Value(std::move(list)));
}

void KivoraFeildManager::addNewFeildToList(const KRFeild& feild) {
    if (feild.feildID && !feild.feildID->empty()) {
        const bool listed = std::any_of(fieldsList_.begin(), fieldsList_.end(),
                                        [&](const KRFeild& f) { return f.feildID == feild.feildID; });
        if (listed) return;
    }
    fieldsList_.push_back(feild);
}

void KivoraFeildManager::addFeildToList(const KRFeild& feild) { fieldsList_.push_back(feild); }

const KRFeild* KivoraFeildManager::getHistoryFeildAtIndex(std::int32_t index) const {
    if (index < 0 || index >= getHistoryFeildListCount()) return nullptr;
    return &fieldsList_[static_cast<std::size_t>(index)];
}

KRFeild* KivoraFeildManager::getHistoryFeildAtIndex(std::int32_t index) {
    return const_cast<KRFeild*>(std::as_const(*this).getHistoryFeildAtIndex(index));
}
