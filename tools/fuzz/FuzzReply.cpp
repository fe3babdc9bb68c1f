// The reply path on any bytes: the JSON reader, the unpacker's status tests and unpacking rules,
// and a mapped envelope of each family. No crash, and a reply that is not one JSON value never
// passes a status test.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "base/Json.h"
#include "kivora/model/DataWrapper.h"
#include "kivora/model/DatasWrapper.h"
#include "kivora/model/DiscoverRecords.h"
#include "kivora/model/DressesPlayerScoreModel.h"
#include "kivora/model/ModelChampionship.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelSearchTeamInfo.h"
#include "kivora/model/WrapperAdvanceUser.h"
#include "kivora/model/WrapperLaunchData.h"
#include "kivora/model/WrapperMatch.h"
#include "kivora/model/WrapperTeamAllInfo.h"
#include "kivora/model/WrapperUploadDTO.h"
#include "kivora/model/WrapperUser.h"
#include "kivora/model/WrappersMatch.h"
#include "kivora/model/WrappersMessage.h"
#include "kivora/model/WrappersUser.h"
#include "kivora/model/historyMatchModel.h"
#include "kivora/net/KivoraResponseUnpacker.h"

namespace {

template <class Envelope>
void mapped(const std::string& reply) {
    if (auto model = Envelope::objectFromJSON(reply)) {
        // What a model holds writes out as JSON that maps again.
        std::string text = model->toJSONString();
        FUZZ_CHECK(base::parseJson(text));
        FUZZ_CHECK(Envelope::objectFromJSON(text));
    }
}

void unpack(const std::string& reply) {
    KivoraResponseUnpacker u;
    for (auto rule : {FailureRule::WithFallback, FailureRule::KeptText}) {
        u.unpackAction(reply, StatusTest::AtLeastZero, rule);
        u.unpackFetch(reply, StatusTest::Positive, rule);
        u.listOf(reply, "datas", StatusTest::AtLeastZero, rule);
    }
    u.parseDataToArray(reply);
    u.deleteMessage(reply);
    u.getCaptchaInfo(reply);
    u.createWarmUpGame(reply);
    u.deleteMatch(reply);
    u.recordMatchScore(reply);
    u.getMatchDetails(reply);
    u.getDressesPlayersScore(reply);
    u.matchFormationImage(reply);
    u.getHistoryMactchs(reply);
    u.getTeamScheduleAndTweets(reply);
    u.getMatchList(reply);
    u.teamSearchList(reply);
    u.applyJoinTeam(reply);
    u.getTeamRankList(reply);
    u.getFindTeam(reply);
    u.getFindPlayer(reply);
    u.getFollowTeam(reply);
    u.feildSearchList(reply);
    u.feildSearchResultList(reply);
    u.conllectionFeildList(reply);
    u.collectField(reply);
    u.attentionChamption(reply);
    u.attentionChamptionAll(reply);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string reply(reinterpret_cast<const char*>(data), size);
    auto json = base::parseJson(reply);
    if (json) {
        // JSON has no raw NUL anywhere: text after one must never pass unread.
        FUZZ_CHECK(reply.find('\0') == std::string::npos);
        // The reader takes back what the writer makes of a value.
        FUZZ_CHECK(base::parseJson(base::dumpJson(*json)) == json);
        base::valueFromJson(*json);
    }

    KivoraResponseUnpacker u;
    const nlohmann::json* envelope = u.parseDataToDictionary(reply);
    FUZZ_CHECK((envelope != nullptr) == json.has_value());
    if (!envelope) {
        using T = StatusTest;
        for (T test : {T::AtLeastZero, T::Positive, T::AtLeastTwo, T::EqualsOne, T::EqualsThree, T::TextIsZero,
                       T::TextIsOne, T::PresentAndPositive})
            FUZZ_CHECK(!u.passes(test, envelope));
    }

    unpack(reply);
    mapped<DataWrapper>(reply);
    mapped<DatasWrapper>(reply);
    mapped<WrapperUser>(reply);
    mapped<WrapperAdvanceUser>(reply);
    mapped<WrapperLaunchData>(reply);
    mapped<WrapperMatch>(reply);
    mapped<WrapperTeamAllInfo>(reply);
    mapped<WrapperUploadDTO>(reply);
    mapped<WrappersUser>(reply);
    mapped<WrappersMatch>(reply);
    mapped<WrappersMessage>(reply);
    return 0;
}
