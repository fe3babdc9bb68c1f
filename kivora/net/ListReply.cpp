#include "kivora/net/ListReply.h"

#include <nlohmann/json.hpp>

#include "kivora/model/KeyValueRecord.h"

using nlohmann::json;

namespace {

const json* find(const json& envelope, std::string_view key) {
    const json* at = &envelope;
    while (!key.empty()) {
        const auto dot = key.find('.');
        const std::string name(key.substr(0, dot));
        key = dot == std::string_view::npos ? std::string_view{} : key.substr(dot + 1);
        // Under a level that is no object (null, a number) the list is there but not a list.
        if (!at->is_object()) return at;
        auto it = at->find(name);
        if (it == at->end()) return nullptr;
        at = &*it;
    }
    return at;
}

}  // namespace

std::optional<std::size_t> ListReply::read(const std::string& text, std::string_view key, const Element& each,
                                           const Rules& rules) {
    const json envelope = json::parse(text, nullptr, false);
    if (envelope.is_discarded()) return std::nullopt;
    return read(&envelope, key, each, rules);
}

std::optional<std::size_t> ListReply::read(const json* reply, std::string_view key, const Element& each,
                                           const Rules& rules) {
    if (!reply) return std::nullopt;
    const json& envelope = *reply;
    if (envelope.is_object()) {
        // A negative status is a refusal whatever the screen tests; a status of no plain type is no status.
        if (auto status = envelope.find("status"); status != envelope.end()) {
            if (status->is_object() || status->is_array()) return std::nullopt;
            if (KivoraResponseUnpacker::statusValue(&envelope) < 0) return std::nullopt;
        }
        KivoraResponseUnpacker unpacker;
        if (!unpacker.passes(rules.status, &envelope)) return std::nullopt;
    } else if (!key.empty() || !envelope.is_array()) {
        return std::nullopt;
    }
    const json* list = find(envelope, key);
    if (!list) {
        if (rules.missingIsEmpty) return std::size_t{0};
        return std::nullopt;
    }
    // A list that is there but null is no list of any length.
    if (!list->is_array() || list->size() > rules.most) return std::nullopt;
    std::size_t taken = 0;
    for (const json& element : *list)
        if (each(element)) ++taken;
    if (taken == 0 && !list->empty()) return std::nullopt;
    return taken;
}

bool ListReply::numbered(const json& element, const char* idKey) { return kv::numberedRow(element, idKey); }

std::string ListReply::message(const std::string& text, StatusTest test) {
    return KivoraResponseUnpacker::refusalText(text, test);
}

std::string ListReply::message(const json* reply, StatusTest test) {
    return KivoraResponseUnpacker::refusalText(reply, test);
}
