#include "kivora/pitch/PitchFavouriteToggle.h"

#include "kivora/common/KivoraProgressHud.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/pitch/KivoraFeildDetailView.h"

bool PitchFavouriteToggle::toggle(const std::shared_ptr<KivoraFeildDetailView>& detail,
                                  const std::shared_ptr<ui::View>& toastView) {
    if (*running_ || !detail) return false;
    progressHud_ = std::make_shared<KivoraProgressHud>();
    const std::shared_ptr<ModelPitch> pitch = detail->modelPitch();
    // The record is the opener's too: its list shows the new state even when the screen left.
    return run(pitch, *progressHud_, toastView, [pitch, weakDetail = std::weak_ptr<KivoraFeildDetailView>(detail)] {
        pitch->isFavorite = !pitch->isFavorite;
        if (auto shown = weakDetail.lock()) shown->showFavourite(pitch->isFavorite);
    });
}

bool PitchFavouriteToggle::toggle(const std::shared_ptr<ModelPitch>& pitch, kit::ProgressOverlay& overlay,
                                  const std::shared_ptr<ui::View>& toastView, std::function<void()> changed) {
    if (*running_ || !pitch) return false;
    return run(pitch, overlay, toastView, std::move(changed));
}

bool PitchFavouriteToggle::run(const std::shared_ptr<ModelPitch>& pitch, kit::ProgressOverlay& overlay,
                               const std::shared_ptr<ui::View>& toastView, std::function<void()> changed) {
    *running_ = true;
    requestController_ = std::make_shared<KivoraRequestController>();
    auto serverResult = std::make_shared<std::string>();
    const bool was = pitch->isFavorite;
    const std::int64_t id = pitch->pitchId;
    overlay.showWhileExecuting(
        [requests = requestController_, serverResult, was, id] {
            *serverResult = was ? requests->feildCollectionCancel(id) : requests->collectFeild(id);
        },
        [running = running_, serverResult, was, changed = std::move(changed),
         weakToast = std::weak_ptr<ui::View>(toastView)] {
            *running = false;
            const bool done = *serverResult == "0";
            if (done) changed();
            if (auto view = weakToast.lock())
                KivoraProgressHud::showProgressPaneWithString(done ? (was ? kUncollected : kCollected) : *serverResult,
                                                              *view);
        });
    return true;
}
