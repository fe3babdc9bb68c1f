#include "kivora/pitch/PitchFavouriteToggle.h"

#include "kivora/common/KivoraProgressHud.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/pitch/KivoraFeildDetailView.h"

bool PitchFavouriteToggle::toggle(const std::shared_ptr<KivoraFeildDetailView>& detail,
                                  const std::shared_ptr<ui::View>& toastView) {
    if (*running_ || !detail) return false;
    *running_ = true;
    progressHud_ = std::make_shared<KivoraProgressHud>();
    requestController_ = std::make_shared<KivoraRequestController>();
    auto serverResult = std::make_shared<std::string>();
    const std::shared_ptr<ModelPitch> pitch = detail->modelPitch();
    const bool was = pitch->isFavorite;
    const std::int64_t id = pitch->pitchId;
    progressHud_->showAnimated(
        true,
        [requests = requestController_, serverResult, was, id] {
            *serverResult = was ? requests->feildCollectionCancel(id) : requests->collectFeild(id);
        },
        [running = running_, serverResult, pitch, was, weakDetail = std::weak_ptr<KivoraFeildDetailView>(detail),
         weakToast = std::weak_ptr<ui::View>(toastView)] {
            *running = false;
            const bool changed = *serverResult == "0";
            // The record is the opener's too: its list shows the new state even when the screen left.
            if (changed) pitch->isFavorite = !was;
            if (auto view = weakToast.lock())
                KivoraProgressHud::showProgressPaneWithString(changed ? (was ? kUncollected : kCollected) : *serverResult,
                                                              *view);
            if (auto shown = weakDetail.lock(); shown && changed) shown->showFavourite(pitch->isFavorite);
        });
    return true;
}
