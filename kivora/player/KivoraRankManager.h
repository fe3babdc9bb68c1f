#pragma once
// Team and player rankings, 20 rows a page: three lists (one per category) that successful loads
// append to in the server's order, and the viewer's own ranking entry, replaced by each reply that
// carries one. Loads block their thread and run one at a time off the main thread; the lists and
// the own entry are guarded, so the page may read counts and rows while a load runs. The caller
// empties the lists it wants refilled (also when the class changes).
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "kivora/model/DiscoverRecords.h"
#include "kivora/net/KivoraRequestController.h"

class KivoraRankManager {
public:
    static constexpr int kPageSize = 20;
    static constexpr const char* kSuccess = "1";

    static std::shared_ptr<KivoraRankManager> initRankManager();

    // type: the filter (1 all, 2 local, 3 followed); catagory 0, 1 or 2; rankClass 0 teams, else
    // players. The team id is kept with the query and never sent. "1" or the failure text.
    std::string refreshTeamRankDataWithTeamId(std::int64_t teamId, int type, int catagory, int rankClass);
    // The page after the last one asked for; a failed page is asked again by the next call.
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

    void deleteMarr(int catagory);
    void deleteAllMarr();

    std::int64_t pageNum() const;
    std::int64_t teamId() const;

private:
    using Row = std::variant<std::shared_ptr<const RankTeamModel>, std::shared_ptr<const RankPlayerModel>>;
    using List = std::vector<Row>;
    struct Query {
        std::int64_t type = 0, catagory = 0, rankClass = 0, teamId = 0, pageNum = 0;
    };
    // The rows of a reply, or a failure text when the reply cannot be read.
    struct Page {
        std::vector<Row> rows;
        std::shared_ptr<const RankUserModel> own;
        std::string failure;
    };

    static std::size_t listIndex(std::int64_t catagory);
    static Page pageOf(const nlohmann::json& reply, bool players);
    std::string store(std::int64_t teamId, int type, int catagory, int rankClass, int pageStep);
    int countOf(std::size_t list) const;
    template <class R>
    std::shared_ptr<const R> rowAt(int index, int catagory) const;

    KivoraRequestController requestController_;
    mutable std::mutex mutex_;
    std::array<List, 3> lists_;
    std::shared_ptr<const RankUserModel> userRankModel_;
    Query query_;
};
