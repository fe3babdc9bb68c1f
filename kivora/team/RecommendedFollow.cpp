/*
 * Runs one follow request behind an overlay and hands its text to the owner's callback; the
 * callbacks share the counter, lock and result by pointer and do not capture the object itself.
 */
#include "kivora/team/RecommendedFollow.h"

#include "kivora/common/KivoraProgressHud.h"
#include "kivora/net/KivoraRequestController.h"

RecommendedFollow::RecommendedFollow() : hud_(std::make_shared<KivoraProgressHud>()) {}
RecommendedFollow::~RecommendedFollow() = default;

void RecommendedFollow::follow(std::shared_ptr<KivoraRequestController> request, bool team, const std::string& id,
                               Done done) {
    // Returning here leaves done uncalled and the count unchanged.
    if (id.empty() || id == "0") return;
    if (!request) request = std::make_shared<KivoraRequestController>();
    auto result = std::make_shared<std::string>();
    ++*running_;
    hud_->showAnimated(
        false,
        [request, lock = lock_, team, id, result] {
            // The lock is held for the whole request, so a second follow waits here. An empty
            // answer still counts as one; only a missing answer takes the failure text.
            const std::lock_guard<std::mutex> one(*lock);
            const auto answer = team ? request->followTeam(id) : request->followPlayer(id);
            *result = answer ? *answer : request->requestFailMsg();
        },
        [running = running_, result, done = std::move(done)] {
            --*running;
            if (done) done(*result);
        });
}

std::string RecommendedFollow::toastText(const std::string& result, bool team) {
    if (result == kFollowed) return team ? kTeamFollowed : kPlayerFollowed;
    return result;
}
