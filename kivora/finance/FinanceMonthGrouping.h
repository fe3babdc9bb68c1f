#pragma once
// Units grouped by month key ("03月"), the groups in the order each month first occurred; units
// without a day date form one group titled "", kept last, so none is hidden.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class KivoraFinanceUnitModel;

class FinanceMonthGrouping {
public:
    using Unit = std::shared_ptr<KivoraFinanceUnitModel>;

    // The second "-" piece of a day date followed by "月"; none for an unset or empty text, or
    // one with no second piece.
    static std::optional<std::string> monthKey(const std::optional<std::string>& date);

    void add(const Unit& unit);

    std::size_t count() const { return groups_.size() + (undated_.empty() ? 0 : 1); }
    // Nothing beyond the groups.
    const std::vector<Unit>* group(std::size_t index) const;
    std::optional<std::string> title(std::size_t index) const;
    Unit unit(std::size_t index, std::size_t row) const;

private:
    std::vector<std::pair<std::string, std::vector<Unit>>> groups_;
    std::vector<Unit> undated_;
};
