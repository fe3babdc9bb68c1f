#include "kivora/finance/FinanceField.h"

#include "kivora/common/KRString.h"
#include "kivora/model/KivoraFeeListMember.h"
#include "kivora/model/ManualReading.h"

std::optional<std::string> convertFinanceText(FinanceConversion conversion, const nlohmann::json& value) {
    switch (conversion) {
    case FinanceConversion::WholeAmount: return std::to_string(manual_reading::integerValue(value));
    case FinanceConversion::DayDate: {
        if (!value.is_string()) return std::string();
        // The shared formatter of getDateTillDay: no formatter is built per value.
        return getDateTillDay(value.get_ref<const std::string&>()).value_or(std::string());
    }
    case FinanceConversion::Integer:
    case FinanceConversion::NonZero: return std::to_string(convertFinanceInteger(conversion, value));
    case FinanceConversion::Text: break;
    }
    return KivoraFeeListMember::checkNullAndNil(value);
}

std::int64_t convertFinanceInteger(FinanceConversion conversion, const nlohmann::json& value) {
    const std::int64_t n = manual_reading::integerValue(value);
    return conversion == FinanceConversion::NonZero ? (n != 0 ? 1 : 0) : n;
}
