#pragma once
// Marks or unmarks a pitch as a favourite on the server, for the pitch detail screen and the
// chooser's pitch page. The request runs in an overlay that is in no view (nothing shows) and
// blocks a background queue; the flag flips on the main thread only after the server said "0".
// One request at a time: a tap while one runs is ignored, since two requests from the same flag
// would each flip it on success and leave it opposite to the server.
#include <memory>
#include <string>

#include "kivora/pitch/FindFieldTableViewCell.h"

class KivoraFeildDetailView;
class KivoraProgressHud;
class KivoraRequestController;
namespace ui {
class View;
}

class PitchFavouriteToggle {
public:
    static constexpr const char* kCollected = FindFieldTableViewCell::kCollected;
    static constexpr const char* kUncollected = FindFieldTableViewCell::kUncollected;

    // Starts the change of the view's pitch; false, with nothing sent, while the last one runs.
    // Once over: the toast (the success text, else the failure text) on `toastView` and, after a
    // change, the view's favourite button; neither is held, so a screen that left sees nothing.
    bool toggle(const std::shared_ptr<KivoraFeildDetailView>& detail, const std::shared_ptr<ui::View>& toastView);
    bool isRunning() const { return *running_; }

    // Those of the latest request.
    const std::shared_ptr<KivoraProgressHud>& progressHud() const { return progressHud_; }
    const std::shared_ptr<KivoraRequestController>& requestController() const { return requestController_; }

private:
    std::shared_ptr<KivoraProgressHud> progressHud_;
    std::shared_ptr<KivoraRequestController> requestController_;
    std::shared_ptr<bool> running_ = std::make_shared<bool>(false);
};
