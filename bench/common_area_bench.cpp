// Writing the launch's 3,500 area records into the area database, beside the least any writer
// can do: one prepared insert, bound and stepped per record, in one transaction, on the same table.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Sandbox.h"
#include "kivora/common/LocationUtil.h"
#include "kivora/common/SqliteDatabase.h"
#include "kivora/model/ModelLocation.h"

namespace {

constexpr int kRecords = 3500;

// 34 provinces, about ten cities each, the rest districts spread over the cities.
std::vector<std::shared_ptr<ModelLocation>> sampleAreas() {
    std::vector<std::shared_ptr<ModelLocation>> areas;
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

// A sandbox of its own, so the benchmark never touches a real one.
std::filesystem::path prepareSandbox() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kivora-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    base::Sandbox::setHome(pattern);
    return pattern;
}

void clearTable() {
    SqliteDatabase db(LocationUtil::filePath());
    if (!db.open() || !db.executeUpdate("DELETE FROM Location")) std::abort();
}

void BM_AreaBatch3500(benchmark::State& state) {
    const auto home = prepareSandbox();
    auto util = LocationUtil::make();
    if (!util) std::abort();
    const auto areas = sampleAreas();
    for (auto _ : state) {
        state.PauseTiming();
        clearTable();
        state.ResumeTiming();
        const LocationBatchResult result = util->insertWithLocations(areas);
        if (!result.allWritten()) state.SkipWithError("batch not written");
    }
    util.reset();
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_AreaBatch3500)->Unit(benchmark::kMillisecond);

// The same records again: every write replaces a stored row, as at each later launch.
void BM_AreaBatch3500Replacing(benchmark::State& state) {
    const auto home = prepareSandbox();
    auto util = LocationUtil::make();
    if (!util) std::abort();
    const auto areas = sampleAreas();
    util->insertWithLocations(areas);
    for (auto _ : state) {
        const LocationBatchResult result = util->insertWithLocations(areas);
        if (!result.allWritten()) state.SkipWithError("batch not written");
    }
    util.reset();
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_AreaBatch3500Replacing)->Unit(benchmark::kMillisecond);

void BM_BareSqliteInsert3500(benchmark::State& state) {
    const auto home = prepareSandbox();
    // The table exactly as the area database makes it.
    if (!LocationUtil::make()) std::abort();
    const auto areas = sampleAreas();
    sqlite3* db = nullptr;
    if (sqlite3_open(LocationUtil::filePath().c_str(), &db) != SQLITE_OK) std::abort();
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO location values(?, ?, ?, ?)", -1, &insert, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(db, "DELETE FROM Location", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN TRANSACTION", nullptr, nullptr, nullptr);
        for (const auto& a : areas) {
            sqlite3_bind_int64(insert, 1, a->locationId);
            sqlite3_bind_text(insert, 2, a->area.data(), static_cast<int>(a->area.size()), SQLITE_STATIC);
            sqlite3_bind_int64(insert, 3, a->belong);
            sqlite3_bind_int64(insert, 4, a->level);
            if (sqlite3_step(insert) != SQLITE_DONE) state.SkipWithError("insert failed");
            sqlite3_reset(insert);
        }
        if (sqlite3_exec(db, "COMMIT TRANSACTION", nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError("commit failed");
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_BareSqliteInsert3500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
