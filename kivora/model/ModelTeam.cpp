/*
 * Fills a team from a dictionary or through the general mapping, including its area and home
 * pitch. The hand-written route uses teamKeys() and the mapping uses properties(), and the two
 * treat a nested pitch differently.
 */
#include "kivora/model/ModelTeam.h"

#include "kivora/model/ModelLocation.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/KeyValueRecord.h"
#include "kivora/model/ModelProperties.h"

namespace {

const KeyValueTable<ModelTeam>& teamKeys() {
    static const KeyValueTable<ModelTeam> table{
        KV_PROPERTY(ModelTeam, teamId),     KV_PROPERTY(ModelTeam, score),
        KV_PROPERTY(ModelTeam, homeFieldId), KV_PROPERTY(ModelTeam, grade),
        KV_PROPERTY(ModelTeam, teamAreaId), KV_PROPERTY(ModelTeam, teamState),
        KV_PROPERTY(ModelTeam, memberCount), KV_PROPERTY(ModelTeam, clockScore),
        KV_PROPERTY(ModelTeam, teamName),   KV_PROPERTY(ModelTeam, teamDesc),
        KV_PROPERTY(ModelTeam, teamImage),  KV_PROPERTY(ModelTeam, signature),
        {"locationTeamAreaInstance",
         [](ModelTeam& t, const base::Value& v) { t.locationTeamAreaInstance = ModelLocation::withData(v); }},
        {"pitchHomeFieldInstance",
         [](ModelTeam& t, const base::Value& v) {
             // Anything but a dictionary leaves the current home pitch as it was.
             if (const base::Dictionary* d = v.dictionary()) {
                 // A new pitch is filled and then swapped in, so others sharing the old one see no
                 // change. Nothing carries over: if the old pitch had a name and the data holds
                 // only pitchId, the name is now empty, whereas the mapping reads over a copy and
                 // would keep it.
                 auto pitch = std::make_shared<ModelPitch>();
                 pitch->initWithData(*d);
                 t.pitchHomeFieldInstance = std::move(pitch);
             }
         }},
    };
    return table;
}

}  // namespace

// Both input forms share one table, whose handlers take a base::Value whichever form came in.
void ModelTeam::initWithData(const nlohmann::json& d) { kv::fill(*this, teamKeys(), d); }
void ModelTeam::initWithData(const base::Dictionary& d) { kv::fill(*this, teamKeys(), d); }

const ModelPropertyTable& ModelTeam::properties() {
    // The nested records are created when read, which is why ModelLocation.h and ModelPitch.h are
    // included in this source.
    static const ModelPropertyTable table(nullptr, {
        MODEL_PROPERTY(ModelTeam, teamId),
        MODEL_PROPERTY(ModelTeam, teamName),
        MODEL_PROPERTY(ModelTeam, teamDesc),
        MODEL_PROPERTY(ModelTeam, teamImage),
        MODEL_PROPERTY(ModelTeam, score),
        MODEL_PROPERTY(ModelTeam, homeFieldId),
        MODEL_PROPERTY(ModelTeam, grade),
        MODEL_PROPERTY(ModelTeam, clockScore),
        MODEL_PROPERTY(ModelTeam, teamAreaId),
        MODEL_PROPERTY(ModelTeam, teamState),
        MODEL_PROPERTY(ModelTeam, signature),
        MODEL_PROPERTY(ModelTeam, locationTeamAreaInstance),
        MODEL_PROPERTY(ModelTeam, pitchHomeFieldInstance),
        MODEL_PROPERTY(ModelTeam, memberCount),
    });
    return table;
}
