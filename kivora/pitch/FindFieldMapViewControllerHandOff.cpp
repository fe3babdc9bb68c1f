// The pitch map's hand-off: the sheet of map applications and the route each one is opened with.
#include <charconv>

#include "kit/SystemMaps.h"
#include "kivora/common/KRString.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/pitch/FindFieldMapViewController.h"
#include "ui/Application.h"
#include "ui/Make.h"

namespace {

struct MapApp {
    const char* title;
    const char* scheme;
    // "%@" marks take the values in order; escaped values cannot add or cut parameters.
    const char* linkTemplate;
    bool escapesValues;
    const char* notInstalled;
};

// Sheet order: the two apps reached by URL scheme, then the system maps (no link, always there).
constexpr std::array<MapApp, 3> kMapApps{{
    {"百度地图", "baidumap", "baidumap://map/direction?origin=%@&destination=%@&mode=driving&region=%@", true,
     "您还没有安装百度地图,请先安装"},
    {"高德地图", "iosamap",
     "iosamap://path?sourceApplication=applicationName&sid=BGVIS1&slat=%@&slon=%@&sname=A&did=BGVIS2&dlat=%@&dlon=%@"
     "&dname=B&dev=0&m=0&t=0",
     false, "您还没有安装高德地图,请先安装"},
    {"苹果自带地图", nullptr, nullptr, false, nullptr},
}};
constexpr int kSystemMaps = 2;

std::string fill(const std::string& linkTemplate, const std::vector<std::string>& values, bool escape) {
    std::string out;
    std::size_t from = 0;
    for (const auto& value : values) {
        const auto at = linkTemplate.find("%@", from);
        if (at == std::string::npos) break;
        out += linkTemplate.substr(from, at - from);
        out += escape ? encodeString(value) : value;
        from = at + 2;
    }
    return out + linkTemplate.substr(from);
}

// Plain decimal digits, the shortest that read back as the same number: a link parameter read
// as a decimal must never meet an exponent (0.00005, not 5e-05).
std::string coordinateText(double degrees) {
    char buf[400];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, degrees, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

constexpr std::array<kit::DirectionsMode, FindFieldMapViewController::kModeCount> kDirections{
    kit::DirectionsMode::Driving, kit::DirectionsMode::Transit, kit::DirectionsMode::Walking};

}  // namespace

void FindFieldMapViewController::JumpNavigation() {
    std::vector<std::string> titles;
    for (const auto& app : kMapApps) titles.push_back(app.title);
    auto sheet = ui::make<ui::ActionSheet>(kSheetTitle, std::weak_ptr<ui::ActionSheetDelegate>(self()), kSheetCancel,
                                           std::nullopt, titles);
    sheet->setActionSheetStyle(ui::ActionSheetStyle::BlackTranslucent);
    sheet->showInView(*view());
}

void FindFieldMapViewController::clickedButtonAtIndex(ui::ActionSheet&, int index) {
    if (index == kSystemMaps) return openSystemMaps();
    if (index == 0 || index == 1) openInApp(index);
}

// Without the start (no fix yet, or for the first app no address of it) or, for the second, without
// the pitch's position there is no route to ask for.
void FindFieldMapViewController::openInApp(int index) {
    const MapApp& app = kMapApps[index];
    std::optional<std::vector<std::string>> values;
    if (index == 0 && mylocation_)
        values = std::vector<std::string>{*mylocation_, pitch().location, city_.value_or("")};
    if (index == 1 && startCoor_ && pitchHasPosition())
        values = std::vector<std::string>{coordinateText(startCoor_->latitude), coordinateText(startCoor_->longitude),
                                          coordinateText(endCoor_.latitude), coordinateText(endCoor_.longitude)};
    // Asked with the scheme alone: whether the app is there does not hang on the route.
    auto& application = ui::Application::shared();
    if (!application.canOpenURL(std::string(app.scheme) + "://")) {
        KivoraProgressHud::showProgressPaneWithString(app.notInstalled, *view());
        return;
    }
    if (!values) {
        KivoraProgressHud::showProgressPaneWithString(kNoData, *view());
        return;
    }
    application.openURL(fill(app.linkTemplate, *values, app.escapesValues));
}

void FindFieldMapViewController::openSystemMaps() {
    if (!pitchHasPosition()) {
        KivoraProgressHud::showProgressPaneWithString(kNoData, *view());
        return;
    }
    const int mode = selectedIndex_ >= 0 && selectedIndex_ < kModeCount ? selectedIndex_ : Walking;
    kit::openMapsWithItems({kit::MapItem::forCurrentLocation(), kit::MapItem::withPlacemark(endCoor_, pitch().location)},
                           {kDirections[mode], kit::MapsMapType::Standard, true});
}
