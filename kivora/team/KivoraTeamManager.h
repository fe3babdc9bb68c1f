#pragma once
// One screen's team search (20 a page), the user's team list and the remembered opponents. Every
// screen makes its own; there is no lock: the blocking operations run in the caller's overlay
// work callback, one at a time, and the caller reads the lists on the main thread afterwards.
// The history operations run on the main thread. The search pages through the list loader: a page
// that failed is asked again by the next load-more, never skipped.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "kivora/model/KRTeam.h"
#include "kivora/net/ListLoader.h"

class KivoraRequestController;
class ModelSearchTeamInfo;
class ModelTeamMembers;

class KivoraTeamManager {
public:
    static constexpr int kPageSize = 20;
    static constexpr const char* kFound = "0";
    static constexpr const char* kNothingFound = "-1";
    static constexpr const char* kAllLoaded = "球队加载完成";
    static constexpr const char* kSearchFailed = "请求失败，请稍后再试";

    KivoraTeamManager();
    ~KivoraTeamManager();
    KivoraTeamManager(const KivoraTeamManager&) = delete;
    KivoraTeamManager& operator=(const KivoraTeamManager&) = delete;

    KivoraRequestController& requestController() const { return *requestController_; }

    // The first page of a search: "0" with teams, "-1" for an empty page (the results cleared),
    // else the failure text (the results as they were). Blocks.
    std::string receiveTeamDataWithKeyWord(const std::string& keyword);
    // The page after the last one that arrived, for the last keyword: "0", kAllLoaded for an empty
    // page, else the failure text. Blocks.
    std::string loadMoreSearchResultTeam();
    int getSearchTeamListCount() const;
    // Nothing outside the results.
    std::shared_ptr<ModelSearchTeamInfo> getSearchResultTeamAtIndex(int index) const;
    const std::string& searchKeyWord() const { return searchKeyWord_; }
    // The last page that arrived (0 before any). A search always starts at page 0, so setting it
    // to 0 only drops what the last search would have gone on with.
    int pageNum() const { return static_cast<int>(std::max<std::int64_t>(0, search_.page() - 1)); }
    void setPageNum(int page) {
        if (page == 0) search_.supersede();
    }

    // Loads the opponent history (seeding the file on first use); always true.
    bool readHistroyTeam();
    int getHistoryTeamListCount() const;
    // The record itself, for the chooser to change in place; nothing outside the history.
    std::shared_ptr<KRTeam> getHistoryTeamAtIndex(int index) const;
    // Appends unless a record with the same non-empty teamID is listed (the old one stays).
    void addNewTeamToList(const KRTeam& team);
    void addTeamToList(const KRTeam& team);
    // Sorts the history newest first and writes the file whole; false when it could not be written.
    bool saveHistoryTeamFile();

    // The user's memberships: "0", "-1" when there are none, or the failure text. Blocks.
    std::string getAllUserTeams(const std::string& userId);
    int getUserAllTeamCount() const;
    // Nothing outside the list.
    std::shared_ptr<ModelTeamMembers> getTeamAtIndex(int index) const;
    const std::string& requestFailMessage() const { return requestFailMessage_; }

private:
    using History = std::vector<std::shared_ptr<KRTeam>>;
    using Memberships = std::vector<std::shared_ptr<ModelTeamMembers>>;
    History* history();
    const History* history() const;
    const Memberships* memberships() const;

    std::unique_ptr<KivoraRequestController> requestController_;
    // One list, two uses: a manager serves either the history or the user's teams.
    std::variant<std::monostate, History, Memberships> teamList_;
    std::string fetch(const ListLoader::Ticket& ticket);

    std::optional<std::vector<std::shared_ptr<ModelSearchTeamInfo>>> searchResultList_;
    std::string searchKeyWord_;
    std::string requestFailMessage_;
    ListLoader search_;
};
