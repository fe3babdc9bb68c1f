/*
 * Builds the balances and the list of units from one reply. A table fills the text fields, then
 * one template walks "datas" and makes a unit of each object in it. Both constructors run that
 * template and differ only in whether the units may take texts out of the reply.
 */
#include "kivora/finance/KivoraTeamFinanceDetailModel.h"

#include <type_traits>
#include <utility>

#include "kivora/finance/FinanceField.h"
#include "kivora/finance/KivoraFinanceUnitModel.h"
#include "kivora/model/KivoraFeeListMember.h"

using nlohmann::json;

namespace {

using Detail = KivoraTeamFinanceDetailModel;
using C = FinanceConversion;

const FinanceField<Detail> kDetailFields[] = {
    {"balance", C::Text, &Detail::financeTeamBalance},
    {"income", C::Text, &Detail::financeTeamIncome},
    {"payout", C::Text, &Detail::financeTeamOutPut},
    {"mine_balance", C::Text, &Detail::financeMineBalance},
    {"notReceived", C::Text, &Detail::financeTeamUnPayedIncome},
};

}  // namespace

// Json is deduced as const json from the copying constructor and as plain json from the moving
// one.
template <class Json>
void KivoraTeamFinanceDetailModel::read(Json& data) {
    FinanceField<Detail>::fill(*this, data, kDetailFields);
    if (!data.is_object()) return;
    const auto it = data.find("datas");
    if (it == data.end()) return;
    // Created before the array check, so that "datas": null gives an empty list rather than an
    // unset one.
    auto& units = financeUnitArray.emplace();
    if (!it->is_array()) return;
    units.reserve(it->size());
    for (auto& u : *it) {
        if (!u.is_object()) continue;
        // Moving may empty the elements, so a caller of the moving constructor must not read
        // "datas" afterwards.
        if constexpr (std::is_const_v<Json>)
            units.push_back(std::make_shared<KivoraFinanceUnitModel>(u));
        else
            units.push_back(std::make_shared<KivoraFinanceUnitModel>(std::move(u)));
    }
}

KivoraTeamFinanceDetailModel::KivoraTeamFinanceDetailModel(const json& data) { read(data); }
KivoraTeamFinanceDetailModel::KivoraTeamFinanceDetailModel(json&& data) { read(data); }

std::optional<std::string> KivoraTeamFinanceDetailModel::checkNullAndNil(const json& value) {
    return KivoraFeeListMember::checkNullAndNil(value);
}
