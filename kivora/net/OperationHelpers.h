#pragma once
// Small pieces the operation families share (used by their sources only).
#include <cstdint>
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "kivora/net/KivoraRequestFrame.h"

namespace operation {

inline const nlohmann::json* memberOf(const nlohmann::json* object, const char* key) {
    if (!object || !object->is_object()) return nullptr;
    auto it = object->find(key);
    return it == object->end() ? nullptr : &*it;
}

// checkNullAndNil as text; a list or an object has none.
inline std::string textOf(const nlohmann::json* value) {
    nlohmann::json t = KivoraResponseUnpacker::checkNullAndNil(value);
    return t.is_string() ? t.get<std::string>() : std::string();
}

// An action whose refusal text is returned only, never put into requestFailMsg.
inline std::string returnedOnly(KivoraRequestFrame& frame, bool replied, StatusTest test, FailureRule rule) {
    if (!replied) return frame.requestFailMsg;
    return frame.reponseUnpacker.unpackAction(frame.receivedDataString, test, rule);
}

// The frame's rule for a result that is not the success code: empty keeps requestFailMsg,
// anything else becomes it.
inline std::string keptOrRecorded(KivoraRequestFrame& frame, const std::string& r, const std::string& success = "0") {
    if (r == success) return r;
    if (!r.empty()) frame.requestFailMsg = r;
    return KivoraResponseUnpacker::refusalAnswer(frame.requestFailMsg, success);
}

// Whether every id a change request puts in its path names a record (a whole number above zero):
// no request goes out for record 0.
inline bool namesRecords(std::initializer_list<std::int64_t> ids) {
    for (std::int64_t id : ids)
        if (id <= 0) return false;
    return true;
}
// The same of an id the caller holds as decimal text.
inline std::int64_t idOfText(const std::string& text) {
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stoll(text);
}

}  // namespace operation
