/*
 * Damages a server's replies in one chosen way, repeatably for a given seed. parse() turns an
 * option text into a mangler or an error message; apply() then passes each reply whose request
 * qualifies to change(), notes the damage on the reply and counts it. The kinds that alter values
 * parse the body, edit the tree through walk() and write it back, others overwrite or cut the
 * body, and the remaining ones only set a field that tells the sender how to deliver it. The
 * random choices depend on the seed, the path and how often that path was changed before.
 */
#include "ReplyMangler.h"

#include <functional>
#include <random>

#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;
using Kind = ReplyMangler::Kind;

struct Named {
    const char* name;
    Kind kind;
};

// Shared by parse(), kindNames() and the constructor, so a kind needs its entry here to be
// selectable, listed and named in a reply's note.
const Named kinds[] = {
    {"null-values", Kind::NullValues}, {"drop-keys", Kind::DropKeys},   {"wrong-types", Kind::WrongTypes},
    {"truncate", Kind::Truncate},      {"not-json", Kind::NotJson},     {"html-500", Kind::Html500},
    {"empty", Kind::Empty},            {"deep", Kind::Deep},            {"huge-text", Kind::HugeText},
    {"close-mid-body", Kind::CloseMidBody}, {"delay", Kind::Delay},     {"never", Kind::Never},
};

// Every value below `value`, each visited before what it holds; `visit` may replace it, and what
// it put there is not visited.
void walk(json& value, const std::function<bool(json&)>& visit) {
    // An explicit stack instead of recursion, so deep nesting does not use up the call stack. The
    // top value itself is not passed to `visit`; a true result means the child was dealt with and
    // is not entered.
    std::vector<json*> todo{&value};
    while (!todo.empty()) {
        json* v = todo.back();
        todo.pop_back();
        std::vector<json*> inside;
        if (v->is_object())
            for (auto& [key, child] : v->items()) inside.push_back(&child);
        else if (v->is_array())
            for (auto& child : *v) inside.push_back(&child);
        for (json* child : inside)
            if (!visit(*child)) todo.push_back(child);
    }
}

// The result has a different JSON type from the input: 12 becomes "12", true becomes "true", null
// becomes 0 and a string becomes 7.
json otherType(const json& value) {
    switch (value.type()) {
        case json::value_t::string: return 7;
        case json::value_t::boolean: return value.get<bool>() ? "true" : "false";
        case json::value_t::object: return json::array({"x"});
        case json::value_t::array: return json::object({{"x", 1}});
        case json::value_t::null: return 0;
        default: return value.dump();  // a number as its text
    }
}

std::string deepArray() {
    return std::string(ReplyMangler::kDeepLevels, '[') + std::string(ReplyMangler::kDeepLevels, ']');
}

}  // namespace

std::string ReplyMangler::kindNames() {
    std::string names;
    for (const auto& k : kinds) names += std::string(names.empty() ? "" : ", ") + k.name + (k.kind == Kind::Delay ? ":MS" : "");
    return names;
}

// The form is name[:pattern], or delay:MS[:pattern]. Only the first colon ends the name, so a
// pattern may hold colons of its own. "delay:3000:tweet" gives the name "delay", then 3000 ms and
// the pattern "tweet".
std::unique_ptr<ReplyMangler> ReplyMangler::parse(const std::string& option, std::uint64_t seed, std::string& error) {
    const auto colon = option.find(':');
    const std::string name = option.substr(0, colon);
    std::string rest = colon == std::string::npos ? std::string() : option.substr(colon + 1);
    const auto* found = std::find_if(std::begin(kinds), std::end(kinds), [&](const Named& k) { return name == k.name; });
    if (found == std::end(kinds)) {
        error = "--mangle wants one of " + kindNames() + ", not " + option;
        return nullptr;
    }
    int delayMs = 0;
    if (found->kind == Kind::Delay) {
        const auto end = rest.find(':');
        const std::string ms = rest.substr(0, end);
        char* stop = nullptr;
        // An empty number becomes -1, which the range check rejects before `stop`, still null in
        // that case, would be read. The check on `*stop` refuses trailing text such as "30x".
        const long value = ms.empty() ? -1 : std::strtol(ms.c_str(), &stop, 10);
        if (value <= 0 || value > 600000 || *stop != '\0') {
            error = "--mangle delay wants the milliseconds (1 to 600000), as delay:3000, not " + option;
            return nullptr;
        }
        delayMs = static_cast<int>(value);
        rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
    }
    // The constructor compiles the pattern, so a malformed one surfaces here as an exception and
    // is turned into an error message.
    try {
        return std::make_unique<ReplyMangler>(found->kind, rest, seed, delayMs);
    } catch (const std::regex_error& e) {
        error = "--mangle: the path pattern " + rest + " does not compile: " + e.what();
        return nullptr;
    }
}

// regex_ is built from the member pattern_, since the parameter has been moved from by then;
// pattern_ must therefore be declared before regex_.
ReplyMangler::ReplyMangler(Kind kind, std::string pattern, std::uint64_t seed, int delayMs)
    : kind_(kind), pattern_(std::move(pattern)), regex_(pattern_), seed_(seed), delayMs_(delayMs) {
    for (const auto& k : kinds)
        if (k.kind == kind) option_ = k.name;
    if (kind == Kind::Delay) option_ += ":" + std::to_string(delayMs);
}

// Only requests that carry a non-empty login_token qualify. The pattern may match anywhere in the
// path, and an empty one accepts every path.
bool ReplyMangler::touches(const RecordedRequest& request) const {
    const auto session = request.params.find("login_token");
    if (session == request.params.end() || session->second.empty()) return false;
    return pattern_.empty() || std::regex_search(request.path, regex_);
}

void ReplyMangler::apply(const RecordedRequest& request, OutgoingReply& reply) {
    if (!touches(request)) return;
    change(request.path, reply);
    reply.note = "mangled: " + option_;
    ++count_;
}

void ReplyMangler::change(const std::string& path, OutgoingReply& reply) {
    std::uint64_t nth = 0;
    {
        // The lock covers just the per-path counter; the rest of the work uses locals and the
        // caller's reply.
        std::lock_guard lock(mutex_);
        nth = perPath_[path]++;
    }
    // Each path has its own sequence, so the order in which requests for different paths arrive
    // does not alter the damage. The counter term makes a repeated request for one path draw
    // differently from the time before.
    std::mt19937_64 random(seed_ ^ std::hash<std::string>{}(path) ^ (nth * 0x9E3779B97F4A7C15ull));
    auto half = [&random] { return random() % 2 == 0; };
    auto changeJson = [&](const std::function<void(json&)>& how) {
        auto value = json::parse(reply.body, nullptr, false);
        if (value.is_discarded()) return;  // not JSON to begin with: sent as it is
        how(value);
        // Invalid UTF-8 in a text is replaced, where the default handler would throw.
        reply.body = value.dump(-1, ' ', false, json::error_handler_t::replace);
    };
    switch (kind_) {
        case Kind::NullValues:
            changeJson([&](json& v) {
                walk(v, [&](json& child) {
                    if (!half()) return false;
                    child = nullptr;
                    return true;
                });
            });
            break;
        case Kind::DropKeys:
            changeJson([&](json& v) {
                // Keys of each object chosen before its children are visited.
                std::vector<json*> objects;
                // Returning false makes the walk go on into each child, so `objects` ends up with
                // outer objects ahead of those inside them.
                walk(v, [&](json& child) {
                    if (child.is_object()) objects.push_back(&child);
                    return false;
                });
                auto drop = [&](json& object) {
                    // Names are gathered first because erasing during the iteration would
                    // invalidate it.
                    std::vector<std::string> gone;
                    for (auto& [key, child] : object.items())
                        if (half()) gone.push_back(key);
                    for (const auto& key : gone) object.erase(key);
                };
                // Innermost first, so no pointer outlives the object holding it.
                for (auto it = objects.rbegin(); it != objects.rend(); ++it) drop(**it);
                // The walk does not visit the top value, so its own keys are dropped separately,
                // and last, once the pointers into it are no longer needed.
                if (v.is_object()) drop(v);
            });
            break;
        case Kind::WrongTypes:
            changeJson([&](json& v) {
                walk(v, [&](json& child) {
                    if (!half()) return false;
                    child = otherType(child);
                    return true;
                });
            });
            break;
        case Kind::Truncate:
            // The new length is below the old one, so at least one byte goes: a 10-byte body keeps
            // 0 to 9. The check for an empty body avoids a remainder by zero.
            if (!reply.body.empty()) reply.body.resize(random() % reply.body.size());
            break;
        case Kind::NotJson:
            reply.body = "Service temporarily unavailable";
            reply.contentType = "text/plain";
            break;
        case Kind::Html500:
            reply.status = 500;
            reply.body = "<html><head><title>500 Internal Server Error</title></head><body><h1>Internal Server "
                         "Error</h1></body></html>";
            reply.contentType = "text/html";
            break;
        case Kind::Empty: reply.body.clear(); break;
        case Kind::Deep: {
            // An envelope keeps its status and message, so the nesting is met where the data is read.
            const auto value = json::parse(reply.body, nullptr, false);
            // A body that is a list, a plain value or not JSON has no envelope to keep and is
            // replaced whole.
            if (!value.is_object()) {
                reply.body = deepArray();
                break;
            }
            std::string body = "{";
            for (const auto& [key, child] : value.items()) {
                if (body.size() > 1) body += ',';
                // {"status":0,"data":{}} keeps its status while data becomes the nested array.
                // Dumping the key as JSON escapes quotes and the like in it.
                body += json(key).dump() + ":" + (key == "status" || key == "msg" ? child.dump(-1, ' ', false, json::error_handler_t::replace) : deepArray());
            }
            reply.body = body + "}";
            break;
        }
        case Kind::HugeText:
            changeJson([&](json& v) {
                std::string text;
                // The limit counts characters, and each takes three bytes in UTF-8, so a text is
                // three times kHugeTextLength in bytes.
                for (std::size_t i = 0; i < kHugeTextLength; ++i) text += "长";
                walk(v, [&](json& child) {
                    if (child.is_string()) child = text;
                    return false;
                });
            });
            break;
        // This kind and the two below leave the body as it is and only mark the reply.
        case Kind::CloseMidBody: reply.cutMidBody = true; break;
        case Kind::Delay: reply.delayMs = delayMs_; break;
        case Kind::Never: reply.never = true; break;
    }
}
