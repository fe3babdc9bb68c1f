#pragma once
// What the pitch search screens share: the one fix they take from the map kit (written to the
// location holder), the pull controls fitted once that fix or a failure came, and the no-pitch
// prompt standing in the table's place. (0, 0) exactly is the service's "nothing yet" and is
// waited past; a fix with NaN or out-of-range coordinates is treated as a failure, so a broken
// fix never reaches the holder every request reads.
#include <functional>
#include <memory>
#include <optional>

#include "kit/Coordinate.h"

namespace kit {
class LoadMoreFooter;
class ProgressOverlay;
class RefreshHeader;
class UserLocationService;
}  // namespace kit
namespace ui {
class TableView;
class View;
}  // namespace ui

class NearbySearchState {
public:
    enum class Fix { Ignored, Accepted, Failed };

    static Fix judge(const kit::Location& fix);
    // Judges the fix; an accepted one becomes currentLocation and is written to the holder
    // (latitude, longtitude and a new myCurrentLoc).
    Fix take(const kit::Location& fix);
    const std::optional<kit::Location>& currentLocation() const { return currentLocation_; }
    // The coordinate the searches send: the fix's, else 0, 0.
    float lon() const;
    float lat() const;

    // Stops the service and hides the overlay; the first time it also fits the pull-down and
    // pull-up controls to `table` and starts the pull-down. False when that was done already.
    bool settle(kit::UserLocationService* service, kit::ProgressOverlay* hud, ui::TableView& table,
                std::function<void()> pullDown, std::function<void()> pullUp);
    bool fitted() const { return header_ != nullptr; }
    void endPullDown();
    void endPullUp();
    const std::shared_ptr<kit::RefreshHeader>& pullDownControl() const { return header_; }
    const std::shared_ptr<kit::LoadMoreFooter>& pullUpControl() const { return footer_; }

    // The prompt in the table's place in `host`, and the table back in front.
    static void standIn(ui::View& host, ui::TableView& table, const std::shared_ptr<ui::View>& prompt);
    static void putBack(ui::View& host, const std::shared_ptr<ui::TableView>& table, ui::View* prompt);

private:
    std::optional<kit::Location> currentLocation_;
    std::shared_ptr<kit::RefreshHeader> header_;
    std::shared_ptr<kit::LoadMoreFooter> footer_;
};
