#include "kivora/player/ChampionshipLists.h"

#include <nlohmann/json.hpp>

#include "kivora/model/ModelChampionship.h"
#include "kivora/net/ListReply.h"
#include "kivora/player/ChampionshipDetailViewController.h"
#include "ui/Make.h"

namespace championship_lists {

namespace {

using nlohmann::json;

// The mapper turns a wrong-typed number into 0; a record is checked before it is mapped, and one
// that does not hold is left out.
bool wellFormed(const json& c) {
    if (!ListReply::numbered(c, "championshipId")) return false;
    static const char* const numbers[] = {"championshipAreaId", "championshipType", "championshipState",
                                          "teamCount"};
    static const char* const texts[] = {"championshipName", "organizer", "organizerTel", "championshipImage"};
    for (const char* key : numbers)
        if (auto v = c.find(key); v != c.end() && !v->is_null() && !v->is_number()) return false;
    // The follow flag may come as true or false.
    if (auto v = c.find("isFollow"); v != c.end() && !v->is_null() && !v->is_number() && !v->is_boolean())
        return false;
    for (const char* key : texts)
        if (auto v = c.find(key); v != c.end() && !v->is_null() && !v->is_string()) return false;
    return true;
}

}  // namespace

std::optional<Championships> read(const std::string& text) {
    ListReply::Rules rules;
    rules.most = kMostInAReply;
    // A reply without the list adds no championship.
    rules.missingIsEmpty = true;
    return ListReply::models<ModelChampionship>(text, "datas", rules, wellFormed);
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
