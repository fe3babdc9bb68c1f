#pragma once
// Shows an image (or its highlighted variant while highlighted) placed by the content mode.
#include <memory>

#include "ui/View.h"

namespace ui {

class Image;

class ImageView : public View {
public:
    ImageView();
    explicit ImageView(const Rect& frame);
    // Sized to the image, at the origin.
    explicit ImageView(std::shared_ptr<Image> image);

    const std::shared_ptr<Image>& image() const { return image_; }
    void setImage(std::shared_ptr<Image> image);
    const std::shared_ptr<Image>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::shared_ptr<Image> image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    // The image on show now.
    const std::shared_ptr<Image>& displayedImage() const;

    // The image's own size in points (nothing without an image).
    Size sizeThatFits(Size size) const override;

private:
    void init();
    void show();

    std::shared_ptr<Image> image_;
    std::shared_ptr<Image> highlightedImage_;
    bool highlighted_ = false;
};

}  // namespace ui
