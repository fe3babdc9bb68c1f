#include "kivora/pitch/FindFieldMapViewController.h"

#include "kit/AnnotationView.h"
#include "kit/MapAnnotation.h"
#include "kivora/model/ModelPitch.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/Screen.h"

FindFieldMapViewController::FindFieldMapViewController()
    : BaseViewController(plainInterfaceFile(kInterfaceFile)) {}

void FindFieldMapViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const ui::Rect screen = ui::Screen::main().bounds();
    mapView_ = ui::make<kit::MapView>(
        ui::Rect{0, 0, screen.width(), screen.height() - (navigationBarHeight() + 20)});
    auto self = std::static_pointer_cast<FindFieldMapViewController>(shared_from_this());
    mapView_->setDelegate(std::weak_ptr<kit::MapViewDelegate>(self));
    view()->addSubview(mapView_);

    if (modelPitch) {
        const kit::Coordinate at{modelPitch->latitude.value_or(0), modelPitch->longtitude.value_or(0)};
        mapView_->addAnnotation(std::make_shared<kit::PointAnnotation>(at, modelPitch->pitchName, modelPitch->location));
        mapView_->setCenterCoordinate(at);
    }
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
}

// Each pin carries its own callout, which goes and comes back with the pin through the queue.
std::shared_ptr<kit::AnnotationView> FindFieldMapViewController::viewForAnnotation(
    kit::MapView& map, const std::shared_ptr<kit::Annotation>& annotation) {
    auto pin = map.dequeueReusableAnnotationViewWithIdentifier(kPinIdentifier);
    auto callout = pin ? std::dynamic_pointer_cast<AnnotationView>(pin->calloutView()) : nullptr;
    if (!pin || !callout) {
        pin = std::make_shared<kit::PinAnnotationView>(annotation, kPinIdentifier);
        pin->setCanShowCallout(true);
        callout = AnnotationView::initWithFrame({0, 0, ui::Screen::main().bounds().width() * 0.7, kCalloutHeight});
        auto self = std::static_pointer_cast<FindFieldMapViewController>(shared_from_this());
        callout->delegate = std::weak_ptr<AnnotationViewDelegate>(self);
        pin->setCalloutView(callout);
    }
    callout->nameLabel().setText(annotation->title());
    callout->placeLabel().setText(annotation->subtitle());
    return pin;
}
