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

    callout_ = AnnotationView::initWithFrame({0, 0, screen.width() * 0.7, kCalloutHeight});
    callout_->delegate = std::weak_ptr<AnnotationViewDelegate>(self);
    if (modelPitch) {
        callout_->nameLabel().setText(modelPitch->pitchName);
        callout_->placeLabel().setText(modelPitch->location);
        const kit::Coordinate at{modelPitch->latitude.value_or(0), modelPitch->longtitude.value_or(0)};
        mapView_->addAnnotation(std::make_shared<kit::PointAnnotation>(at, modelPitch->pitchName));
        mapView_->setCenterCoordinate(at);
    }
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
}

std::shared_ptr<kit::AnnotationView> FindFieldMapViewController::viewForAnnotation(
    kit::MapView&, const std::shared_ptr<kit::Annotation>& annotation) {
    auto pin = std::make_shared<kit::PinAnnotationView>(annotation, "pitchPin");
    pin->setCanShowCallout(true);
    pin->setCalloutView(callout_);
    return pin;
}
