/*
 * Turns a match record into a ModelMatch in two independent ways. The property table serves the
 * mapping, while initWithData sets defaults, copies plain fields from key tables, then handles the
 * fields with rules of their own and hands nested records to their models' own readings. The two
 * differ in results: the hand-written one puts the playerList entries into playerMarr_, which the
 * property table does not list, and leaves playerList, memberList and otherTeamMembers empty.
 */
#include "kivora/model/ModelMatch.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "kivora/model/ManualReading.h"
#include "kivora/model/MatchPlayerModel.h"
#include "kivora/model/ModelChampionship.h"
#include "kivora/model/ModelFormation.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelProperties.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelUser.h"

using nlohmann::json;

const ModelPropertyTable& ModelMatch::properties() {
    static const ModelPropertyTable table(nullptr, {
        MODEL_PROPERTY(ModelMatch, matchId),
        MODEL_PROPERTY(ModelMatch, teamA),
        MODEL_PROPERTY(ModelMatch, teamB),
        MODEL_PROPERTY(ModelMatch, matchTime),
        MODEL_PROPERTY(ModelMatch, matchPitchId),
        MODEL_PROPERTY(ModelMatch, matchState),
        MODEL_PROPERTY(ModelMatch, resultMsg),
        MODEL_PROPERTY(ModelMatch, teamAScore),
        MODEL_PROPERTY(ModelMatch, teamBScore),
        MODEL_PROPERTY(ModelMatch, teamAStatus),
        MODEL_PROPERTY(ModelMatch, teamBStatus),
        MODEL_PROPERTY(ModelMatch, teamAFormationId),
        MODEL_PROPERTY(ModelMatch, teamBFormationId),
        MODEL_PROPERTY(ModelMatch, matchChampionshipId),
        MODEL_PROPERTY(ModelMatch, teamAPenaltyKicks),
        MODEL_PROPERTY(ModelMatch, teamBPenaltyKicks),
        MODEL_PROPERTY(ModelMatch, matchDescription),
        MODEL_PROPERTY(ModelMatch, championshipMatchChampionshipInstance),
        MODEL_PROPERTY(ModelMatch, pitchMatchPitchInstance),
        MODEL_PROPERTY(ModelMatch, formationTeamAFormationInstance),
        MODEL_PROPERTY(ModelMatch, teamTeamAInstance),
        MODEL_PROPERTY(ModelMatch, formationTeamBFormationInstance),
        MODEL_PROPERTY(ModelMatch, teamTeamBInstance),
        MODEL_PROPERTY(ModelMatch, matchType),
        MODEL_PROPERTY(ModelMatch, index),
        MODEL_PROPERTY(ModelMatch, matchAdditional),
        MODEL_PROPERTY(ModelMatch, playerCount),
        MODEL_PROPERTY(ModelMatch, ismemberSignin),
        MODEL_PROPERTY(ModelMatch, attendRate),
        MODEL_PROPERTY(ModelMatch, teamACaptainId),
        MODEL_PROPERTY(ModelMatch, hasSignUp),
        MODEL_PROPERTY(ModelMatch, playerList),
        MODEL_PROPERTY(ModelMatch, memberList),
        MODEL_PROPERTY(ModelMatch, otherTeamMembers),
        MODEL_PROPERTY(ModelMatch, isTeamACaptainOrAdmin),
        MODEL_PROPERTY(ModelMatch, teamAColor),
        MODEL_PROPERTY(ModelMatch, userState),
        MODEL_PROPERTY(ModelMatch, lineBefore),
        MODEL_PROPERTY(ModelMatch, attendCount),
        MODEL_PROPERTY(ModelMatch, signUpCount),
        MODEL_PROPERTY(ModelMatch, leaveCount),
        MODEL_PROPERTY(ModelMatch, pendingCount),
        MODEL_PROPERTY(ModelMatch, newsRelativeCount),
        MODEL_PROPERTY(ModelMatch, matchCommentCount),
        MODEL_PROPERTY(ModelMatch, upperLimitOfMember),
        MODEL_PROPERTY(ModelMatch, title),
        MODEL_PROPERTY(ModelMatch, deadline),
        MODEL_PROPERTY(ModelMatch, matchRunState),
        MODEL_PROPERTY(ModelMatch, teamAname),
        MODEL_PROPERTY(ModelMatch, teamBname),
        MODEL_PROPERTY(ModelMatch, teamAimage),
        MODEL_PROPERTY(ModelMatch, teamBimage),
        MODEL_PROPERTY(ModelMatch, pitchName),
    });
    return table;
}

namespace {

// Text is read up to its first non-numeric character, so "0.5x" gives 0.5 and text without a
// leading number gives 0. Null, arrays and objects count as 0 too.
float singleValue(const json& v) {
    if (v.is_number()) return static_cast<float>(v.get<double>());
    if (v.is_boolean()) return v.get<bool>() ? 1.0f : 0.0f;
    if (v.is_string()) return std::strtof(v.get_ref<const std::string&>().c_str(), nullptr);
    return 0.0f;
}

// Nested teams and pitches take their own manual reading, as the match does.
template <class M>
std::shared_ptr<M> manuallyRead(const json& v) {
    // Anything but an object leaves the nested pointer null, so users of a team or pitch have to
    // test it. This is stricter than ModelLocation::withData, which gives an empty area instead.
    if (!v.is_object()) return nullptr;
    auto m = std::make_shared<M>();
    m->initWithData(v);
    return m;
}

}  // namespace

// Takes a fraction from 0 to 1 and cuts off decimals rather than rounding: 0.856 gives "85".
// Single precision shows in the result: 0.29 gives 29 here, whereas double arithmetic yields
// 28.999999999999996 and would be cut to 28.
std::string ModelMatch::attendPercentage(const json& rate) {
    const float r = singleValue(rate);
    // Caps anything above 1, so 1.2 gives "100" and not "120".
    if (r > 1.0f) return "100";
    const float percent = r * 100.0f;
    // Only NaN differs from itself. It passes the comparison above, can come from the text "nan",
    // which strtof accepts, and must be caught before the cast, as converting NaN to int is
    // undefined.
    if (!(percent == percent)) return "0";
    return std::to_string(static_cast<int>(percent));
}

std::shared_ptr<ModelMatch> ModelMatch::initWithData(const json* data) {
    using namespace manual_reading;
    auto m = std::make_shared<ModelMatch>();
    // These defaults come before the early return, so even null data yields them, and before the
    // reads, which may then replace them. The mapping starts differently, from the member
    // initialisers: scores of 0 and empty names.
    m->teamAScore = m->teamBScore = -1;
    m->teamAname = m->teamBname = m->pitchName = "待定";
    if (!data || !data->is_object()) return m;

    struct IntegerKey {
        const char* key;
        std::int64_t ModelMatch::*field;
    };
    // Pairs each JSON key with the member it fills. Most names match, but "isMemberSignIn" goes to
    // ismemberSignin and "tinkingseCount" to newsRelativeCount, so the keys must not be derived
    // from the member names.
    static const IntegerKey integers[] = {
        {"matchId", &ModelMatch::matchId}, {"teamA", &ModelMatch::teamA}, {"teamB", &ModelMatch::teamB},
        {"matchPitchId", &ModelMatch::matchPitchId}, {"matchState", &ModelMatch::matchState},
        {"teamAScore", &ModelMatch::teamAScore}, {"teamBScore", &ModelMatch::teamBScore},
        {"teamAStatus", &ModelMatch::teamAStatus}, {"teamBStatus", &ModelMatch::teamBStatus},
        {"teamAFormationId", &ModelMatch::teamAFormationId}, {"teamBFormationId", &ModelMatch::teamBFormationId},
        {"teamAPenaltyKicks", &ModelMatch::teamAPenaltyKicks}, {"teamBPenaltyKicks", &ModelMatch::teamBPenaltyKicks},
        {"matchChampionshipId", &ModelMatch::matchChampionshipId}, {"matchType", &ModelMatch::matchType},
        {"index", &ModelMatch::index}, {"playerCount", &ModelMatch::playerCount},
        {"isMemberSignIn", &ModelMatch::ismemberSignin}, {"teamACaptainId", &ModelMatch::teamACaptainId},
        {"hasSignUp", &ModelMatch::hasSignUp}, {"userState", &ModelMatch::userState},
        {"lineBefore", &ModelMatch::lineBefore}, {"attendCount", &ModelMatch::attendCount},
        {"signUpCount", &ModelMatch::signUpCount}, {"leaveCount", &ModelMatch::leaveCount},
        {"pendingCount", &ModelMatch::pendingCount}, {"matchCommentCount", &ModelMatch::matchCommentCount},
        {"matchRunState", &ModelMatch::matchRunState}, {"tinkingseCount", &ModelMatch::newsRelativeCount},
        {"upperLimitOfMember", &ModelMatch::upperLimitOfMember},
    };
    // The pointer to member picks the field on this new match, which lets one static table serve
    // every call.
    for (const auto& k : integers) readInteger(data, k.key, (*m).*k.field);

    struct TextKey {
        const char* key;
        std::string ModelMatch::*field;
    };
    // The three names that default to 待定 are among these, so their defaults have to be in place
    // before this loop.
    static const TextKey texts[] = {
        {"resultMsg", &ModelMatch::resultMsg},   {"matchAdditional", &ModelMatch::matchAdditional},
        {"teamAColor", &ModelMatch::teamAColor}, {"title", &ModelMatch::title},
        {"teamAimage", &ModelMatch::teamAimage}, {"teamBimage", &ModelMatch::teamBimage},
        {"teamAname", &ModelMatch::teamAname},   {"teamBname", &ModelMatch::teamBname},
        {"pitchName", &ModelMatch::pitchName},
    };
    for (const auto& k : texts) readText(data, k.key, (*m).*k.field);

    // Text reading "(null)" is a printed null rather than a description, so it is dropped and
    // matchDescription stays empty.
    if (const json* d = member(data, "matchDescription"))
        if (auto t = textValue(*d); t && *t != "(null)") m->matchDescription = std::move(*t);
    // Both dates go through readDate and not parseModelDate, so the same text can give another
    // instant than the mapping does when the device is not at +08:00.
    readDate(data, "matchTime", m->matchTime);
    readDate(data, "deadline", m->deadline);
    // Without the key attendRate stays empty, which differs from a rate of zero, given as "0".
    if (const json* r = member(data, "attendRate")) m->attendRate = attendPercentage(*r);
    // Only the integer value 1 counts as true; a 2 would give false.
    if (const json* c = member(data, "isTeamACaptainOrAdmin")) m->isTeamACaptainOrAdmin = integerValue(*c) == 1;

    // The object check stands here because the championship and formation readings always return a
    // new object; without it a wrong-typed value would give an empty record instead of a null
    // pointer.
    if (const json* c = member(data, "championshipMatchChampionshipInstance"); c && c->is_object())
        m->championshipMatchChampionshipInstance = ModelChampionship::initWithData(*c);
    if (const json* f = member(data, "formationTeamAFormationInstance"); f && f->is_object())
        m->formationTeamAFormationInstance = ModelFormation::initWithData(*f);
    if (const json* f = member(data, "formationTeamBFormationInstance"); f && f->is_object())
        m->formationTeamBFormationInstance = ModelFormation::initWithData(*f);
    // Pitches and teams need no check here, as manuallyRead makes it itself.
    if (const json* p = member(data, "pitchMatchPitchInstance")) m->pitchMatchPitchInstance = manuallyRead<ModelPitch>(*p);
    if (const json* t = member(data, "teamTeamAInstance")) m->teamTeamAInstance = manuallyRead<ModelTeam>(*t);
    if (const json* t = member(data, "teamTeamBInstance")) m->teamTeamBInstance = manuallyRead<ModelTeam>(*t);
    // Entries that are not objects are skipped, so an array of an object, a null and an object
    // gives two players, and a position in playerMarr_ need not equal the position in the JSON
    // array.
    if (const json* players = member(data, "playerList"); players && players->is_array())
        for (const json& p : *players)
            if (p.is_object()) m->playerMarr_.push_back(MatchPlayerModel::initWithData(p));
    return m;
}
