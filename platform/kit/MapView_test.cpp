#include "kit/MapView.h"

#include <cmath>

#include "kit/AnnotationView.h"
#include "kit/CallLog.h"
#include "kit/DeviceData.h"
#include "kit/KitTestFixture.h"
#include "kit/MapAnnotation.h"
#include "kit/StandInLocationManager.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Make.h"
#include "ui/Renderer.h"
#include "ui/ShapeLayer.h"
#include "ui/TouchDispatcher.h"

namespace kit {
namespace {

const Coordinate kShanghai{31.2304, 121.4737};

class Recorder : public MapViewDelegate {
public:
    int regionChanges = 0;
    int viewRequests = 0;
    bool fresh = false;  // a new view every time, under an identifier never dequeued
    std::vector<std::weak_ptr<AnnotationView>> made;
    std::vector<std::string> selected, deselected;
    std::vector<Location> fixes;
    std::shared_ptr<ui::View> callout;

    void mapViewRegionDidChange(MapView&, bool) override { ++regionChanges; }
    std::shared_ptr<AnnotationView> viewForAnnotation(MapView& map, const std::shared_ptr<Annotation>& a) override {
        ++viewRequests;
        auto view = fresh ? nullptr : map.dequeueReusableAnnotationViewWithIdentifier("spot");
        if (!view) {
            view = ui::make<AnnotationView>(a, fresh ? "fresh" : "spot");
            made.push_back(view);
        }
        view->setFrame({0, 0, 20, 30});
        view->setCenterOffset({0, -15});
        view->setCanShowCallout(true);
        view->setCalloutView(callout);
        return view;
    }
    void mapViewDidSelectAnnotationView(MapView&, AnnotationView& v) override { selected.push_back(v.annotation()->title()); }
    void mapViewDidDeselectAnnotationView(MapView&, AnnotationView& v) override {
        deselected.push_back(v.annotation()->title());
    }
    std::optional<OverlayStyle> styleForOverlay(MapView&, const std::shared_ptr<Overlay>& o) override {
        if (!std::dynamic_pointer_cast<Polyline>(o)) return std::nullopt;
        return OverlayStyle{ui::Color::blue().withAlpha(0.7), ui::Color::cyan(), 3};
    }
    void mapViewDidUpdateUserLocation(MapView&, const Location& fix) override { fixes.push_back(fix); }
};

class MapViewTest : public KitTestFixture {
protected:
    std::shared_ptr<ui::View> screen = ui::make<ui::View>(ui::Rect{0, 0, 375, 667});
    std::shared_ptr<MapView> map = ui::make<MapView>(ui::Rect{0, 64, 375, 603});
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();

    void SetUp() override {
        KitTestFixture::SetUp();
        screen->addSubview(map);
        map->setDelegate(recorder);
        map->setCenterCoordinate(kShanghai);
        map->setZoomLevel(15);
        map->layoutIfNeeded();
        recorder->regionChanges = 0;
    }
    void tapAt(ui::Point p) {
        auto& touches = ui::TouchDispatcher::shared();
        touches.touchEnded(touches.touchBegan(*screen, p));
    }
};

TEST(MapGeometry, WebMercatorProjection) {
    struct Case {
        Coordinate c;
        MapPoint p;
    } cases[] = {
        {{0, 0}, {kMapWorldSize / 2, kMapWorldSize / 2}},
        {{0, -180}, {0, kMapWorldSize / 2}},
        {{kMaxMercatorLatitude, 180}, {kMapWorldSize, 0}},
        {{-kMaxMercatorLatitude, 0}, {kMapWorldSize / 2, kMapWorldSize}},
        {{89.9, 0}, {kMapWorldSize / 2, 0}},  // beyond the edge: clamped
    };
    for (const auto& c : cases) {
        const MapPoint p = mapPointForCoordinate(c.c);
        EXPECT_NEAR(p.x, c.p.x, 1e-3) << c.c.latitude;
        EXPECT_NEAR(p.y, c.p.y, 1e-3) << c.c.latitude;
    }
    const Coordinate back = coordinateForMapPoint(mapPointForCoordinate(kShanghai));
    EXPECT_NEAR(back.latitude, kShanghai.latitude, 1e-9);
    EXPECT_NEAR(back.longitude, kShanghai.longitude, 1e-9);
}

TEST_F(MapViewTest, ConvertsBetweenCoordinatesAndPoints) {
    const ui::Point middle = map->convertCoordinate(kShanghai);
    EXPECT_NEAR(middle.x, 375.0 / 2, 1e-6);
    EXPECT_NEAR(middle.y, 603.0 / 2, 1e-6);
    EXPECT_NEAR(map->convertCoordinate(kShanghai, screen.get()).y, 64 + 603.0 / 2, 1e-6);

    const Coordinate northEast{kShanghai.latitude + 0.001, kShanghai.longitude + 0.001};
    const ui::Point ne = map->convertCoordinate(northEast);
    EXPECT_GT(ne.x, middle.x);
    EXPECT_LT(ne.y, middle.y) << "north is up";
    const Coordinate back = map->convertPoint(ne);
    EXPECT_NEAR(back.latitude, northEast.latitude, 1e-9);
    EXPECT_NEAR(back.longitude, northEast.longitude, 1e-9);

    // One zoom level more doubles every distance on screen.
    const double before = ne.x - middle.x;
    map->setZoomLevel(16);
    EXPECT_NEAR(map->convertCoordinate(northEast).x - 375.0 / 2, 2 * before, 1e-6);
    EXPECT_NEAR(map->visibleMapRect().size.width, 375 * std::exp2(20 - 16), 1e-6);
}

TEST_F(MapViewTest, RegionShowsAtLeastWhatWasAskedAndReportsEachChange) {
    const CoordinateSpan asked{0.05, 0.02};
    map->setRegion({kShanghai, asked});
    EXPECT_EQ(recorder->regionChanges, 1);
    const CoordinateRegion shown = map->region();
    EXPECT_NEAR(shown.center.latitude, kShanghai.latitude, 1e-9);
    EXPECT_GE(shown.span.latitudeDelta, asked.latitudeDelta - 1e-9);
    EXPECT_GE(shown.span.longitudeDelta, asked.longitudeDelta - 1e-9);
    EXPECT_NEAR(shown.span.latitudeDelta, asked.latitudeDelta, 1e-4) << "the taller side fits closely";

    map->setRegion({kShanghai, asked});
    map->setCenterCoordinate(kShanghai);
    EXPECT_EQ(recorder->regionChanges, 1) << "no change, no callback";
    map->setZoomLevel(40);
    EXPECT_EQ(map->zoomLevel(), MapView::kMaxZoom);
    map->setRegion({{91, 0}, asked});
    map->setRegion({kShanghai, {-1, 0.1}});
    EXPECT_NEAR(map->centerCoordinate().latitude, kShanghai.latitude, 1e-9) << "nonsense regions are ignored";
}

TEST_F(MapViewTest, AnnotationViewsComeFromTheDelegateSitAtTheirPointAndAreReused) {
    auto spot = std::make_shared<PointAnnotation>(kShanghai, "球场", "徐汇");
    auto faraway = std::make_shared<PointAnnotation>(Coordinate{40, 116}, "远处");
    map->addAnnotations({spot, faraway});
    map->layoutIfNeeded();
    ASSERT_NE(map->viewForAnnotation(spot.get()), nullptr);
    EXPECT_EQ(map->viewForAnnotation(faraway.get()), nullptr) << "out of sight, no view yet";
    EXPECT_EQ(recorder->viewRequests, 1);
    AnnotationView* view = map->viewForAnnotation(spot.get());
    const ui::Point at = view->convertPointTo(view->bounds().center(), map.get());
    EXPECT_NEAR(at.x, 375.0 / 2, 1e-6);
    EXPECT_NEAR(at.y, 603.0 / 2 - 15, 1e-6);

    map->removeAnnotations(map->annotations());
    EXPECT_TRUE(map->annotations().empty());
    auto again = std::make_shared<PointAnnotation>(kShanghai, "又一个");
    map->addAnnotation(again);
    map->layoutIfNeeded();
    EXPECT_EQ(map->viewForAnnotation(again.get()), view) << "the removed view was handed out again";
}

// Pins a quarter of a screen apart along a line of latitude, panned across a quarter screen a
// step: only pins in sight have views, and the views of pins left behind mark the ones ahead
// (or, from a delegate that never dequeues, are let go). A selected pin keeps its view.
TEST_F(MapViewTest, PinsOutOfSightGiveTheirViewsBack) {
    const double screenDegrees = map->region().span.longitudeDelta;
    std::vector<std::shared_ptr<Annotation>> pins;
    for (int i = 0; i < 60; ++i)
        pins.push_back(std::make_shared<PointAnnotation>(
            Coordinate{kShanghai.latitude, kShanghai.longitude + i * screenDegrees / 4}, "p" + std::to_string(i)));
    for (const bool fresh : {false, true}) {
        SCOPED_TRACE(fresh ? "a new view each time" : "views dequeued");
        recorder->fresh = fresh;
        recorder->made.clear();
        map->removeAnnotations(map->annotations());
        const std::size_t queued = map->reusableAnnotationViewCount();
        map->setCenterCoordinate(kShanghai);
        map->addAnnotations(pins);
        map->selectAnnotation(pins[0]);
        std::size_t mostInSight = 0;
        for (int step = 1; step < 60; ++step) {
            map->setCenterCoordinate({kShanghai.latitude, kShanghai.longitude + step * screenDegrees / 4});
            map->layoutIfNeeded();
            std::size_t inSight = 0;
            for (const auto& pin : pins) {
                const ui::Point at = map->convertCoordinate(pin->coordinate());
                const bool visible = map->bounds().contains(at);
                inSight += visible;
                if (visible) {
                    EXPECT_NE(map->viewForAnnotation(pin.get()), nullptr) << step;
                }
                if (at.x < -80 && pin != pins[0]) {
                    EXPECT_EQ(map->viewForAnnotation(pin.get()), nullptr) << step;
                }
            }
            mostInSight = std::max(mostInSight, inSight);
            EXPECT_LE(map->annotationViewCount(), inSight + 3) << "the selected pin and the margin's";
        }
        ASSERT_NE(map->viewForAnnotation(pins[0].get()), nullptr) << "selected, so kept";
        EXPECT_TRUE(map->viewForAnnotation(pins[0].get())->isSelected());
        std::size_t alive = 0;
        for (const auto& view : recorder->made) alive += !view.expired();
        if (fresh) {
            EXPECT_GT(recorder->made.size(), 50u);
            EXPECT_EQ(map->reusableAnnotationViewCount(), queued);
            EXPECT_LE(alive, map->annotationViewCount());
        } else {
            EXPECT_LE(recorder->made.size(), mostInSight + 4) << "views of pins behind mark the pins ahead";
            EXPECT_EQ(alive, recorder->made.size());
        }
        map->deselectAnnotation(pins[0]);
    }
}

TEST_F(MapViewTest, SelectingShowsTheCalloutWhoseButtonsTakeTaps) {
    auto navigate = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{200, 10, 40, 40});
    int navigations = 0;
    navigate->addTarget([&](ui::Control&) { ++navigations; }, ui::ControlEvents::TouchUpInside);
    recorder->callout = ui::make<ui::View>(ui::Rect{0, 0, 0.7 * 375, 60});
    recorder->callout->addSubview(navigate);

    auto spot = std::make_shared<PointAnnotation>(kShanghai, "球场");
    map->addAnnotation(spot);
    map->selectAnnotation(spot, true);
    AnnotationView* view = map->viewForAnnotation(spot.get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->visibleCallout(), recorder->callout.get());
    EXPECT_EQ(recorder->selected, std::vector<std::string>{"球场"});
    EXPECT_LT(recorder->callout->frame().maxY(), 0) << "above the marker";

    tapAt(navigate->convertPointTo(navigate->bounds().center(), screen.get()));
    EXPECT_EQ(navigations, 1);
    EXPECT_TRUE(view->isSelected());

    tapAt({20, 600});  // the map itself
    EXPECT_FALSE(view->isSelected());
    EXPECT_EQ(view->visibleCallout(), nullptr);
    EXPECT_EQ(recorder->deselected, std::vector<std::string>{"球场"});

    tapAt(view->convertPointTo(view->bounds().center(), screen.get()));
    EXPECT_TRUE(view->isSelected());
    EXPECT_EQ(recorder->selected.size(), 2u);
}

TEST_F(MapViewTest, DefaultPinShowsTheTitleInItsCallout) {
    auto quiet = std::make_shared<MapViewDelegate>();
    map->setDelegate(quiet);
    auto spot = std::make_shared<PointAnnotation>(kShanghai, "球场", "徐汇区");
    map->addAnnotation(spot);
    map->selectAnnotation(spot);
    auto* pin = dynamic_cast<PinAnnotationView*>(map->viewForAnnotation(spot.get()));
    ASSERT_NE(pin, nullptr);
    ASSERT_NE(pin->visibleCallout(), nullptr);
    EXPECT_EQ(pin->visibleCallout()->subviews().size(), 2u);
}

TEST_F(MapViewTest, APlainGridUnderTheMapMovesWithAPanAndSpreadsWithAZoom) {
    // The grid's lines sit at whole squares of map points: the first one right of the left edge.
    auto firstLine = [&] {
        const double step = map->gridSpacing() * std::exp2(20 - map->zoomLevel());
        const double left = map->visibleMapRect().origin.x;
        return (std::ceil(left / step) * step - left) / std::exp2(20 - map->zoomLevel());
    };
    auto isLine = [&](const std::shared_ptr<ui::Image>& picture, double x) {
        return picture->pixelColor(static_cast<int>(std::floor(x)), 300) != picture->pixelColor(static_cast<int>(x + 10), 300);
    };
    for (double zoom : {15.0, 15.5, 16.0, 3.2}) {
        SCOPED_TRACE(zoom);
        map->setZoomLevel(zoom);
        EXPECT_GE(map->gridSpacing(), MapView::kGridSpacing);
        EXPECT_LT(map->gridSpacing(), 2 * MapView::kGridSpacing);
    }
    map->setZoomLevel(15);
    const double spacing = map->gridSpacing();
    const auto before = ui::Renderer::render(*map, 1);
    const double x = firstLine();
    EXPECT_TRUE(isLine(before, x));
    // A pan of a third of a square moves the lines with the map.
    map->setCenterCoordinate(map->convertPoint({375.0 / 2 + spacing / 3, 603.0 / 2}));
    const auto panned = ui::Renderer::render(*map, 1);
    EXPECT_NEAR(firstLine(), std::fmod(x - spacing / 3 + spacing, spacing), 1e-6);
    EXPECT_TRUE(isLine(panned, firstLine()));
    EXPECT_FALSE(isLine(panned, x));
    // Half a level closer, the squares are wider on screen.
    map->setZoomLevel(15.5);
    EXPECT_NEAR(map->gridSpacing(), spacing * std::sqrt(2.0), 1e-6);
}

TEST_F(MapViewTest, PolylinesAreDrawnInTheirStyleThroughTheirPoints) {
    const Coordinate end{kShanghai.latitude - 0.002, kShanghai.longitude + 0.003};
    auto line = Polyline::withCoordinates({kShanghai, end});
    struct Plain : Overlay {
        MapRect boundingMapRect() const override { return {}; }
    };
    auto unstyled = std::make_shared<Plain>();
    map->addOverlay(line);
    map->addOverlay(unstyled);
    map->layoutIfNeeded();

    ui::ShapeLayer* layer = map->layerForOverlay(line.get());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(map->layerForOverlay(unstyled.get()), nullptr);
    EXPECT_EQ(layer->strokeColor(), ui::Color::blue().withAlpha(0.7));
    EXPECT_EQ(layer->lineWidth(), 3);
    const ui::Rect drawn = layer->path()->bounds();
    const ui::Point a = map->convertCoordinate(kShanghai), b = map->convertCoordinate(end);
    EXPECT_NEAR(drawn.minX(), a.x, 1e-6);
    EXPECT_NEAR(drawn.maxX(), b.x, 1e-6);
    EXPECT_NEAR(drawn.maxY(), b.y, 1e-6);

    map->removeOverlays(map->overlays());
    EXPECT_TRUE(map->overlays().empty());
    EXPECT_EQ(map->layerForOverlay(line.get()), nullptr);
}

TEST_F(MapViewTest, UserLocationComesFromTheMapKitAndCanBeFollowed) {
    DeviceData::setLocationAuthorization(Authorization::AuthorizedWhenInUse);
    DeviceData::setLocationFix(Location::at(31.2, 121.5));
    map->setUserTrackingMode(UserTrackingMode::Follow);
    map->setShowsUserLocation(true);
    ASSERT_TRUE(runUntil([&] { return !recorder->fixes.empty(); }));
    EXPECT_EQ(recorder->fixes[0].coordinate, (Coordinate{31.2, 121.5}));
    EXPECT_EQ(map->centerCoordinate(), (Coordinate{31.2, 121.5}));
    map->layoutIfNeeded();
    EXPECT_FALSE(map->userLocationView()->isHidden());
    EXPECT_NEAR(map->userLocationView()->center().x, 375.0 / 2, 1e-6);

    map->setUserTrackingMode(UserTrackingMode::None);
    StandInLocationManager::deliver(Location::at(31.3, 121.6));
    ASSERT_TRUE(runUntil([&] { return recorder->fixes.size() == 2; }));
    EXPECT_EQ(map->centerCoordinate(), (Coordinate{31.2, 121.5})) << "not following any more";

    map->setShowsUserLocation(false);
    map->layoutIfNeeded();
    EXPECT_TRUE(map->userLocationView()->isHidden());
    EXPECT_EQ(Services::calls().count("maps", "stopUserLocation"), 1u);
}

}  // namespace
}  // namespace kit
