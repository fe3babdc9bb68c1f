#pragma once
// The device's photo album: the picture files of DeviceData::photoAlbum() in the order they were
// taken (file time, then name), read as full images or square thumbnails, and new pictures saved
// into it. Loading and saving run off the main thread and answer on the main queue.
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

class PhotoLibrary {
public:
    // Authorized unless a test says otherwise.
    static Authorization authorizationStatus();
    static void setAuthorizationStatus(Authorization status);

    // Files with a picture's extension (png, jpg, jpeg, gif); empty without access or folder.
    static std::vector<Photo> photos();
    // nullptr for a file that does not decode.
    static std::shared_ptr<ui::Image> fullImage(const Photo& photo);
    // The middle square of the picture, `side` points wide.
    static std::shared_ptr<ui::Image> thumbnail(const Photo& photo, double side = kThumbnailSide);
    static constexpr double kThumbnailSide = 75;

    using Loaded = std::function<void(std::shared_ptr<ui::Image>)>;
    static void loadFullImage(const Photo& photo, Loaded done);
    static void loadThumbnail(const Photo& photo, Loaded done);
    // The photo at `url`, or none.
    static void photoForURL(const std::string& url, std::function<void(std::optional<Photo>)> done);

    // Writes the picture as a new file of the album; `done` gets the photo, or none on failure.
    static void saveImage(std::shared_ptr<ui::Image> image, std::function<void(std::optional<Photo>)> done,
                          PhotoFormat format = PhotoFormat::Jpeg);
    static std::optional<Photo> saveImageNow(const ui::Image& image, PhotoFormat format = PhotoFormat::Jpeg);

    static void reset();
};

// The middle square of `image` (nullptr for none).
std::shared_ptr<ui::Image> squareCrop(const std::shared_ptr<ui::Image>& image);

}  // namespace kit
