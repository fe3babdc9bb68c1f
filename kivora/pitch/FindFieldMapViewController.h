#pragma once
// The map of one pitch: the pitch's pin with the app's callout (its name and address), each pin
// with a callout of its own. Routes and the hand-off to map applications come with the map
// screen's own work.
#include <memory>

#include "kit/MapView.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/pitch/AnnotationView.h"

class ModelPitch;

class FindFieldMapViewController : public BaseViewController,
                                   public AnnotationViewDelegate,
                                   public kit::MapViewDelegate {
public:
    static constexpr const char* kInterfaceFile = "FindFieldMapViewController";
    static constexpr const char* kTitle = "场地位置";
    static constexpr double kCalloutHeight = 60;
    static constexpr const char* kPinIdentifier = "pitchPin";

    FindFieldMapViewController();

    // Entry: the pitch to show.
    std::shared_ptr<ModelPitch> modelPitch;

    void viewDidLoad() override;
    void JumpNavigation() override {}
    std::shared_ptr<kit::AnnotationView> viewForAnnotation(kit::MapView& map,
                                                           const std::shared_ptr<kit::Annotation>& a) override;

    const std::shared_ptr<kit::MapView>& mapView() const { return mapView_; }

private:
    std::shared_ptr<kit::MapView> mapView_;
};
