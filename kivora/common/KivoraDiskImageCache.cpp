#include "kivora/common/KivoraDiskImageCache.h"

const std::shared_ptr<KivoraDiskImageCache>& KivoraDiskImageCache::sharedInstance() {
    // A function-local static is made once, even with several threads asking at once.
    static const auto* cache = new std::shared_ptr<KivoraDiskImageCache>(std::make_shared<KivoraDiskImageCache>());
    return *cache;
}
