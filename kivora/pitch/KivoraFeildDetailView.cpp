/*
 * Builds a pitch page as a vertical stack in a scroll view. Each factory first makes the object
 * and then runs the set-up methods, whose call order is the order of the parts on screen. Texts,
 * the favourite state and the presence of a phone contact are read from modelPitch_ during that
 * set-up. Taps travel from an image view through a gesture recogniser to a method here, which
 * passes them on to a weakly held delegate.
 */
#include "kivora/pitch/KivoraFeildDetailView.h"

#include "kivora/common/KRLabel.h"
#include "kivora/common/KRView.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/pitch/KivoraFeildDetailViewDelegate.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/TapGestureRecognizer.h"

namespace {

constexpr double kTextSize = 15;

ui::Font houseFont(double size) { return widget::helveticaNeue(size); }

}  // namespace

// A null pitch is replaced by a default ModelPitch, so the set-up methods and users of
// modelPitch() can dereference it unchecked. No parts are added here, because the tap targets need
// shared_from_this(), which works only once a shared pointer owns the object.
KivoraFeildDetailView::KivoraFeildDetailView(const ui::Rect& frame, std::shared_ptr<ModelPitch> pitch)
    : KivoraScrollView(frame), modelPitch_(pitch ? std::move(pitch) : std::make_shared<ModelPitch>()) {
    setBackgroundColor(widget::colors::kBackground);
}

std::shared_ptr<KivoraFeildDetailView> KivoraFeildDetailView::initWithFrame(const ui::Rect& frame,
                                                                             std::shared_ptr<ModelPitch> pitch) {
    auto view = ui::make<KivoraFeildDetailView>(frame, std::move(pitch));
    view->setUpFeildDetailView();
    // Runs last, after every part has been stacked.
    view->fitsToSizeForScroll();
    return view;
}

std::shared_ptr<KivoraFeildDetailView> KivoraFeildDetailView::initDisPlayViewWithFrame(const ui::Rect& frame,
                                                                                       std::shared_ptr<ModelPitch> pitch) {
    auto view = ui::make<KivoraFeildDetailView>(frame, std::move(pitch));
    view->setUpDisPlayFeildDetailView();
    view->fitsToSizeForScroll();
    return view;
}

std::shared_ptr<KivoraFeildDetailView> KivoraFeildDetailView::self() {
    return std::static_pointer_cast<KivoraFeildDetailView>(shared_from_this());
}

// The button row is stacked after the display parts and so ends up below them.
void KivoraFeildDetailView::setUpFeildDetailView() {
    setUpDisPlayFeildDetailView();
    setUpBottomButtons();
}

void KivoraFeildDetailView::setUpDisPlayFeildDetailView() {
    setUpTopHearderView();
    setUpInfoView();
}

std::shared_ptr<ui::ImageView> KivoraFeildDetailView::tappableImage(const ui::Rect& frame, const std::string& image,
                                                                    void (KivoraFeildDetailView::*action)()) {
    auto view = ui::make<ui::ImageView>(frame);
    view->setImage(ui::Image::named(image));
    view->setUserInteractionEnabled(true);
    // The target is weak because this view holds the image view, which holds the recogniser; a
    // strong pointer back would close a cycle and keep the view alive.
    if (action) {
        auto tap = ui::make<ui::TapGestureRecognizer>();
        tap->addTarget(std::weak_ptr<KivoraFeildDetailView>(self()), action);
        view->addGestureRecognizer(tap);
    }
    return view;
}

void KivoraFeildDetailView::setUpTopHearderView() {
    const double w = widget::screenWidth();
    auto poster = ui::make<ui::ImageView>(ui::Rect{0, 0, w, kHeaderHeight});
    poster->setBackgroundColor(ui::Color::rgb(255, 0, 0));
    poster->setImage(ui::Image::named(kHeaderImage));
    poster->setAlpha(0.3);
    addKRFirstSubViewwithPoint(poster, {0, 0});

    // Name and button are placed by fixed coordinates over the poster, not stacked: they span y 25
    // to 55 and 71 to 96, inside its height of 131. They are added after the poster so that they
    // lie in front of it.
    addSubview(setLabelWithFrame({0, 25, w, 30}, houseFont(24), modelPitch_->pitchName, ui::Color::white(),
                                 ui::TextAlignment::Center));
    collectBtnImageView_ = tappableImage({w / 2 - 35, 71, 70, 25}, modelPitch_->isFavorite ? kFavoritedImage : kFavoriteImage,
                                         &KivoraFeildDetailView::collectButtonClicked);
    addSubview(collectBtnImageView_);
    addHorizonLine();
}

void KivoraFeildDetailView::setUpInfoView() {
    const double w = widget::screenWidth();
    // The value is held by reference, so the table is meant only for use within this call.
    struct Row {
        const char* title;
        ui::Rect titleFrame;
        const std::string& value;
        ui::Rect valueFrame;  // before measuring
    };
    const Row rows[] = {
        {kAddressTitle, {0, 0, kTitleWidth, 50}, modelPitch_->location, {kTitleWidth, 0, w - 40, 50}},
        {kPriceTitle, {0, 15, kTitleWidth, 20}, modelPitch_->priceInfo, {kTitleWidth, 15, w - kTitleWidth, 500}},
        {kIntroTitle, {0, 15, kTitleWidth, 20}, modelPitch_->pitchDesc, {kTitleWidth, 15, w - kTitleWidth, 500}},
    };
    int i = 0;
    for (const Row& row : rows) {
        auto title = setLabelWithFrame(row.titleFrame, houseFont(kTextSize), row.title, ui::Color::white(),
                                       ui::TextAlignment::Center);
        auto value = setLabelWithFrame(row.valueFrame, houseFont(kTextSize), row.value, kValueColor,
                                       ui::TextAlignment::Left);
        // The wrap width here must equal the width of the final frame below, or the text would
        // break into other lines than those measured.
        const double h = getAdaptedStringRectWithFont(*value, houseFont(kTextSize), static_cast<int>(kTextSize),
                                                      static_cast<float>(w - kTitleWidth))
                             .height;
        value->setFrame({kTitleWidth, 15, w - kTitleWidth, h});
        // The value starts at y 15, so the padding of 30 leaves 15 below it: a text 54 high gives
        // a container of 84, with the text ending at 69.
        auto container = getViewWithBottomLineHeight(static_cast<float>(h + kRowPadding), ui::Color::clear());
        container->addSubview(title);
        container->addSubview(value);
        addKRSubView(container, 0, 0);
        addHorizonLine();
        // The slot follows the table order, on which addressLabel(), priceLabel() and introLabel()
        // depend. The array has three slots, so a further row needs a larger array.
        valueLabels_[i++] = value;
    }
}

void KivoraFeildDetailView::setUpBottomButtons() {
    const double w = widget::screenWidth();
    auto row = getViewWithBottomLineHeight(static_cast<float>(kButtonRowHeight), ui::Color::clear());

    // The two buttons mirror each other: this one starts 66 from the left edge, the call button
    // ends 66 from the right.
    calendarBtnImageView_ = tappableImage({66, 40, 70, 70}, kNewGameImage, &KivoraFeildDetailView::calendarButtonClicked);
    row->addSubview(calendarBtnImageView_);
    row->addSubview(setLabelWithFrame({66, 120, 70, 20}, houseFont(kTextSize), kNewGame, kNewGameColor,
                                      ui::TextAlignment::Center));

    // One flag picks the picture, tap action, caption and colour together. Without a contact the
    // action is null, so the image gets no recogniser.
    const bool canCall = !modelPitch_->contacts.empty();
    phoneBtnImageView_ = tappableImage({w - 136, 40, 70, 70}, canCall ? kCallImage : kNoCallImage,
                                       canCall ? &KivoraFeildDetailView::phoneButtonClicked : nullptr);
    row->addSubview(phoneBtnImageView_);
    auto caption = setLabelWithFrame({w - 136, 120, 70, 20}, houseFont(kTextSize), canCall ? kCall : kNoCall,
                                     canCall ? kCallColor : kLineColor, ui::TextAlignment::Center);
    // Centred under the button from its one-line width.
    const double width = getAdaptedSize(*caption, {0, 0}).width;
    // The button's centre is w - 136 + 35 = w - 101. With w = 320 and a caption 90 wide, x is 174
    // and the caption runs to 264, centred on 219.
    caption->setFrame({w - 101 - width / 2, 120, width, 20});
    row->addSubview(caption);
    addKRSubView(row, 0, 0);
}

// Call it after stacking a part, since the line is placed from the current position: at 131 it is
// drawn at y 125.5.
void KivoraFeildDetailView::addHorizonLine() {
    layer().addSublayer(widget::ruleLayer({0, getCurrentYCord() - kLineInset, widget::screenWidth(), 0.5}, kLineColor));
}

// Changes the picture only; modelPitch_->isFavorite stays as it was.
void KivoraFeildDetailView::showFavourite(bool favourite) {
    collectBtnImageView_->setImage(ui::Image::named(favourite ? kFavoritedImage : kFavoriteImage));
}

// The tap does not switch the picture itself; that takes a call to showFavourite. With the
// delegate gone, the tap does nothing.
void KivoraFeildDetailView::collectButtonClicked() {
    if (auto d = feildDetailDelegate.lock()) d->collectBtnClicked();
}

void KivoraFeildDetailView::calendarButtonClicked() {
    if (auto d = feildDetailDelegate.lock()) d->calendarBtnClicked();
}

void KivoraFeildDetailView::phoneButtonClicked() {
    if (auto d = feildDetailDelegate.lock()) d->phoneBtnClicked();
}
