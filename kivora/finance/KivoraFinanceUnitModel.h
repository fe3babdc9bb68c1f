#pragma once
// One unit of a team's book: an income or an expense of one category, with its day and amount.
// A fee item (category 0) is collected person by person and carries those people.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class KivoraFeeListMember;

class KivoraFinanceUnitModel {
public:
    // Category codes: even ones are income, odd ones expenses.
    static constexpr std::int64_t kFeeItem = 0;

    std::optional<std::string> financeUnitId;
    std::optional<std::string> financeUnitDescription;
    std::int64_t financeType = 0;      // 0 a fee item, 1 any other category
    std::int64_t financeUnitType = 0;  // the category code
    std::optional<std::string> financeUnitTypeDescription;
    std::optional<std::string> financeAmount;  // whole number; an expense carries its minus
    std::optional<std::string> financeDone;    // people who paid
    std::optional<std::string> financeUnDone;  // people who did not
    std::optional<std::string> financeDue;     // outstanding, as the server writes it
    std::optional<std::string> financeDate;    // "yyyy-MM-dd", or "" when the server's is no date-time
    std::optional<std::string> average;
    std::optional<std::vector<std::shared_ptr<KivoraFeeListMember>>> feeListMemberArray;

    KivoraFinanceUnitModel() = default;
    // Elements of "feeList" that are not objects are skipped.
    explicit KivoraFinanceUnitModel(const nlohmann::json& data);
    // The same, moving the people's texts out of `data`.
    explicit KivoraFinanceUnitModel(nlohmann::json&& data);

    static std::optional<std::string> checkNullAndNil(const nlohmann::json& value);
    // The list text of a category code, "其他" for codes outside the table.
    static std::string categoryText(std::int64_t code);
    // `financeDue` read as a decimal number is above 0.
    bool isOutstanding() const;
    // `financeUnitId` read as a whole decimal number; nothing when it is none.
    std::optional<std::int64_t> unitId() const;

private:
    template <class Json>
    void read(Json& data);
};
