/*
 * Keeps three area lists in step: each lower list holds the children of the row chosen in the list
 * above it, fetched through one callback given at construction. Whenever a list is reloaded, by
 * reset or by a choice higher up, its chosen row goes back to 0, so no row number outlives the
 * list it was picked from.
 */
#include "kivora/account/RegisterAreaChoice.h"

#include "kivora/common/LocationUtil.h"
#include "kivora/model/ModelLocation.h"

RegisterAreaChoice::RegisterAreaChoice()
    : RegisterAreaChoice([](std::int64_t id) {
          auto db = LocationUtil::shareInstance();
          return db ? db->childrenWithLocationId(id) : Areas{};
      }) {}

RegisterAreaChoice::RegisterAreaChoice(Children children) : children_(std::move(children)) { reset(); }

// An empty list or a null first area ends the cascade here without calling children_.
RegisterAreaChoice::Areas RegisterAreaChoice::childrenOfFirst(const Areas& parents) const {
    return parents.empty() || !parents.front() ? Areas{} : children_(parents.front()->locationId);
}

void RegisterAreaChoice::reset() {
    lists_[0] = children_(0);
    lists_[1] = childrenOfFirst(lists_[0]);
    lists_[2] = childrenOfFirst(lists_[1]);
    rows_ = {};
}

std::string RegisterAreaChoice::nameAt(int column, int row) const {
    const Areas& areas = lists_.at(column);
    if (row < 0 || row >= static_cast<int>(areas.size()) || !areas[row]) return {};
    return areas[row]->area;
}

void RegisterAreaChoice::choose(int column, int row) {
    const Areas& areas = lists_.at(column);
    if (row < 0 || row >= static_cast<int>(areas.size()) || !areas[row]) return;
    rows_[column] = row;
    if (column == 0) {
        lists_[1] = children_(areas[row]->locationId);
        lists_[2] = childrenOfFirst(lists_[1]);
        rows_[1] = rows_[2] = 0;
    } else if (column == 1) {
        lists_[2] = children_(areas[row]->locationId);
        rows_[2] = 0;
    }
}

std::optional<RegisterAreaChoice::Chosen> RegisterAreaChoice::chosen() const {
    // Row 0 of an empty list fails this test, so a province without cities gives no choice;
    // missing districts do not matter.
    const auto within = [&](int column) {
        return rows_[column] < static_cast<int>(lists_[column].size()) && lists_[column][rows_[column]];
    };
    if (!within(0) || !within(1)) return std::nullopt;
    const auto& city = lists_[1][rows_[1]];
    return Chosen{lists_[0][rows_[0]]->area + " " + city->area, city->locationId};
}
