#include "kivora/pitch/AnnotationView.h"

#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Make.h"

std::shared_ptr<AnnotationView> AnnotationView::initWithFrame(const ui::Rect& frame, const base::Dictionary& style) {
    auto view = ui::make<AnnotationView>(frame);
    view->style_ = style;
    // The bubble's rounded corners keep their size at any callout width.
    if (auto bubble = ui::Image::named(kBubbleImage)) view->setImage(bubble->resizable({12, 12, 12, 12}));
    view->setUserInteractionEnabled(true);
    view->cretUI();
    return view;
}

AnnotationView::AnnotationView(const ui::Rect& frame) : ui::ImageView(frame) {}

void AnnotationView::cretUI() {
    const double w = bounds().width(), h = bounds().height();
    nameLabel_ = ui::make<ui::Label>(ui::Rect{5, 5, w * 2 / 3, 15});
    nameLabel_->setTextColor(ui::Color::white());
    nameLabel_->setFont(ui::Font::systemFont(13));
    placeLabel_ = ui::make<ui::Label>(ui::Rect{5, nameLabel_->frame().maxY() + 3, w * 2 / 3, 15});
    placeLabel_->setTextColor(ui::Color::white());
    placeLabel_->setFont(ui::Font::systemFont(13));
    placeLabel_->setNumberOfLines(0);
    navigationBtn_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{w * 2 / 3, 5, w / 3, h - 20});
    navigationBtn_->setImage(ui::Image::named(kNavigationImage), ui::ControlState::Normal);
    std::weak_ptr<AnnotationView> weak = std::static_pointer_cast<AnnotationView>(shared_from_this());
    navigationBtn_->addTarget(weak, &AnnotationView::startNavigation, ui::ControlEvents::TouchUpInside);
    addSubview(nameLabel_);
    addSubview(placeLabel_);
    addSubview(navigationBtn_);
}

void AnnotationView::startNavigation() {
    if (auto d = delegate.lock()) d->JumpNavigation();
}
