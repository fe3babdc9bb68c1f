#include "kivora/pitch/FindFieldMapViewController.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <set>

#include "kivora/common/WidgetShots.h"
#include "kivora/pitch/PitchMapTesting.h"
#include "kivora/pitch/RouteAnnotation.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

namespace {

using Map = FindFieldMapViewController;

// One step of a route script.
struct Act {
    enum Kind { Fix, Arrive, Tap, Cover, Uncover } kind;
    int mode = 0;
    // For a tap: the toast it shows; nullptr: none at all.
    const char* toast = nullptr;
};
Act fixArrives() { return {Act::Fix}; }
Act arrives(int mode) { return {Act::Arrive, mode}; }
Act tap(int mode, const char* toast = nullptr) { return {Act::Tap, mode, toast}; }

struct Script {
    std::string what;
    std::vector<Act> acts;
    std::array<std::string, 3> labels;
    std::array<bool, 3> lines;
    int selected;
    std::set<int> shown;  // the modes whose lines are on the map
    std::size_t searches;
    // Plans changed from the fixture's three successes.
    std::map<kit::TravelMode, kit::RoutePlan> plans = {};
    std::optional<double> latitude = PitchMapTest::kPitch.latitude;
    std::optional<double> longitude = PitchMapTest::kPitch.longitude;
};

void PrintTo(const Script& s, std::ostream* os) { *os << s.what; }

const kit::RoutePlan kFails{kit::RouteError::NotFound, {}};

std::vector<Script> scripts() {
    const std::array<std::string, 3> none{"暂无", "暂无", "暂无"};
    const std::array<std::string, 3> all{"1小时5分钟", "45分钟", "2小时"};
    const std::array<bool, 3> noLine{false, false, false}, allLines{true, true, true};
    std::vector<Script> out = {
        {"all three succeed", {fixArrives(), arrives(Map::Transit), arrives(Map::Driving), arrives(Map::Walking)},
         all, allLines, Map::Driving, {Map::Driving}, 3},
        {"a route under a minute leaves its label empty", {fixArrives(), arrives(Map::Driving)},
         {"", "暂无", "暂无"}, {true, false, false}, Map::Driving, {Map::Driving}, 3,
         {{kit::TravelMode::Driving, PitchMapTest::plan(40, PitchMapTest::drivingSteps())}}},
        {"transit first and tapped, then driving: added and fitted, transit stays selected",
         {fixArrives(), arrives(Map::Transit), tap(Map::Transit), arrives(Map::Driving)},
         {"1小时5分钟", "45分钟", "暂无"}, {true, true, false}, Map::Transit, {Map::Transit, Map::Driving}, 3},
        {"a switch shows only the mode's line",
         {fixArrives(), arrives(Map::Transit), arrives(Map::Driving), arrives(Map::Walking), tap(Map::Transit),
          tap(Map::Walking), tap(Map::Walking)},
         all, allLines, Map::Walking, {Map::Walking}, 3},
        {"driving fails: its label stays and its button has no data",
         {fixArrives(), arrives(Map::Driving), arrives(Map::Transit), tap(Map::Transit), tap(Map::Driving, Map::kNoData)},
         {"暂无", "45分钟", "暂无"}, {false, true, false}, Map::Transit, {Map::Transit}, 3,
         {{kit::TravelMode::Driving, kFails}}},
        {"transit fails outside the known codes", {fixArrives(), arrives(Map::Transit), tap(Map::Transit, Map::kNoData)},
         none, noLine, Map::Driving, {}, 3, {{kit::TravelMode::Transit, {static_cast<kit::RouteError>(12), {}}}}},
        {"transit tapped before its answer", {fixArrives(), tap(Map::Transit, Map::kNoData)}, none, noLine,
         Map::Driving, {}, 3},
        {"no fix ever", {tap(Map::Walking, Map::kNoData), tap(Map::Driving)}, none, noLine, Map::Driving, {}, 0},
        {"a pitch out of range: every send refused",
         {fixArrives(), arrives(Map::Transit), arrives(Map::Driving), arrives(Map::Walking), tap(Map::Walking, Map::kNoData)},
         none, noLine, Map::Driving, {}, 3, {}, 95.0, 116.45},
        {"a pitch without a position: nothing sent", {fixArrives(), tap(Map::Transit, Map::kNoData)}, none, noLine,
         Map::Driving, {}, 0, {}, std::nullopt, std::nullopt},
        {"the fix while covered: answers dropped",
         {{Act::Cover}, fixArrives(), arrives(Map::Transit), arrives(Map::Driving), arrives(Map::Walking), {Act::Uncover},
          tap(Map::Walking, Map::kNoData)},
         none, noLine, Map::Driving, {}, 3},
        {"a route without points gives no line", {fixArrives(), arrives(Map::Walking), tap(Map::Walking, Map::kNoData)},
         {"暂无", "暂无", "2小时"}, noLine, Map::Driving, {}, 3,
         {{kit::TravelMode::Walking, PitchMapTest::plan(7200, {{PitchMapTest::kStart, "", {}}})}}},
        {"an answer without a route", {fixArrives(), arrives(Map::Walking), tap(Map::Walking, Map::kNoData)}, none,
         noLine, Map::Driving, {}, 3, {{kit::TravelMode::Walking, {kit::RouteError::None, {}}}}},
    };
    static constexpr const char* kTransitTexts[] = {"检索词有岐义", "该城市不支持公交搜索", "不支持跨城市公交",
                                                    "没有找到检索结果", "起终点太近", "key错误",
                                                    "网络连接错误", "网络连接超时",
                                                    "还未完成鉴权，请在鉴权通过后重试"};
    for (int code = 1; code <= 9; ++code)
        out.push_back({"transit fails with code " + std::to_string(code),
                       {fixArrives(), arrives(Map::Transit), arrives(Map::Driving), tap(Map::Transit, kTransitTexts[code - 1])},
                       {"1小时5分钟", "暂无", "暂无"}, {true, false, false}, Map::Driving, {Map::Driving}, 3,
                       {{kit::TravelMode::Transit, {static_cast<kit::RouteError>(code), {}}}}});
    return out;
}

class PitchMapRoutesTest : public PitchMapTest {
protected:
    void play(const Script& s) {
        for (const auto& [mode, p] : s.plans) plans[mode] = p;
        open(pitchAt(s.latitude, s.longitude));
        for (const Act& act : s.acts) {
            switch (act.kind) {
                case Act::Fix: fix(); break;
                case Act::Arrive: arrive(act.mode); break;
                case Act::Cover: cover(); break;
                case Act::Uncover: uncover(); break;
                case Act::Tap: {
                    const int before = screen->selectedIndex();
                    tapMode(act.mode);
                    if (act.toast) {
                        EXPECT_TRUE(toastShows(act.toast)) << act.toast;
                        EXPECT_EQ(screen->selectedIndex(), before) << "a mode without a line is not selected";
                    } else {
                        EXPECT_FALSE(toastShows(Map::kNoData));
                    }
                    letGo();
                    break;
                }
            }
        }
    }
};

class PitchMapScriptTest : public PitchMapRoutesTest, public ::testing::WithParamInterface<Script> {};

TEST_P(PitchMapScriptTest, LabelsLinesAndTheSelectedMode) {
    {
        const Script& s = GetParam();
        SCOPED_TRACE(s.what);
        play(s);
        EXPECT_EQ(searchesSent(), s.searches);
        std::set<int> shown;
        for (int mode = 0; mode < Map::kModeCount; ++mode) {
            EXPECT_EQ(screen->timeLabel(mode).text(), s.labels[mode]) << "mode " << mode;
            EXPECT_EQ(screen->line(mode) != nullptr, s.lines[mode]) << "mode " << mode;
            EXPECT_EQ(screen->modeButton(mode).isSelected(), mode == s.selected) << "mode " << mode;
            EXPECT_EQ(screen->timeLabel(mode).textColor(), mode == s.selected ? Map::kSelectedColor : ui::Color::white());
            if (onMap(screen->line(mode))) shown.insert(mode);
        }
        EXPECT_EQ(screen->selectedIndex(), s.selected);
        EXPECT_EQ(shown, s.shown);
        EXPECT_EQ(map().overlays().size(), s.shown.size());
    }
}

INSTANTIATE_TEST_SUITE_P(RouteScripts, PitchMapScriptTest, ::testing::ValuesIn(scripts()),
                         [](const ::testing::TestParamInfo<Script>& info) {
                             std::string name;
                             for (char c : info.param.what)
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

TEST_F(PitchMapRoutesTest, TheTitleViewCarriesTheModesAndTheFirstFixStartsTheSearchesOnce) {
    open();
    EXPECT_EQ(nav().topViewController()->navigationItem().titleView(), screen->navigationBackView());
    EXPECT_TRUE(screen->navigationItem().hidesBackButton());
    EXPECT_EQ(screen->navigationBackView()->frame().size, (ui::Size{150, 40}));
    for (int mode = 0; mode < Map::kModeCount; ++mode) {
        EXPECT_EQ(screen->modeButton(mode).frame(), (ui::Rect{5.0 + 50 * mode, 0, 40, 20}));
        EXPECT_EQ(screen->timeLabel(mode).text(), "暂无");
    }
    EXPECT_EQ(map().frame().width(), ui::Screen::main().bounds().width());
    EXPECT_EQ(map().mapType(), kit::MapType::Standard);
    EXPECT_FALSE(map().isTrafficEnabled());

    fix();
    ASSERT_TRUE(screen->startCoor());
    EXPECT_EQ(*screen->startCoor(), kStart);
    EXPECT_EQ(screen->mylocation(), "三里屯 SOHO");
    EXPECT_EQ(screen->city(), "北京市");
    std::vector<std::string> order;
    for (const auto& call : kit::Services::calls().calls("maps", "searchRoute")) order.push_back(call.args.at("mode").asString());
    EXPECT_EQ(order, (std::vector<std::string>{"transit", "driving", "walking"}));
    EXPECT_EQ(kit::Services::calls().count("maps", "stopUserLocation"), 1u);
    ASSERT_TRUE(map().userLocation());
    EXPECT_EQ(map().userLocation()->coordinate, kStart);

    fix(kMid);
    EXPECT_EQ(searchesSent(), 3u) << "the service stopped after the first fix";
    EXPECT_EQ(*screen->startCoor(), kStart);
}

TEST_F(PitchMapRoutesTest, AFixDuringThePushStillSearchesToThePitch) {
    screen = ui::make<Map>();
    screen->modelPitch = pitchAt(kPitch.latitude, kPitch.longitude);
    nav().pushViewController(screen, true);
    kit::StandInLocationManager::deliver(kit::Location::at(kStart.latitude, kStart.longitude));
    settle();
    advance(1);
    settle();
    ASSERT_EQ(searchesSent(), 3u);
    for (const auto& call : kit::Services::calls().calls("maps", "searchRoute"))
        EXPECT_EQ(call.args.at("to"), (base::List{kPitch.latitude, kPitch.longitude}));
}

TEST_F(PitchMapRoutesTest, AFailedGeocodingLeavesTheAddressAbsentAndTheRoutesAlone) {
    kit::DeviceData::setPlaces({});
    open();
    fix();
    arriveAll();
    EXPECT_FALSE(screen->mylocation());
    EXPECT_FALSE(screen->city());
    EXPECT_EQ(screen->timeLabel(Map::Driving).text(), "1小时5分钟");
}

TEST_F(PitchMapRoutesTest, TheGeocoderAnsweringAfterTheScreenIsGoneTouchesNothing) {
    open();
    kit::StandInLocationManager::deliver(kit::Location::at(kStart.latitude, kStart.longitude));
    uitest::pop(nav());
    std::weak_ptr<Map> weak = screen;
    screen.reset();
    drain();
    advance(1);
    drain();
    EXPECT_TRUE(weak.expired());
}

// --- Pins ---------------------------------------------------------------------------------

TEST_F(PitchMapRoutesTest, PinsOfThePitchTheStartTheStepsAndTheWayPointsStayAcrossSwitches) {
    plans[kit::TravelMode::Transit] = plan(2700, {{kStart, "步行至团结湖站", {kStart, kMid}}, {kMid, kPitchName, {kMid, kPitch}}});
    open();
    ASSERT_EQ(pitchPins().size(), 1u);
    ::AnnotationView* callout = pitchCallout(pitchPins()[0].get());
    ASSERT_TRUE(callout);
    kit::AnnotationView* pitchView = map().viewForAnnotation(pitchPins()[0].get());
    EXPECT_EQ(pitchView->visibleCallout(), callout) << "the pitch's callout is open";
    EXPECT_EQ(pitchView->reuseIdentifier(), Map::kPitchPinIdentifier);
    EXPECT_EQ(callout->nameLabel().text(), kPitchName);
    EXPECT_EQ(callout->placeLabel().text(), kAddress);
    EXPECT_EQ(callout->frame().size, (ui::Size{ui::Screen::main().bounds().width() * 0.7, Map::kCalloutHeight}));
    EXPECT_EQ(callout->delegate.lock().get(), static_cast<AnnotationViewDelegate*>(screen.get()));

    fix();
    arriveAll();
    std::vector<std::pair<int, std::string>> points;
    std::size_t starts = 0;
    for (const auto& a : map().annotations()) {
        if (auto r = std::dynamic_pointer_cast<RouteAnnotation>(a)) points.push_back({r->type(), r->title()});
        else if (a->title().empty()) ++starts;
    }
    EXPECT_EQ(starts, 1u);
    EXPECT_EQ(points, (std::vector<std::pair<int, std::string>>{
                          {RouteAnnotation::kTransitStep, "步行至团结湖站"},
                          {RouteAnnotation::kTransitStep, kPitchName},
                          {RouteAnnotation::kWayPoint, "东三环"}}));
    // A step named like the pitch is a route point all the same: the kit's own callout.
    for (const auto& a : map().annotations()) {
        kit::AnnotationView* v = map().viewForAnnotation(a.get());
        if (!v || a == pitchPins()[0]) continue;
        EXPECT_EQ(v->reuseIdentifier(), Map::kPinIdentifier) << a->title();
        EXPECT_FALSE(dynamic_cast<::AnnotationView*>(v->calloutView().get())) << a->title();
        EXPECT_TRUE(v->canShowCallout());
    }
    const std::size_t pins = map().annotations().size();
    EXPECT_EQ(pins, 1u + 1 + 2 + 1);
    tapMode(Map::Transit);
    tapMode(Map::Walking);
    EXPECT_EQ(map().annotations().size(), pins);

    cover();
    uncover();
    EXPECT_EQ(pitchPins().size(), 2u) << "each appearance adds the pitch's pin again";
    EXPECT_EQ(map().annotations().size(), pins + 1);
}

TEST_F(PitchMapRoutesTest, EveryRequestForAPinsViewBringsThePitchBackToTheCentre) {
    open();
    fix();
    map().setCenterCoordinate({39.92, 116.44});
    map().layoutIfNeeded();
    arrive(Map::Transit);  // its step pins ask for views
    EXPECT_NEAR(map().centerCoordinate().latitude, kPitch.latitude, 1e-9);
    EXPECT_NEAR(map().centerCoordinate().longitude, kPitch.longitude, 1e-9);
}

// --- Fitting ------------------------------------------------------------------------------

// The line's box as the map sees it once a pin's view brought the pitch back to the centre: grown
// to be even about the pitch.
static kit::MapRect aboutThePitch(const kit::Polyline& line) {
    const kit::MapRect box = line.boundingMapRect();
    const kit::MapPoint c = kit::mapPointForCoordinate(PitchMapTest::kPitch);
    const double w = std::max(c.x - box.origin.x, box.maxX() - c.x), h = std::max(c.y - box.origin.y, box.maxY() - c.y);
    return {{c.x - w, c.y - h}, {2 * w, 2 * h}};
}

// The pins' views, asked for as the map lays out, bring the pitch back to the centre: the whole
// line, and the start pin that marks the own position, stay in view after them.
TEST_F(PitchMapRoutesTest, ASwitchFitsTheLineAboutThePitchWithTheZoomLowered) {
    open();
    fix();
    arriveAll();
    for (int mode : {Map::Transit, Map::Walking, Map::Driving}) {
        SCOPED_TRACE(mode);
        uitest::tap(screen->modeButton(mode));
        ASSERT_EQ(screen->selectedIndex(), mode);
        map().layoutIfNeeded();
        const auto& line = *screen->line(mode);
        EXPECT_NEAR(map().centerCoordinate().latitude, kPitch.latitude, 1e-9);
        const kit::MapRect visible = map().visibleMapRect();
        for (const auto& p : line.points())
            EXPECT_TRUE(visible.contains(p)) << p.x << "," << p.y;
        EXPECT_TRUE(visible.contains(kit::mapPointForCoordinate(kStart)));
        const double zoom = map().zoomLevel();
        kit::MapView fitted(map().frame());
        fitted.setVisibleMapRect(aboutThePitch(line));
        EXPECT_NEAR(zoom, fitted.zoomLevel() - Map::kFitZoomMargin, 1e-9);
    }
}

// The way points' pins then ask for their views, which bring the pitch back to the centre at the
// fitted zoom.
TEST_F(PitchMapRoutesTest, TheDrivingAnswerFitsTheMapToItsLineWhileTransitStaysSelected) {
    open();
    fix();
    arrive(Map::Transit);
    tapMode(Map::Transit);
    kit::Services::standInMaps().releaseAnswers(kit::TravelMode::Driving);
    for (int turn = 0; turn < 4; ++turn) drain();
    ASSERT_TRUE(screen->line(Map::Driving));
    kit::MapView fitted(map().frame());
    fitted.setVisibleMapRect(aboutThePitch(*screen->line(Map::Driving)));
    EXPECT_NEAR(map().zoomLevel(), fitted.zoomLevel() - Map::kFitZoomMargin, 1e-9);
    EXPECT_EQ(screen->selectedIndex(), Map::Transit);
    EXPECT_TRUE(onMap(screen->line(Map::Transit)));
    EXPECT_NEAR(map().centerCoordinate().latitude, kPitch.latitude, 1e-9);
}

TEST_F(PitchMapRoutesTest, ALineOfOnePointGivesAZeroRectangleAndStillLowersTheZoom) {
    auto line = kit::Polyline::withPoints(std::vector<kit::MapPoint>{kit::mapPointForCoordinate(kPitch)});
    EXPECT_EQ(line->boundingMapRect().size, (kit::MapSize{0, 0}));
    kit::MapView view({0, 0, 320, 480});
    view.setZoomLevel(14);
    Map::mapViewFitPolyLine(view, *line);
    EXPECT_NEAR(view.zoomLevel(), 14 - Map::kFitZoomMargin, 1e-9);
    EXPECT_NEAR(view.centerCoordinate().latitude, kPitch.latitude, 1e-9);

    auto empty = kit::Polyline::withPoints(std::vector<kit::MapPoint>{});
    Map::mapViewFitPolyLine(view, *empty);
    EXPECT_NEAR(view.zoomLevel(), 14 - Map::kFitZoomMargin, 1e-9) << "a line without points changes nothing";
}

TEST_F(PitchMapRoutesTest, AHugeStepListNeverCrashes) {
    std::vector<kit::RouteStep> steps;
    for (int i = 0; i < 5000; ++i) {
        const kit::Coordinate at{39.91 + i * 1e-5, 116.43};
        steps.push_back({at, "第" + std::to_string(i) + "步", {at}});
    }
    plans[kit::TravelMode::Transit] = plan(2700, steps);
    open();
    fix();
    arrive(Map::Transit);
    tapMode(Map::Transit);
    ASSERT_TRUE(screen->line(Map::Transit));
    EXPECT_EQ(screen->line(Map::Transit)->pointCount(), 5000u);
    EXPECT_EQ(screen->selectedIndex(), Map::Transit);
}

TEST_F(PitchMapRoutesTest, Picture) {
    open();
    fix();
    arriveAll();
    tapMode(Map::Transit);
    advance(2);
    drain();
    widget::writeShot(nav().view(), "pitch-map-routes");
}

}  // namespace
