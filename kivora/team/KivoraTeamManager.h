#pragma once
// One screen's team search (20 a page), the user's team list and the remembered opponents. Every
// screen makes its own; there is no lock: the blocking operations run in the caller's overlay
// work callback, one at a time, and the caller reads the lists on the main thread afterwards.
// The history operations run on the main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "kivora/model/KRTeam.h"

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

    // Keyword search of page pageNum: "0" with teams, "-1" for an empty first page (the results
    // cleared), kAllLoaded for an empty later page, else the failure text. Blocks.
    std::string receiveTeamDataWithKeyWord(const std::string& keyword);
    // The page after pageNum for the last keyword. Blocks.
    std::string loadMoreSearchResultTeam();
    int getSearchTeamListCount() const;
    // Nothing outside the results.
    std::shared_ptr<ModelSearchTeamInfo> getSearchResultTeamAtIndex(int index) const;
    const std::string& searchKeyWord() const { return searchKeyWord_; }
    // The caller sets 0 before the first page of a search; the manager only moves it forward.
    int pageNum() const { return pageNum_; }
    void setPageNum(int page) { pageNum_ = page; }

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
    std::optional<std::vector<std::shared_ptr<ModelSearchTeamInfo>>> searchResultList_;
    std::string searchKeyWord_;
    std::string requestFailMessage_;
    int pageNum_ = 0;
};
