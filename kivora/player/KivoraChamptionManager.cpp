#include "kivora/player/KivoraChamptionManager.h"

#include "base/Log.h"
#include "kivora/model/ModelChampionship.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/player/ChampionshipLists.h"

KivoraChamptionManager::KivoraChamptionManager() : requestController_(std::make_unique<KivoraRequestController>()) {}
KivoraChamptionManager::~KivoraChamptionManager() = default;

std::string KivoraChamptionManager::receiveAttentionChamptionList() {
    auto reply = requestController_->getUserAttentionChamption();
    // A followed list is short; one past any page's size is not laid out.
    if (reply && reply->size() > championship_lists::kMostInAReply) reply.reset();
    base::log::info("获取关注联赛的数据" + std::string(reply ? "" : "(null)"));
    base::log::info("获取关注联赛的个数" + std::to_string(reply ? reply->size() : 0));
    if (!reply) {
        const std::string& text = requestController_->requestFailMsg();
        return text.empty() ? kRequestFailed : text;
    }
    if (reply->empty()) return kEmpty;
    list_ = std::move(*reply);
    return kSuccess;
}

std::int32_t KivoraChamptionManager::getAttentionChamptionArrCount() const {
    return list_.empty() ? 1 : static_cast<std::int32_t>(list_.size());
}

std::shared_ptr<ModelChampionship> KivoraChamptionManager::getAttentionChamptionArrWithIndex(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= list_.size()) return nullptr;
    return list_[static_cast<std::size_t>(index)];
}

void KivoraChamptionManager::removeAttentionChamptionModel(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list_.size()) return;
    list_.erase(list_.begin() + index);
}
