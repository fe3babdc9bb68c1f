#pragma once
// A map on screen: the Web-Mercator world seen through the view's bounds at a zoom level around
// a centre coordinate, with annotations marked by views (from the delegate, reused by identifier),
// polylines drawn in the delegate's styles, and the user's position from the map kit. Nothing of
// the earth itself is drawn, only a plain grid of the map's own squares under it all, so that a pan
// or a zoom shows; positions, conversions and callbacks are exact.
// Only annotations in sight (or selected) have a view: a view whose annotation leaves the visible
// rectangle goes back to the reuse queue of its identifier, once the delegate has dequeued that
// identifier. Whether an annotation is in sight is judged by its coordinate when it was added.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "kit/AnnotationGrid.h"
#include "kit/Coordinate.h"
#include "kit/MapGeometry.h"
#include "kit/MapPolyline.h"
#include "kit/UserLocationService.h"
#include "ui/ReuseQueue.h"
#include "ui/View.h"

namespace ui {
class GraphicsContext;
class ShapeLayer;
}

namespace kit {

class Annotation;
class AnnotationView;
class MapView;

class MapViewDelegate {
public:
    virtual ~MapViewDelegate() = default;
    virtual void mapViewRegionDidChange(MapView&, bool /*animated*/) {}
    // nullptr gives the default pin.
    virtual std::shared_ptr<AnnotationView> viewForAnnotation(MapView&, const std::shared_ptr<Annotation>&) {
        return nullptr;
    }
    virtual void mapViewDidSelectAnnotationView(MapView&, AnnotationView&) {}
    virtual void mapViewDidDeselectAnnotationView(MapView&, AnnotationView&) {}
    // Nothing is drawn for an overlay without a style.
    virtual std::optional<OverlayStyle> styleForOverlay(MapView&, const std::shared_ptr<Overlay>&) {
        return std::nullopt;
    }
    virtual void mapViewDidUpdateUserLocation(MapView&, const Location&) {}
    virtual void mapViewDidFailToLocateUser(MapView&, LocationError) {}
};

enum class MapType { Standard = 1, Satellite = 2 };
enum class UserTrackingMode { None = 0, Follow = 1 };

class MapView : public ui::View {
public:
    explicit MapView(const ui::Rect& frame = {});
    ~MapView() override;

    void setDelegate(std::weak_ptr<MapViewDelegate> delegate) { delegate_ = std::move(delegate); }

    MapType mapType() const { return mapType_; }
    void setMapType(MapType type) { mapType_ = type; }
    bool isTrafficEnabled() const { return traffic_; }
    void setTrafficEnabled(bool enabled) { traffic_ = enabled; }

    // --- Where the map looks ---------------------------------------------------------------
    Coordinate centerCoordinate() const { return center_; }
    void setCenterCoordinate(const Coordinate& center, bool animated = false);
    // 3 (the whole world) to 19 (a street); a screen point is 2^(20 − zoom) map points.
    double zoomLevel() const { return zoom_; }
    void setZoomLevel(double zoom, bool animated = false);
    static constexpr double kMinZoom = 3;
    static constexpr double kMaxZoom = 19;
    // The grid's squares are a power of two of map points, at least this many screen points wide.
    static constexpr double kGridSpacing = 48;
    // The screen points between two grid lines at the current zoom.
    double gridSpacing() const;
    // The visible region; setting one shows at least all of it.
    CoordinateRegion region() const;
    void setRegion(const CoordinateRegion& region, bool animated = false);
    MapRect visibleMapRect() const;
    void setVisibleMapRect(const MapRect& rect, bool animated = false);

    // Between coordinates and points of `view` (nullptr: this map's own coordinates).
    ui::Point convertCoordinate(const Coordinate& coordinate, const ui::View* toView = nullptr) const;
    Coordinate convertPoint(ui::Point point, const ui::View* fromView = nullptr) const;

    // --- Annotations -----------------------------------------------------------------------
    void addAnnotation(std::shared_ptr<Annotation> annotation);
    void addAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations);
    void removeAnnotation(const std::shared_ptr<Annotation>& annotation);
    void removeAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations);
    const std::vector<std::shared_ptr<Annotation>>& annotations() const { return annotations_; }
    // The view marking `annotation` while it is in sight or selected, else nullptr.
    AnnotationView* viewForAnnotation(const Annotation* annotation) const;
    // A view given back when its annotation went or left the sight, ready for another, or nullptr.
    std::shared_ptr<AnnotationView> dequeueReusableAnnotationViewWithIdentifier(const std::string& identifier);
    // Views on the map and views waiting for reuse.
    std::size_t annotationViewCount() const { return views_.size(); }
    std::size_t reusableAnnotationViewCount() const { return reusable_.size(); }
    void selectAnnotation(const std::shared_ptr<Annotation>& annotation, bool animated = false);
    void deselectAnnotation(const std::shared_ptr<Annotation>& annotation, bool animated = false);
    std::vector<std::shared_ptr<Annotation>> selectedAnnotations() const;

    // --- Overlays --------------------------------------------------------------------------
    void addOverlay(std::shared_ptr<Overlay> overlay);
    void removeOverlay(const std::shared_ptr<Overlay>& overlay);
    void removeOverlays(const std::vector<std::shared_ptr<Overlay>>& overlays);
    const std::vector<std::shared_ptr<Overlay>>& overlays() const { return overlays_; }
    // The layer drawing `overlay`, or nullptr when it has no style.
    ui::ShapeLayer* layerForOverlay(const Overlay* overlay) const;

    // --- The user's position ---------------------------------------------------------------
    // While shown, the map kit's user-location service runs and its fixes mark the map.
    bool showsUserLocation() const { return showsUserLocation_; }
    void setShowsUserLocation(bool shows);
    UserTrackingMode userTrackingMode() const { return tracking_; }
    // Following moves the centre to each fix.
    void setUserTrackingMode(UserTrackingMode mode);
    std::optional<Location> userLocation() const { return userLocation_; }
    // A fix from elsewhere (the app's own location service).
    void updateUserLocation(const Location& fix);
    ui::View* userLocationView() const { return userDot_.get(); }

    // The screen around the map appears and disappears; the map pauses its location service.
    void viewWillAppear();
    void viewWillDisappear();

    void layoutSubviews() override;
    void touchesEnded(const ui::Touches& touches, const ui::Event& event) override;

    // An annotation view was tapped (its own touch handling calls this).
    void annotationViewTapped(AnnotationView& view);

private:
    class LocationListener;
    void drawGrid(ui::GraphicsContext& context, const ui::Rect& bounds) const;
    void regionChanged(bool animated);
    double pointsPerScreenPoint() const;
    MapRect sightRect() const;
    void placeAnnotations();
    void placeOverlays();
    std::shared_ptr<AnnotationView> ensureView(const std::shared_ptr<Annotation>& annotation);
    void recycle(std::shared_ptr<AnnotationView> view);
    void fitRect(const MapRect& rect, bool animated, std::optional<Coordinate> exactCenter = std::nullopt);
    void startLocating();
    void stopLocating();
    void received(const Location& fix);

    std::weak_ptr<MapViewDelegate> delegate_;
    MapType mapType_ = MapType::Standard;
    bool traffic_ = false;
    Coordinate center_{39.915, 116.404};
    double zoom_ = 12;
    std::vector<std::shared_ptr<Annotation>> annotations_;
    std::map<const Annotation*, std::shared_ptr<AnnotationView>> views_;
    AnnotationGrid grid_;
    ui::ReuseQueue<AnnotationView> reusable_;
    // Identifiers the delegate has dequeued: views of others are let go when they leave.
    std::unordered_set<std::string> dequeuedIdentifiers_;
    std::vector<std::shared_ptr<Overlay>> overlays_;
    std::map<const Overlay*, std::shared_ptr<ui::ShapeLayer>> overlayLayers_;
    std::shared_ptr<ui::View> overlayPlane_;
    std::shared_ptr<ui::View> annotationPlane_;
    std::shared_ptr<ui::View> userDot_;
    bool showsUserLocation_ = false;
    bool appeared_ = true;
    UserTrackingMode tracking_ = UserTrackingMode::None;
    std::optional<Location> userLocation_;
    std::shared_ptr<UserLocationService> locationService_;
    std::shared_ptr<LocationListener> listener_;
};

}  // namespace kit
