#include "kivora/finance/FinanceMonthGrouping.h"

#include "kivora/finance/KivoraFinanceUnitModel.h"

std::optional<std::string> FinanceMonthGrouping::monthKey(const std::optional<std::string>& date) {
    if (!date || date->empty()) return std::nullopt;
    const std::size_t first = date->find('-');
    if (first == std::string::npos) return std::nullopt;
    const std::size_t second = date->find('-', first + 1);
    return date->substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1) + "月";
}

void FinanceMonthGrouping::add(const Unit& unit) {
    if (!unit) return;
    const auto key = monthKey(unit->financeDate);
    if (!key) {
        undated_.push_back(unit);
        return;
    }
    // At most twelve keys: a day date is validated when the unit is read.
    for (auto& [k, units] : groups_) {
        if (k == *key) {
            units.push_back(unit);
            return;
        }
    }
    groups_.push_back({*key, {unit}});
}

const std::vector<FinanceMonthGrouping::Unit>* FinanceMonthGrouping::group(std::size_t index) const {
    if (index < groups_.size()) return &groups_[index].second;
    if (index == groups_.size() && !undated_.empty()) return &undated_;
    return nullptr;
}

std::optional<std::string> FinanceMonthGrouping::title(std::size_t index) const {
    if (index < groups_.size()) return groups_[index].first;
    if (index == groups_.size() && !undated_.empty()) return std::string();
    return std::nullopt;
}

FinanceMonthGrouping::Unit FinanceMonthGrouping::unit(std::size_t index, std::size_t row) const {
    const auto* units = group(index);
    return units && row < units->size() ? (*units)[row] : nullptr;
}
