/*
 * Checks that the cache for drawn pictures is one shared instance, distinct from kit::ImageCache's
 * own shared one, and that a picture stored with `false` as the last argument stays in its memory
 * alone.
 */
#include "kivora/common/KivoraDiskImageCache.h"

#include <gtest/gtest.h>

#include "testing/core/Fixture.h"
#include "ui/Image.h"

namespace {

class KivoraDiskImageCacheTest : public uitest::Fixture {};

TEST_F(KivoraDiskImageCacheTest, OneInstanceWithItsOwnMemoryAndTheDefaultSettings) {
    auto& cache = KivoraDiskImageCache::sharedInstance();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache, KivoraDiskImageCache::sharedInstance());
    EXPECT_NE(static_cast<kit::ImageCache*>(cache.get()), kit::ImageCache::shared().get());
    EXPECT_EQ(cache->nameSpace(), "default");
    EXPECT_EQ(cache->maxAge(), 604800);

    const std::string key = "http://img.example.com/player/7.png";
    auto drawn = ui::Image::filled({40, 40}, ui::Color::white());
    cache->store(drawn, key, false);
    EXPECT_EQ(cache->imageFromMemory(key), drawn);
    EXPECT_EQ(kit::ImageCache::shared()->imageFromMemory(key), nullptr) << "the downloader's memory is apart";
    EXPECT_EQ(cache->diskFileCount(), 0u) << "a memory-only picture never reaches the disk";
    // The cache outlives this test, so the picture is dropped here for whatever runs later.
    cache->clearMemory();
}

}  // namespace
