#include "kivora/player/ChampionshipLists.h"

#include <nlohmann/json.hpp>

#include "kivora/model/ModelChampionship.h"
#include "kivora/player/ChampionshipDetailViewController.h"
#include "ui/Make.h"

namespace championship_lists {

namespace {

using nlohmann::json;

// The mapper turns a wrong-typed number into 0 and a "datas" that is no list into no records;
// a list reply is checked before it is mapped.
bool wellFormed(const std::string& text) {
    const json envelope = json::parse(text, nullptr, false);
    if (!envelope.is_object()) return false;
    auto datas = envelope.find("datas");
    if (datas == envelope.end() || datas->is_null()) return true;
    if (!datas->is_array() || datas->size() > kMostInAReply) return false;
    static const char* const numbers[] = {"championshipId", "championshipAreaId", "championshipType",
                                          "championshipState", "teamCount", "isFollow"};
    static const char* const texts[] = {"championshipName", "organizer", "organizerTel", "championshipImage"};
    for (const json& c : *datas) {
        if (!c.is_object()) return false;
        for (const char* key : numbers)
            if (auto v = c.find(key); v != c.end() && !v->is_null() && !v->is_number()) return false;
        for (const char* key : texts)
            if (auto v = c.find(key); v != c.end() && !v->is_null() && !v->is_string()) return false;
    }
    return true;
}

}  // namespace

std::optional<Championships> read(const std::string& text) {
    if (!wellFormed(text)) return std::nullopt;
    auto list = WrappersChampionship::objectFromJSON(text);
    if (!list || list->datas.size() > kMostInAReply) return std::nullopt;
    Championships out;
    for (auto& c : list->datas)
        if (c) out.push_back(std::move(c));
    return out;
}

void openDetail(BaseViewController& from, const std::shared_ptr<ModelChampionship>& model, const char* tab) {
    if (!model) return;
    auto detail = ui::make<ChampionshipDetailViewController>();
    detail->model = model;
    detail->championshipId = std::to_string(model->championshipId);
    detail->navigationTitle = tab;
    from.pushHidingBottomBar(detail);
}

}  // namespace championship_lists
