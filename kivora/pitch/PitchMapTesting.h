#pragma once
// Tests of the pitch map: the screen pushed for a pitch, the map kit started, the device's fix,
// the geocoder's place and the route planner scripted, answers held per mode until a test lets
// them arrive.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/AnnotationView.h"
#include "kit/CallLog.h"
#include "kit/DeviceData.h"
#include "kit/MapManager.h"
#include "kit/Services.h"
#include "kit/StandInLocationManager.h"
#include "kit/StandInMapManager.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/pitch/AnnotationView.h"
#include "kivora/pitch/FindFieldMapViewController.h"
#include "kivora/pitch/PitchScreenTesting.h"
#include "kivora/pitch/RouteAnnotation.h"
#include "testing/InputDriver.h"
#include "testing/UIDriver.h"
#include "ui/Button.h"
#include "ui/Make.h"
#include "ui/ModalAlert.h"

class PitchMapTest : public PitchScreenTest {
public:
    using Map = FindFieldMapViewController;
    static constexpr kit::Coordinate kPitch{39.93, 116.45};
    static constexpr kit::Coordinate kStart{39.91, 116.43};
    static constexpr kit::Coordinate kMid{39.92, 116.44};
    static constexpr const char* kPitchName = "工体南场";
    static constexpr const char* kAddress = "朝阳区 工人体育场北路 8号 & 东门";

    static kit::RoutePlan plan(double seconds, std::vector<kit::RouteStep> steps, std::vector<kit::WayPoint> wayPoints = {}) {
        kit::Route route;
        route.duration = seconds;
        route.steps = std::move(steps);
        route.wayPoints = std::move(wayPoints);
        return {kit::RouteError::None, {std::move(route)}};
    }
    static std::vector<kit::RouteStep> drivingSteps() {
        return {{kStart, "", {kStart, {39.915, 116.43}, kMid}}, {kMid, "", {kMid, {39.925, 116.46}, kPitch}}};
    }
    static std::vector<kit::RouteStep> transitSteps() {
        return {{kStart, "步行至团结湖站", {kStart, {39.90, 116.435}}}, {{39.90, 116.435}, "乘坐10号线", {{39.90, 116.435}, kPitch}}};
    }

protected:
    void SetUp() override {
        PitchScreenTest::SetUp();
        kit::Services::maps().start("key");
        for (auto mode : {kit::TravelMode::Driving, kit::TravelMode::Transit, kit::TravelMode::Walking})
            kit::Services::standInMaps().holdAnswers(mode);
        kit::Services::standInMaps().setPlanner([this](kit::TravelMode mode, const kit::Coordinate&,
                                                       const kit::Coordinate&) {
            const auto it = plans.find(mode);
            return it != plans.end() ? it->second : kit::RoutePlan{kit::RouteError::NotFound, {}};
        });
        kit::DeviceData::setPlaces({{kStart, {{"Name", "三里屯 SOHO"}, {"City", "北京市"}}}});
        plans = {{kit::TravelMode::Driving, plan(3900, drivingSteps(), {{kMid, "东三环"}})},
                 {kit::TravelMode::Transit, plan(2700, transitSteps())},
                 {kit::TravelMode::Walking, plan(7200, {{kStart, "", {kStart, kPitch}}})}};
    }
    void TearDown() override {
        screen.reset();
        PitchScreenTest::TearDown();
    }

    std::shared_ptr<ModelPitch> pitchAt(std::optional<double> latitude, std::optional<double> longitude) {
        auto pitch = std::make_shared<ModelPitch>();
        pitch->pitchName = kPitchName;
        pitch->location = kAddress;
        pitch->latitude = latitude;
        pitch->longtitude = longitude;
        return pitch;
    }
    void open(std::shared_ptr<ModelPitch> pitch = nullptr) {
        screen = ui::make<Map>();
        screen->modelPitch = pitch ? pitch : pitchAt(kPitch.latitude, kPitch.longitude);
        push(screen);
        map().layoutIfNeeded();
    }
    kit::MapView& map() { return *screen->mapView(); }

    // The fix reaches the screen through the location manager and the service, and the geocoder
    // answers after it: each a turn of the main queue.
    void settle() {
        for (int turn = 0; turn < 4; ++turn) drain();
        map().layoutIfNeeded();
    }
    void fix(kit::Coordinate at = kStart) {
        kit::StandInLocationManager::deliver(kit::Location::at(at.latitude, at.longitude));
        settle();
    }
    void arrive(int mode) {
        static constexpr kit::TravelMode kTravel[] = {kit::TravelMode::Driving, kit::TravelMode::Transit,
                                                      kit::TravelMode::Walking};
        kit::Services::standInMaps().releaseAnswers(kTravel[mode]);
        settle();
    }
    void arriveAll() {
        for (int mode : {Map::Transit, Map::Driving, Map::Walking}) arrive(mode);
    }
    // Taps a mode button and lets its toast, if any, show.
    void tapMode(int mode) {
        uitest::tap(screen->modeButton(mode));
        drain();
        map().layoutIfNeeded();
    }
    bool toastShows(const std::string& text) { return uitest::find(*screen->view(), text) != nullptr; }
    // Lets toasts and sheets leave.
    void letGo() {
        advance(3);
        drain();
    }
    void cover() {
        push(ui::make<BaseViewController>());
        advance(1);
    }
    void uncover() {
        uitest::pop(nav());
        drain();
        advance(1);
        map().layoutIfNeeded();
    }
    std::size_t searchesSent() { return kit::Services::calls().count("maps", "searchRoute"); }
    bool onMap(const std::shared_ptr<kit::Polyline>& line) {
        const auto& shown = map().overlays();
        return line && std::find(shown.begin(), shown.end(), line) != shown.end();
    }
    std::vector<std::shared_ptr<kit::Annotation>> pitchPins() {
        std::vector<std::shared_ptr<kit::Annotation>> out;
        for (const auto& a : map().annotations())
            if (a->title() == kPitchName && !std::dynamic_pointer_cast<RouteAnnotation>(a)) out.push_back(a);
        return out;
    }
    ::AnnotationView* pitchCallout(const kit::Annotation* annotation) {
        kit::AnnotationView* pin = map().viewForAnnotation(annotation);
        return pin ? dynamic_cast<::AnnotationView*>(pin->calloutView().get()) : nullptr;
    }
    // Opens the sheet from the pitch's callout, brought into sight as a finger would pan to it, and
    // presses a button by index.
    void handOff(int index) {
        ASSERT_FALSE(pitchPins().empty());
        map().setCenterCoordinate(screen->endCoor());
        map().layoutIfNeeded();
        ::AnnotationView* callout = pitchCallout(pitchPins().front().get());
        ASSERT_TRUE(callout);
        uitest::tap(callout->navigationBtn());
        drain();
        ASSERT_EQ(uitest::visibleAlertTitle(), Map::kSheetTitle);
        ASSERT_TRUE(uitest::pressAlertButton(index));
        advance(ui::ModalAlert::kAnimationDuration + 0.05);
        drain();
    }

    std::map<kit::TravelMode, kit::RoutePlan> plans;
    std::shared_ptr<Map> screen;
};
