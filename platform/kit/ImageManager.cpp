/*
 * Loads an image through the cache and, on a miss, over HTTP, with one Fetch for each load that
 * isn't answered at once. The manager's running_ map owns the operation, the operation owns its
 * Fetch, and queued callbacks hold the Fetch weakly. Finishing and cancelling both end in
 * release(), which takes the operation out of the map. Failures that would repeat are remembered
 * by address and answer later loads directly.
 */
#include "kit/ImageManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

#include "base/Dispatch.h"
#include "http/Download.h"
#include "http/ErrorCodes.h"
#include "http/Request.h"
#include "ui/Image.h"

namespace kit {

namespace {

constexpr double kTimeout = 15;

// The whole text must be a non-negative number: "123" gives 123, while an empty header, "-5" or
// "12, 12" gives -1, which stands for unknown.
std::int64_t contentLength(const http::Response& head) {
    const std::string text = head.header("Content-Length");
    std::int64_t value = -1;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= 0 ? value : -1;
}

}  // namespace

struct ImageOperation::Fetch : http::DownloadDelegate, std::enable_shared_from_this<Fetch> {
    std::string url;
    ImageLoadOptions options;
    ImageProgress progress;
    ImageCompletion completion;
    std::shared_ptr<ImageCache> cache;
    ImageManager* manager = nullptr;
    // Expires when the manager is destroyed; the raw pointer above may be used only while this
    // hasn't happened.
    std::weak_ptr<bool> managerAlive;
    std::uint64_t id = 0;
    bool cancelled = false;
    bool done = false;
    std::shared_ptr<http::Download> download;
    int status = 0;
    std::int64_t expected = -1;
    std::string body;

    void start() {
        std::weak_ptr<Fetch> weak = shared_from_this();
        cache->query(url, [weak](std::shared_ptr<ui::Image> image, ImageCacheType type) {
            auto self = weak.lock();
            // Cancelling during the disk lookup ends here, before a download is started.
            if (!self || self->cancelled) return;
            if (image)
                self->finish(std::move(image), {}, type);
            else
                self->download = http::Download::start(http::Request(http::Method::Get, self->url, kTimeout), self);
        });
    }

    void downloadDidReceiveResponse(http::Download&, const http::Response& head) override {
        status = head.status;
        expected = contentLength(head);
        if (expected > static_cast<std::int64_t>(ImageManager::kLargestImage)) tooLarge();
    }

    void downloadDidReceiveData(http::Download&, const std::string& block) override {
        if (cancelled || done) return;
        // Checked for each block as well, since the announced length can be absent or wrong. A
        // body of exactly kLargestImage bytes is accepted.
        if (body.size() + block.size() > ImageManager::kLargestImage) return tooLarge();
        body += block;
        if (progress) progress(static_cast<std::int64_t>(body.size()), expected);
    }

    void downloadDidFinish(http::Download&) override {
        if (cancelled || done) return;
        if (status < 200 || status >= 300) return finish(nullptr, {http::BadServerResponse, status}, ImageCacheType::None);
        // Decoding is slow for large pictures: off the main thread, back for the answer.
        std::weak_ptr<Fetch> weak = shared_from_this();
        base::dispatch::global([weak, bytes = std::move(body)]() mutable {
            auto image = ui::Image::decode(bytes);
            base::dispatch::main([weak, image, bytes = std::move(bytes)]() mutable {
                // Looked up again because the load may have been cancelled or released while
                // decoding ran.
                auto self = weak.lock();
                if (!self || self->cancelled) return;
                if (!image) return self->finish(nullptr, {http::CannotDecodeContent, self->status}, ImageCacheType::None);
                // Stores the bytes as received, so the disk copy isn't encoded again. The
                // completion reports type None, which marks an image from the network.
                self->cache->store(image, std::move(bytes), self->url, !self->options.memoryOnly);
                self->finish(image, {}, ImageCacheType::None);
            });
        });
    }

    void downloadDidFail(http::Download&, int error) override {
        if (cancelled || done) return;
        // Code 0 means no error to callers, so a failure that arrives with 0 is turned into
        // Unknown.
        finish(nullptr, {error == 0 ? http::Unknown : error, 0}, ImageCacheType::None);
    }

    void tooLarge() {
        if (download) download->cancel();
        body.clear();
        finish(nullptr, {http::DataTooLong, status}, ImageCacheType::None);
    }

    void finish(std::shared_ptr<ui::Image> image, ImageError error, ImageCacheType type) {
        if (done || cancelled) return;
        // Set before the completion runs, so a callback arriving from inside it can't finish the
        // load twice.
        done = true;
        // release() may drop the last owner of the operation and with it this Fetch; the extra
        // reference keeps the object alive to the end of the function.
        auto keep = shared_from_this();
        if (!managerAlive.expired() && ImageManager::isLastingFailure(error)) manager->failed_[url] = error;
        if (completion) completion(std::move(image), error, type);
        release();
    }

    void release() {
        // Checked again after the completion, which may have destroyed the manager. The id is
        // cleared below, so a second release() does nothing.
        if (!managerAlive.expired() && id) manager->finished(id);
        id = 0;
    }
};

ImageOperation::~ImageOperation() = default;

void ImageOperation::cancel() {
    if (cancelled_) return;
    cancelled_ = true;
    if (!fetch_) return;
    // release() can erase the last reference to this operation, so the Fetch is held locally and
    // no member is touched afterwards.
    auto fetch = fetch_;
    fetch->cancelled = true;
    if (fetch->download) fetch->download->cancel();
    fetch->release();
}

ImageManager::ImageManager(std::shared_ptr<ImageCache> cache) : cache_(std::move(cache)) {}

ImageManager::~ImageManager() { cancelAll(); }

ImageManager& ImageManager::shared() {
    static auto* manager = new ImageManager(ImageCache::shared());
    return *manager;
}

std::shared_ptr<ImageOperation> ImageManager::load(const std::string& url, ImageLoadOptions options,
                                                   ImageProgress progress, ImageCompletion completion) {
    auto operation = std::shared_ptr<ImageOperation>(new ImageOperation);
    operation->url_ = url;
    if (url.empty() || !http::isWebAddress(url)) {
        if (completion) completion(nullptr, {url.empty() ? http::BadUrl : http::UnsupportedUrl, 0}, ImageCacheType::None);
        return operation;
    }
    // Comes before the remembered failures, so an image put into the cache under a failed address
    // is still delivered.
    if (auto image = cache_->imageFromMemory(url)) {
        if (completion) completion(image, {}, ImageCacheType::Memory);
        return operation;
    }
    if (auto failed = failed_.find(url); failed != failed_.end()) {
        if (completion) completion(nullptr, failed->second, ImageCacheType::None);
        return operation;
    }
    auto fetch = std::make_shared<ImageOperation::Fetch>();
    fetch->url = url;
    fetch->options = options;
    fetch->progress = std::move(progress);
    fetch->completion = std::move(completion);
    fetch->cache = cache_;
    fetch->manager = this;
    fetch->managerAlive = alive_;
    fetch->id = nextId_++;
    operation->fetch_ = fetch;
    // Registered before the start: this entry keeps the load alive even if the caller drops the
    // returned operation.
    running_[fetch->id] = operation;
    fetch->start();
    return operation;
}

bool ImageManager::isLastingFailure(ImageError error) {
    switch (error.code) {
    // A 404 is remembered; 408 and 429 are not, so the next load asks again.
    case http::BadServerResponse:
        // Asked to wait is not refused.
        return error.status != 408 && error.status != 429;
    case http::CannotDecodeContent:
    case http::DataTooLong: return true;
    default: return false;
    }
}

void ImageManager::cancelAll() {
    // Each cancel() erases its entry through finished(). Emptying the map first keeps that from
    // changing the container being looped over.
    auto running = std::exchange(running_, {});
    for (auto& [id, operation] : running) operation->cancel();
}

void ImageManager::finished(std::uint64_t id) { running_.erase(id); }

}  // namespace kit
