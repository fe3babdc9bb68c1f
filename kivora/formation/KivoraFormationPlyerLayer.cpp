/*
 * Builds pitch markers out of nested layers and keeps a player's picture and name on them. plain
 * and saved both run setUpKind for the label and the inner ring, and saved then adds its record's
 * player; brief assembles its own layers and leaves the occupied state unset. A picture comes at
 * once from the memory store, or later from a download whose callback reaches the marker through a
 * weak pointer and checks that the marker still wants it.
 */
#include "kivora/formation/KivoraFormationPlyerLayer.h"

#include "kivora/common/KivoraDiskImageCache.h"
#include "kivora/common/ServerImage.h"
#include "kivora/formation/KRFormationPlayerModel.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Make.h"
#include "ui/Screen.h"
#include "ui/TextLayer.h"

namespace {

const ui::Color kInnerRing = ui::Color::rgb(90, 90, 90);

std::shared_ptr<ui::TextLayer> textLayer(const ui::Rect& frame, const std::string& text, double size) {
    auto layer = std::make_shared<ui::TextLayer>();
    layer->setFrame(frame);
    layer->setString(text);
    layer->setFontSize(size);
    layer->setForegroundColor(ui::Color::white());
    layer->setAlignmentMode(ui::TextAlignment::Center);
    layer->setContentsScale(ui::Screen::main().scale());
    return layer;
}

}  // namespace

// The table is indexed by the enum value, so its rows must stay in the order GoalKeeper, Defence,
// MidFeild, Forward. It is a function static, so the returned reference stays valid after the
// call.
const KivoraFormationPlyerLayer::KindStyle& KivoraFormationPlyerLayer::styleOf(Kind kind) {
    static const KindStyle styles[] = {
        {"GK", ui::Color::rgb(236, 157, 0), "icon_gk_selected", 10},
        {"DF", ui::Color::rgb(64, 136, 155), "icon_df_selected", 0},
        {"MF", ui::Color::rgb(108, 159, 81), "icon_mf_selected", 0},
        {"FW", ui::Color::rgb(222, 52, 82), "icon_fw_selected", 0},
    };
    return styles[static_cast<int>(kind)];
}

// Half the height as radius gives a disc only for a square frame. Masking must stay off here or
// the name strip would be cut away; the inner layers clip the picture instead.
KivoraFormationPlyerLayer::KivoraFormationPlyerLayer(Kind kind, const ui::Rect& frame)
    : kind_(kind), borderColor_(styleOf(kind).ringColor) {
    setFrame(frame);
    setCornerRadius(frame.size.height / 2);
    setMasksToBounds(false);
}

std::shared_ptr<KivoraFormationPlyerLayer> KivoraFormationPlyerLayer::plain(Kind kind, const ui::Rect& frame) {
    auto marker = std::make_shared<KivoraFormationPlyerLayer>(kind, frame);
    marker->setUpKind();
    return marker;
}

std::shared_ptr<KivoraFormationPlyerLayer> KivoraFormationPlyerLayer::saved(
    Kind kind, const ui::Rect& frame, std::shared_ptr<KRFormationPlayerModel> model, const ui::Rect& totalFrame) {
    // A null record is replaced by a default one, so its position and player fields can be read
    // below without further checks.
    if (!model) model = std::make_shared<KRFormationPlayerModel>();
    const double s = frame.size.width;
    // The relative point is the centre, hence the half side taken off: 0.5, 0.5 of 375 by 466.9
    // with a side of 50 gives the origin (162.5, 208.45). Of `frame` only the width is used.
    const ui::Rect placed{totalFrame.size.width * model->relativeX - s / 2,
                          totalFrame.size.height * model->relativeY - s / 2, s, s};
    auto marker = std::make_shared<KivoraFormationPlyerLayer>(kind, placed);
    marker->formationModel_ = model;
    marker->setUpKind();
    marker->addUserInfoWithUserImage(model->playerImageUrl, model->playerName, model);
    return marker;
}

std::shared_ptr<KivoraFormationPlyerLayer> KivoraFormationPlyerLayer::brief(Kind kind,
                                                                           const KRFormationPlayerModel& model,
                                                                           const ui::Rect& frame,
                                                                           const ui::Rect& totalFrame) {
    const double s = frame.size.width;
    // Placed as in saved, then lifted by the kind's shift: at 0.5, 0.5 of 300 by 400 with a side
    // of 40 the origin is (130, 180), and for a goalkeeper (130, 170).
    const ui::Rect placed{totalFrame.size.width * model.relativeX - s / 2,
                          totalFrame.size.height * model.relativeY - s / 2 - styleOf(kind).briefShift, s, s};
    auto marker = std::make_shared<KivoraFormationPlyerLayer>(kind, placed);
    auto image = std::make_shared<ui::Layer>();
    image->setFrame({0, 0, s, s});
    image->setCornerRadius(s / 2);
    image->setMasksToBounds(true);
    image->setContents(ui::Image::named(styleOf(kind).briefImage));
    image->setBackgroundColor(ui::Color::clear());
    image->setContentsGravity(ui::ContentsGravity::ResizeAspectFill);
    image->setContentsScale(ui::Screen::main().scale());
    marker->imageLayer_ = image;
    marker->addSublayer(image);
    marker->setBorderWidth(2);
    marker->nameLayer_ = textLayer({0, s, s, kNameHeight}, model.playerName.value_or(""), 10);
    marker->addSublayer(marker->nameLayer_);
    return marker;
}

void KivoraFormationPlyerLayer::setUpKind() {
    const double w = bounds().size.width, h = bounds().size.height;
    setBorderColor(borderColor_);
    setBorderWidth(1);
    innerCircle_ = std::make_shared<ui::Layer>();
    innerCircle_->setFrame({3, 3, w - 6, h - 6});
    innerCircle_->setCornerRadius((h - 6) / 2);
    innerCircle_->setMasksToBounds(true);
    innerCircle_->setBackgroundColor(ui::Color::clear());
    innerCircle_->setBorderColor(kInnerRing);
    innerCircle_->setBorderWidth(1);
    // The label goes in below the inner circle, whose clear background lets it show until a
    // picture fills the circle. In a 50-point marker the circle is 44 wide and the label box
    // starts at (10, 17.5).
    addSublayer(textLayer({w / 2 - 15, h / 2 - 7.5, 30, 15}, styleOf(kind_).label, 15));
    addSublayer(innerCircle_);
}

void KivoraFormationPlyerLayer::highLightLayer() {
    setTransform(ui::AffineTransform::scale(1.3, 1.3));
    setBorderWidth(2);
}

void KivoraFormationPlyerLayer::dismissHighLightLayer() {
    setTransform(ui::AffineTransform::identity());
    setBorderWidth(1);
    setBorderColor(borderColor_);
}

void KivoraFormationPlyerLayer::addUserInfoWithUserImage(const std::optional<std::string>& image,
                                                         const std::optional<std::string>& name,
                                                         std::shared_ptr<KRFormationPlayerModel> userModel) {
    userModel_ = userModel && userModel->hasPlayerId() ? std::move(userModel) : nullptr;
    addUserInfoWithUserImage(image, name);
}

void KivoraFormationPlyerLayer::addUserInfoWithUserImage(const std::optional<std::string>& image,
                                                         const std::optional<std::string>& name) {
    hasPlayerOnTop_ = true;
    // Set before a request can start, since the download's callback drops a picture whose address
    // differs from this one.
    playerImageUrl_ = image;
    playerNameSring_ = name;
    const double side = innerCircle_ ? innerCircle_->bounds().size.width : bounds().size.width;
    imageLayer_ = std::make_shared<ui::Layer>();
    imageLayer_->setBackgroundColor(ui::Color::clear());
    if (image) {
        if (auto cached = KivoraDiskImageCache::sharedInstance()->imageFromMemory(*image))
            imageLayer_->setContents(cached);
        else
            requestForImageWithUrl(*image);
    }
    imageLayer_->setFrame({0, 0, side, side});
    imageLayer_->setCornerRadius(side / 2);
    imageLayer_->setMasksToBounds(true);
    imageLayer_->setContentsGravity(ui::ContentsGravity::ResizeAspectFill);
    imageLayer_->setContentsScale(ui::Screen::main().scale());
    setBorderWidth(2);
    if (innerCircle_)
        innerCircle_->addSublayer(imageLayer_);
    else
        addSublayer(imageLayer_);
    const double w = bounds().size.width, h = bounds().size.height;
    nameLayer_ = textLayer({0, h, w, kNameHeight}, name.value_or(""), 12);
    addSublayer(nameLayer_);
}

// The image view is not added to any view here; it only gives the loader a target. weak_from_this
// needs a marker owned by a shared_ptr, as the factories make it, and the weak pointer lets the
// marker go away during a download.
void KivoraFormationPlyerLayer::requestForImageWithUrl(const std::string& url) {
    tempImageView_ = ui::make<ui::ImageView>(ui::Rect{});
    std::weak_ptr<ui::Layer> weak = weak_from_this();
    setImageWithURLString(*tempImageView_, url,
                          [weak, url](std::shared_ptr<ui::Image> image, kit::ImageError error, kit::ImageCacheType) {
                              // Stored before the checks below, so a picture that comes too late
                              // for this marker is still kept for the next one that asks.
                              if (!error && image) KivoraDiskImageCache::sharedInstance()->store(image, url, false);
                              auto self = std::static_pointer_cast<KivoraFormationPlyerLayer>(weak.lock());
                              // A late picture of a player who has left this marker stays off it.
                              if (!self || !self->hasPlayerOnTop_ || self->playerImageUrl_ != url) return;
                              if (self->imageLayer_) self->imageLayer_->setContents(error ? nullptr : image);
                          });
}

// Clearing the flag and the address also shuts out a download still under way, as an empty
// optional never equals its url. The layer pointers stay set though detached; adding a player
// makes new layers.
void KivoraFormationPlyerLayer::removeUserImageAndName() {
    hasPlayerOnTop_ = false;
    if (imageLayer_) imageLayer_->removeFromSuperlayer();
    if (nameLayer_) nameLayer_->removeFromSuperlayer();
    playerImageUrl_.reset();
    playerNameSring_.reset();
    userModel_.reset();
}
