/*
 * Shows one annotation's marker and manages the callout above it. Selection, a new custom callout
 * or a new annotation leads to updateCallout, which takes the old callout off and puts up the
 * custom one or a box built from the annotation's texts. The callout is a subview placed outside
 * the bounds by layoutSubviews, so hitTest has to look there as well. Taps and offset changes are
 * passed to the map, once one has been set.
 */
#include "kit/AnnotationView.h"

#include <algorithm>

#include "kit/MapAnnotation.h"
#include "kit/MapView.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/TextLayout.h"

namespace kit {

namespace {
constexpr double kCalloutPadding = 8;
constexpr double kPinSize = 16;
}  // namespace

AnnotationView::AnnotationView(std::shared_ptr<Annotation> annotation, std::string reuseIdentifier)
    : annotation_(std::move(annotation)), reuseIdentifier_(std::move(reuseIdentifier)) {
    setBackgroundColor(ui::Color::clear());
}

AnnotationView::~AnnotationView() = default;

// Only the default callout is rebuilt, because its text comes from the annotation; a custom one
// stays up untouched.
void AnnotationView::setAnnotation(std::shared_ptr<Annotation> annotation) {
    annotation_ = std::move(annotation);
    if (shownCallout_ && !customCallout_) updateCallout();
}

void AnnotationView::setImage(std::shared_ptr<ui::Image> image) {
    image_ = std::move(image);
    layer().setContents(image_);
    if (image_) {
        // Setting the frame from the origin moves the view, so the centre is saved first and put
        // back once the size has changed.
        const ui::Point c = center();
        setFrame({0, 0, image_->size().width, image_->size().height});
        setCenter(c);
    }
}

void AnnotationView::setCenterOffset(ui::Point offset) {
    if (centerOffset_ == offset) return;
    centerOffset_ = offset;
    // The offset is only stored here; the map is asked for a new layout so that it can take
    // effect.
    if (map_) map_->setNeedsLayout();
}

void AnnotationView::setCalloutView(std::shared_ptr<ui::View> view) {
    customCallout_ = std::move(view);
    if (selected_) updateCallout();
}

void AnnotationView::setCalloutOffset(ui::Point offset) {
    calloutOffset_ = offset;
    setNeedsLayout();
}

ui::View* AnnotationView::visibleCallout() const { return shownCallout_.get(); }

void AnnotationView::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    updateCallout();
}

// Starts from a clean state each time: the old callout is removed even when no new one follows, as
// after deselecting or when the default has no title.
void AnnotationView::updateCallout() {
    if (shownCallout_) shownCallout_->removeFromSuperview();
    shownCallout_.reset();
    if (!selected_ || !canShowCallout_) return;
    shownCallout_ = customCallout_ ? customCallout_ : makeDefaultCallout();
    if (!shownCallout_) return;
    addSubview(shownCallout_);
    setNeedsLayout();
    // Lays out at once, so the callout has its place when this returns.
    layoutIfNeeded();
}

std::shared_ptr<ui::View> AnnotationView::makeDefaultCallout() const {
    const std::string title = annotation_ ? annotation_->title() : std::string();
    const std::string subtitle = annotation_ ? annotation_->subtitle() : std::string();
    // Without a title there is no default callout, even when a subtitle exists.
    if (title.empty()) return nullptr;
    auto box = ui::make<ui::View>();
    box->setBackgroundColor(ui::Color::white());
    box->layer().setCornerRadius(6);
    double width = 0, y = kCalloutPadding;
    for (const auto& [text, size] : {std::pair{title, 15.0}, std::pair{subtitle, 12.0}}) {
        if (text.empty()) continue;
        auto label = ui::make<ui::Label>();
        label->setFont(ui::Font::systemFont(size));
        label->setText(text);
        ui::Size s = label->sizeThatFits({240, 0});
        label->setFrame({kCalloutPadding, y, s.width, s.height});
        y += s.height + 2;
        width = std::max(width, s.width);
        box->addSubview(label);
    }
    // The loop leaves a gap of 2 after the last label, which is taken off before the bottom
    // padding is added. With labels 18 and 14 high, y ends at 44 and the box is 50 high; with the
    // title alone, y ends at 28 and the box is 34 high.
    box->setFrame({0, 0, width + 2 * kCalloutPadding, y - 2 + kCalloutPadding});
    return box;
}

void AnnotationView::layoutSubviews() {
    if (!shownCallout_) return;
    const ui::Size size = shownCallout_->frame().size;
    // For a view 16 wide and a callout of 100 by 50 without offset, the origin is (-42, -54):
    // centred, with its lower edge 4 above the view.
    shownCallout_->setFrame({(bounds().width() - size.width) / 2 + calloutOffset_.x,
                             -size.height - kCalloutGap + calloutOffset_.y, size.width, size.height});
}

ui::View* AnnotationView::hitTest(ui::Point p) {
    // The callout is tried before the base class's hitTest, so the hidden and interaction states
    // are checked here first. A miss falls through to the view itself.
    if (shownCallout_ && !isHidden() && isUserInteractionEnabled()) {
        if (ui::View* hit = shownCallout_->hitTest(shownCallout_->convertPointFrom(p, this))) return hit;
    }
    return View::hitTest(p);
}

void AnnotationView::touchesBegan(const ui::Touches&, const ui::Event&) {}

void AnnotationView::touchesEnded(const ui::Touches&, const ui::Event&) {
    if (map_) map_->annotationViewTapped(*this);
}

void AnnotationView::prepareForReuse() {
    // Goes through setSelected so that a callout still on show is also removed from the view.
    setSelected(false);
    centerOffset_ = {};
}

PinAnnotationView::PinAnnotationView(std::shared_ptr<Annotation> annotation, std::string reuseIdentifier)
    : AnnotationView(std::move(annotation), std::move(reuseIdentifier)) {
    setFrame({0, 0, kPinSize, kPinSize});
    setBackgroundColor(ui::Color::red());
    // Half the side as the radius turns the square into a disc.
    layer().setCornerRadius(kPinSize / 2);
    setCanShowCallout(true);
}

}  // namespace kit
