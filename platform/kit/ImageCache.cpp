/*
 * Keeps decoded images in a map and their bytes in files, with both behind a shared State. The map
 * is guarded by a mutex, while file access goes through one serial queue, so a read, count or
 * deletion runs after the writes queued before it. Lookups try memory first in query(), and a disk
 * hit is put back into memory. Queued lookups hold State themselves and can therefore finish after
 * the ImageCache object is gone.
 */
#include "kit/ImageCache.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "base/Digest.h"
#include "base/Dispatch.h"
#include "base/Sandbox.h"
#include "ui/Image.h"

namespace kit {

namespace fs = std::filesystem;

namespace {

// Larger files are not images we keep; reading them would only waste memory.
constexpr std::uintmax_t kLargestFile = 32u << 20;

// Gives nothing for a missing, unreadable or oversized file. A file of exactly 32 MiB is still
// read; one byte more is refused, and readDisk() then deletes it like one that doesn't decode.
std::optional<std::string> readFile(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec || size > kLargestFile) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes;
}

// Written beside the target and renamed over it, so a reader never sees half a file.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    fs::path temp = path;
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            out.close();
            fs::remove(temp, ec);
            return;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) fs::remove(temp, ec);
}

}  // namespace

// The mutex covers only the memory map. The namespace and fixed folder are set during construction
// and read without a lock afterwards; the maximum age is atomic because it can be changed while
// the io queue is reading it.
struct ImageCache::State {
    std::string nameSpace;
    std::optional<fs::path> fixedFolder;
    std::atomic<double> maxAge{kDefaultMaxAge};
    mutable std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<ui::Image>> memory;
    base::dispatch::SerialQueue io{"kit.image-cache"};

    fs::path folder() const {
        if (fixedFolder) return *fixedFolder;
        return base::Sandbox::caches() / "images" / nameSpace;
    }
    fs::path pathForKey(const std::string& key) const { return folder() / base::sha1Hex(key); }

    // Age counts from the last write, and reading a file doesn't renew it. With a maximum of 3600,
    // a file written two hours ago has age 7200 and is expired; one exactly at the limit is not. A
    // file whose time can't be read counts as expired.
    bool isExpired(const fs::path& path) const {
        std::error_code ec;
        const auto written = fs::last_write_time(path, ec);
        if (ec) return true;
        const auto age = std::chrono::duration<double>(fs::file_time_type::clock::now() - written).count();
        return age > maxAge.load();
    }

    // An existing entry under the key is replaced. Entries carry no time, so the maximum age
    // doesn't affect them.
    void remember(const std::string& key, std::shared_ptr<ui::Image> image) {
        std::lock_guard lock(mutex);
        memory[key] = std::move(image);
    }

    std::shared_ptr<ui::Image> recall(const std::string& key) const {
        std::lock_guard lock(mutex);
        auto it = memory.find(key);
        return it == memory.end() ? nullptr : it->second;
    }

    // On the io queue.
    std::shared_ptr<ui::Image> readDisk(const std::string& key) {
        const fs::path path = pathForKey(key);
        std::error_code ec;
        if (!fs::exists(path, ec)) return nullptr;
        if (isExpired(path)) {
            fs::remove(path, ec);
            return nullptr;
        }
        auto bytes = readFile(path);
        auto image = bytes ? ui::Image::decode(*bytes) : nullptr;
        // A file that no longer decodes is of no use to anyone.
        if (!image) {
            fs::remove(path, ec);
            return nullptr;
        }
        remember(key, image);
        return image;
    }
};

ImageCache::ImageCache(std::string nameSpace) : state_(std::make_shared<State>()) {
    state_->nameSpace = std::move(nameSpace);
}

ImageCache::ImageCache(std::string nameSpace, fs::path folder) : ImageCache(std::move(nameSpace)) {
    state_->fixedFolder = std::move(folder);
}

ImageCache::~ImageCache() = default;

const std::shared_ptr<ImageCache>& ImageCache::shared() {
    // Never destroyed: disk work finishing at exit still finds its cache.
    static auto* cache = new std::shared_ptr<ImageCache>(std::make_shared<ImageCache>("default"));
    return *cache;
}

const std::string& ImageCache::nameSpace() const { return state_->nameSpace; }
double ImageCache::maxAge() const { return state_->maxAge.load(); }
// Takes effect on files already stored, since their age is compared with the limit at each access.
void ImageCache::setMaxAge(double seconds) { state_->maxAge = seconds; }
fs::path ImageCache::folder() const { return state_->folder(); }
fs::path ImageCache::pathForKey(const std::string& key) const { return state_->pathForKey(key); }

void ImageCache::store(std::shared_ptr<ui::Image> image, const std::string& key, bool toDisk) {
    store(std::move(image), {}, key, toDisk);
}

void ImageCache::store(std::shared_ptr<ui::Image> image, std::string bytes, const std::string& key, bool toDisk) {
    // A null image or empty key is ignored without notice.
    if (!image || key.empty()) return;
    // Memory is filled before the disk job is queued, so a lookup right after store() already
    // finds the image.
    state_->remember(key, image);
    // A file stored earlier under this key stays as it is.
    if (!toDisk) return;
    // The path is fixed now: a write finishing after the sandbox moved still goes where it belongs.
    state_->io.async([path = pathForKey(key), image, bytes = std::move(bytes)]() mutable {
        // PNG encoding happens here on the io queue, so the caller of store() doesn't wait for it.
        if (bytes.empty()) {
            const auto png = image->pngData();
            bytes.assign(png.begin(), png.end());
        }
        writeFile(path, bytes);
    });
}

std::shared_ptr<ui::Image> ImageCache::imageFromMemory(const std::string& key) const { return state_->recall(key); }

std::shared_ptr<ui::Image> ImageCache::imageFromDisk(const std::string& key) {
    std::shared_ptr<ui::Image> image;
    // Capturing by reference works because sync() returns only after the block has run.
    state_->io.sync([&] { image = state_->readDisk(key); });
    return image;
}

void ImageCache::query(const std::string& key, Query done) {
    if (auto image = state_->recall(key)) {
        // Posted even though the image is at hand, so callers see one order of events: query()
        // returns first, then the answer arrives.
        base::dispatch::main([done = std::move(done), image] {
            if (done) done(image, ImageCacheType::Memory);
        });
        return;
    }
    state_->io.async([state = state_, key, done = std::move(done)] {
        auto image = state->readDisk(key);
        base::dispatch::main([done, image] {
            if (done) done(image, image ? ImageCacheType::Disk : ImageCacheType::None);
        });
    });
}

void ImageCache::remove(const std::string& key, bool fromDisk) {
    {
        std::lock_guard lock(state_->mutex);
        state_->memory.erase(key);
    }
    if (!fromDisk) return;
    state_->io.sync([&] {
        std::error_code ec;
        fs::remove(pathForKey(key), ec);
    });
}

void ImageCache::clearMemory() {
    std::lock_guard lock(state_->mutex);
    state_->memory.clear();
}

void ImageCache::clearDisk() {
    // Removes the folder itself too; writeFile() creates it again on the next store.
    state_->io.sync([&] {
        std::error_code ec;
        fs::remove_all(folder(), ec);
    });
}

void ImageCache::clear() {
    clearMemory();
    clearDisk();
}

void ImageCache::removeExpired() {
    state_->io.sync([&] {
        std::error_code ec;
        // Paths are collected first and deleted afterwards, so the folder doesn't change under the
        // iterator.
        std::vector<fs::path> old;
        for (auto it = fs::directory_iterator(folder(), ec); !ec && it != fs::directory_iterator(); it.increment(ec))
            if (it->is_regular_file(ec) && state_->isExpired(it->path())) old.push_back(it->path());
        for (const auto& path : old) fs::remove(path, ec);
    });
}

std::uint64_t ImageCache::diskSize() const {
    std::uint64_t total = 0;
    state_->io.sync([&] {
        std::error_code ec;
        // A folder that doesn't exist sets the error code, the loop is skipped and the size is 0.
        for (auto it = fs::directory_iterator(folder(), ec); !ec && it != fs::directory_iterator(); it.increment(ec))
            if (it->is_regular_file(ec)) total += it->file_size(ec);
    });
    return total;
}

std::size_t ImageCache::diskFileCount() const {
    std::size_t count = 0;
    state_->io.sync([&] {
        std::error_code ec;
        for (auto it = fs::directory_iterator(folder(), ec); !ec && it != fs::directory_iterator(); it.increment(ec))
            if (it->is_regular_file(ec)) ++count;
    });
    return count;
}

std::size_t ImageCache::memoryCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->memory.size();
}

}  // namespace kit
