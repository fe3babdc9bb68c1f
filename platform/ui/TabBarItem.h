#pragma once
// One tab's button on a tab bar: title, image, the image shown while selected, and a badge.
// Changes show on the bar that carries it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/BarItemChanges.h"

namespace ui {

class Image;

class TabBarItem : public BarItemChanges {
public:
    TabBarItem() = default;
    TabBarItem(std::string title, std::shared_ptr<Image> image, std::shared_ptr<Image> selectedImage = nullptr);

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    const std::shared_ptr<Image>& image() const { return image_; }
    void setImage(std::shared_ptr<Image> image);
    // Unset: the image, tinted.
    const std::shared_ptr<Image>& selectedImage() const { return selectedImage_; }
    void setSelectedImage(std::shared_ptr<Image> image);
    // nullopt hides the badge; an empty text shows a plain dot.
    const std::optional<std::string>& badgeValue() const { return badge_; }
    void setBadgeValue(const std::optional<std::string>& badge);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

private:
    std::string title_;
    std::shared_ptr<Image> image_;
    std::shared_ptr<Image> selectedImage_;
    std::optional<std::string> badge_;
    bool enabled_ = true;
    int tag_ = 0;
};

}  // namespace ui
