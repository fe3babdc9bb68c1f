/*
 * Keeps an ordered, mutex-guarded list of service calls and renders single calls as text. Readers
 * get copies, so they can go through a result while other threads keep recording. The text form
 * replaces the values of listed field names with a mask, while the stored arguments stay
 * unchanged.
 */
#include "kit/CallLog.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace kit {

namespace {

// Recurses through lists and dictionaries. An output longer than its opening bracket means an item
// has been written, so a comma comes first. Binary data shows only its length.
std::string valueText(const base::Value& v) {
    switch (v.type()) {
        case base::Value::Type::List: {
            std::string out = "[";
            for (const auto& item : *v.list()) out += (out.size() > 1 ? ", " : "") + valueText(item);
            return out + "]";
        }
        case base::Value::Type::Dictionary: {
            std::string out = "{";
            for (const auto& [k, item] : *v.dictionary())
                out += (out.size() > 1 ? ", " : "") + k + ": " + valueText(item);
            return out + "}";
        }
        case base::Value::Type::Data: return "<" + std::to_string(v.asData().size()) + " bytes>";
        default: return v.asString();
    }
}

}  // namespace

bool CallLog::isSecretField(const std::string& name) {
    // Whole names are compared, case included. A new field to be masked has to be added here and
    // the array size raised with it.
    static constexpr std::array<std::string_view, 7> secret{
        "key", "appKey", "appSecret", "secret", "accessToken", "code", "deviceToken"};
    return std::find(secret.begin(), secret.end(), name) != secret.end();
}

// One appKey argument to registerApp of wechat gives "wechat.registerApp {appKey: ***}"; no
// arguments give empty braces.
std::string Call::text() const {
    std::string out = service + "." + operation + " {";
    bool first = true;
    for (const auto& [name, value] : args) {
        out += (first ? "" : ", ") + name + ": " + (CallLog::isSecretField(name) ? "***" : valueText(value));
        first = false;
    }
    return out + "}";
}

void CallLog::record(std::string service, std::string operation, base::Dictionary args) {
    std::lock_guard lock(mutex_);
    calls_.push_back({std::move(service), std::move(operation), std::move(args)});
}

std::vector<Call> CallLog::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<Call> CallLog::calls(const std::string& service, const std::string& operation) const {
    std::lock_guard lock(mutex_);
    std::vector<Call> out;
    for (const auto& c : calls_)
        if (c.service == service && (operation.empty() || c.operation == operation)) out.push_back(c);
    return out;
}

std::size_t CallLog::count(const std::string& service, const std::string& operation) const {
    // Takes no lock itself: calls() locks the mutex, and a std::mutex must not be locked twice by
    // the same thread. The same holds for last().
    return calls(service, operation).size();
}

Call CallLog::last(const std::string& service, const std::string& operation) const {
    auto matching = calls(service, operation);
    return matching.empty() ? Call{} : matching.back();
}

void CallLog::clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

}  // namespace kit
