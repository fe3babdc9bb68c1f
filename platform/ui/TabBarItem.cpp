/*
 * Holds what one tab shows and calls changed() when a setter alters its title, an image, the badge
 * or the enabled state. Equal values return early, so setting the same value twice notifies once.
 */
#include "ui/TabBarItem.h"

#include "ui/Image.h"

namespace ui {

TabBarItem::TabBarItem(std::string title, std::shared_ptr<Image> image, std::shared_ptr<Image> selectedImage)
    : title_(std::move(title)), image_(std::move(image)), selectedImage_(std::move(selectedImage)) {}

void TabBarItem::setTitle(const std::string& title) {
    if (title_ == title) return;
    title_ = title;
    changed();
}

void TabBarItem::setImage(std::shared_ptr<Image> image) {
    // Compares pointers, so another image object with the same pixels counts as a change.
    if (image_ == image) return;
    image_ = std::move(image);
    changed();
}

void TabBarItem::setSelectedImage(std::shared_ptr<Image> image) {
    if (selectedImage_ == image) return;
    selectedImage_ = std::move(image);
    changed();
}

void TabBarItem::setBadgeValue(const std::optional<std::string>& badge) {
    if (badge_ == badge) return;
    badge_ = badge;
    changed();
}

void TabBarItem::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    changed();
}

}  // namespace ui
