/*
 * Stores area records in SQLite with one row per id and looks them up by id or by parent; the
 * position look-ups and the launch time do not touch the database. Public methods take mutex_ once
 * and then call the Locked helpers, which must not call back into a locking method because
 * std::mutex is not recursive. Every database operation passes through openLocked() first. Writes
 * run through writeLocked() inside a transaction that the caller begins and ends, and its
 * three-way result tells the caller to count, skip or roll back.
 */
#include "kivora/common/LocationUtil.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/Json.h"
#include "base/Log.h"
#include "base/Sandbox.h"
#include "base/UserDefaults.h"
#include "kivora/common/SqliteDatabase.h"
#include "kivora/model/ModelLocation.h"
#include "ui/Image.h"

namespace {

constexpr const char* kFileName = "Location.db";
constexpr const char* kCannotOpen = "Could not open db.";

constexpr const char* kTableCheck = "select count(*) as 'count' from sqlite_master where type ='table' and name = ?";
// The table has no key or unique constraint, so only the delete that runs before each insert keeps
// an id to a single row.
constexpr const char* kCreateTable = "CREATE TABLE Location (locationId integer,area text, belong integer, level integer)";
// SQLite ignores case in table names, so this is the table created as Location. The existence
// check compares the name as text and does depend on its case.
constexpr const char* kDelete = "DELETE FROM location WHERE locationId=?";
// There is no column list, so the values fill the columns by position and must keep the order of
// kCreateTable.
constexpr const char* kInsert = "INSERT INTO location values(:locationId, :area, :belong, :level)";
constexpr const char* kSelectOne = "SELECT * FROM Location WHERE locationId=?";
constexpr const char* kSelectChildren = "SELECT * FROM Location WHERE belong=?";
// Every write looks its id up to replace the stored row; without this a batch of a few thousand
// records scans the table once per record. Created on every open, so older files get it too.
constexpr const char* kCreateIdIndex = "CREATE INDEX IF NOT EXISTS LocationIdIndex ON Location (locationId)";

// The insert's parameters, each bound straight from the record's field of the same name. A
// record's dictionary form leaves an empty text out, and a record lacking a column cannot be
// written: a record without its area name is skipped.
struct Column {
    // Has to equal what parameterName() returns, and carries no leading colon.
    const char* name;
    // False for any one column refuses the whole record before the database is touched.
    bool (*present)(const ModelLocation&);
    // The int is the parameter's position in the statement, counted from 1.
    bool (*bind)(SqliteDatabase::Statement&, int, const ModelLocation&);
};

constexpr Column kColumns[] = {
    {"locationId", [](const ModelLocation&) { return true; },
     [](SqliteDatabase::Statement& s, int i, const ModelLocation& l) { return s.bind(i, l.locationId); }},
    {"area", [](const ModelLocation& l) { return !l.area.empty(); },
     [](SqliteDatabase::Statement& s, int i, const ModelLocation& l) { return s.bindText(i, l.area); }},
    {"belong", [](const ModelLocation&) { return true; },
     [](SqliteDatabase::Statement& s, int i, const ModelLocation& l) { return s.bind(i, l.belong); }},
    {"level", [](const ModelLocation&) { return true; },
     [](SqliteDatabase::Statement& s, int i, const ModelLocation& l) { return s.bind(i, l.level); }},
};

struct Position {
    const char* label;
    const char* code;
    const char* icon;  // separators are U+FF0D FULLWIDTH HYPHEN-MINUS
};

// The row number is the position index callers pass. Rows 4 and 5 are equal, as are 7 and 8;
// dropping a duplicate would shift every index after it.
constexpr Position kPositions[] = {
    {"CF前锋", "CF", "icon－ZhenRong－CF"},
    {"LWF左边前", "LWF", "icon－ZhenRong－LWF"},
    {"RWF右边前", "RWF", "icon－ZhenRong－RWF"},
    {"CMF进攻型中场", "CMF", "icon－ZhenRong－CMF"},
    {"DMF防守型中场", "DMF", "icon－ZhenRong－DMF"},
    {"DMF防守型中场", "DMF", "icon－ZhenRong－DMF"},
    {"LB左边后卫", "LB", "icon－ZhenRong－LB"},
    {"CB中后卫", "CB", "icon－ZhenRong－CB"},
    {"CB中后卫", "CB", "icon－ZhenRong－CB"},
    {"RB右边后卫", "RB", "icon－ZhenRong－RB"},
    {"GK守门员", "GK", "icon－ZhenRong－GK"},
};

// Compared as an unsigned number, so a negative index is outside the table too.
const Position* positionAt(std::int64_t index) {
    // −1 turns into 18446744073709551615, far beyond the eleven rows, so one comparison covers
    // both ends.
    const auto i = static_cast<std::uint64_t>(index);
    return i < std::size(kPositions) ? &kPositions[i] : nullptr;
}

// `made` is kept apart from `instance` so that a failed attempt is remembered: made with a null
// instance means the database could not be used, and it is not tried again.
struct SharedSlot {
    std::mutex mutex;
    bool made = false;
    std::shared_ptr<LocationUtil> instance;
};

// Kept to the end of the process: the start-up task may still be writing during exit.
SharedSlot& sharedSlot() {
    // The language makes this initialisation thread-safe. The slot is never deleted, so its mutex
    // outlives the destruction of static objects.
    static auto* slot = new SharedSlot();
    return *slot;
}

}  // namespace

std::shared_ptr<LocationUtil> LocationUtil::shareInstance() {
    SharedSlot& slot = sharedSlot();
    std::lock_guard lock(slot.mutex);
    if (!slot.made) {
        // Runs under the slot's lock, so a second thread asking at the same time waits for this
        // result instead of opening a second instance.
        slot.instance = make();
        slot.made = true;
    }
    return slot.instance;
}

void LocationUtil::resetSharedInstanceForTesting() {
    SharedSlot& slot = sharedSlot();
    std::lock_guard lock(slot.mutex);
    // Drops only the slot's reference; an instance someone else still holds lives on.
    slot.instance.reset();
    slot.made = false;
}

std::shared_ptr<LocationUtil> LocationUtil::make() {
    // The constructor is private, which std::make_shared could not call.
    std::shared_ptr<LocationUtil> util(new LocationUtil());
    if (!util->init()) return nullptr;
    return util;
}

// Only sets up the database object for the path. Opening is left to init(), which can report a
// failure.
LocationUtil::LocationUtil() : db(std::make_unique<SqliteDatabase>(filePath())) {}

// Defined here because the header only declares SqliteDatabase, and the unique_ptr needs the
// complete type to delete it.
LocationUtil::~LocationUtil() = default;

bool LocationUtil::init() {
    std::lock_guard lock(mutex_);
    if (!openLocked()) return false;
    const std::optional<bool> table = tableExistsLocked();
    // A file that is there but holds no database cannot be used either.
    if (!table) base::log::error(std::string(kCannotOpen) + " " + db->lastErrorMessage());
    // Either the check itself failed, or the table is missing and could not be created.
    if (!table || (!*table && !createLocked())) {
        db->close();
        return false;
    }
    // A failure is only logged, since the index changes the speed of look-ups and not their
    // results.
    if (!db->executeUpdate(kCreateIdIndex)) base::log::warning("area id index: " + db->lastErrorMessage());
    return true;
}

std::filesystem::path LocationUtil::filePath() { return base::Sandbox::documents() / kFileName; }

bool LocationUtil::openLocked() {
    if (db->open()) return true;
    base::log::error(std::string(kCannotOpen) + " " + db->lastErrorMessage());
    return false;
}

bool LocationUtil::isTableOK() {
    std::lock_guard lock(mutex_);
    // A check that fails counts as no table here, whereas init() tells the two apart.
    return openLocked() && tableExistsLocked().value_or(false);
}

std::optional<bool> LocationUtil::tableExistsLocked() {
    const auto rows = db->executeQuery(kTableCheck, {base::Value(kTableName)});
    if (!rows) return std::nullopt;
    if (rows->empty()) return false;
    // The key is the alias that kTableCheck gives its count.
    auto count = rows->front().find("count");
    return count != rows->front().end() && count->second.asInteger() != 0;
}

bool LocationUtil::create() {
    std::lock_guard lock(mutex_);
    // Returns false when the table is already there, because the statement has no IF NOT EXISTS.
    return openLocked() && createLocked();
}

bool LocationUtil::createLocked() {
    if (db->executeUpdate(kCreateTable)) return true;
    base::log::error("area table not created: " + db->lastErrorMessage());
    return false;
}

// Lives for one batch or one single write. Nothing here frees the two statements.
struct LocationUtil::Writes {
    SqliteDatabase::Statement* remove;
    SqliteDatabase::Statement* insert;
    // The column each parameter of the insert takes, by position.
    std::vector<const Column*> insertColumns;
};

std::optional<LocationUtil::Writes> LocationUtil::writesLocked() {
    Writes writes{db->prepared(kDelete), nullptr, {}};
    // When the delete could not be prepared the insert stays null, so the next check covers both.
    if (writes.remove) writes.insert = db->prepared(kInsert);
    if (!writes.insert) return std::nullopt;
    for (int i = 1; i <= writes.insert->parameterCount(); ++i) {
        const std::string_view name = writes.insert->parameterName(i);
        const auto column = std::find_if(std::begin(kColumns), std::end(kColumns),
                                         [&](const Column& c) { return name == c.name; });
        // A parameter that matches no column makes the whole set unusable, which the caller sees
        // as Failed.
        if (column == std::end(kColumns)) return std::nullopt;
        // Entry 0 belongs to parameter 1; writeLocked() adds the 1 back when it binds.
        writes.insertColumns.push_back(column);
    }
    return writes;
}

// The caller must hold mutex_ and have a transaction open: Failed can come after the delete has
// run, and only a rollback then brings the old row back.
LocationUtil::Write LocationUtil::writeLocked(std::optional<Writes>& writes, const ModelLocation& location) {
    // Checked before the delete, so a record that cannot be written leaves the stored row alone.
    for (const Column& column : kColumns)
        if (!column.present(location)) return Write::Refused;
    if (!writes) writes = writesLocked();
    if (!writes) return Write::Failed;
    // For a new id the delete matches no row, which is still a success.
    if (!writes->remove->bind(1, location.locationId) || !db->execute(*writes->remove)) return Write::Failed;
    for (std::size_t i = 0; i < writes->insertColumns.size(); ++i)
        if (!writes->insertColumns[i]->bind(*writes->insert, static_cast<int>(i + 1), location)) {
            writes->insert->reset();
            return Write::Failed;
        }
    return db->execute(*writes->insert) ? Write::Written : Write::Failed;
}

LocationBatchResult LocationUtil::insertWithLocations(const std::vector<std::shared_ptr<ModelLocation>>& locations) {
    std::lock_guard lock(mutex_);
    if (!openLocked()) return {};
    if (!db->beginTransaction()) {
        base::log::error("area batch not started: " + db->lastErrorMessage());
        return {};
    }
    LocationBatchResult result;
    std::optional<Writes> writes;
    for (const auto& location : locations) {
        // A null entry is treated like a record without a name: counted as skipped, with the batch
        // going on.
        const Write write = location ? writeLocked(writes, *location) : Write::Refused;
        if (write == Write::Written) {
            ++result.written;
        } else if (write == Write::Refused) {
            ++result.skipped;
        } else {
            // A database fault, not a bad record: nothing of the batch is kept.
            base::log::error("area batch abandoned: " + db->lastErrorMessage());
            // SQLite ends the transaction by itself on some errors, so there may be nothing left
            // to roll back.
            if (db->inTransaction()) db->rollback();
            // A fresh result, so records counted before the fault are not reported as written.
            return {};
        }
    }
    if (!db->commit()) {
        base::log::error("area batch not committed: " + db->lastErrorMessage());
        // A commit can fail and leave the transaction open; it must be closed before the next
        // batch can begin one.
        if (db->inTransaction()) db->rollback();
        return {};
    }
    if (result.skipped) base::log::warning("area batch: " + std::to_string(result.skipped) + " record(s) skipped");
    result.committed = true;
    return result;
}

bool LocationUtil::insertWithLocation(const std::shared_ptr<ModelLocation>& location) {
    if (!location) return false;
    std::lock_guard lock(mutex_);
    if (!openLocked()) return false;
    // The delete and the insert stand or fall together.
    if (!db->beginTransaction()) return false;
    std::optional<Writes> writes;
    // The commit is tried only after a successful write. A refused record, a database fault and a
    // failed commit all go on to the rollback.
    if (writeLocked(writes, *location) == Write::Written && db->commit()) return true;
    if (db->inTransaction()) db->rollback();
    return false;
}

// The caller holds mutex_, and `sql` takes exactly one parameter, the id. An empty result can mean
// no match or a failed query; only the log tells which.
std::vector<std::shared_ptr<ModelLocation>> LocationUtil::selectLocked(const char* sql, std::int64_t id) {
    std::vector<std::shared_ptr<ModelLocation>> found;
    if (!openLocked()) return found;
    auto rows = db->executeQuery(sql, {base::Value(static_cast<long long>(id))});
    if (!rows) {
        base::log::warning("area query failed: " + db->lastErrorMessage());
        return found;
    }
    found.reserve(rows->size());
    for (auto& row : *rows) {
        auto location = std::make_shared<ModelLocation>();
        // The column names become the dictionary's keys. A row the model does not accept is left
        // out of the result.
        if (location->initWithDictionary(base::jsonFromValue(base::Value(std::move(row)))))
            found.push_back(std::move(location));
    }
    return found;
}

std::shared_ptr<ModelLocation> LocationUtil::locationWithLocationId(std::int64_t locationId) {
    std::lock_guard lock(mutex_);
    auto found = selectLocked(kSelectOne, locationId);
    return found.empty() ? nullptr : found.front();
}

std::vector<std::shared_ptr<ModelLocation>> LocationUtil::childrenWithLocationId(std::int64_t locationId) {
    std::lock_guard lock(mutex_);
    return selectLocked(kSelectChildren, locationId);
}

std::shared_ptr<ModelLocation> LocationUtil::parentWithChild(const std::shared_ptr<ModelLocation>& child) {
    if (!child) return nullptr;
    return parentWithChild(*child);
}

std::shared_ptr<ModelLocation> LocationUtil::parentWithChild(const ModelLocation& child) {
    // Takes the lock through locationWithLocationId(), so it must not be called with mutex_ held.
    return locationWithLocationId(child.belong);
}

ModelLocation::ParentLookup LocationUtil::sharedParentLookup() {
    auto util = shareInstance();
    if (!util) return {};
    // The function owns a reference, so the instance stays alive as long as the look-up does, even
    // after the shared slot is reset.
    return [util = std::move(util)](const ModelLocation& child) { return util->parentWithChild(child); };
}

std::string LocationUtil::getPositionByid(std::int64_t index) const {
    const Position* p = positionAt(index);
    return p ? p->label : "";
}

std::string LocationUtil::getPositionTitleByPositonId(std::int64_t index) const {
    const Position* p = positionAt(index);
    return p ? p->code : "无";
}

std::shared_ptr<ui::Image> LocationUtil::getPositionIconById(std::int64_t index) const {
    const Position* p = positionAt(index);
    return p ? ui::Image::named(p->icon) : nullptr;
}

void LocationUtil::saveLaunchTime(std::optional<base::Date> date) {
    if (!date) return;
    auto& store = base::UserDefaults::standard();
    store.setDate(kLaunchTimeKey, *date);
    store.synchronize();
}

std::string LocationUtil::getLaunchTime() {
    const base::Value stored = base::UserDefaults::standard().objectForKey(kLaunchTimeKey);
    // A missing value and a value of another type both end here.
    if (stored.type() != base::Value::Type::Date) return "0";
    const std::chrono::duration<double> seconds = stored.asDate().time_since_epoch();
    char text[32];
    // Rounds to the nearest whole number. 1450137600.123 has no exact double, and cutting the
    // product off could lose a millisecond.
    std::snprintf(text, sizeof text, "%.0f", seconds.count() * 1000);
    return text;
}
