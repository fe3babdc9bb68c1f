#pragma once
// Images by key (the address text): a memory store of decoded images in front of a folder of the
// fetched bytes, one file per key named by the key's SHA-1, that forget entries older than the
// maximum age. Each instance has its own memory store; instances of one namespace share the
// folder. Thread-safe; disk work runs on the cache's own queue.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace ui {
class Image;
}

namespace kit {

// Where an image came from.
enum class ImageCacheType { None, Memory, Disk };

class ImageCache {
public:
    using Query = std::function<void(std::shared_ptr<ui::Image>, ImageCacheType)>;

    // The folder is <caches>/images/<namespace> of the sandbox in use at each access.
    explicit ImageCache(std::string nameSpace = "default");
    // A fixed folder.
    ImageCache(std::string nameSpace, std::filesystem::path folder);
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // The cache the image manager uses.
    static const std::shared_ptr<ImageCache>& shared();

    const std::string& nameSpace() const;
    // Seconds a file on disk stays good; a week unless set.
    double maxAge() const;
    void setMaxAge(double seconds);
    static constexpr double kDefaultMaxAge = 7 * 24 * 3600;

    // Into memory and, unless `toDisk` is false, onto disk: `bytes` as given, or the image as PNG
    // when there are none. The disk write finishes later, in order with other disk work.
    void store(std::shared_ptr<ui::Image> image, const std::string& key, bool toDisk = true);
    void store(std::shared_ptr<ui::Image> image, std::string bytes, const std::string& key, bool toDisk = true);

    std::shared_ptr<ui::Image> imageFromMemory(const std::string& key) const;
    // Reads and decodes on the calling thread (after pending writes); a hit is kept in memory.
    std::shared_ptr<ui::Image> imageFromDisk(const std::string& key);
    // Memory, then disk on the cache's queue; `done` runs on the main queue (even for a memory hit).
    void query(const std::string& key, Query done);

    void remove(const std::string& key, bool fromDisk = true);
    void clearMemory();
    // Waits for pending writes, then deletes every file.
    void clearDisk();
    void clear();
    // Deletes the files older than the maximum age.
    void removeExpired();

    // Bytes and files on disk, after pending writes.
    std::uint64_t diskSize() const;
    std::size_t diskFileCount() const;
    std::size_t memoryCount() const;

    std::filesystem::path folder() const;
    // The file a key is kept in (whether or not it exists).
    std::filesystem::path pathForKey(const std::string& key) const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace kit
