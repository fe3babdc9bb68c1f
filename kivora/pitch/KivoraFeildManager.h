#pragma once
// One pitch screen's pitch lists: keyword and nearby searches paged 20 at a time and kept nearest
// first, the user's favourites in the server's order, and the pitch history file. Every fetch
// answers with a code: "0" (pitches came), "-1" (the first page was empty; the list is emptied),
// "场地加载完成" (a later page was empty; the list is kept), or a failure text (the list is kept).
// The list loader pages them: a search is a first page that supersedes every load before it, a
// load-more is the next page of that search (its keyword, never the one typed since), and the
// page counter moves only with a page that arrived and was applied, so a failed or empty page is
// the one asked again. A pitch without an id is left out of a page, never the page.
// The blocking operations are for the main thread; an owner that fetches on another thread
// takes the ticket on the main thread, fetches with fetchPage there and applies the page back on
// the main thread with applyPage. One fetch at a time.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/Coordinate.h"
#include "kivora/net/ListLoader.h"
#include "kivora/pitch/KRFeild.h"

class KivoraRequestController;
class ModelPitch;

class KivoraFeildManager {
public:
    using Pitches = std::vector<std::shared_ptr<ModelPitch>>;
    // Longitude and latitude a nearby search is sent with.
    using Position = std::optional<std::pair<float, float>>;

    static constexpr int kPageSize = 20;
    static constexpr const char* kSuccess = "0";
    static constexpr const char* kEmptyFirstPage = "-1";
    static constexpr const char* kEndOfList = "场地加载完成";
    static constexpr const char* kRequestFailed = "请求失败，请稍后再试";
    static constexpr const char* kHistoryFile = "historyFeildFile";
    // The code of a reply a newer load superseded: nothing changed.
    static constexpr const char* kSuperseded = "";

    KivoraFeildManager();
    ~KivoraFeildManager();

    // The first page of a search for `keyword`.
    std::string receiveFeildDataWithKeyWord(const std::string& keyword);
    std::string receiveFeildDataWithKeyWord(const std::string& keyword, float lon, float lat);
    // The next page of the last search, with its keyword, never with a position.
    std::string loadMoreSearchResultFeild();
    // The same, sent with a position (the next page of a nearby search).
    std::string loadMoreSearchResultFeild(float lon, float lat);
    // The favourites into the result list, unsorted; searchKeyWord stays.
    std::string receiveCollectionFeildList();

    // The fetch of a ticket's page of the search for its query, sent with `position` when there
    // is one. It touches nothing but the request controller. Nothing when the request failed.
    std::optional<Pitches> fetchPage(const ListLoader::Ticket& ticket, const Position& position);
    // The fetched page applied (or dropped, kSuperseded, when a newer load took its place); its code.
    std::string applyPage(const ListLoader::Ticket& ticket, std::optional<Pitches> page, bool sort = true);
    ListLoader& loader() { return loader_; }
    const ListLoader& loader() const { return loader_; }

    // nullptr for an index out of range.
    std::shared_ptr<ModelPitch> getSearchResultFeildAtIndex(std::int32_t index) const;
    std::shared_ptr<ModelPitch> getCollectionFeildAtIndex(std::int32_t index) const {
        return getSearchResultFeildAtIndex(index);
    }
    std::int32_t getSearchFeildListCount() const { return static_cast<std::int32_t>(searchResultList_.size()); }
    std::int32_t getCollectionFeildListCount() const { return getSearchFeildListCount(); }
    const Pitches& searchResultList() const { return searchResultList_; }
    void addSearchFeildToList(std::shared_ptr<ModelPitch> pitch);

    // Loads the history, first seeding Documents from the bundle when the file is missing.
    bool readHistroyFeild();
    // Newest first, then written atomically; a failed write is not reported.
    void saveHistoryFeildFile();
    // Skips a record whose non-empty id is listed already.
    void addNewFeildToList(const KRFeild& feild);
    void addFeildToList(const KRFeild& feild);
    // nullptr for an index out of range. The record itself: a change lands in the history.
    const KRFeild* getHistoryFeildAtIndex(std::int32_t index) const;
    KRFeild* getHistoryFeildAtIndex(std::int32_t index);
    std::int32_t getHistoryFeildListCount() const { return static_cast<std::int32_t>(fieldsList_.size()); }
    static std::filesystem::path historyPath();

    // The page the next load-more asks for.
    std::int32_t pageNum() const { return static_cast<std::int32_t>(loader_.page()); }
    const std::string& searchKeyWord() const { return searchKeyWord_; }
    // Always empty: the failure text is each fetch's answer.
    std::string getRequestMag() const { return {}; }
    KivoraRequestController& requestController() { return *requestController_; }

    // Nearest first from `origin`, each distance worked out once, ties in their order; a pitch
    // without a position (or an empty entry) goes last.
    static void sortNearestFirst(Pitches& pitches, const kit::Coordinate& origin);
    // The list's own sort, from the holder's map position (latitude, longtitude).
    void sortSearchResults();

private:
    std::string search(const std::string& keyword, const Position& position);
    std::string more(const Position& position);
    std::string failureText() const;

    std::vector<KRFeild> fieldsList_;
    Pitches searchResultList_;
    std::unique_ptr<KivoraRequestController> requestController_;
    std::string searchKeyWord_;
    ListLoader loader_;
};
