/*
 * Reads the album folder afresh on each listing, filters it by file extension and turns the paths
 * into photos, images and thumbnails. The loading calls do their work on a global queue and pass
 * the result to answer(), which either posts it to the main queue or stores it while answers are
 * held; address look-ups check the file at once and answer the same way. Reading and saving first
 * ask for the authorization status, an atomic shared by all threads. The held answers and the
 * choice of a new file name each have their own mutex.
 */
#include "kit/PhotoLibrary.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <iterator>
#include <mutex>

#include "base/Dispatch.h"
#include "kit/DeviceData.h"
#include "ui/GraphicsContext.h"
#include "ui/Image.h"
#include "ui/Screen.h"

namespace kit {

namespace fs = std::filesystem;

namespace {

constexpr double kJpegQuality = 0.9;
// The shift gives 67,108,864 bytes. fullImage() still reads a file of exactly that size and
// refuses a larger one.
constexpr std::uintmax_t kLargestPhoto = 64u << 20;

std::atomic<Authorization> gAuthorization{Authorization::Authorized};
// Guards gHolding and gHeld, which callers and background loads both touch.
std::mutex gHeldMutex;
bool gHolding = false;
std::vector<std::function<void()>> gHeld;
// Picks a free name and writes under one lock, so two saves never take the same file.
std::mutex gSaveMutex;

// Judges by name alone and ignores case: "a.JPG" passes, and so does a text file called
// "broken.jpg", which is listed but fails to decode later.
bool isPictureName(const fs::path& path) {
    std::string ext = path.extension().string();
    // std::tolower is undefined for negative values other than EOF, so the characters go in as
    // unsigned char.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".gif";
}

bool isMovieName(const fs::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".mov" || ext == ".mp4" || ext == ".m4v";
}

constexpr const char* kFileScheme = "file://";

Photo photoAt(const fs::path& path) { return {path, path.filename().string(), kFileScheme + path.string()}; }

// The album's files that `keep` accepts, oldest first (file time, then name).
std::vector<fs::path> albumFiles(bool (*keep)(const fs::path&)) {
    struct Entry {
        fs::file_time_type time;
        fs::path path;
    };
    std::vector<Entry> entries;
    std::error_code ec;
    for (auto it = fs::directory_iterator(DeviceData::photoAlbum(), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        // An error on one file does not end the walk, because increment() sets ec anew before the
        // loop tests it.
        if (!keep(it->path()) || !it->is_regular_file(ec)) continue;
        entries.push_back({it->last_write_time(ec), it->path()});
    }
    // Files with equal times fall back to their names, so the order does not depend on how the
    // directory is walked.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.time != b.time ? a.time < b.time : a.path.filename() < b.path.filename();
    });
    std::vector<fs::path> out;
    out.reserve(entries.size());
    for (auto& e : entries) out.push_back(std::move(e.path));
    return out;
}

bool isAsset(const fs::path& path) { return isPictureName(path) || isMovieName(path); }

// Every look-up answers through here, so a test can hold the answers back.
void answer(std::function<void()> reply) {
    bool held = false;
    {
        // The flag is tested and the reply stored under one lock, so holdAnswers() cannot change
        // the mode in between. Posting happens after the lock is released.
        std::lock_guard lock(gHeldMutex);
        if (gHolding) {
            gHeld.push_back(std::move(reply));
            held = true;
        }
    }
    // A held answer still wakes the main queue, so a test waiting for it sees it arrive.
    base::dispatch::main(held ? std::function<void()>([] {}) : std::move(reply));
}

}  // namespace

Authorization PhotoLibrary::authorizationStatus() { return gAuthorization.load(); }
void PhotoLibrary::setAuthorizationStatus(Authorization status) { gAuthorization = status; }
void PhotoLibrary::reset() {
    gAuthorization = Authorization::Authorized;
    // Answers still held are dropped without being called.
    std::lock_guard lock(gHeldMutex);
    gHolding = false;
    gHeld.clear();
}

std::vector<Photo> PhotoLibrary::photos() {
    if (!isGranted(authorizationStatus())) return {};
    std::vector<Photo> out;
    for (const auto& path : albumFiles(isPictureName)) out.push_back(photoAt(path));
    return out;
}

void PhotoLibrary::enumerateCameraRoll(const std::function<void(const Asset*)>& visit) {
    if (isGranted(authorizationStatus())) {
        for (const auto& path : albumFiles(isAsset)) {
            // The visitor gets a pointer to a local that ends with this pass, so it must copy
            // whatever it wants to keep.
            const Asset asset{isMovieName(path) ? AssetType::Video : AssetType::Photo, photoAt(path)};
            visit(&asset);
        }
    }
    visit(nullptr);
}

void PhotoLibrary::holdAnswers(bool hold) {
    std::lock_guard lock(gHeldMutex);
    // Turning holding off does not send the answers already held; releaseAnswers() does that.
    gHolding = hold;
}

std::size_t PhotoLibrary::heldAnswers() {
    std::lock_guard lock(gHeldMutex);
    return gHeld.size();
}

// Leaves gHolding as it is, so answers that come after a release are still held until holding is
// turned off.
std::size_t PhotoLibrary::releaseAnswers(bool reversed) {
    std::vector<std::function<void()>> held;
    {
        std::lock_guard lock(gHeldMutex);
        held.swap(gHeld);
    }
    if (reversed) std::reverse(held.begin(), held.end());
    for (auto& reply : held) base::dispatch::main(std::move(reply));
    return held.size();
}

std::shared_ptr<ui::Image> PhotoLibrary::fullImage(const Photo& photo) {
    if (!isGranted(authorizationStatus())) return nullptr;
    std::error_code ec;
    // The size is checked before reading, so an oversized file is never brought into memory.
    const auto size = fs::file_size(photo.path, ec);
    if (ec || size > kLargestPhoto) return nullptr;
    std::ifstream in(photo.path, std::ios::binary);
    if (!in) return nullptr;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ui::Image::decode(bytes);
}

std::shared_ptr<ui::Image> squareCrop(const std::shared_ptr<ui::Image>& image) {
    if (!image) return nullptr;
    const ui::Size s = image->size();
    // A 40 by 20 picture gives a side of 20 and a crop starting at x = 10, y = 0.
    const double side = std::min(s.width, s.height);
    return image->cropped({(s.width - side) / 2, (s.height - side) / 2, side, side});
}

std::shared_ptr<ui::Image> PhotoLibrary::thumbnail(const Photo& photo, double side) {
    auto square = squareCrop(fullImage(photo));
    // Written as a negated comparison so that NaN is refused along with zero and negative sides.
    if (!square || !(side > 0)) return nullptr;
    // At the screen's scale, so a grid cell of the thumbnail's size shows it sharp.
    ui::GraphicsContext context({side, side}, ui::Screen::main().scale());
    context.drawImage(*square, {0, 0, side, side});
    return context.takeImage();
}

void PhotoLibrary::loadFullImage(const Photo& photo, Loaded done) {
    // The photo is captured by value, since the caller's may be gone when the work runs. Access is
    // checked then too, inside fullImage().
    base::dispatch::global([photo, done = std::move(done)] {
        auto image = fullImage(photo);
        answer([done, image] {
            if (done) done(image);
        });
    });
}

void PhotoLibrary::loadThumbnail(const Photo& photo, Loaded done) {
    base::dispatch::global([photo, done = std::move(done)] {
        auto image = thumbnail(photo);
        answer([done, image] {
            if (done) done(image);
        });
    });
}

void PhotoLibrary::photoForURL(const std::string& url, std::function<void(std::optional<Photo>)> done) {
    // An address names one file of the album; looking at that file alone keeps a look-up cheap in
    // an album of thousands.
    std::optional<Photo> found;
    const std::string_view scheme = kFileScheme;
    // compare() stops at the end of a shorter address, so an empty one simply does not match.
    if (isGranted(authorizationStatus()) && url.compare(0, scheme.size(), scheme) == 0) {
        // Resolves ".." in the text before the folder is compared, so "album/sub/../a.png" is
        // found while "album/../a.png" is not. The photo returned carries the normalized address.
        const fs::path path = fs::path(url.substr(scheme.size())).lexically_normal();
        std::error_code ec;
        if (path.parent_path() == DeviceData::photoAlbum().lexically_normal() && isPictureName(path) &&
            fs::is_regular_file(path, ec))
            found = photoAt(path);
    }
    answer([done = std::move(done), found] {
        if (done) done(found);
    });
}

std::optional<Photo> PhotoLibrary::saveImageNow(const ui::Image& image, PhotoFormat format) {
    if (!isGranted(authorizationStatus())) return std::nullopt;
    // Encoding comes before the lock, so saves wait for each other only while naming and writing.
    const auto bytes = format == PhotoFormat::Png ? image.pngData() : image.jpegData(kJpegQuality);
    if (bytes.empty()) return std::nullopt;
    const char* ext = format == PhotoFormat::Png ? ".PNG" : ".JPG";

    std::lock_guard lock(gSaveMutex);
    const fs::path album = DeviceData::photoAlbum();
    std::error_code ec;
    fs::create_directories(album, ec);
    fs::path path;
    // The name is tested with its extension, so IMG_0001.JPG and IMG_0001.PNG can exist side by
    // side. An error from exists() also ends the search, and the write then decides the outcome.
    for (int n = 1;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%04d%s", n, ext);
        path = album / name;
        if (!fs::exists(path, ec)) break;
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may fail to reach the disk until the file is closed, so the stream is tested
    // afterwards and a partial file is removed.
    out.close();
    if (!out) {
        fs::remove(path, ec);
        return std::nullopt;
    }
    return photoAt(path);
}

void PhotoLibrary::saveImage(std::shared_ptr<ui::Image> image, std::function<void(std::optional<Photo>)> done,
                             PhotoFormat format) {
    base::dispatch::global([image = std::move(image), done = std::move(done), format] {
        // A null image is answered with none. The answer goes straight to the main queue and not
        // through answer(), so holding does not delay saves.
        auto photo = image ? saveImageNow(*image, format) : std::nullopt;
        base::dispatch::main([done, photo] {
            if (done) done(photo);
        });
    });
}

}  // namespace kit
