#include "kivora/model/historyMatchModel.h"

#include <nlohmann/json.hpp>

#include "kivora/model/ManualReading.h"

void historyMatchModel::setValuesForKeys(const nlohmann::json& row) {
    using namespace manual_reading;
    if (!row.is_object()) return;
    struct IntegerKey {
        const char* key;
        std::int32_t historyMatchModel::*field;
    };
    static const IntegerKey integers[] = {{"matchId", &historyMatchModel::matchId},
                                          {"teamAScore", &historyMatchModel::teamAScore},
                                          {"teamBScore", &historyMatchModel::teamBScore}};
    struct TextKey {
        const char* key;
        std::string historyMatchModel::*field;
    };
    static const TextKey texts[] = {{"teamAname", &historyMatchModel::teamAname},
                                    {"teamBname", &historyMatchModel::teamBname},
                                    {"pitchName", &historyMatchModel::pitchName},
                                    {"matchTime", &historyMatchModel::matchTime}};
    for (const auto& k : integers)
        if (const auto* v = member(&row, k.key); v && !v->is_null()) this->*k.field = static_cast<std::int32_t>(integerValue(*v));
    for (const auto& k : texts)
        if (const auto* v = member(&row, k.key); v && !v->is_null())
            if (auto t = textValue(*v)) this->*k.field = std::move(*t);
}
