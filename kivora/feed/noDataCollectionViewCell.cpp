/*
 * Fills the cell with the add picture and turns a recognized tap on it into addImage() on the
 * delegate, which is held weakly, so a tap after the delegate is gone does nothing.
 */
#include "kivora/feed/noDataCollectionViewCell.h"

#include "kivora/feed/ReleaseDynamicViewCollectionViewCell.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Make.h"
#include "ui/TapGestureRecognizer.h"

noDataCollectionViewCell::noDataCollectionViewCell() {
    imageView_ = ui::make<ui::ImageView>();
    imageView_->setImage(ui::Image::named(kAddImage));
    imageView_->setUserInteractionEnabled(true);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    // Captures `this`: the cell owns the view that calls it.
    tap->addTarget([this](ui::GestureRecognizer& g) {
        if (g.state() != ui::GestureState::Recognized) return;
        if (auto d = delegate_.lock()) d->addImage();
    });
    imageView_->addGestureRecognizer(tap);
    contentView().addSubview(imageView_);
}

// Only the left and top keep 10 points free: in an 80-point cell the picture runs from 10 to 80,
// up to the right and bottom edges.
void noDataCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const ui::Size s = bounds().size;
    imageView_->setFrame({10, 10, s.width - 10, s.height - 10});
}
