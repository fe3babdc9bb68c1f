#pragma once
// Fetches images by address: the cache's memory, then its disk, then the network. Addresses other
// than http and https are refused. Decoding runs off the main thread; every callback runs on the
// main queue (a memory hit's completion before load() returns). Use it from the main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "kit/ImageCache.h"

namespace ui {
class Image;
}

namespace kit {

// Why no image came: a transport error (http::Error), a reply that was not a success (status set),
// bytes that are no image, an address that cannot be fetched. Code 0 is no error.
struct ImageError {
    int code = 0;
    int status = 0;
    explicit operator bool() const { return code != 0; }
};

struct ImageLoadOptions {
    // Keep the fetched image in memory only.
    bool memoryOnly = false;
};

// Bytes received and expected (-1 while unknown).
using ImageProgress = std::function<void(std::int64_t received, std::int64_t expected)>;
using ImageCompletion = std::function<void(std::shared_ptr<ui::Image>, ImageError, ImageCacheType)>;

class ImageOperation;

class ImageManager {
public:
    explicit ImageManager(std::shared_ptr<ImageCache> cache);
    ~ImageManager();
    ImageManager(const ImageManager&) = delete;
    ImageManager& operator=(const ImageManager&) = delete;

    // On the shared cache.
    static ImageManager& shared();

    ImageCache& cache() const { return *cache_; }

    // A cancelled operation calls nothing more.
    std::shared_ptr<ImageOperation> load(const std::string& url, ImageLoadOptions options, ImageProgress progress,
                                         ImageCompletion completion);
    void cancelAll();
    std::size_t runningCount() const { return running_.size(); }

    // An address whose answer was no picture (an error status, bytes that are no image, too many
    // of them) is not asked again for the rest of the run: load() reports its error at once.
    // A timeout or a lost connection is not remembered. A pull-down forgets them all.
    void forgetFailures() { failed_.clear(); }
    static bool isLastingFailure(ImageError error);

    // A reply body beyond this ends the transfer with an error.
    static constexpr std::size_t kLargestImage = 20u << 20;

private:
    friend class ImageOperation;
    void finished(std::uint64_t id);

    std::shared_ptr<ImageCache> cache_;
    std::map<std::uint64_t, std::shared_ptr<ImageOperation>> running_;
    std::map<std::string, ImageError> failed_;
    std::uint64_t nextId_ = 1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class ImageOperation {
public:
    ~ImageOperation();
    void cancel();
    bool isCancelled() const { return cancelled_; }
    const std::string& url() const { return url_; }

private:
    friend class ImageManager;
    struct Fetch;
    ImageOperation() = default;

    std::string url_;
    bool cancelled_ = false;
    std::shared_ptr<Fetch> fetch_;
};

}  // namespace kit
