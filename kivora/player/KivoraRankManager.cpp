/*
 * Loads ranking pages and keeps their rows in three lists behind one mutex. A refresh or a load
 * more first goes through store, which records the query and takes a ticket from the list's
 * loader. load then sends the request, turns the reply into rows with pageOf and hands them, or
 * the failure, back to that same loader. The mutex is held in store and again while the result is
 * written, but not during the request, so the getters need not wait for the network.
 */
#include "kivora/player/KivoraRankManager.h"

#include <nlohmann/json.hpp>

#include "kivora/net/KivoraResponseUnpacker.h"
#include "kivora/net/ListReply.h"

std::shared_ptr<KivoraRankManager> KivoraRankManager::initRankManager() {
    return std::make_shared<KivoraRankManager>();
}

// A category other than 0 and 1 falls to the third list: 2, 5 and -1 all give index 2, so the
// result stays within the three-element arrays.
std::size_t KivoraRankManager::listIndex(std::int64_t catagory) {
    if (catagory == 0) return 0;
    return catagory == 1 ? 1 : 2;
}

// Filter 2 with class 0 gives "2/0". The category is left out because each list has its own slot
// in keys_.
std::string KivoraRankManager::keyOf(const Query& q) {
    return std::to_string(q.type) + "/" + std::to_string(q.rankClass);
}

std::string KivoraRankManager::refreshTeamRankDataWithTeamId(std::int64_t teamId, int type, int catagory,
                                                             int rankClass) {
    return load({type, catagory, rankClass, teamId}, *store(teamId, type, catagory, rankClass, false));
}

std::string KivoraRankManager::loadMoreTeamRankDataWithTeamId(std::int64_t teamId, int type, int catagory,
                                                              int rankClass) {
    auto ticket = store(teamId, type, catagory, rankClass, true);
    // Its list is loading already: that load's page decides what comes next.
    if (!ticket) return kSuccess;
    return load({type, catagory, rankClass, teamId}, *ticket);
}

std::optional<ListLoader::Ticket> KivoraRankManager::store(std::int64_t teamId, int type, int catagory, int rankClass,
                                                           bool more) {
    std::lock_guard lock(mutex_);
    query_ = {type, catagory, rankClass, teamId};
    ListLoader& loader = loaders_[listIndex(catagory)];
    const std::string key = keyOf(query_);
    // A next page of another filter or class is that list's first page.
    if (!more || key != keys_[listIndex(catagory)]) {
        // The key is stored before a reply arrives, so after a failed first page a load more with
        // the same filter and class goes to more() and not to reload().
        keys_[listIndex(catagory)] = key;
        return loader.reload(key);
    }
    return loader.more();
}

std::string KivoraRankManager::receiveTeamRankData() {
    Query q;
    {
        // The query is copied and the lock released before the load, because store locks the same
        // mutex again and a std::mutex held twice by one thread would deadlock.
        std::lock_guard lock(mutex_);
        q = query_;
    }
    return loadMoreTeamRankDataWithTeamId(q.teamId, static_cast<int>(q.type), static_cast<int>(q.catagory),
                                          static_cast<int>(q.rankClass));
}

std::string KivoraRankManager::load(const Query& q, const ListLoader::Ticket& ticket) {
    const auto reply = requestController_.getTeamRankDataWithTeamId(
        q.teamId, static_cast<int>(q.type), static_cast<int>(q.catagory), static_cast<int>(ticket.page), kPageSize,
        static_cast<int>(q.rankClass));
    std::optional<Page> page;
    if (reply) page = pageOf(*reply, q.rankClass != 0);
    // No reply at all gives the request controller's message; a reply that pageOf could not read
    // gives the fixed fallback text.
    const std::string failure = !reply ? requestController_.requestFailMsg()
                                       : std::string(KivoraResponseUnpacker::kFallbackFailureText);
    std::lock_guard lock(mutex_);
    ListLoader& loader = loaders_[listIndex(q.catagory)];
    if (!page) {
        loader.fail(ticket, failure);
        return failure;
    }
    if (page->own) userRankModel_ = std::move(page->own);
    loader.apply(ticket, lists_[listIndex(q.catagory)], std::optional<List>(std::move(page->rows)));
    return kSuccess;
}

std::optional<KivoraRankManager::Page> KivoraRankManager::pageOf(const nlohmann::json& reply, bool players) {
    Page page;
    ListReply::Rules rules;
    // A ranking is read whole, however long; a successful reply without one ranks nobody.
    rules.most = 100000;
    const auto taken = ListReply::read(
        &reply, "datas",
        [&](const nlohmann::json& element) {
            if (!ListReply::numbered(element, players ? "usersId" : "teamId")) return false;
            if (players)
                page.rows.emplace_back(std::make_shared<const RankPlayerModel>(RankPlayerModel::initWithData(element)));
            else
                page.rows.emplace_back(std::make_shared<const RankTeamModel>(RankTeamModel::initWithData(element)));
            return true;
        },
        rules);
    if (!taken) return std::nullopt;
    // Reached only once the list has read, so a reply with an unreadable list does not replace the
    // own entry either. If myRanking is missing or not an object, own stays null and load keeps
    // the earlier entry.
    if (auto own = reply.find("myRanking"); own != reply.end() && own->is_object())
        page.own = std::make_shared<const RankUserModel>(RankUserModel::initWithData(*own));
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
    // get_if gives null when the row holds the other class, where std::get would throw. The
    // shared_ptr is copied out under the lock, so a row stays valid for its reader after the list
    // is cleared.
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
    // Rows and loader state go under one lock, so no reader sees one without the other. The key in
    // keys_ stays as it was.
    loaders_[listIndex(catagory)].forget();
}

void KivoraRankManager::deleteAllMarr() {
    std::lock_guard lock(mutex_);
    for (auto& list : lists_) list.clear();
    for (auto& loader : loaders_) loader.forget();
}

std::int64_t KivoraRankManager::pageNum(int catagory) const {
    std::lock_guard lock(mutex_);
    // The loader's page is a row offset, the value sent as the start of the request: 40 / 20 gives
    // page 2.
    return loaders_[listIndex(catagory)].page() / kPageSize;
}

std::int64_t KivoraRankManager::teamId() const {
    std::lock_guard lock(mutex_);
    return query_.teamId;
}
