#include "kivora/feed/PhotoEntry.h"

#include "kit/PhotoLibrary.h"
#include "ui/Image.h"

std::shared_ptr<PhotoEntry> PhotoEntry::inLibrary(std::string url, std::string fileName) {
    auto entry = std::make_shared<PhotoEntry>();
    entry->url = std::move(url);
    entry->fileName = std::move(fileName);
    return entry;
}

std::shared_ptr<PhotoEntry> PhotoEntry::readyPicture(std::shared_ptr<ui::Image> picture) {
    auto entry = std::make_shared<PhotoEntry>();
    entry->img = picture;
    entry->fullScreenImage = std::move(picture);
    return entry;
}

void PhotoEntry::setTicked(bool ticked) {
    static const std::string yes = kTicked, no = kUnticked;
    flag = ticked ? yes : no;
}

void PhotoEntry::loadThumbnail(std::function<void(const std::shared_ptr<ui::Image>&)> done) {
    auto self = shared_from_this();
    kit::PhotoLibrary::photoForURL(url, [self, done = std::move(done)](std::optional<kit::Photo> photo) {
        if (!photo) {
            if (done) done(nullptr);
            return;
        }
        kit::PhotoLibrary::loadThumbnail(*photo, [self, done](std::shared_ptr<ui::Image> image) {
            if (image) self->img = image;
            if (done) done(image);
        });
    });
}

void PhotoEntry::loadFullScreenImage(std::function<void(bool)> done) {
    if (fullScreenImage) {
        if (done) done(true);
        return;
    }
    waiting_.push_back(done ? std::move(done) : [](bool) {});
    if (waiting_.size() > 1) return;
    auto self = shared_from_this();
    kit::PhotoLibrary::photoForURL(url, [self](std::optional<kit::Photo> photo) {
        if (!photo) return self->fullScreenImageArrived(nullptr);
        kit::PhotoLibrary::loadFullImage(*photo, [self](std::shared_ptr<ui::Image> image) {
            self->fullScreenImageArrived(std::move(image));
        });
    });
}

void PhotoEntry::fullScreenImageArrived(std::shared_ptr<ui::Image> image) {
    if (image) fullScreenImage = std::move(image);
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& done : waiting) done(fullScreenImage != nullptr);
}
