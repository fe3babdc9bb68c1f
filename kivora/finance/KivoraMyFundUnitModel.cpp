#include "kivora/finance/KivoraMyFundUnitModel.h"

#include "kivora/finance/FinanceField.h"
#include "kivora/model/KivoraFeeListMember.h"

namespace {

using M = KivoraMyFundUnitModel;
using C = FinanceConversion;

const FinanceField<M> kFields[] = {
    {"id", C::Text, &M::financeUnitId},
    {"fundDesc", C::Text, &M::financeUnitDescription},
    {"state", C::NonZero, nullptr, &M::financeState},
    {"amount", C::WholeAmount, &M::financeAmount},
    {"date", C::DayDate, &M::financeDate},
};

}  // namespace

KivoraMyFundUnitModel::KivoraMyFundUnitModel(const nlohmann::json& data) { FinanceField<M>::fill(*this, data, kFields); }

std::optional<std::string> KivoraMyFundUnitModel::checkNullAndNil(const nlohmann::json& value) {
    return KivoraFeeListMember::checkNullAndNil(value);
}
