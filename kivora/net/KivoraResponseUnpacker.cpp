/*
 * Parses a reply text, judges its status and gives back a success code, a failure text or the
 * parsed envelope. unpackAction and unpackFetch run in the same order: the parse replaces the
 * stored dictionary, the status text is stored, passes decides, and a refusal can go to
 * recordFailure. Status and msg values are turned to text by checkNullAndNil, so a status of 1,
 * "1" or true reads alike. The stored failure text outlives a call, and two of the failure rules
 * build on it; the static functions touch no stored state.
 */
#include "kivora/net/KivoraResponseUnpacker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "base/Json.h"
#include "base/Value.h"

using nlohmann::json;

namespace {

// Gives nullptr for a text that does not parse. The callers store that too, so a failed parse also
// drops the value of the previous reply.
std::shared_ptr<json> parse(const std::string& text) {
    std::optional<json> parsed = base::parseJson(text);
    if (!parsed) return nullptr;
    return std::make_shared<json>(std::move(*parsed));
}

// A key that is present with null gives a pointer to that null, not nullptr. An envelope that is a
// list or a bare number has no members. The pointer lives only as long as the envelope.
const json* member(const json* envelope, const char* key) {
    if (!envelope || !envelope->is_object()) return nullptr;
    auto it = envelope->find(key);
    return it == envelope->end() ? nullptr : &*it;
}

std::int64_t truncated(double d) {
    if (std::isnan(d)) return 0;
    // The limit is 2^63, the double nearest to the largest 64-bit integer, which a double cannot
    // hold exactly. Casting a value out of range is undefined in C++, so both ends are clamped
    // before the cast.
    if (d >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
    if (d <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

// The msg as text, or nothing when it is missing, null or not a text.
std::optional<std::string> messageText(const json* envelope) {
    const json* msg = member(envelope, "msg");
    if (!msg || msg->is_null()) return std::nullopt;
    // A number counts as text here, so msg 5 gives "5"; an object or a list ends as nothing. An
    // empty string stays a present text, a difference the KeptText rule needs.
    json normalised = KivoraResponseUnpacker::checkNullAndNil(msg);
    if (!normalised.is_string()) return std::nullopt;
    return normalised.get<std::string>();
}

}  // namespace

KivoraResponseUnpacker::KivoraResponseUnpacker() = default;
KivoraResponseUnpacker::~KivoraResponseUnpacker() = default;

const json* KivoraResponseUnpacker::parseDataToArray(const std::string& text) {
    responseAarry_ = parse(text);
    return responseAarry_.get();
}

const json* KivoraResponseUnpacker::parseDataToDictionary(const std::string& text) {
    responseDictionary_ = parse(text);
    return responseDictionary_.get();
}

json KivoraResponseUnpacker::checkNullAndNil(const json* value) {
    if (!value || value->is_null()) return "";
    switch (value->type()) {
    case json::value_t::string: return *value;
    case json::value_t::boolean: return value->get<bool>() ? "1" : "0";
    case json::value_t::number_integer: return std::to_string(value->get<std::int64_t>());
    case json::value_t::number_unsigned:
        // The parser stores non-negative integers as unsigned. Taking the minimum first keeps the
        // text within the signed range: 18446744073709551615 becomes 9223372036854775807.
        return std::to_string(std::min<std::uint64_t>(value->get<std::uint64_t>(), std::numeric_limits<std::int64_t>::max()));
    case json::value_t::number_float: return std::to_string(truncated(value->get<double>()));
    case json::value_t::array: return value->empty() ? json() : *value;
    default: return *value;
    }
}

std::string KivoraResponseUnpacker::statusText(const json* envelope) {
    json text = checkNullAndNil(member(envelope, "status"));
    return text.is_string() ? text.get<std::string>() : std::string();
}

std::int64_t KivoraResponseUnpacker::statusValue(const json* envelope) {
    return base::integerValueOfText(statusText(envelope));
}

bool KivoraResponseUnpacker::passes(StatusTest test, const json* envelope) const {
    if (test == StatusTest::None) return true;
    // A reply that is not JSON (an error or portal page, a cut-off or empty body) is never a
    // success, whatever the test would make of a missing status.
    if (!envelope) return false;
    // A status text that holds no number is no success code, though it reads as 0.
    if (const json* status = member(envelope, "status");
        status && status->is_string() && !base::textHoldsInteger(status->get<std::string>()))
        return false;
    std::int64_t value = statusValue(envelope);
    switch (test) {
    case StatusTest::AtLeastZero: return value >= 0;
    case StatusTest::Positive: return value > 0;
    case StatusTest::AtLeastTwo: return value >= 2;
    case StatusTest::EqualsOne: return value == 1;
    case StatusTest::EqualsThree: return value == 3;
    case StatusTest::TextIsZero: return statusText(envelope) == "0";
    case StatusTest::TextIsOne: return statusText(envelope) == "1";
    case StatusTest::PresentAndPositive: return member(envelope, "status") && value > 0;
    case StatusTest::None: return true;
    }
    return false;
}

std::string KivoraResponseUnpacker::refusalText(const std::string& reply, StatusTest test) {
    const std::optional<json> envelope = base::parseJson(reply);
    return refusalText(envelope ? &*envelope : nullptr, test);
}

std::string KivoraResponseUnpacker::refusalText(const json* envelope, StatusTest test) {
    if (!envelope || !envelope->is_object()) return {};
    if (KivoraResponseUnpacker().passes(test, envelope)) return {};
    return messageText(envelope).value_or(std::string());
}

std::string KivoraResponseUnpacker::refusalAnswer(std::string text, const std::string& successCode) {
    if (text.empty() || text == successCode) return kFallbackFailureText;
    return text;
}

std::string KivoraResponseUnpacker::recordFailure(FailureRule rule, const json* envelope,
                                                  const std::string& successCode) {
    std::optional<std::string> msg = messageText(envelope);
    switch (rule) {
    case FailureRule::WithFallback:
        serverReturnError_ = msg && !msg->empty() ? *msg : kFallbackFailureText;
        break;
    case FailureRule::KeptText:
        // Missing and empty differ here: with "A" stored, a reply without msg clears it, while an
        // empty msg leaves "A" to be returned.
        if (!msg)
            serverReturnError_.clear();
        else if (!msg->empty())
            serverReturnError_ = *msg;
        break;
    case FailureRule::ServerText:
        if (msg && !msg->empty()) serverReturnError_ = *msg;
        break;
    }
    // Never the success word; an empty text stays, for the controller to answer with its own.
    if (serverReturnError_ == successCode) serverReturnError_ = kFallbackFailureText;
    return serverReturnError_;
}

std::string KivoraResponseUnpacker::unpackAction(const std::string& reply, StatusTest test, FailureRule rule,
                                                 const std::string& successCode) {
    const json* envelope = parseDataToDictionary(reply);
    requestSuccess_ = statusText(envelope);
    // Success leaves the stored failure text alone, so serverReturnError can still hold the text
    // of an earlier refusal.
    if (passes(test, envelope)) return successCode;
    return recordFailure(rule, envelope, successCode);
}

const json* KivoraResponseUnpacker::unpackFetch(const std::string& reply, StatusTest test,
                                                std::optional<FailureRule> rule) {
    // The envelope points into responseDictionary_, so the next parse into that field ends its
    // life; a caller copies what it wants to keep longer.
    const json* envelope = parseDataToDictionary(reply);
    requestSuccess_ = statusText(envelope);
    if (passes(test, envelope)) return envelope;
    // No success code is passed, so the default "0" applies: a msg of 0 is stored as the fallback
    // text.
    if (rule) recordFailure(*rule, envelope);
    return nullptr;
}
