#pragma once
// One fee the current user owes or has paid, as the own-fees list shows it.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

class KivoraMyFundUnitModel {
public:
    std::optional<std::string> financeUnitId;
    std::optional<std::string> financeUnitDescription;
    std::int64_t financeState = 0;  // 0 paid, 1 any other state
    std::optional<std::string> financeAmount;  // whole number
    std::optional<std::string> financeDate;    // "yyyy-MM-dd" or ""

    KivoraMyFundUnitModel() = default;
    explicit KivoraMyFundUnitModel(const nlohmann::json& data);

    static std::optional<std::string> checkNullAndNil(const nlohmann::json& value);
};
