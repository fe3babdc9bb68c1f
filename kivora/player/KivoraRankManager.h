#pragma once
// Team and player rankings, 20 rows a page: three lists (one per category), each with its loader,
// and the viewer's own ranking entry, replaced by each successful reply that carries one. A first
// page replaces its list only when it reads and a next page extends it; a failure changes no list
// and no page, so a failed first page is asked again by the next load more. A row that does not
// map is left out, not the reply. Loads block their thread and run one at a time off the main
// thread; the lists and the own entry are guarded, so the page may read counts and rows while a
// load runs, and reads a list's loader between loads. The caller empties the lists of categories
// it will not show again before they are refreshed (also when the class changes).
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "kivora/model/DiscoverRecords.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/net/ListLoader.h"

class KivoraRankManager {
public:
    static constexpr int kPageSize = 20;
    static constexpr const char* kSuccess = "1";

    static std::shared_ptr<KivoraRankManager> initRankManager();

    // type: the filter (1 all, 2 local, 3 followed); catagory 0, 1 or 2; rankClass 0 teams, else
    // players. The team id is kept with the query and never sent. "1" or the failure text.
    std::string refreshTeamRankDataWithTeamId(std::int64_t teamId, int type, int catagory, int rankClass);
    // The page after the last one that arrived; a failed page is asked again by the next call, and
    // so is the first page while none of this query arrived.
    std::string loadMoreTeamRankDataWithTeamId(std::int64_t teamId, int type, int catagory, int rankClass);
    // One load of page pageNum for the stored query.
    std::string receiveTeamRankData();

    int getRankTeamMatchCount() const { return countOf(0); }
    int getRankScoreCount() const { return countOf(1); }
    int getRankIconCount() const { return countOf(2); }
    // The row at `index` of the category's list (any category past 1 reads the third); nullptr past
    // the end or for a row of the other class.
    std::shared_ptr<const RankTeamModel> getRankTeamMatchModel(int index, int headCatagory) const;
    std::shared_ptr<const RankPlayerModel> getRankPlayerMatchModel(int index, int headCatagory) const;
    std::shared_ptr<const RankUserModel> getRankUserModel() const;

    // Empty a list and forget what its loader had shown.
    void deleteMarr(int catagory);
    void deleteAllMarr();

    // The page the next load more of the category asks for (0 = first page).
    std::int64_t pageNum(int catagory = 0) const;
    std::int64_t teamId() const;
    // The category's loader: which face its table shows. Read between loads.
    const ListLoader& loader(int catagory) const { return loaders_[listIndex(catagory)]; }

private:
    using Row = std::variant<std::shared_ptr<const RankTeamModel>, std::shared_ptr<const RankPlayerModel>>;
    using List = std::vector<Row>;
    struct Query {
        std::int64_t type = 0, catagory = 0, rankClass = 0, teamId = 0;
    };
    // The rows of a reply that read, with its own entry when it carries one.
    struct Page {
        std::vector<Row> rows;
        std::shared_ptr<const RankUserModel> own;
    };

    static std::size_t listIndex(std::int64_t catagory);
    static std::optional<Page> pageOf(const nlohmann::json& reply, bool players);
    // What a list is of: its filter and class.
    static std::string keyOf(const Query& q);
    // Stores the query and takes the ticket of the load it asks for (none: its list is loading).
    std::optional<ListLoader::Ticket> store(std::int64_t teamId, int type, int catagory, int rankClass, bool more);
    std::string load(const Query& q, const ListLoader::Ticket& ticket);
    int countOf(std::size_t list) const;
    template <class R>
    std::shared_ptr<const R> rowAt(int index, int catagory) const;

    KivoraRequestController requestController_;
    mutable std::mutex mutex_;
    std::array<List, 3> lists_;
    std::array<std::string, 3> keys_;
    std::array<ListLoader, 3> loaders_{ListLoader(0, kPageSize), ListLoader(0, kPageSize), ListLoader(0, kPageSize)};
    std::shared_ptr<const RankUserModel> userRankModel_;
    Query query_;
};
