#include "kivora/finance/KivoraTeamFinanceDetailModel.h"

#include <type_traits>
#include <utility>

#include "kivora/finance/FinanceField.h"
#include "kivora/finance/KivoraFinanceUnitModel.h"
#include "kivora/model/KivoraFeeListMember.h"

using nlohmann::json;

namespace {

using M = KivoraTeamFinanceDetailModel;
using C = FinanceConversion;

const FinanceField<M> kFields[] = {
    {"balance", C::Text, &M::financeTeamBalance},
    {"income", C::Text, &M::financeTeamIncome},
    {"payout", C::Text, &M::financeTeamOutPut},
    {"mine_balance", C::Text, &M::financeMineBalance},
    {"notReceived", C::Text, &M::financeTeamUnPayedIncome},
};

}  // namespace

template <class Json>
void KivoraTeamFinanceDetailModel::read(Json& data) {
    FinanceField<M>::fill(*this, data, kFields);
    if (!data.is_object()) return;
    const auto it = data.find("datas");
    if (it == data.end()) return;
    auto& units = financeUnitArray.emplace();
    if (!it->is_array()) return;
    units.reserve(it->size());
    for (auto& u : *it) {
        if (!u.is_object()) continue;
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
