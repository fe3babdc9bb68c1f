#pragma once
// One photo chosen for a post, shared by the photo picker, the post form and an open viewer: a
// tick written by one of them is seen by all. The pictures stay empty until their look-up in the
// photo library has answered; a ready picture handed to the form has both from the start.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kivora/net/KivoraRequestController.h"

namespace ui {
class Image;
}

class PhotoEntry : public std::enable_shared_from_this<PhotoEntry> {
public:
    static constexpr const char* kTicked = "1";
    static constexpr const char* kUnticked = "0";

    // A photo of the library at `url`, not ticked.
    static std::shared_ptr<PhotoEntry> inLibrary(std::string url, std::string fileName);
    // A picture the form's opener hands over: no address, no file name, itself as both pictures.
    static std::shared_ptr<PhotoEntry> readyPicture(std::shared_ptr<ui::Image> picture);

    // "1" ticked in the picker, "0" not.
    std::string flag = kUnticked;
    std::string url;
    std::string fileName;
    std::shared_ptr<ui::Image> img;
    std::shared_ptr<ui::Image> fullScreenImage;

    bool ticked() const { return flag == kTicked; }
    void setTicked(bool ticked);

    // Looks the address up for the thumbnail, stores it and hands it on (nullptr when the asset is
    // gone); always into this entry, whoever asked.
    void loadThumbnail(std::function<void(const std::shared_ptr<ui::Image>&)> done);
    // The full-screen picture, looked up unless the entry has one; `done(found)` runs once it is
    // stored. One look-up at a time: callers while it runs wait for the same answer.
    void loadFullScreenImage(std::function<void(bool found)> done = {});
    bool loadingFullScreenImage() const { return !waiting_.empty(); }

    // What the upload sends of the entry.
    KivoraRequestController::TweetImage tweetImage() const { return {fileName, fullScreenImage}; }

private:
    void fullScreenImageArrived(std::shared_ptr<ui::Image> image);

    std::vector<std::function<void(bool)>> waiting_;
};
