#include "kivora/feed/ReleaseDynamicViewCollectionViewCell.h"

#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Make.h"
#include "ui/TapGestureRecognizer.h"

ReleaseDynamicViewCollectionViewCell::ReleaseDynamicViewCollectionViewCell() {
    imageView_ = ui::make<ui::ImageView>();
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    imageView_->setClipsToBounds(true);
    imageView_->setUserInteractionEnabled(true);
    // The targets capture `this`: the cell owns the views that call them.
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget([this](ui::GestureRecognizer& g) {
        if (g.state() != ui::GestureState::Recognized || !dict_) return;
        if (auto d = delegate_.lock()) d->showImage(dict_);
    });
    imageView_->addGestureRecognizer(tap);
    deleteButton_ = ui::make<ui::Button>(ui::ButtonType::Custom);
    deleteButton_->setImage(ui::Image::named(kDeleteImage), ui::ControlState::Normal);
    deleteButton_->addTarget([this](ui::Control&) { remove(); }, ui::ControlEvents::TouchUpInside);
    contentView().addSubview(imageView_);
    contentView().addSubview(deleteButton_);
}

void ReleaseDynamicViewCollectionViewCell::setDict(std::shared_ptr<PhotoEntry> entry) {
    dict_ = std::move(entry);
    imageView_->setImage(dict_ ? dict_->img : nullptr);
    if (!dict_ || dict_->img || dict_->url.empty()) return;
    // Ticked before the picker's cell had its thumbnail: look it up for this cell.
    const std::weak_ptr<ui::Responder> weak = weak_from_this();
    const std::weak_ptr<PhotoEntry> asked = dict_;
    dict_->loadThumbnail([weak, asked](const std::shared_ptr<ui::Image>& thumbnail) {
        auto cell = std::static_pointer_cast<ReleaseDynamicViewCollectionViewCell>(weak.lock());
        if (cell && thumbnail && cell->dict_ == asked.lock()) cell->imageView_->setImage(thumbnail);
    });
}

void ReleaseDynamicViewCollectionViewCell::prepareForReuse() {
    ui::CollectionViewCell::prepareForReuse();
    dict_.reset();
    imageView_->setImage(nullptr);
}

void ReleaseDynamicViewCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const ui::Size s = bounds().size;
    imageView_->setFrame({10, 10, s.width - 10, s.height - 10});
    deleteButton_->setFrame({s.width - 10, 0, 20, 20});
}

void ReleaseDynamicViewCollectionViewCell::remove() {
    if (!dict_) return;
    auto entry = dict_;
    entry->setTicked(false);
    if (auto d = delegate_.lock()) d->reloadCollectionView(entry);
}
