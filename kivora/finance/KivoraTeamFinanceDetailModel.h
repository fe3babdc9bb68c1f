#pragma once
// The summary of a team's book (its balances) with one page of its units, built from the whole
// reply of the funds list.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class KivoraFinanceUnitModel;

class KivoraTeamFinanceDetailModel {
public:
    std::optional<std::string> financeTeamBalance;
    std::optional<std::string> financeTeamIncome;
    std::optional<std::string> financeTeamOutPut;
    std::optional<std::string> financeMineBalance;  // the user's own fee total
    std::optional<std::string> financeTeamUnPayedIncome;
    // Unset without "datas"; empty when it is no list. Elements that are not objects are skipped.
    std::optional<std::vector<std::shared_ptr<KivoraFinanceUnitModel>>> financeUnitArray;

    KivoraTeamFinanceDetailModel() = default;
    explicit KivoraTeamFinanceDetailModel(const nlohmann::json& data);
    // The same, moving the units' people's texts out of `data`.
    explicit KivoraTeamFinanceDetailModel(nlohmann::json&& data);

    static std::optional<std::string> checkNullAndNil(const nlohmann::json& value);

private:
    template <class Json>
    void read(Json& data);
};
