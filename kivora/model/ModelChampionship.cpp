/*
 * Gives a championship two ways in from JSON: the property table for the mapping, and a
 * hand-written reading that ModelMatch uses for the championship nested in a match. The two field
 * lists are independent, so a new field must be entered in each path that should carry it. The
 * list envelope adds only its datas to the table of DatasWrapper.
 */
#include "kivora/model/ModelChampionship.h"

#include "kivora/model/ManualReading.h"
#include "kivora/model/ModelProperties.h"

const ModelPropertyTable& ModelChampionship::properties() {
    // The null parent makes this a root table. It is built on the first call, and the returned
    // reference stays valid from then on.
    static const ModelPropertyTable table(nullptr, {
        MODEL_PROPERTY(ModelChampionship, championshipId),
        MODEL_PROPERTY(ModelChampionship, championshipName),
        MODEL_PROPERTY(ModelChampionship, championshipAreaId),
        MODEL_PROPERTY(ModelChampionship, timeStart),
        MODEL_PROPERTY(ModelChampionship, timeEnd),
        MODEL_PROPERTY(ModelChampionship, championshipType),
        MODEL_PROPERTY(ModelChampionship, championshipState),
        MODEL_PROPERTY(ModelChampionship, organizer),
        MODEL_PROPERTY(ModelChampionship, organizerTel),
        MODEL_PROPERTY(ModelChampionship, championshipImage),
        MODEL_PROPERTY(ModelChampionship, teamCount),
        MODEL_PROPERTY(ModelChampionship, isFollow),
        MODEL_PROPERTY(ModelChampionship, status),
    });
    return table;
}

// ModelMatch calls this only after checking that the value is an object. A field not read here
// keeps its initial value, so status stays 0.
std::shared_ptr<ModelChampionship> ModelChampionship::initWithData(const nlohmann::json& data) {
    using namespace manual_reading;
    auto c = std::make_shared<ModelChampionship>();
    readInteger(&data, "championshipId", c->championshipId);
    readInteger(&data, "championshipAreaId", c->championshipAreaId);
    readInteger(&data, "championshipType", c->championshipType);
    readInteger(&data, "championshipState", c->championshipState);
    readInteger(&data, "teamCount", c->teamCount);
    readInteger(&data, "isFollow", c->isFollow);
    readText(&data, "championshipName", c->championshipName);
    readText(&data, "organizer", c->organizer);
    readText(&data, "organizerTel", c->organizerTel);
    readText(&data, "championshipImage", c->championshipImage);
    readDate(&data, "timeStart", c->timeStart);
    readDate(&data, "timeEnd", c->timeEnd);
    return c;
}

const ModelPropertyTable& WrappersChampionship::properties() {
    static const ModelPropertyTable table(&DatasWrapper::properties(),
                                          {MODEL_PROPERTY(WrappersChampionship, datas)});
    return table;
}
