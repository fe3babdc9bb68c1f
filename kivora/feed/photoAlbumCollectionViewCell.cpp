/*
 * Shows one PhotoEntry and passes taps on. The entry itself holds the tick, so the cell stores no
 * state of its own about it: toggleTick() writes to the entry, redraws the mark from it and then
 * tells the delegate. A thumbnail may arrive after the cell has moved on to another entry, which
 * is why the answer is checked against the entry that asked.
 */
#include "kivora/feed/photoAlbumCollectionViewCell.h"

#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Make.h"
#include "ui/TapGestureRecognizer.h"

photoAlbumCollectionViewCell::photoAlbumCollectionViewCell() {
    setBackgroundColor(ui::Color::white());
    imageView_ = ui::make<ui::ImageView>();
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    imageView_->setClipsToBounds(true);
    // The thumbnail takes the taps beside the tick: the buttons above it are not its subviews,
    // so a touch on them never reaches this recognizer. The targets capture `this`: the cell owns
    // the views that call them.
    imageView_->setUserInteractionEnabled(true);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    imageView_->addGestureRecognizer(tap);
    tap->addTarget([this](ui::GestureRecognizer& g) {
        if (g.state() == ui::GestureState::Recognized) open();
    });
    tickArea_ = ui::make<ui::Button>(ui::ButtonType::Custom);
    tickArea_->addTarget([this](ui::Control&) { toggleTick(); }, ui::ControlEvents::TouchUpInside);
    selectedBtn_ = ui::make<ui::Button>(ui::ButtonType::Custom);
    selectedBtn_->setImage(ui::Image::named(kNormalMark), ui::ControlState::Normal);
    selectedBtn_->addTarget([this](ui::Control&) { toggleTick(); }, ui::ControlEvents::TouchUpInside);
    // The order matters: the tick area must lie over the thumbnail to get its taps, and the mark
    // over the tick area to be seen.
    contentView().addSubview(imageView_);
    contentView().addSubview(tickArea_);
    contentView().addSubview(selectedBtn_);
}

// Shows the entry's own `img` first and replaces it when the thumbnail arrives; a lookup that
// finds nothing leaves `img` in place. With nullptr both buttons are hidden and the cell stays
// blank.
void photoAlbumCollectionViewCell::setDataDict(std::shared_ptr<PhotoEntry> entry) {
    dataDict_ = std::move(entry);
    imageView_->setImage(nullptr);
    tickArea_->setHidden(!dataDict_);
    selectedBtn_->setHidden(!dataDict_);
    if (!dataDict_) return;
    showTick();
    imageView_->setImage(dataDict_->img);
    // Weak pointers, so that a pending lookup keeps neither the cell nor the entry alive.
    const std::weak_ptr<ui::Responder> weak = weak_from_this();
    const std::weak_ptr<PhotoEntry> asked = dataDict_;
    dataDict_->loadThumbnail([weak, asked](const std::shared_ptr<ui::Image>& thumbnail) {
        auto cell = std::static_pointer_cast<photoAlbumCollectionViewCell>(weak.lock());
        // A reused cell shows the answer only while it still shows the entry that asked.
        if (!cell || !thumbnail || cell->dataDict_ != asked.lock()) return;
        cell->imageView_->setImage(thumbnail);
    });
}

void photoAlbumCollectionViewCell::prepareForReuse() {
    ui::CollectionViewCell::prepareForReuse();
    dataDict_.reset();
    imageView_->setImage(nullptr);
}

// In a 70-point cell the tick area covers 40 to 70 across and 0 to 30 down, and the 15-point mark
// sits inside it at 50 to 65 across.
void photoAlbumCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const double s = bounds().width();
    imageView_->setFrame({0, 0, s, bounds().height()});
    tickArea_->setFrame({s - kTickArea, 0, kTickArea, kTickArea});
    selectedBtn_->setFrame({s - 20, 5, 15, 15});
}

void photoAlbumCollectionViewCell::showTick() {
    selectedBtn_->setImage(ui::Image::named(dataDict_ && dataDict_->ticked() ? kTickedMark : kNormalMark),
                           ui::ControlState::Normal);
}

// The entry is changed before the delegate is told, because the picker counts the ticked entries
// again in selectImage(). Setting a tick also starts the full-screen load, so the picture can be
// ready for the preview or the post; clearing one loads nothing.
void photoAlbumCollectionViewCell::toggleTick() {
    if (!dataDict_) return;
    const bool tick = !dataDict_->ticked();
    dataDict_->setTicked(tick);
    showTick();
    if (tick) dataDict_->loadFullScreenImage();
    if (auto d = delegate_.lock()) d->selectImage();
}

void photoAlbumCollectionViewCell::open() {
    if (!dataDict_) return;
    if (auto d = delegate_.lock()) d->openImage(dataDict_);
}
