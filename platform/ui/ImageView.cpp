#include "ui/ImageView.h"

#include "ui/Image.h"
#include "ui/Layer.h"

namespace ui {

ImageView::ImageView() { init(); }

ImageView::ImageView(const Rect& frame) : View(frame) { init(); }

ImageView::ImageView(std::shared_ptr<Image> image) {
    init();
    if (image) setFrame({{0, 0}, image->size()});
    setImage(std::move(image));
}

void ImageView::init() { setUserInteractionEnabled(false); }

void ImageView::setImage(std::shared_ptr<Image> image) {
    if (image_ == image) return;
    image_ = std::move(image);
    show();
}

void ImageView::setHighlightedImage(std::shared_ptr<Image> image) {
    if (highlightedImage_ == image) return;
    highlightedImage_ = std::move(image);
    show();
}

void ImageView::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    show();
}

const std::shared_ptr<Image>& ImageView::displayedImage() const {
    return highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
}

void ImageView::show() {
    layer().setContents(displayedImage());
    if (superview()) superview()->setNeedsLayout();
}

Size ImageView::sizeThatFits(Size) const {
    const auto& image = displayedImage();
    return image ? image->size() : Size{};
}

}  // namespace ui
