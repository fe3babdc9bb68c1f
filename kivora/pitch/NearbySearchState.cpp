/*
 * Sorts position fixes, keeps the accepted one for the searches and copies it to the shared
 * location holder. settle() ends the wait for a position and fits the table's pull controls once,
 * with header_ doubling as the mark that this is done. Until then the two end calls do nothing.
 */
#include "kivora/pitch/NearbySearchState.h"

#include <cmath>

#include "kit/ProgressOverlay.h"
#include "kit/RefreshControl.h"
#include "kit/UserLocationService.h"
#include "kivora/location/CLocationUtil.h"
#include "ui/TableView.h"

NearbySearchState::Fix NearbySearchState::judge(const kit::Location& fix) {
    const double lat = fix.coordinate.latitude, lon = fix.coordinate.longitude;
    // NaN compares false with everything, so the range tests alone would let it through as
    // accepted; isfinite has to catch it.
    if (!std::isfinite(lat) || !std::isfinite(lon) || std::abs(lat) > 90 || std::abs(lon) > 180) return Fix::Failed;
    // Both must be zero: (0, 116.4) is accepted.
    if (lat == 0 && lon == 0) return Fix::Ignored;
    return Fix::Accepted;
}

NearbySearchState::Fix NearbySearchState::take(const kit::Location& fix) {
    const Fix verdict = judge(fix);
    if (verdict != Fix::Accepted) return verdict;
    currentLocation_ = fix;
    auto& holder = CLocationUtil::sharedInstance();
    holder.setLatitude(fix.coordinate.latitude);
    holder.setLongtitude(fix.coordinate.longitude);
    holder.setMyCurrentLoc(kit::Location::at(fix.coordinate.latitude, fix.coordinate.longitude));
    return verdict;
}

float NearbySearchState::lon() const {
    return currentLocation_ ? static_cast<float>(currentLocation_->coordinate.longitude) : 0.f;
}

float NearbySearchState::lat() const {
    return currentLocation_ ? static_cast<float>(currentLocation_->coordinate.latitude) : 0.f;
}

bool NearbySearchState::settle(kit::UserLocationService* service, kit::ProgressOverlay* hud, ui::TableView& table,
                               std::function<void()> pullDown, std::function<void()> pullUp) {
    if (service) service->stop();
    if (hud) hud->hide(true);
    // Stopping and hiding happen on each call, but a second pair of controls is never attached.
    if (header_) return false;
    header_ = kit::RefreshHeader::attach(table, std::move(pullDown));
    footer_ = kit::LoadMoreFooter::attach(table, std::move(pullUp));
    header_->beginRefreshing();
    return true;
}

void NearbySearchState::endPullDown() {
    if (header_) header_->endRefreshing();
}

void NearbySearchState::endPullUp() {
    if (footer_) footer_->endRefreshing();
}

void NearbySearchState::standIn(ui::View& host, ui::TableView& table, const std::shared_ptr<ui::View>& prompt) {
    table.removeFromSuperview();
    host.addSubview(prompt);
}

// A null prompt is allowed, for when none was put up.
void NearbySearchState::putBack(ui::View& host, const std::shared_ptr<ui::TableView>& table, ui::View* prompt) {
    if (prompt) prompt->removeFromSuperview();
    host.addSubview(table);
}
