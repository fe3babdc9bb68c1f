#pragma once
// The map of one pitch: the pitch's pin with the app's callout (its name and address), one fix of
// the device as the start, the driving, transit and walking routes from there with their travel
// times in the bar's title view, the selected mode's line on the map, and, from the callout's
// navigate button, the hand-off of the route to a map application.
// Files: FindFieldMapViewController.cpp (set-up, appearing, pins),
// FindFieldMapViewControllerRoutes.cpp (the fix, the searches, their answers, lines and modes),
// FindFieldMapViewControllerHandOff.cpp (the map-app sheet).
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/Geocoder.h"
#include "kit/MapView.h"
#include "kit/RouteSearch.h"
#include "kit/UserLocationService.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/pitch/AnnotationView.h"
#include "ui/ActionSheet.h"

class ModelPitch;

namespace ui {
class Button;
class Label;
}  // namespace ui

class FindFieldMapViewController : public BaseViewController,
                                   public AnnotationViewDelegate,
                                   public kit::MapViewDelegate,
                                   public kit::UserLocationDelegate,
                                   public kit::RouteSearchDelegate,
                                   public ui::ActionSheetDelegate {
public:
    static constexpr const char* kInterfaceFile = "FindFieldMapViewController";
    static constexpr double kCalloutHeight = 60;
    static constexpr const char* kPitchPinIdentifier = "myAnnotation123";
    static constexpr const char* kPinIdentifier = "myAnnotation";
    static constexpr const char* kPitchPinImage = "map_end@2x";
    static constexpr const char* kPinImage = "map_start@2x";
    static constexpr const char* kNoTime = "暂无";
    static constexpr const char* kNoData = "暂无数据";
    static constexpr ui::Color kSelectedColor = ui::Color::rgb(225, 70, 89);
    // Lowered after fitting, so the whole line sits inside the view with a margin.
    static constexpr double kFitZoomMargin = 0.3;
    static constexpr const char* kSheetTitle = "请选择地图";
    static constexpr const char* kSheetCancel = "取消";

    enum Mode { Driving = 0, Transit = 1, Walking = 2 };
    static constexpr int kModeCount = 3;

    FindFieldMapViewController();
    ~FindFieldMapViewController() override;

    // Entry: the pitch to show.
    std::shared_ptr<ModelPitch> modelPitch;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Map kit.
    std::shared_ptr<kit::AnnotationView> viewForAnnotation(kit::MapView& map,
                                                           const std::shared_ptr<kit::Annotation>& a) override;
    std::optional<kit::OverlayStyle> styleForOverlay(kit::MapView& map, const std::shared_ptr<kit::Overlay>& o) override;
    void userLocationDidUpdate(const kit::Location& fix) override;
    void routeSearchDidFinish(kit::RouteSearch& search, const kit::RouteResult& result, kit::RouteError error) override;

    // The mode buttons' action.
    void changeClcik(ui::Button& button);

    // The map-app sheet: the callout's navigate button, then the sheet's answer.
    void JumpNavigation() override;
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;

    // Fits the visible map to a line: its bounding rectangle, then the zoom lowered by the margin.
    // With `centre`, the rectangle is first grown to be even about it: the map that comes back to
    // that centre still shows the whole line.
    static void mapViewFitPolyLine(kit::MapView& map, const kit::Polyline& line,
                                   std::optional<kit::Coordinate> centre = std::nullopt);
    // The steps' points of the route, in order, as one line; nullptr when they hold no point.
    static std::shared_ptr<kit::Polyline> lineOfRoute(const kit::Route& route);
    // "%d小时" and "%d分钟" joined, each only when 1 or more.
    static std::string timeText(const kit::Route& route);

    const std::shared_ptr<kit::MapView>& mapView() const { return mapView_; }
    const std::shared_ptr<ui::View>& navigationBackView() const { return navigationBackView_; }
    ui::Button& modeButton(int mode) const { return *modes_.at(mode).button; }
    ui::Label& timeLabel(int mode) const { return *modes_.at(mode).label; }
    const std::shared_ptr<kit::Polyline>& line(int mode) const { return modes_.at(mode).line; }
    int selectedIndex() const { return selectedIndex_; }
    const std::optional<kit::Coordinate>& startCoor() const { return startCoor_; }
    kit::Coordinate endCoor() const { return endCoor_; }
    const std::optional<std::string>& mylocation() const { return mylocation_; }
    const std::optional<std::string>& city() const { return city_; }
    const std::optional<std::string>& bussErrorStr() const { return bussErrorStr_; }

private:
    struct ModeState {
        std::shared_ptr<kit::RouteSearch> search;
        std::shared_ptr<ui::Button> button;
        std::shared_ptr<ui::Label> label;
        std::shared_ptr<kit::Polyline> line;
    };

    std::shared_ptr<FindFieldMapViewController> self();
    const ModelPitch& pitch() const;
    bool pitchHasPosition() const;
    void takePitchPosition();

    // Set-up.
    void creatUI();
    void buildMap();
    void linkDelegates(bool linked);

    // Routes.
    void satrSearch();
    void getRoute(int mode);
    void applyRoute(int mode, const kit::Route& route);
    void addLineToMap(int mode);
    void showMode(int mode);
    void geocoded(const std::vector<kit::Placemark>& places);
    int modeOfSearch(const kit::RouteSearch& search) const;

    // Hand-off.
    void openInApp(int index);
    void openSystemMaps();

    std::shared_ptr<ui::View> navigationBackView_;
    std::shared_ptr<kit::MapView> mapView_;
    std::shared_ptr<kit::UserLocationService> locService_;
    std::array<ModeState, kModeCount> modes_;
    kit::Coordinate endCoor_;
    std::optional<kit::Coordinate> startCoor_;
    std::optional<std::string> city_, mylocation_;
    std::optional<std::string> bussErrorStr_;
    int selectedIndex_ = Driving;
    // The pitch pins this screen added: told from the others by the object, never by its title.
    std::vector<std::weak_ptr<kit::Annotation>> pitchPins_;
};
