/*
 * Exercises the image cache on real files below the sandbox's caches folder. A restart is played
 * by destroying one cache and building another with the same namespace, and the passing of time by
 * setting a file's write time back. The disk counters double as a barrier: they wait for queued
 * writes, so the tests call them before touching files directly.
 */
#include "kit/ImageCache.h"

#include <chrono>
#include <fstream>

#include "base/Digest.h"
#include "base/Sandbox.h"
#include "kit/KitTestFixture.h"
#include "ui/Image.h"

namespace kit {
namespace {

namespace fs = std::filesystem;

class ImageCacheTest : public KitTestFixture {
protected:
    std::shared_ptr<ui::Image> picture = ui::Image::filled({4, 3}, ui::Color::red());
    const std::string key = "http://img.example/p/1.png";
};

TEST_F(ImageCacheTest, DiskSurvivesARestartAndClearEmptiesBothStores) {
    {
        ImageCache cache;
        cache.store(picture, key);
        // Memory hands back the very same object. The image read after the restart is a newly
        // decoded one, so it is compared by size and pixel instead.
        EXPECT_EQ(cache.imageFromMemory(key), picture);
        EXPECT_EQ(cache.diskFileCount(), 1u);
        EXPECT_GT(cache.diskSize(), 0u);
        // Named by the key's digest, never by the address itself.
        EXPECT_TRUE(fs::exists(base::Sandbox::caches() / "images" / "default" / base::sha1Hex(key)));
    }
    ImageCache restarted;
    EXPECT_EQ(restarted.imageFromMemory(key), nullptr);
    auto fromDisk = restarted.imageFromDisk(key);
    ASSERT_NE(fromDisk, nullptr);
    EXPECT_EQ(fromDisk->size(), picture->size());
    EXPECT_EQ(fromDisk->pixelColor(1, 1), ui::Color::red());
    EXPECT_NE(restarted.imageFromMemory(key), nullptr) << "a disk hit is kept in memory";

    restarted.clear();
    EXPECT_EQ(restarted.imageFromMemory(key), nullptr);
    EXPECT_EQ(restarted.imageFromDisk(key), nullptr);
    EXPECT_EQ(restarted.diskFileCount(), 0u);
    EXPECT_EQ(restarted.diskSize(), 0u);
}

TEST_F(ImageCacheTest, FilesOlderThanTheMaximumAgeAreGone) {
    struct Case {
        double maxAge;
        std::chrono::hours age;
        bool kept;
    } cases[] = {
        {ImageCache::kDefaultMaxAge, std::chrono::hours(24 * 6), true},
        {ImageCache::kDefaultMaxAge, std::chrono::hours(24 * 8), false},
        {3600, std::chrono::hours(2), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age.count());
        ImageCache cache;
        cache.setMaxAge(c.maxAge);
        cache.store(picture, key);
        cache.clearMemory();
        // Waits for the queued write; setting the time of a file that isn't there yet would throw.
        ASSERT_EQ(cache.diskFileCount(), 1u);
        fs::last_write_time(cache.pathForKey(key), fs::file_time_type::clock::now() - c.age);
        EXPECT_EQ(cache.imageFromDisk(key) != nullptr, c.kept);
        // The expired lookup above has also deleted the file.
        EXPECT_EQ(cache.diskFileCount(), c.kept ? 1u : 0u);
        cache.clear();
    }
}

TEST_F(ImageCacheTest, RemoveExpiredKeepsFreshFiles) {
    ImageCache cache;
    cache.store(picture, "old");
    cache.store(picture, "new");
    ASSERT_EQ(cache.diskFileCount(), 2u);
    fs::last_write_time(cache.pathForKey("old"), fs::file_time_type::clock::now() - std::chrono::hours(24 * 30));
    cache.removeExpired();
    EXPECT_EQ(cache.diskFileCount(), 1u);
    EXPECT_TRUE(fs::exists(cache.pathForKey("new")));
}

TEST_F(ImageCacheTest, EachInstanceHasItsOwnMemoryStore) {
    ImageCache board;
    board.store(picture, key, false);
    EXPECT_EQ(board.imageFromMemory(key), picture);
    // Both caches use the namespace "default", so they share a folder but not the map.
    EXPECT_EQ(ImageCache::shared()->imageFromMemory(key), nullptr);
    EXPECT_EQ(board.diskFileCount(), 0u) << "memory only";
}

TEST_F(ImageCacheTest, CorruptFileOnDiskIsAMissAndIsDropped) {
    ImageCache cache;
    fs::create_directories(cache.folder());
    // Begins with the PNG signature, so a check of the first bytes alone would accept it. The file
    // is fresh, which leaves decoding as the reason for the miss.
    std::ofstream(cache.pathForKey(key), std::ios::binary) << "\x89PNG\r\n\x1a\n garbage";
    EXPECT_EQ(cache.imageFromDisk(key), nullptr);
    EXPECT_EQ(cache.diskFileCount(), 0u);
}

TEST_F(ImageCacheTest, QueryAnswersOnTheMainQueueWithWhereItCameFrom) {
    ImageCache cache;
    cache.store(picture, key);
    std::vector<ImageCacheType> seen;
    auto record = [&](std::shared_ptr<ui::Image>, ImageCacheType type) { seen.push_back(type); };
    cache.query(key, record);
    EXPECT_TRUE(seen.empty()) << "never inside the caller";
    drain();
    cache.clearMemory();
    // Memory is empty now, so this one is answered from disk. It is queued ahead of the "unknown"
    // lookup, which fixes the order Disk, None.
    cache.query(key, record);
    cache.query("unknown", record);
    // The callbacks write to a local vector, so the test has to wait for the last of them before
    // it ends.
    ASSERT_TRUE(runUntil([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen, (std::vector{ImageCacheType::Memory, ImageCacheType::Disk, ImageCacheType::None}));
}

}  // namespace
}  // namespace kit
