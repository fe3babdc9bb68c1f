// The pitch map's set-up, its appearing and disappearing, and the views of its pins and lines.
#include "kivora/pitch/FindFieldMapViewController.h"

#include "kit/AnnotationView.h"
#include "kit/MapAnnotation.h"
#include "kit/MapManager.h"
#include "kit/Services.h"
#include "kivora/model/ModelPitch.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

namespace {

struct ModeLook {
    kit::TravelMode travel;
    const char* normalImage;
    const char* selectedImage;
    double labelX;
};

// Index = button tag = selected mode.
constexpr std::array<ModeLook, FindFieldMapViewController::kModeCount> kModeLooks{{
    {kit::TravelMode::Driving, "map_car_normal", "map_car_selected", 5},
    {kit::TravelMode::Transit, "map_bus_normal", "map_bus_selected", 55},
    {kit::TravelMode::Walking, "map_personal_normal", "map_personal_selected", 105},
}};

}  // namespace

FindFieldMapViewController::FindFieldMapViewController()
    : BaseViewController(plainInterfaceFile(kInterfaceFile)) {}

// The map goes first: it may still call its delegate while it is taken down.
FindFieldMapViewController::~FindFieldMapViewController() {
    if (mapView_) mapView_->setDelegate({});
    mapView_.reset();
}

std::shared_ptr<FindFieldMapViewController> FindFieldMapViewController::self() {
    return std::static_pointer_cast<FindFieldMapViewController>(shared_from_this());
}

const ModelPitch& FindFieldMapViewController::pitch() const {
    static const ModelPitch none;
    return modelPitch ? *modelPitch : none;
}

void FindFieldMapViewController::takePitchPosition() {
    endCoor_ = {pitch().latitude.value_or(0), pitch().longtitude.value_or(0)};
}

// (0, 0) is what a record without a position reads as: no pitch lies there.
bool FindFieldMapViewController::pitchHasPosition() const {
    return modelPitch && modelPitch->latitude && modelPitch->longtitude &&
           !(*modelPitch->latitude == 0 && *modelPitch->longtitude == 0);
}

void FindFieldMapViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // Known before the first appearance ends: a fix during the push searches to the pitch, not to (0, 0).
    takePitchPosition();
    creatUI();
    dIYbackBarButtonItem();
    buildMap();
    locService_ = kit::Services::maps().makeUserLocationService();
    locService_->start();
    for (int i = 0; i < kModeCount; ++i) modes_[i].search = kit::Services::maps().makeRouteSearch(kModeLooks[i].travel);
    selectedIndex_ = Driving;
    modes_[Driving].label->setTextColor(kSelectedColor);
}

void FindFieldMapViewController::creatUI() {
    navigationItem().setHidesBackButton(true);
    navigationBackView_ = ui::make<ui::View>(ui::Rect{0, 0, 150, 40});
    navigationBackView_->setBackgroundColor(ui::Color::clear());
    std::weak_ptr<FindFieldMapViewController> weak = self();
    for (int i = 0; i < kModeCount; ++i) {
        const ModeLook& look = kModeLooks[i];
        auto button = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{5.0 + 50 * i, 0, 40, 20});
        button->setImage(ui::Image::named(look.normalImage), ui::ControlState::Normal);
        button->setImage(ui::Image::named(look.selectedImage), ui::ControlState::Selected);
        button->setTag(i);
        button->addTarget(weak, &FindFieldMapViewController::changeClcik, ui::ControlEvents::TouchUpInside);
        navigationBackView_->addSubview(button);
        modes_[i].button = button;
    }
    modes_[Driving].button->setSelected(true);
    for (int i = 0; i < kModeCount; ++i) {
        auto label = ui::make<ui::Label>(ui::Rect{kModeLooks[i].labelX, 25, 40, 15});
        label->setFont(ui::Font::systemFont(12));
        label->setText(kNoTime);
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setTextColor(ui::Color::white());
        navigationBackView_->addSubview(label);
        modes_[i].label = label;
    }
    navigationItem().setTitleView(navigationBackView_);
}

// The view's bounds under the bar, so a fitted line lies in sight.
void FindFieldMapViewController::buildMap() {
    const ui::Rect screen = ui::Screen::main().bounds();
    mapView_ = ui::make<kit::MapView>(
        ui::Rect{0, 0, screen.width(), screen.height() - (navigationBarHeight() + 20)});
    mapView_->setMapType(kit::MapType::Standard);
    mapView_->setTrafficEnabled(false);
    mapView_->setShowsUserLocation(false);
    mapView_->setUserTrackingMode(kit::UserTrackingMode::Follow);
    mapView_->setUserTrackingMode(kit::UserTrackingMode::None);
    mapView_->setUserInteractionEnabled(true);
    view()->addSubview(mapView_);
}

// The location service keeps its link: a fix while covered still starts the searches.
void FindFieldMapViewController::linkDelegates(bool linked) {
    auto me = self();
    mapView_->setDelegate(linked ? std::weak_ptr<kit::MapViewDelegate>(me) : std::weak_ptr<kit::MapViewDelegate>());
    if (linked) locService_->setDelegate(std::weak_ptr<kit::UserLocationDelegate>(me));
    for (auto& mode : modes_)
        mode.search->setDelegate(linked ? std::weak_ptr<kit::RouteSearchDelegate>(me)
                                        : std::weak_ptr<kit::RouteSearchDelegate>());
}

void FindFieldMapViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    mapView_->viewWillAppear();
    linkDelegates(true);
}

void FindFieldMapViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    takePitchPosition();
    auto pin = std::make_shared<kit::PointAnnotation>(endCoor_, pitch().pitchName);
    pitchPins_.push_back(pin);
    mapView_->addAnnotation(pin);
    mapView_->selectAnnotation(pin, true);
}

void FindFieldMapViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    mapView_->viewWillDisappear();
    linkDelegates(false);
}

// Views are made new for every request; each request brings the pitch back to the centre.
std::shared_ptr<kit::AnnotationView> FindFieldMapViewController::viewForAnnotation(
    kit::MapView& map, const std::shared_ptr<kit::Annotation>& annotation) {
    map.setCenterCoordinate(endCoor_);
    const bool isPitch = std::any_of(pitchPins_.begin(), pitchPins_.end(),
                                     [&](const auto& pin) { return pin.lock() == annotation; });
    auto pin = std::make_shared<kit::PinAnnotationView>(annotation, isPitch ? kPitchPinIdentifier : kPinIdentifier);
    pin->setImage(ui::Image::named(isPitch ? kPitchPinImage : kPinImage));
    // The picture is the pin: none of the kit's round red marker behind it.
    pin->setBackgroundColor(ui::Color::clear());
    pin->layer().setCornerRadius(0);
    pin->setAnimatesDrop(true);
    pin->setCanShowCallout(true);
    if (!isPitch) return pin;
    auto callout = AnnotationView::initWithFrame({0, 0, ui::Screen::main().bounds().width() * 0.7, kCalloutHeight});
    callout->delegate = std::weak_ptr<AnnotationViewDelegate>(self());
    callout->nameLabel().setText(pitch().pitchName);
    callout->placeLabel().setText(pitch().location);
    pin->setCalloutView(callout);
    return pin;
}

std::optional<kit::OverlayStyle> FindFieldMapViewController::styleForOverlay(kit::MapView&,
                                                                             const std::shared_ptr<kit::Overlay>& o) {
    if (!std::dynamic_pointer_cast<kit::Polyline>(o)) return std::nullopt;
    kit::OverlayStyle style;
    style.fillColor = ui::Color::cyan();
    style.strokeColor = ui::Color::blue().withAlpha(0.7);
    style.lineWidth = 3;
    return style;
}
