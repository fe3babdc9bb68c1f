/*
 * Turns a history record into its dictionary and back, and orders records newest first. Times stay
 * text and are parsed only when two records are compared, so a time that does not parse still
 * survives the round trip unchanged.
 */
#include "kivora/pitch/KRFeild.h"

#include "base/DateFormatter.h"

namespace {

std::optional<std::string> textAt(const base::Dictionary& d, const char* key) {
    auto it = d.find(key);
    if (it == d.end() || it->second.type() != base::Value::Type::Text) return std::nullopt;
    return it->second.asString();
}

std::optional<base::Date> timeOf(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return base::DateFormatter("yyyy-MM-dd HH:mm:ss").parse(*text);
}

}  // namespace

KRFeild KRFeild::initWithData(const base::Dictionary& d) {
    return {textAt(d, kIdKey), textAt(d, kNameKey), textAt(d, kTimeKey)};
}

base::Dictionary KRFeild::toDictionary() const {
    base::Dictionary d;
    if (feildID) d[kIdKey] = *feildID;
    if (feildName) d[kNameKey] = *feildName;
    if (lastGameTime) d[kTimeKey] = *lastGameTime;
    return d;
}

std::weak_ordering KRFeild::compareWithLastGameTime(const KRFeild& other) const {
    const auto mine = timeOf(lastGameTime), theirs = timeOf(other.lastGameTime);
    if (!mine && !theirs) return std::weak_ordering::equivalent;
    if (!theirs) return std::weak_ordering::less;
    if (!mine) return std::weak_ordering::greater;
    // The operands are swapped: mine of 2016 against theirs of 2015 gives less, so the newer
    // record sorts first.
    return *theirs <=> *mine;
}
