#pragma once
// The local copy of the server's area tree (provinces, cities, districts) in "Location.db" of
// Documents/, the fixed table of the eleven playing positions, and the time of the last completed
// area download. The start-up task writes the tree on a background queue while screens read it on
// the main thread: every database operation holds one lock across its statements and the reading
// of their rows, and a batch holds it for its whole transaction, so a reader sees a batch entirely
// or not at all.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/Value.h"
#include "kivora/model/ModelLocation.h"

class SqliteDatabase;
namespace ui {
class Image;
}

// What a batch of area records did. Start-up moves the launch time forward only when `committed`:
// a batch that was not committed left the table as it was, and the server sends the same records
// again at the next launch.
struct LocationBatchResult {
    // The transaction holding the batch was written (also for an empty batch).
    bool committed = false;
    std::size_t written = 0;
    // Records left out because they cannot be stored (no record, or no area name); they do not
    // stop the batch, and a stored row of the same id stays as it was.
    std::size_t skipped = 0;

    // Every record was written.
    bool allWritten() const { return committed && skipped == 0; }
};

class LocationUtil {
public:
    static constexpr const char* kTableName = "Location";
    static constexpr const char* kLaunchTimeKey = "USER_DEFAULTS_KEY_LAUNCHTIME";

    // The instance of the process, made by the first call (from any thread); nothing when the
    // database could not be opened, and then for every later call too.
    static std::shared_ptr<LocationUtil> shareInstance();
    // Forgets the shared instance (tests give each case a fresh sandbox).
    static void resetSharedInstanceForTesting();
    // A new instance on the database at filePath(), the table created when missing; nothing
    // when the database cannot be opened or is not a database.
    static std::shared_ptr<LocationUtil> make();

    ~LocationUtil();

    static std::filesystem::path filePath();
    bool isTableOK();
    bool create();

    // Each record replaces the stored row of its id; the whole batch is one transaction.
    LocationBatchResult insertWithLocations(const std::vector<std::shared_ptr<ModelLocation>>& locations);
    bool insertWithLocation(const std::shared_ptr<ModelLocation>& location);
    std::shared_ptr<ModelLocation> locationWithLocationId(std::int64_t locationId);
    // In the order the database gives them; children of 0 are the provinces.
    std::vector<std::shared_ptr<ModelLocation>> childrenWithLocationId(std::int64_t locationId);
    std::shared_ptr<ModelLocation> parentWithChild(const std::shared_ptr<ModelLocation>& child);
    std::shared_ptr<ModelLocation> parentWithChild(const ModelLocation& child);
    // The parent look-up of the shared database for ModelLocation::areaName; none (each area
    // named alone) when there is no database.
    static ModelLocation::ParentLookup sharedParentLookup();

    // Indices 0..10; outside them "" , "无" and nothing.
    std::string getPositionByid(std::int64_t index) const;
    std::string getPositionTitleByPositonId(std::int64_t index) const;
    std::shared_ptr<ui::Image> getPositionIconById(std::int64_t index) const;

    // Stores the moment of a completed area download and flushes the store; nothing for no date.
    static void saveLaunchTime(std::optional<base::Date> date);
    // That moment in whole milliseconds since 1970 as text, "0" before the first download.
    static std::string getLaunchTime();

private:
    LocationUtil();
    bool init();
    // The callers hold mutex_.
    bool openLocked();
    // Nothing when the check itself fails (the file is no database).
    std::optional<bool> tableExistsLocked();
    bool createLocked();
    enum class Write { Written, Refused, Failed };
    struct Writes;
    // The statements a write runs, prepared once for a whole batch; nothing when they cannot be.
    std::optional<Writes> writesLocked();
    // Prepares `writes` at the first record that can be written.
    Write writeLocked(std::optional<Writes>& writes, const ModelLocation& location);
    std::vector<std::shared_ptr<ModelLocation>> selectLocked(const char* sql, std::int64_t id);

    std::mutex mutex_;
    std::unique_ptr<SqliteDatabase> db;
};
