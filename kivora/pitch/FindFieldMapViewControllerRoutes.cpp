// The pitch map's routes: the one fix, the three searches, their answers in any order, the lines
// they leave and the mode switch that shows one of them.
#include <algorithm>

#include "base/Log.h"
#include "kit/Geocoder.h"
#include "kit/MapAnnotation.h"
#include "kit/Services.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/pitch/FindFieldMapViewController.h"
#include "kivora/pitch/RouteAnnotation.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace {

// By the transit answer's error code, 1 to 9.
constexpr std::array<const char*, 9> kTransitFailures{
    "检索词有岐义", "该城市不支持公交搜索", "不支持跨城市公交", "没有找到检索结果", "起终点太近",
    "key错误", "网络连接错误", "网络连接超时", "还未完成鉴权，请在鉴权通过后重试",
};

std::optional<std::string> addressField(const kit::Placemark& place, const char* key) {
    const auto it = place.addressDictionary.find(key);
    if (it == place.addressDictionary.end()) return std::nullopt;
    return it->second;
}

}  // namespace

std::string FindFieldMapViewController::timeText(const kit::Route& route) {
    std::string text;
    if (const int h = route.hours(); h >= 1) text += std::to_string(h) + "小时";
    if (const int m = route.minutes(); m >= 1) text += std::to_string(m) + "分钟";
    return text;
}

std::shared_ptr<kit::Polyline> FindFieldMapViewController::lineOfRoute(const kit::Route& route) {
    std::size_t total = 0;
    for (const auto& step : route.steps) total += step.points.size();
    if (total == 0) return nullptr;
    std::vector<kit::MapPoint> points;
    points.reserve(total);
    for (const auto& step : route.steps)
        for (const auto& c : step.points) points.push_back(kit::mapPointForCoordinate(c));
    return kit::Polyline::withPoints(std::move(points));
}

// The bounding box with its true size: an origin at the greatest y and a negative height would
// read as empty and only move the centre.
void FindFieldMapViewController::mapViewFitPolyLine(kit::MapView& map, const kit::Polyline& line,
                                                    std::optional<kit::Coordinate> centre) {
    if (line.pointCount() == 0) return;
    kit::MapRect box = line.boundingMapRect();
    if (centre && centre->isValid()) {
        const kit::MapPoint c = kit::mapPointForCoordinate(*centre);
        const double halfWidth = std::max(c.x - box.origin.x, box.maxX() - c.x);
        const double halfHeight = std::max(c.y - box.origin.y, box.maxY() - c.y);
        box = {{c.x - halfWidth, c.y - halfHeight}, {2 * halfWidth, 2 * halfHeight}};
    }
    map.setVisibleMapRect(box);
    map.setZoomLevel(map.zoomLevel() - kFitZoomMargin);
}

// One fix is enough: the service stops and the routes are searched once per screen.
void FindFieldMapViewController::userLocationDidUpdate(const kit::Location& fix) {
    if (!startCoor_) {
        auto start = std::make_shared<kit::PointAnnotation>(fix.coordinate);
        startCoor_ = fix.coordinate;
        std::weak_ptr<FindFieldMapViewController> weak = self();
        kit::Services::geocoder().reverseGeocode(fix, [weak](const std::vector<kit::Placemark>& places, kit::GeocodeError) {
            if (auto s = weak.lock()) s->geocoded(places);
        });
        satrSearch();
        mapView_->addAnnotation(start);
        locService_->stop();
    }
    mapView_->updateUserLocation(fix);
}

void FindFieldMapViewController::geocoded(const std::vector<kit::Placemark>& places) {
    if (places.empty()) return;
    mylocation_ = addressField(places.front(), "Name");
    city_ = addressField(places.front(), "City");
}

// A pitch without a position would be searched at (0, 0), which is no route to it.
void FindFieldMapViewController::satrSearch() {
    if (!pitchHasPosition()) {
        base::log::info("pitch map: the pitch has no position, no route is searched");
        return;
    }
    for (int mode : {Transit, Driving, Walking}) getRoute(mode);
}

void FindFieldMapViewController::getRoute(int mode) {
    if (!modes_[mode].search->search(*startCoor_, endCoor_))
        base::log::info("pitch map: a route search could not be sent (mode " + std::to_string(mode) + ")");
}

int FindFieldMapViewController::modeOfSearch(const kit::RouteSearch& search) const {
    for (int i = 0; i < kModeCount; ++i)
        if (modes_[i].search.get() == &search) return i;
    return -1;
}

void FindFieldMapViewController::routeSearchDidFinish(kit::RouteSearch& search, const kit::RouteResult& result,
                                                      kit::RouteError error) {
    const int mode = modeOfSearch(search);
    if (mode < 0) return;
    if (error != kit::RouteError::None) {
        const int code = static_cast<int>(error);
        if (mode == Transit && code >= 1 && code <= static_cast<int>(kTransitFailures.size()))
            bussErrorStr_ = kTransitFailures[code - 1];
        return;
    }
    if (result.routes.empty()) return;
    applyRoute(mode, result.routes.front());
}

void FindFieldMapViewController::applyRoute(int mode, const kit::Route& route) {
    ModeState& state = modes_[mode];
    state.label->setText(timeText(route));
    std::vector<std::shared_ptr<kit::Annotation>> pins;
    auto pinAt = [&](kit::Coordinate at, const std::string& title, int type) {
        auto pin = std::make_shared<RouteAnnotation>(at, title);
        pin->setType(type);
        pins.push_back(std::move(pin));
    };
    if (mode == Driving)
        for (const auto& point : route.wayPoints) pinAt(point.coordinate, point.name, RouteAnnotation::kWayPoint);
    if (mode == Transit)
        for (const auto& step : route.steps) pinAt(step.entrance, step.instruction, RouteAnnotation::kTransitStep);
    if (auto line = lineOfRoute(route)) state.line = std::move(line);
    mapView_->addAnnotations(pins);
    // Driving shows its line at once, whatever mode is selected; the others wait for their button.
    if (mode == Driving && state.line) addLineToMap(Driving);
}

void FindFieldMapViewController::addLineToMap(int mode) {
    const auto& line = modes_[mode].line;
    if (!line) return;
    mapView_->addOverlay(line);
    // Every pin's view brings the pitch back to the centre: fitted about the pitch, the line
    // stays in view after them.
    mapViewFitPolyLine(*mapView_, *line, pitchHasPosition() ? std::optional(endCoor_) : std::nullopt);
}

void FindFieldMapViewController::changeClcik(ui::Button& button) {
    const int mode = button.tag();
    if (mode < 0 || mode >= kModeCount || button.isSelected()) return;
    if (!modes_[mode].line) {
        const std::string text = mode == Transit ? bussErrorStr_.value_or(kNoData) : kNoData;
        KivoraProgressHud::showProgressPaneWithString(text, *view());
        return;
    }
    showMode(mode);
}

void FindFieldMapViewController::showMode(int mode) {
    selectedIndex_ = mode;
    for (int i = 0; i < kModeCount; ++i) {
        modes_[i].button->setSelected(i == mode);
        modes_[i].label->setTextColor(i == mode ? kSelectedColor : ui::Color::white());
    }
    // A copy: removing walks the map's own list.
    const std::vector<std::shared_ptr<kit::Overlay>> shown = mapView_->overlays();
    mapView_->removeOverlays(shown);
    addLineToMap(mode);
}
