// Writing the launch's 3,500 area records into the area database, beside a bare SQLite loop of
// the very statements the batch runs: a DELETE of the record's id and an INSERT of the record,
// both prepared once, in one transaction, on the same table and index. Both sides run on a fresh
// table (emptied before each pass, untimed) and on a table already holding all 3,500 rows, as at
// every later launch. The batch should cost at most twice the bare loop on either table. Both
// sides' databases live in memory (tmpfs) where the system has it: on a disk shared with other
// jobs, the wait for each commit's flush is their noise, not either side's work.
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchHome.h"
#include "Ratio.h"
#include "base/Sandbox.h"
#include "kivora/common/LocationUtil.h"
#include "kivora/common/SqliteDatabase.h"
#include "kivora/model/ModelLocation.h"

namespace {

constexpr int kRecords = 3500;

using Areas = std::vector<std::shared_ptr<ModelLocation>>;

// 34 provinces, about ten cities each, the rest districts spread over the cities.
Areas sampleAreas() {
    Areas areas;
    areas.reserve(kRecords);
    auto add = [&](std::int64_t id, std::int64_t belong, std::int64_t level) {
        auto a = std::make_shared<ModelLocation>();
        a->locationId = id;
        a->area = "区域" + std::to_string(id);
        a->belong = belong;
        a->level = level;
        areas.push_back(std::move(a));
    };
    for (int p = 1; p <= 34; ++p) add(p * 10000, 0, 1);
    for (int p = 1; p <= 34; ++p)
        for (int c = 1; c <= 10; ++c) add(p * 10000 + c * 100, p * 10000, 2);
    for (int d = 1; static_cast<int>(areas.size()) < kRecords; ++d) {
        const int city = (d % 340);
        const std::int64_t belong = (city / 10 + 1) * 10000 + (city % 10 + 1) * 100;
        add(belong + d / 340 + 1, belong, 3);
    }
    return areas;
}

// A sandbox of its own per benchmark, so none touches a real one or another's table.
// The table's rows in storage order, to check that both sides leave the same table.
std::string tableText(sqlite3* db) {
    std::string text;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT locationId, area, belong, level FROM Location ORDER BY rowid", -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) {
        for (int c = 0; c < 4; ++c) {
            const auto* t = sqlite3_column_text(s, c);
            text += t ? reinterpret_cast<const char*>(t) : "NULL";
            text += c == 3 ? '\n' : '|';
        }
    }
    sqlite3_finalize(s);
    return text;
}

sqlite3* openTable() {
    sqlite3* db = nullptr;
    if (sqlite3_open(LocationUtil::filePath().c_str(), &db) != SQLITE_OK) std::abort();
    return db;
}

void emptyTable(sqlite3* db) {
    if (sqlite3_exec(db, "DELETE FROM Location", nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
}

// The bare side: the batch's two statements, prepared once, bound from the record's fields.
class BareBatch {
public:
    explicit BareBatch(sqlite3* db) : db_(db) {
        if (sqlite3_prepare_v2(db, "DELETE FROM location WHERE locationId=?", -1, &delete_, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db, "INSERT INTO location values(?, ?, ?, ?)", -1, &insert_, nullptr) != SQLITE_OK)
            std::abort();
    }
    ~BareBatch() {
        sqlite3_finalize(delete_);
        sqlite3_finalize(insert_);
    }

    bool write(const Areas& areas) {
        bool ok = sqlite3_exec(db_, "BEGIN TRANSACTION", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (const auto& a : areas) {
            sqlite3_bind_int64(delete_, 1, a->locationId);
            ok = sqlite3_step(delete_) == SQLITE_DONE && ok;
            sqlite3_reset(delete_);
            sqlite3_bind_int64(insert_, 1, a->locationId);
            sqlite3_bind_text(insert_, 2, a->area.data(), static_cast<int>(a->area.size()), SQLITE_STATIC);
            sqlite3_bind_int64(insert_, 3, a->belong);
            sqlite3_bind_int64(insert_, 4, a->level);
            ok = sqlite3_step(insert_) == SQLITE_DONE && ok;
            sqlite3_reset(insert_);
        }
        return sqlite3_exec(db_, "COMMIT TRANSACTION", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    }

private:
    sqlite3* db_;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
};

// Both sides once on a fresh table: they must leave the same rows.
bool sidesAgree(const Areas& areas) {
    BenchHome sandbox(BenchHome::memoryFolder());
    std::string project, bare;
    {
        auto util = LocationUtil::make();
        if (!util || !util->insertWithLocations(areas).allWritten()) return false;
    }
    sqlite3* db = openTable();
    project = tableText(db);
    emptyTable(db);
    {
        BareBatch batch(db);
        if (!batch.write(areas)) return false;
    }
    bare = tableText(db);
    sqlite3_close(db);
    return !project.empty() && project == bare;
}

void projectBatch(benchmark::State& state, bool fresh) {
    const Areas areas = sampleAreas();
    if (!sidesAgree(areas)) state.SkipWithError("the two sides leave different tables");
    BenchHome sandbox(BenchHome::memoryFolder());
    auto util = LocationUtil::make();
    if (!util) std::abort();
    sqlite3* db = openTable();
    if (!util->insertWithLocations(areas).allWritten()) state.SkipWithError("batch not written");
    for (auto _ : state) {
        if (fresh) {
            state.PauseTiming();
            emptyTable(db);
            state.ResumeTiming();
        }
        if (!util->insertWithLocations(areas).allWritten()) state.SkipWithError("batch not written");
    }
    sqlite3_close(db);
}

void bareBatch(benchmark::State& state, bool fresh) {
    BenchHome sandbox(BenchHome::memoryFolder());
    // The table and index exactly as the area database makes them.
    if (!LocationUtil::make()) std::abort();
    const Areas areas = sampleAreas();
    sqlite3* db = openTable();
    {
        BareBatch batch(db);
        if (!batch.write(areas)) state.SkipWithError("batch not written");
        for (auto _ : state) {
            if (fresh) {
                state.PauseTiming();
                emptyTable(db);
                state.ResumeTiming();
            }
            if (!batch.write(areas)) state.SkipWithError("batch not written");
        }
    }
    sqlite3_close(db);
}

void BM_AreaBatch3500Fresh(benchmark::State& state) { projectBatch(state, true); }
void BM_BareSqlite3500Fresh(benchmark::State& state) { bareBatch(state, true); }
void BM_AreaBatch3500Full(benchmark::State& state) { projectBatch(state, false); }
void BM_BareSqlite3500Full(benchmark::State& state) { bareBatch(state, false); }

BENCHMARK(BM_AreaBatch3500Fresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSqlite3500Fresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AreaBatch3500Full)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSqlite3500Full)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv,
                                {{"area batch, fresh table", "BM_AreaBatch3500Fresh", "BM_BareSqlite3500Fresh", 2},
                                 {"area batch, full table", "BM_AreaBatch3500Full", "BM_BareSqlite3500Full", 2}});
}
