#pragma once
// The championships the current user follows, for a page that lists them. A load blocks its
// thread and answers "0" (records came and replaced the list), "-1" (an empty reply: nothing is
// followed now) or a failure text (the list is kept). The list is its loader's: the page asks the
// loader which face to show. The count is at least 1, leaving room for the empty-list row. One
// thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kivora/net/ListLoader.h"

class KivoraRequestController;
class ModelChampionship;

class KivoraChamptionManager {
public:
    static constexpr const char* kSuccess = "0";
    static constexpr const char* kEmpty = "-1";
    static constexpr const char* kRequestFailed = "请求失败，请稍后再试";
    static constexpr const char* kPath = "/apis/championship/championFollows";

    KivoraChamptionManager();
    ~KivoraChamptionManager();

    std::string receiveAttentionChamptionList();
    std::int32_t getAttentionChamptionArrCount() const;
    // nullptr for an index outside the list.
    std::shared_ptr<ModelChampionship> getAttentionChamptionArrWithIndex(std::int32_t index) const;
    // An index outside the list changes nothing.
    void removeAttentionChamptionModel(std::int32_t index);

    // The records themselves: a card's follow flip lands here.
    const std::vector<std::shared_ptr<ModelChampionship>>& attentionChamptionList() const { return list_; }
    KivoraRequestController& requestController() { return *requestController_; }
    const ListLoader& loader() const { return loader_; }

private:
    std::vector<std::shared_ptr<ModelChampionship>> list_;
    std::unique_ptr<KivoraRequestController> requestController_;
    ListLoader loader_;
};
