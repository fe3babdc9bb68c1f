/*
 * Fills an own-fee record from one JSON object, using a table that pairs each key with a
 * conversion and the member it lands in.
 */
#include "kivora/finance/KivoraMyFundUnitModel.h"

#include "kivora/finance/FinanceField.h"
#include "kivora/model/KivoraFeeListMember.h"

namespace {

using Fund = KivoraMyFundUnitModel;
using C = FinanceConversion;

// The nullptr in "state" leaves the text slot unused, so the integer member behind it takes the
// value. A state of 2 is stored as 1.
const FinanceField<Fund> kFundFields[] = {
    {"id", C::Text, &Fund::financeUnitId},
    {"fundDesc", C::Text, &Fund::financeUnitDescription},
    {"state", C::NonZero, nullptr, &Fund::financeState},
    {"amount", C::WholeAmount, &Fund::financeAmount},
    {"date", C::DayDate, &Fund::financeDate},
};

}  // namespace

KivoraMyFundUnitModel::KivoraMyFundUnitModel(const nlohmann::json& data) { FinanceField<Fund>::fill(*this, data, kFundFields); }

std::optional<std::string> KivoraMyFundUnitModel::checkNullAndNil(const nlohmann::json& value) {
    return KivoraFeeListMember::checkNullAndNil(value);
}
