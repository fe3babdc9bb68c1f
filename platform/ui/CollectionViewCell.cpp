#include "ui/CollectionViewCell.h"

#include "ui/Make.h"

namespace ui {

CollectionViewCell::CollectionViewCell() { init(); }

CollectionViewCell::CollectionViewCell(const Rect& frame) : View(frame) { init(); }

CollectionViewCell::~CollectionViewCell() = default;

void CollectionViewCell::init() {
    contentView_ = make<View>(bounds());
    contentView_->setBackgroundColor(Color::clear());
    addSubview(contentView_);
}

void CollectionViewCell::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_ == view) return;
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) insertSubview(backgroundView_, 0);
    setNeedsLayout();
}

void CollectionViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    if (selectedBackgroundView_ == view) return;
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    updateSelectionLook();
}

void CollectionViewCell::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    updateSelectionLook();
}

void CollectionViewCell::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    updateSelectionLook();
}

void CollectionViewCell::updateSelectionLook() {
    if (!selectedBackgroundView_) return;
    const bool show = selected_ || highlighted_;
    if (!show) return selectedBackgroundView_->removeFromSuperview();
    if (selectedBackgroundView_->superview() == this) return;
    insertSubviewBelow(selectedBackgroundView_, contentView_.get());
    selectedBackgroundView_->setFrame(bounds());
}

void CollectionViewCell::prepareForReuse() {
    setHighlighted(false);
    setSelected(false);
}

void CollectionViewCell::layoutSubviews() {
    const Rect b = bounds();
    contentView_->setFrame(b);
    if (backgroundView_) backgroundView_->setFrame(b);
    if (selectedBackgroundView_) selectedBackgroundView_->setFrame(b);
}

}  // namespace ui
