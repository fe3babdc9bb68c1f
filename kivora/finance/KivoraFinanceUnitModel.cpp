/*
 * Turns one JSON object of a team's book into typed fields and answers questions about them. Both
 * constructors go through `read`, which fills the plain fields from a table, then derives the kind
 * and category text from the filled code, and last builds the people. `isOutstanding` and `unitId`
 * parse the stored text afresh at each call and change nothing.
 */
#include "kivora/finance/KivoraFinanceUnitModel.h"

#include <array>
#include <charconv>
#include <type_traits>
#include <utility>

#include "base/Value.h"
#include "kivora/finance/FinanceField.h"
#include "kivora/model/KivoraFeeListMember.h"

using nlohmann::json;

namespace {

using M = KivoraFinanceUnitModel;
using C = FinanceConversion;

const FinanceField<M> kFields[] = {
    {"id", C::Text, &M::financeUnitId},
    {"description", C::Text, &M::financeUnitDescription},
    {"type", C::Integer, nullptr, &M::financeUnitType},
    {"amount", C::WholeAmount, &M::financeAmount},
    {"done", C::Text, &M::financeDone},
    {"undone", C::Text, &M::financeUnDone},
    {"due", C::Text, &M::financeDue},
    {"date", C::DayDate, &M::financeDate},
    {"average", C::Text, &M::average},
};

constexpr std::array<std::pair<std::int64_t, const char*>, 8> kCategories = {{
    {0, "队费"}, {1, "订场"}, {2, "赞助"}, {3, "采购"}, {4, "奖励"}, {5, "聚餐"}, {100, "其他"}, {101, "其他"},
}};

}  // namespace

// `Json` is `const json` to copy the people's texts, `json` to move them out.
template <class Json>
void KivoraFinanceUnitModel::read(Json& data) {
    FinanceField<M>::fill(*this, data, kFields);
    if (!data.is_object()) return;
    // Needs the filled code, so it runs after `fill`. The test is for the key, not its value: a
    // null "type" reads 0 and becomes "队费", while a missing key leaves the description unset.
    if (data.contains("type")) {
        financeType = financeUnitType == kFeeItem ? 0 : 1;
        financeUnitTypeDescription = categoryText(financeUnitType);
    }
    if (const auto it = data.find("feeList"); it != data.end()) {
        // Made before the array check, so a "feeList" of null or text gives an empty list, and
        // only a missing key gives none.
        auto& members = feeListMemberArray.emplace();
        if (it->is_array()) {
            members.reserve(it->size());
            for (auto& m : *it) {
                if (!m.is_object()) continue;
                if constexpr (std::is_const_v<Json>)
                    members.push_back(std::make_shared<KivoraFeeListMember>(m));
                else
                    members.push_back(std::make_shared<KivoraFeeListMember>(std::move(m)));
            }
        }
    }
}

KivoraFinanceUnitModel::KivoraFinanceUnitModel(const json& data) { read(data); }
// `data` has a name and is thus an lvalue here, so `Json` becomes plain `json` and `read` takes
// its moving branch.
KivoraFinanceUnitModel::KivoraFinanceUnitModel(json&& data) { read(data); }

std::optional<std::string> KivoraFinanceUnitModel::checkNullAndNil(const json& value) {
    return KivoraFeeListMember::checkNullAndNil(value);
}

std::string KivoraFinanceUnitModel::categoryText(std::int64_t code) {
    for (const auto& [c, text] : kCategories)
        if (c == code) return text;
    return "其他";
}

bool KivoraFinanceUnitModel::isOutstanding() const {
    return financeDue && base::doubleValueOfText(*financeDue) > 0;
}

std::optional<std::int64_t> KivoraFinanceUnitModel::unitId() const {
    if (!financeUnitId || financeUnitId->empty()) return std::nullopt;
    const char* first = financeUnitId->data();
    const char* last = first + financeUnitId->size();
    std::int64_t id = 0;
    const auto [end, error] = std::from_chars(first, last, id);
    // Parsing stops at the first character that is no digit: "701x" ends at the "x", short of
    // `last`, and gives nothing. "99999999999999999999" exceeds 64 bits and sets `error`.
    if (error != std::errc() || end != last) return std::nullopt;
    return id;
}
