#pragma once
// The device's photo album: the picture files of DeviceData::photoAlbum() in the order they were
// taken (file time, then name), read as full images or square thumbnails, and new pictures saved
// into it. Its movie files join the pictures as video assets of the camera roll. Loading and
// saving run off the main thread and answer on the main queue.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/Authorization.h"

namespace ui {
class Image;
}

namespace kit {

struct Photo {
    std::filesystem::path path;
    std::string fileName;
    // The photo's address in the library ("file://" and its path), for looking it up again.
    std::string url;
};

enum class PhotoFormat { Jpeg, Png };

enum class AssetType { Photo, Video };

// One item of the camera roll; `photo` is its default representation.
struct Asset {
    AssetType type = AssetType::Photo;
    Photo photo;
};

class PhotoLibrary {
public:
    // Authorized unless a test says otherwise.
    static Authorization authorizationStatus();
    static void setAuthorizationStatus(Authorization status);

    // Files with a picture's extension (png, jpg, jpeg, gif); empty without access or folder.
    static std::vector<Photo> photos();
    // nullptr for a file that does not decode.
    static std::shared_ptr<ui::Image> fullImage(const Photo& photo);
    // The middle square of the picture, `side` points wide at the screen's scale.
    static std::shared_ptr<ui::Image> thumbnail(const Photo& photo, double side = kThumbnailSide);
    static constexpr double kThumbnailSide = 75;

    using Loaded = std::function<void(std::shared_ptr<ui::Image>)>;
    static void loadFullImage(const Photo& photo, Loaded done);
    static void loadThumbnail(const Photo& photo, Loaded done);
    // The photo at `url`, or none.
    static void photoForURL(const std::string& url, std::function<void(std::optional<Photo>)> done);

    // The camera roll, one group: every picture and movie file asset by asset in library order,
    // then `visit(nullptr)` once as the group's end. Without access only the end comes.
    static void enumerateCameraRoll(const std::function<void(const Asset*)>& visit);

    // For tests: while held, the answers of the look-ups above wait, in the order they came,
    // until released onto the main queue (last first when `reversed`); release returns how many.
    static void holdAnswers(bool hold);
    static std::size_t heldAnswers();
    static std::size_t releaseAnswers(bool reversed = false);

    // Writes the picture as a new file of the album; `done` gets the photo, or none on failure.
    static void saveImage(std::shared_ptr<ui::Image> image, std::function<void(std::optional<Photo>)> done,
                          PhotoFormat format = PhotoFormat::Jpeg);
    static std::optional<Photo> saveImageNow(const ui::Image& image, PhotoFormat format = PhotoFormat::Jpeg);

    static void reset();
};

// The middle square of `image` (nullptr for none).
std::shared_ptr<ui::Image> squareCrop(const std::shared_ptr<ui::Image>& image);

}  // namespace kit
