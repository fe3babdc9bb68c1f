// Pitch searches, favourite pitches, championship follows and the proposal of a new pitch.
#include <chrono>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "base/Json.h"
#include "base/WallClock.h"
#include "kivora/model/ModelChampionship.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/PickUpRecords.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/net/ListReply.h"
#include "kivora/net/ParamText.h"

using nlohmann::json;

namespace {

using Pitches = std::vector<std::shared_ptr<ModelPitch>>;

// A negative status refuses the list whatever it carries (a refusal with an empty list is no
// empty list); the server's reason, empty when it gave none.
std::optional<std::string> pitchListRefusal(const json* envelope) {
    if (!envelope || !envelope->is_object() || KivoraResponseUnpacker::statusValue(envelope) >= 0) return std::nullopt;
    auto msg = envelope->find("msg");
    return msg != envelope->end() && msg->is_string() ? msg->get<std::string>() : std::string();
}

std::optional<Pitches> pitchesUnder(const json* envelope, const char* key, bool favourites) {
    if (!envelope || !envelope->is_object()) return std::nullopt;
    auto it = envelope->find(key);
    if (it == envelope->end() || !it->is_array()) return std::nullopt;
    Pitches pitches;
    for (const auto& element : *it) {
        // A pitch without its id would be marked or unmarked as pitch 0.
        if (!ListReply::numbered(element, "pitchId")) continue;
        auto pitch = std::make_shared<ModelPitch>();
        pitch->initWithData(element);
        if (favourites) pitch->isFavorite = true;
        pitches.push_back(std::move(pitch));
    }
    if (pitches.empty() && !it->empty()) return std::nullopt;
    return pitches;
}

// A page asks for 20; a reply with far more is refused rather than laid out.
constexpr std::size_t kMostPitchesInAReply = 1000;

bool isNumberKey(const std::string& key) {
    static const char* const keys[] = {"pitchId",  "pitchAreaId", "fieldCount", "fieldType", "pitchState",
                                       "index",    "longtitude",  "latitude",   "isFavorite"};
    for (const char* k : keys)
        if (key == k) return true;
    return false;
}

bool isTextKey(const std::string& key) {
    static const char* const keys[] = {"pitchName", "pitchDesc", "location", "openTime", "pitchImage",
                                       "contacts",  "contactTel", "priceInfo"};
    for (const char* k : keys)
        if (key == k) return true;
    return false;
}

// A pitch is an object numbered by its id whose other known values have their types (null counts
// as missing).
bool wellFormedPitch(const json& pitch) {
    if (!ListReply::numbered(pitch, "pitchId")) return false;
    for (const auto& [key, value] : pitch.items()) {
        if (value.is_null()) continue;
        if (isNumberKey(key) && !value.is_number() && !value.is_boolean()) return false;
        if (isTextKey(key) && !value.is_string()) return false;
    }
    return true;
}

std::string sixDecimals(float f) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(f));
    return buffer;
}

}  // namespace

std::optional<Pitches> KivoraResponseUnpacker::feildSearchList(const std::string& reply) {
    const json* envelope = parseDataToDictionary(reply);
    requestSuccess_ = statusText(envelope);
    // A pitch that does not read is left out; the reply fails as a whole only.
    if (envelope && envelope->is_object() && statusValue(envelope) == 0) {
        Pitches pitches;
        ListReply::Rules rules;
        rules.most = kMostPitchesInAReply;
        const auto taken = ListReply::read(
            envelope, "datas",
            [&](const json& element) {
                if (!wellFormedPitch(element)) return false;
                auto pitch = std::make_shared<ModelPitch>();
                if (!pitch->initWithDictionary(element)) return false;
                pitches.push_back(std::move(pitch));
                return true;
            },
            rules);
        if (taken) return pitches;
    }
    if (envelope && envelope->is_object()) {
        auto it = envelope->find("msg");
        json msg = checkNullAndNil(it == envelope->end() ? nullptr : &*it);
        serverReturnError_ = msg.is_string() ? msg.get<std::string>() : std::string();
    }
    return std::nullopt;
}

std::optional<Pitches> KivoraResponseUnpacker::feildSearchResultList(const std::string& reply) {
    // Its pitches are read leniently (a number sent as text still counts), but no more of them
    // than any page holds.
    const json* envelope = parseDataToDictionary(reply);
    if (auto why = pitchListRefusal(envelope)) {
        serverReturnError_ = *why;
        return std::nullopt;
    }
    if (envelope && envelope->is_object()) {
        auto it = envelope->find("datas");
        if (it != envelope->end() && it->is_array() && it->size() > kMostPitchesInAReply) return std::nullopt;
    }
    return pitchesUnder(envelope, "datas", false);
}

std::optional<Pitches> KivoraResponseUnpacker::conllectionFeildList(const std::string& reply) {
    const json* envelope = parseDataToDictionary(reply);
    if (auto why = pitchListRefusal(envelope)) {
        serverReturnError_ = *why;
        return std::nullopt;
    }
    return pitchesUnder(envelope, "pitches", true);
}

std::string KivoraResponseUnpacker::collectField(const std::string& reply) {
    return unpackAction(reply, StatusTest::Positive, FailureRule::WithFallback, "0");
}

std::string KivoraResponseUnpacker::attentionChamption(const std::string& reply) {
    return unpackAction(reply, StatusTest::Positive, FailureRule::WithFallback, "ok");
}

std::optional<Pitches> KivoraRequestController::getFeildSearchListWithKeyWord(const std::string& keyword, int start,
                                                                              int count) {
    auto frame = frame_;
    return frame->fetch<std::optional<Pitches>>(
        serverUrl("apis/search/pitch"),
        params::text({{"keyword", params::escaped(keyword)},
                      {"start", params::number(start)},
                      {"count", params::number(count)}}),
        kRequestGet, [](KivoraResponseUnpacker& u, const std::string& reply) { return u.feildSearchList(reply); });
}

std::optional<Pitches> KivoraRequestController::getNearByFeildListWithKeyWord(const std::string& keyword, int start,
                                                                              int count, float lon, float lat) {
    auto frame = frame_;
    return frame->fetch<std::optional<Pitches>>(
        serverUrl("apis/search/pitch"),
        params::text({{"keyword", params::escaped(keyword)},
                      {"start", params::number(start)},
                      {"count", params::number(count)},
                      {"lon", sixDecimals(lon)},
                      {"lat", sixDecimals(lat)}}),
        kRequestGet, [](KivoraResponseUnpacker& u, const std::string& reply) { return u.feildSearchResultList(reply); });
}

std::optional<Pitches> KivoraRequestController::getUserCollectionFeildList() {
    auto frame = frame_;
    using namespace std::chrono;
    const auto hourAgo =
        duration_cast<milliseconds>((base::now() - hours(1)).time_since_epoch()).count();
    return frame->fetch<std::optional<Pitches>>(
        serverUrl("apis/footballHookUp/getByUserId"),
        params::text({{"userId", params::number(ModelUser::shareUser()->usersId)},
                      {"timestamp", params::number(hourAgo)}}),
        kRequestGet, [](KivoraResponseUnpacker& u, const std::string& reply) { return u.conllectionFeildList(reply); });
}

namespace {

std::string favourite(KivoraRequestFrame& frame, std::int64_t pitchId, int method) {
    if (pitchId <= 0) return KivoraResponseUnpacker::kFallbackFailureText;
    return frame.action(KivoraRequestController::serverUrl("apis/user/favoritePitches/" + std::to_string(pitchId)), "",
                        method, [](KivoraResponseUnpacker& u, const std::string& r) { return u.collectField(r); }, "0");
}

std::string follow(KivoraRequestFrame& frame, const char* path, std::int64_t id, int method) {
    if (id <= 0) return KivoraResponseUnpacker::kFallbackFailureText;
    return frame.action(KivoraRequestController::serverUrl(path + std::to_string(id)), "", method,
                        [](KivoraResponseUnpacker& u, const std::string& r) { return u.attentionChamption(r); }, "ok");
}

}  // namespace

std::string KivoraRequestController::collectFeild(std::int64_t pitchId) {
    auto frame = frame_;
    return favourite(*frame, pitchId, kRequestPut);
}

std::string KivoraRequestController::feildCollectionCancel(std::int64_t pitchId) {
    auto frame = frame_;
    return favourite(*frame, pitchId, kRequestDelete);
}

std::string KivoraRequestController::attentionToChamption(std::int64_t championshipId) {
    auto frame = frame_;
    return follow(*frame, "/apis/championship/championFollow/", championshipId, kRequestPut);
}

std::string KivoraRequestController::cancleAttentionChamption(std::int64_t championshipId) {
    auto frame = frame_;
    return follow(*frame, "/apis/championship/cancelFollow/", championshipId, kRequestDelete);
}

std::optional<std::vector<std::shared_ptr<ModelChampionship>>> KivoraResponseUnpacker::attentionChamptionAll(
    const std::string& reply) {
    // No status test: the list is whatever the reply carries under "datas".
    const nlohmann::json* envelope = parseDataToDictionary(reply);
    if (!envelope || !envelope->is_object()) return std::nullopt;
    auto datas = envelope->find("datas");
    if (datas == envelope->end() || !datas->is_array()) return std::nullopt;
    // A championship without its id is no row: its follow would go out for championship 0.
    json numbered = *envelope;
    json kept = json::array();
    for (auto& element : numbered["datas"])
        if (ListReply::numbered(element, "championshipId")) kept.push_back(std::move(element));
    numbered["datas"] = std::move(kept);
    auto wrapper = std::make_shared<WrappersChampionship>();
    if (!wrapper->initWithDictionary(std::move(numbered))) return std::nullopt;
    return wrapper->datas;
}

std::optional<std::vector<std::shared_ptr<ModelChampionship>>> KivoraRequestController::getUserAttentionChamption() {
    auto frame = frame_;
    return frame->fetch<std::optional<std::vector<std::shared_ptr<ModelChampionship>>>>(
        serverUrl("/apis/championship/championFollows"), "", kRequestGet,
        [](KivoraResponseUnpacker& u, const std::string& reply) { return u.attentionChamptionAll(reply); });
}

std::optional<std::string> KivoraRequestController::loadField(const std::string& name, const std::string& location,
                                                              std::int64_t, const std::string& fieldTel,
                                                              const std::string& fleidPrice, const std::string& describe,
                                                              const std::string& uploaderTel,
                                                              const std::string& uploaderSeat) {
    auto frame = frame_;
    return frame->receiveDataWithURL(serverUrl("api/v1/pitches/uploadPitch"),
                                     params::text({{"name", params::escaped(name)},
                                                   {"location", params::escaped(location)},
                                                   {"telphone", params::escaped(fieldTel)},
                                                   {"price", params::escaped(fleidPrice)},
                                                   {"des", params::escaped(describe)},
                                                   {"uploaderTel", params::escaped(uploaderTel)},
                                                   {"uploaderSeat", params::escaped(uploaderSeat)}}),
                                     kRequestPost);
}
