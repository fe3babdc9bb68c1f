#include "kivora/player/KivoraRankManager.h"

#include <nlohmann/json.hpp>

#include "kivora/net/KivoraResponseUnpacker.h"

std::shared_ptr<KivoraRankManager> KivoraRankManager::initRankManager() {
    return std::make_shared<KivoraRankManager>();
}

std::size_t KivoraRankManager::listIndex(std::int64_t catagory) {
    if (catagory == 0) return 0;
    return catagory == 1 ? 1 : 2;
}

std::string KivoraRankManager::refreshTeamRankDataWithTeamId(std::int64_t teamId, int type, int catagory,
                                                             int rankClass) {
    return store(teamId, type, catagory, rankClass, 0);
}

std::string KivoraRankManager::loadMoreTeamRankDataWithTeamId(std::int64_t teamId, int type, int catagory,
                                                              int rankClass) {
    const std::string result = store(teamId, type, catagory, rankClass, 1);
    // The page counter follows what was loaded, so a failed page is asked again.
    if (result != kSuccess) {
        std::lock_guard lock(mutex_);
        if (query_.pageNum > 0) --query_.pageNum;
    }
    return result;
}

std::string KivoraRankManager::store(std::int64_t teamId, int type, int catagory, int rankClass, int pageStep) {
    {
        std::lock_guard lock(mutex_);
        query_.teamId = teamId;
        query_.type = type;
        query_.catagory = catagory;
        query_.rankClass = rankClass;
        query_.pageNum = pageStep == 0 ? 0 : query_.pageNum + pageStep;
    }
    return receiveTeamRankData();
}

std::string KivoraRankManager::receiveTeamRankData() {
    Query q;
    {
        std::lock_guard lock(mutex_);
        q = query_;
    }
    const auto reply = requestController_.getTeamRankDataWithTeamId(
        q.teamId, static_cast<int>(q.type), static_cast<int>(q.catagory), static_cast<int>(q.pageNum * kPageSize),
        kPageSize, static_cast<int>(q.rankClass));
    if (!reply) return requestController_.requestFailMsg();
    Page page = pageOf(*reply, q.rankClass != 0);
    if (!page.failure.empty()) return page.failure;
    std::lock_guard lock(mutex_);
    if (page.own) userRankModel_ = std::move(page.own);
    List& list = lists_[listIndex(q.catagory)];
    list.insert(list.end(), std::make_move_iterator(page.rows.begin()), std::make_move_iterator(page.rows.end()));
    return kSuccess;
}

KivoraRankManager::Page KivoraRankManager::pageOf(const nlohmann::json& reply, bool players) {
    Page page;
    if (auto own = reply.find("myRanking"); own != reply.end() && own->is_object())
        page.own = std::make_shared<const RankUserModel>(RankUserModel::initWithData(*own));
    auto datas = reply.find("datas");
    if (datas == reply.end() || datas->is_null()) return page;
    if (!datas->is_array()) {
        page.failure = KivoraResponseUnpacker::kFallbackFailureText;
        return page;
    }
    page.rows.reserve(datas->size());
    for (const auto& element : *datas) {
        if (!element.is_object()) {
            page.failure = KivoraResponseUnpacker::kFallbackFailureText;
            return page;
        }
        if (players)
            page.rows.emplace_back(std::make_shared<const RankPlayerModel>(RankPlayerModel::initWithData(element)));
        else
            page.rows.emplace_back(std::make_shared<const RankTeamModel>(RankTeamModel::initWithData(element)));
    }
    return page;
}

int KivoraRankManager::countOf(std::size_t list) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(lists_[list].size());
}

template <class R>
std::shared_ptr<const R> KivoraRankManager::rowAt(int index, int catagory) const {
    std::lock_guard lock(mutex_);
    const List& list = lists_[listIndex(catagory)];
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    const auto* row = std::get_if<std::shared_ptr<const R>>(&list[static_cast<std::size_t>(index)]);
    return row ? *row : nullptr;
}

std::shared_ptr<const RankTeamModel> KivoraRankManager::getRankTeamMatchModel(int index, int headCatagory) const {
    return rowAt<RankTeamModel>(index, headCatagory);
}

std::shared_ptr<const RankPlayerModel> KivoraRankManager::getRankPlayerMatchModel(int index, int headCatagory) const {
    return rowAt<RankPlayerModel>(index, headCatagory);
}

std::shared_ptr<const RankUserModel> KivoraRankManager::getRankUserModel() const {
    std::lock_guard lock(mutex_);
    return userRankModel_;
}

void KivoraRankManager::deleteMarr(int catagory) {
    std::lock_guard lock(mutex_);
    lists_[listIndex(catagory)].clear();
}

void KivoraRankManager::deleteAllMarr() {
    std::lock_guard lock(mutex_);
    for (auto& list : lists_) list.clear();
}

std::int64_t KivoraRankManager::pageNum() const {
    std::lock_guard lock(mutex_);
    return query_.pageNum;
}

std::int64_t KivoraRankManager::teamId() const {
    std::lock_guard lock(mutex_);
    return query_.teamId;
}
