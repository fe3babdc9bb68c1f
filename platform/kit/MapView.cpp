#include "kit/MapView.h"

#include <algorithm>
#include <cmath>

#include "kit/AnnotationView.h"
#include "kit/MapAnnotation.h"
#include "kit/MapManager.h"
#include "kit/Services.h"
#include "ui/GraphicsContext.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/Path.h"
#include "ui/ShapeLayer.h"

namespace kit {

namespace {
const std::string kPinIdentifier = "kit.pin";
// Annotations this far outside the visible rectangle (screen points) get their view early.
constexpr double kSightMargin = 64;
constexpr double kUserDotSize = 14;
constexpr ui::Color kGround = ui::Color::rgb(242, 239, 233);
constexpr ui::Color kGridLine = ui::Color::rgb(222, 217, 207);
}  // namespace

class MapView::LocationListener : public UserLocationDelegate {
public:
    explicit LocationListener(MapView& map) : map_(map) {}
    void userLocationDidUpdate(const Location& fix) override { map_.received(fix); }
    void userLocationDidFail(LocationError error) override {
        if (auto d = map_.delegate_.lock()) d->mapViewDidFailToLocateUser(map_, error);
    }

private:
    MapView& map_;
};

MapView::MapView(const ui::Rect& frame) : View(frame) {
    setClipsToBounds(true);
    setBackgroundColor(kGround);
    layer().setDrawFunction([this](ui::GraphicsContext& context, const ui::Rect& b) { drawGrid(context, b); });
    overlayPlane_ = ui::make<ui::View>(bounds());
    overlayPlane_->setUserInteractionEnabled(false);
    addSubview(overlayPlane_);
    annotationPlane_ = ui::make<ui::View>(bounds());
    addSubview(annotationPlane_);
    userDot_ = ui::make<ui::View>(ui::Rect{0, 0, kUserDotSize, kUserDotSize});
    userDot_->setBackgroundColor(ui::Color::rgb(0, 122, 255));
    userDot_->layer().setCornerRadius(kUserDotSize / 2);
    userDot_->layer().setBorderWidth(2);
    userDot_->layer().setBorderColor(ui::Color::white());
    userDot_->setUserInteractionEnabled(false);
    userDot_->setHidden(true);
    annotationPlane_->addSubview(userDot_);
}

MapView::~MapView() {
    layer().setDrawFunction({});
    if (locationService_) {
        locationService_->setDelegate({});
        locationService_->stop();
    }
    for (auto& [annotation, view] : views_) view->setMap(nullptr);
}

// --- Where the map looks ------------------------------------------------------------------------

double MapView::pointsPerScreenPoint() const { return std::exp2(20 - zoom_); }

void MapView::regionChanged(bool animated) {
    setNeedsLayout();
    setNeedsDisplay();
    if (auto d = delegate_.lock()) d->mapViewRegionDidChange(*this, animated);
}

void MapView::setCenterCoordinate(const Coordinate& center, bool animated) {
    if (!center.isValid() || center == center_) return;
    center_ = center;
    regionChanged(animated);
}

void MapView::setZoomLevel(double zoom, bool animated) {
    if (!std::isfinite(zoom)) return;
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (zoom == zoom_) return;
    zoom_ = zoom;
    regionChanged(animated);
}

double MapView::gridSpacing() const {
    const double s = pointsPerScreenPoint();
    return std::exp2(std::ceil(std::log2(kGridSpacing * s))) / s;
}

void MapView::drawGrid(ui::GraphicsContext& context, const ui::Rect& b) const {
    if (b.isEmpty()) return;
    // Lines at whole multiples of a power-of-two square of map points: they move with a pan and
    // close up or spread with a zoom, and a zoom of one level halves or doubles them.
    const double s = pointsPerScreenPoint(), cell = gridSpacing() * s;
    const MapRect r = visibleMapRect();
    context.save();
    context.setStrokeColor(kGridLine);
    context.setLineWidth(1);
    for (double x = std::floor(r.origin.x / cell) * cell; x <= r.maxX(); x += cell) {
        const double at = b.x() + (x - r.origin.x) / s;
        context.strokeLine({at, b.y()}, {at, b.maxY()});
    }
    for (double y = std::floor(r.origin.y / cell) * cell; y <= r.maxY(); y += cell) {
        const double at = b.y() + (y - r.origin.y) / s;
        context.strokeLine({b.x(), at}, {b.maxX(), at});
    }
    context.restore();
}

MapRect MapView::visibleMapRect() const {
    const double s = pointsPerScreenPoint();
    const MapPoint c = mapPointForCoordinate(center_);
    const MapSize size{bounds().width() * s, bounds().height() * s};
    return {{c.x - size.width / 2, c.y - size.height / 2}, size};
}

CoordinateRegion MapView::region() const {
    const MapRect r = visibleMapRect();
    const Coordinate topLeft = coordinateForMapPoint(r.origin);
    const Coordinate bottomRight = coordinateForMapPoint({r.maxX(), r.maxY()});
    return {center_, {topLeft.latitude - bottomRight.latitude, bottomRight.longitude - topLeft.longitude}};
}

void MapView::fitRect(const MapRect& rect, bool animated, std::optional<Coordinate> exactCenter) {
    const Coordinate center = exactCenter.value_or(coordinateForMapPoint({rect.midX(), rect.midY()}));
    double zoom = zoom_;
    if (!bounds().isEmpty() && !rect.isEmpty()) {
        const double scale = std::max(rect.size.width / bounds().width(), rect.size.height / bounds().height());
        zoom = std::clamp(20 - std::log2(scale), kMinZoom, kMaxZoom);
    }
    if (center == center_ && zoom == zoom_) return;
    if (center.isValid()) center_ = center;
    zoom_ = zoom;
    regionChanged(animated);
}

void MapView::setRegion(const CoordinateRegion& region, bool animated) {
    const CoordinateSpan span = region.span;
    if (!region.center.isValid() || !(span.latitudeDelta >= 0) || !(span.longitudeDelta >= 0)) return;
    const MapPoint a = mapPointForCoordinate(
        {region.center.latitude + span.latitudeDelta / 2, region.center.longitude - span.longitudeDelta / 2});
    const MapPoint b = mapPointForCoordinate(
        {region.center.latitude - span.latitudeDelta / 2, region.center.longitude + span.longitudeDelta / 2});
    // Centred on the region's own centre, which Mercator does not put midway in latitude.
    const MapPoint c = mapPointForCoordinate(region.center);
    const double halfWidth = std::max(c.x - a.x, b.x - c.x), halfHeight = std::max(c.y - a.y, b.y - c.y);
    fitRect({{c.x - halfWidth, c.y - halfHeight}, {2 * halfWidth, 2 * halfHeight}}, animated, region.center);
}

void MapView::setVisibleMapRect(const MapRect& rect, bool animated) { fitRect(rect, animated); }

ui::Point MapView::convertCoordinate(const Coordinate& coordinate, const ui::View* toView) const {
    const MapRect r = visibleMapRect();
    const MapPoint p = mapPointForCoordinate(coordinate);
    const double s = pointsPerScreenPoint();
    const ui::Point local{bounds().x() + (p.x - r.origin.x) / s, bounds().y() + (p.y - r.origin.y) / s};
    return !toView || toView == this ? local : convertPointTo(local, toView);
}

Coordinate MapView::convertPoint(ui::Point point, const ui::View* fromView) const {
    const ui::Point local = !fromView || fromView == this ? point : convertPointFrom(point, fromView);
    const MapRect r = visibleMapRect();
    const double s = pointsPerScreenPoint();
    return coordinateForMapPoint({r.origin.x + (local.x - bounds().x()) * s, r.origin.y + (local.y - bounds().y()) * s});
}

// --- Annotations --------------------------------------------------------------------------------

void MapView::addAnnotation(std::shared_ptr<Annotation> annotation) {
    if (!grid_.insert(annotation)) return;
    annotations_.push_back(std::move(annotation));
    setNeedsLayout();
}

void MapView::addAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations) {
    for (const auto& a : std::vector(annotations)) addAnnotation(a);
}

void MapView::removeAnnotation(const std::shared_ptr<Annotation>& annotation) {
    if (!annotation || !grid_.contains(annotation.get())) return;
    auto it = std::find(annotations_.begin(), annotations_.end(), annotation);
    if (it == annotations_.end()) return;
    auto keep = *it;
    annotations_.erase(it);
    grid_.erase(keep.get());
    if (auto v = views_.find(keep.get()); v != views_.end()) {
        auto view = v->second;
        views_.erase(v);
        recycle(std::move(view));
    }
}

void MapView::removeAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations) {
    // A copy: callers pass annotations() itself.
    for (const auto& a : std::vector(annotations)) removeAnnotation(a);
}

AnnotationView* MapView::viewForAnnotation(const Annotation* annotation) const {
    auto it = views_.find(annotation);
    return it == views_.end() ? nullptr : it->second.get();
}

void MapView::recycle(std::shared_ptr<AnnotationView> view) {
    view->removeFromSuperview();
    view->prepareForReuse();
    view->setMap(nullptr);
    view->setAnnotation(nullptr);
    const std::string identifier = view->reuseIdentifier();
    if (dequeuedIdentifiers_.count(identifier)) reusable_.push(identifier, std::move(view));
}

std::shared_ptr<AnnotationView> MapView::dequeueReusableAnnotationViewWithIdentifier(const std::string& identifier) {
    dequeuedIdentifiers_.insert(identifier);
    return reusable_.take(identifier);
}

std::shared_ptr<AnnotationView> MapView::ensureView(const std::shared_ptr<Annotation>& annotation) {
    if (auto it = views_.find(annotation.get()); it != views_.end()) return it->second;
    if (!grid_.contains(annotation.get())) return nullptr;
    std::shared_ptr<AnnotationView> view;
    if (auto d = delegate_.lock()) view = d->viewForAnnotation(*this, annotation);
    // The delegate may have removed the annotation while it was asked.
    if (!grid_.contains(annotation.get())) return nullptr;
    if (!view) view = dequeueReusableAnnotationViewWithIdentifier(kPinIdentifier);
    if (!view) view = ui::make<PinAnnotationView>(annotation, kPinIdentifier);
    view->setAnnotation(annotation);
    view->setMap(this);
    annotationPlane_->insertSubviewBelow(view, userDot_.get());
    views_[annotation.get()] = view;
    return view;
}

MapRect MapView::sightRect() const {
    const double s = pointsPerScreenPoint();
    const MapRect r = visibleMapRect();
    return {{r.origin.x - kSightMargin * s, r.origin.y - kSightMargin * s},
            {r.size.width + 2 * kSightMargin * s, r.size.height + 2 * kSightMargin * s}};
}

void MapView::placeAnnotations() {
    const MapRect sight = sightRect();
    // Views whose annotation left the sight go back; a selected one stays with its callout.
    std::vector<std::shared_ptr<AnnotationView>> gone;
    for (auto it = views_.begin(); it != views_.end();) {
        const auto point = grid_.pointOf(it->first);
        if (it->second->isSelected() || (point && sight.contains(*point))) {
            ++it;
            continue;
        }
        gone.push_back(std::move(it->second));
        it = views_.erase(it);
    }
    for (auto& view : gone) recycle(std::move(view));
    for (const auto& annotation : grid_.annotationsIn(sight)) ensureView(annotation);
    for (const auto& [annotation, view] : views_) {
        if (view->annotation())
            view->setCenter(convertCoordinate(view->annotation()->coordinate(), this) + view->centerOffset());
    }
    if (userLocation_ && showsUserLocation_) {
        userDot_->setHidden(false);
        userDot_->setCenter(convertCoordinate(userLocation_->coordinate, this));
    } else {
        userDot_->setHidden(true);
    }
}

void MapView::selectAnnotation(const std::shared_ptr<Annotation>& annotation, bool animated) {
    if (!annotation || !grid_.contains(annotation.get())) return;
    for (const auto& other : selectedAnnotations())
        if (other != annotation) deselectAnnotation(other, animated);
    auto view = ensureView(annotation);
    if (!view || view->isSelected()) return;
    view->setCenter(convertCoordinate(annotation->coordinate(), this) + view->centerOffset());
    view->setSelected(true);
    annotationPlane_->bringSubviewToFront(view.get());
    if (auto d = delegate_.lock()) d->mapViewDidSelectAnnotationView(*this, *view);
}

void MapView::deselectAnnotation(const std::shared_ptr<Annotation>& annotation, bool) {
    auto it = views_.find(annotation.get());
    if (it == views_.end() || !it->second->isSelected()) return;
    auto view = it->second;
    view->setSelected(false);
    if (auto d = delegate_.lock()) d->mapViewDidDeselectAnnotationView(*this, *view);
}

std::vector<std::shared_ptr<Annotation>> MapView::selectedAnnotations() const {
    std::vector<std::shared_ptr<Annotation>> out;
    for (const auto& [annotation, view] : views_)
        if (view->isSelected() && view->annotation()) out.push_back(view->annotation());
    return out;
}

void MapView::annotationViewTapped(AnnotationView& view) {
    if (view.annotation()) selectAnnotation(view.annotation(), true);
}

void MapView::touchesEnded(const ui::Touches&, const ui::Event&) {
    for (const auto& a : selectedAnnotations()) deselectAnnotation(a, true);
}

// --- Overlays -----------------------------------------------------------------------------------

void MapView::addOverlay(std::shared_ptr<Overlay> overlay) {
    if (!overlay || std::find(overlays_.begin(), overlays_.end(), overlay) != overlays_.end()) return;
    overlays_.push_back(std::move(overlay));
    setNeedsLayout();
}

void MapView::removeOverlay(const std::shared_ptr<Overlay>& overlay) {
    auto it = std::find(overlays_.begin(), overlays_.end(), overlay);
    if (it == overlays_.end()) return;
    if (auto l = overlayLayers_.find(it->get()); l != overlayLayers_.end()) {
        if (l->second) l->second->removeFromSuperlayer();
        overlayLayers_.erase(l);
    }
    overlays_.erase(it);
}

void MapView::removeOverlays(const std::vector<std::shared_ptr<Overlay>>& overlays) {
    for (const auto& o : std::vector(overlays)) removeOverlay(o);
}

ui::ShapeLayer* MapView::layerForOverlay(const Overlay* overlay) const {
    auto it = overlayLayers_.find(overlay);
    return it == overlayLayers_.end() ? nullptr : it->second.get();
}

void MapView::placeOverlays() {
    for (const auto& overlay : overlays_) {
        auto it = overlayLayers_.find(overlay.get());
        if (it == overlayLayers_.end()) {
            // Asked once per overlay, when it is first drawn.
            std::shared_ptr<ui::ShapeLayer> layer;
            auto d = delegate_.lock();
            if (auto style = d ? d->styleForOverlay(*this, overlay) : std::nullopt) {
                layer = std::make_shared<ui::ShapeLayer>();
                layer->setFrame(overlayPlane_->bounds());
                layer->setStrokeColor(style->strokeColor);
                // An open line has no inside: its fill colour shows nowhere.
                const bool open = dynamic_cast<const Polyline*>(overlay.get()) != nullptr;
                layer->setFillColor(open ? std::nullopt : style->fillColor);
                layer->setLineWidth(style->lineWidth);
                layer->setLineJoin(ui::LineJoin::Round);
                layer->setLineCap(ui::LineCap::Round);
                overlayPlane_->layer().addSublayer(layer);
            }
            it = overlayLayers_.emplace(overlay.get(), layer).first;
        }
        if (!it->second) continue;
        std::vector<ui::Point> points;
        if (auto* line = dynamic_cast<const Polyline*>(overlay.get())) {
            const MapRect r = visibleMapRect();
            const double s = pointsPerScreenPoint();
            for (const auto& p : line->points()) points.push_back({(p.x - r.origin.x) / s, (p.y - r.origin.y) / s});
        }
        it->second->setFrame(overlayPlane_->bounds());
        it->second->setPath(ui::Path::polygon(points, false));
    }
}

// --- The user's position ------------------------------------------------------------------------

void MapView::setShowsUserLocation(bool shows) {
    if (showsUserLocation_ == shows) return;
    showsUserLocation_ = shows;
    if (shows && appeared_)
        startLocating();
    else
        stopLocating();
    setNeedsLayout();
}

void MapView::startLocating() {
    if (!locationService_) {
        locationService_ = Services::maps().makeUserLocationService();
        listener_ = std::make_shared<LocationListener>(*this);
        locationService_->setDelegate(listener_);
    }
    if (!locationService_->isRunning()) locationService_->start();
}

void MapView::stopLocating() {
    if (locationService_ && locationService_->isRunning()) locationService_->stop();
}

void MapView::setUserTrackingMode(UserTrackingMode mode) {
    tracking_ = mode;
    if (mode == UserTrackingMode::Follow && userLocation_) setCenterCoordinate(userLocation_->coordinate, true);
}

void MapView::received(const Location& fix) {
    updateUserLocation(fix);
    if (auto d = delegate_.lock()) d->mapViewDidUpdateUserLocation(*this, fix);
}

void MapView::updateUserLocation(const Location& fix) {
    if (!fix.coordinate.isValid()) return;
    userLocation_ = fix;
    if (tracking_ == UserTrackingMode::Follow) setCenterCoordinate(fix.coordinate, true);
    setNeedsLayout();
}

void MapView::viewWillAppear() {
    appeared_ = true;
    if (showsUserLocation_) startLocating();
}

void MapView::viewWillDisappear() {
    appeared_ = false;
    stopLocating();
}

void MapView::layoutSubviews() {
    if (overlayPlane_->frame() != bounds()) setNeedsDisplay();
    overlayPlane_->setFrame(bounds());
    annotationPlane_->setFrame(bounds());
    placeOverlays();
    placeAnnotations();
}

}  // namespace kit
