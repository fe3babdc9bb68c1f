#pragma once
// The second image cache, for pictures the app draws itself: the cache's default settings and
// namespace, with a memory store of its own apart from the downloader's.
#include <memory>

#include "kit/ImageCache.h"

class KivoraDiskImageCache : public kit::ImageCache {
public:
    KivoraDiskImageCache() = default;
    // Made on first use; the same instance for the whole program.
    static const std::shared_ptr<KivoraDiskImageCache>& sharedInstance();
};
