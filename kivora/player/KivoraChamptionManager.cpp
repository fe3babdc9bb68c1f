#include "kivora/player/KivoraChamptionManager.h"

#include "base/Log.h"
#include "kivora/model/ModelChampionship.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/net/ListReply.h"
#include "kivora/player/ChampionshipLists.h"

KivoraChamptionManager::KivoraChamptionManager() : requestController_(std::make_unique<KivoraRequestController>()) {}
KivoraChamptionManager::~KivoraChamptionManager() = default;

std::string KivoraChamptionManager::receiveAttentionChamptionList() {
    const auto ticket = loader_.reload();
    // Read as every championship list is: record by record, a record that does not map left out;
    // a followed list is short, and one past any page's size is not laid out.
    const auto text = requestController_->receiveDataWithURL(KivoraRequestController::serverUrl(kPath), "", kRequestGet);
    auto reply = text ? championship_lists::read(*text) : std::nullopt;
    base::log::info("获取关注联赛的数据" + std::string(reply ? "" : "(null)"));
    base::log::info("获取关注联赛的个数" + std::to_string(reply ? reply->size() : 0));
    const std::string refusal = text ? ListReply::message(*text) : std::string();
    const std::string& transport = requestController_->requestFailMsg();
    const std::string failure = reply              ? std::string()
                                : !refusal.empty() ? refusal
                                : transport.empty() ? std::string(kRequestFailed)
                                                    : transport;
    // Replaced only by a reply that read; a failure keeps the list shown.
    if (!loader_.apply(ticket, list_, std::move(reply), failure)) return failure;
    return list_.empty() ? kEmpty : kSuccess;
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
