#pragma once
// Marks or unmarks a pitch as a favourite on the server, for the pitch detail screen, the
// chooser's pitch page and the rows of the nearby pitch search. The request blocks a background
// queue in an overlay (for the detail view one in no view, so nothing shows); the flag flips on
// the main thread only after the server said "0".
// One request at a time: a tap while one runs is ignored, since two requests from the same flag
// would each flip it on success and leave it opposite to the server.
#include <functional>
#include <memory>
#include <string>

#include "kivora/pitch/FindFieldTableViewCell.h"

class KivoraFeildDetailView;
class KivoraProgressHud;
class KivoraRequestController;
class ModelPitch;
namespace kit {
class ProgressOverlay;
}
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
    // The same for a pitch a row shows, in the owner's `overlay`: after a change `changed` runs in
    // place of the flag's flip (a row flips its pitch itself).
    bool toggle(const std::shared_ptr<ModelPitch>& pitch, kit::ProgressOverlay& overlay,
                const std::shared_ptr<ui::View>& toastView, std::function<void()> changed);
    bool isRunning() const { return *running_; }

    // Those of the latest request.
    const std::shared_ptr<KivoraProgressHud>& progressHud() const { return progressHud_; }
    const std::shared_ptr<KivoraRequestController>& requestController() const { return requestController_; }

private:
    bool run(const std::shared_ptr<ModelPitch>& pitch, kit::ProgressOverlay& overlay,
             const std::shared_ptr<ui::View>& toastView, std::function<void()> changed);

    std::shared_ptr<KivoraProgressHud> progressHud_;
    std::shared_ptr<KivoraRequestController> requestController_;
    std::shared_ptr<bool> running_ = std::make_shared<bool>(false);
};
