#include "FixtureCheck.h"

#include "base/Json.h"

namespace {

using json = nlohmann::json;

enum class Kind { Integer, Object, IntegerList };

struct Field {
    const char* name;
    Kind kind;
};

// Records of one list: the file itself (`list` empty) or a list member of an object file.
struct Rule {
    const char* file;
    const char* list;
    std::vector<Field> required;  // the first one is the record's id
};

const std::vector<Rule>& rules() {
    static const std::vector<Rule> table = {
        {"users.json", "", {{"usersId", Kind::Integer}}},
        {"teams.json", "", {{"teamId", Kind::Integer}, {"leader", Kind::Integer}, {"admins", Kind::IntegerList},
                            {"members", Kind::IntegerList}}},
        {"matches.json", "", {{"matchId", Kind::Integer}, {"teamA", Kind::Integer}, {"attendance", Kind::Object}}},
        {"pitches.json", "", {{"pitchId", Kind::Integer}}},
        {"locations.json", "", {{"locationId", Kind::Integer}}},
        {"tweets.json", "", {{"tId", Kind::Integer}}},
        {"messages.json", "", {{"messageId", Kind::Integer}}},
        {"finance.json", "teams", {{"teamId", Kind::Integer}}},
        {"photos.json", "", {{"tweetsId", Kind::Integer}, {"createUserId", Kind::Integer}}},
        {"championships.json", "", {{"championshipId", Kind::Integer}}},
        {"groups.json", "", {{"groupId", Kind::Integer}, {"teamId", Kind::Integer}, {"members", Kind::IntegerList}}},
    };
    return table;
}

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Integer: return "a whole number";
        case Kind::Object: return "an object";
        case Kind::IntegerList: return "a list of whole numbers";
    }
    return "";
}

const char* typeName(const json& value) {
    if (value.is_number_integer()) return "a whole number";
    if (value.is_number()) return "a number with a fraction or beyond 64 bits";
    if (value.is_string()) return "a text";
    if (value.is_boolean()) return "a flag";
    if (value.is_null()) return "null";
    if (value.is_array()) return "a list";
    return "an object";
}

bool fits(const json& value, Kind kind) {
    switch (kind) {
        case Kind::Integer: return value.is_number_integer();
        case Kind::Object: return value.is_object();
        case Kind::IntegerList:
            if (!value.is_array()) return false;
            for (const auto& v : value)
                if (!v.is_number_integer()) return false;
            return true;
    }
    return false;
}

// Empty when the record can be served, else what is wrong with it.
std::string problemOf(const json& record, const Rule& rule) {
    if (!record.is_object()) return std::string("is ") + typeName(record) + ", not an object";
    for (const Field& field : rule.required) {
        const auto it = record.find(field.name);
        if (it == record.end()) return std::string("\"") + field.name + "\" is missing";
        if (!fits(*it, field.kind))
            return std::string("\"") + field.name + "\" is " + typeName(*it) + ", not " + kindName(field.kind);
    }
    return {};
}

std::string recordName(const json& record, std::size_t index, const Rule& rule) {
    std::string name = "record " + std::to_string(index + 1);
    if (record.is_object()) {
        const auto it = record.find(rule.required.front().name);
        if (it != record.end() && it->is_number_integer())
            name += std::string(" (") + rule.required.front().name + " " + it->dump() + ")";
    }
    return name;
}

}  // namespace

bool FixtureCheck::wantsObject(const std::string& name) { return name == "app.json" || name == "finance.json"; }

std::vector<std::string> FixtureCheck::apply(const std::string& name, json& data) {
    std::vector<std::string> problems;
    for (const Rule& rule : rules()) {
        if (name != rule.file) continue;
        const bool member = *rule.list != '\0';
        const std::string where = member ? name + " \"" + rule.list + "\"" : name;
        json* list = &data;
        if (member) {
            if (!data.is_object() || !data.contains(rule.list)) continue;
            list = &data[rule.list];
        }
        if (!list->is_array()) {
            problems.push_back(where + ": is " + typeName(*list) + ", not a list; served as empty");
            *list = json::array();
            continue;
        }
        json kept = json::array();
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& record = (*list)[i];
            const std::string problem = problemOf(record, rule);
            if (problem.empty()) {
                kept.push_back(record);
                continue;
            }
            problems.push_back(where + " " + recordName(record, i, rule) + ": " + problem + "; left out");
        }
        *list = std::move(kept);
    }
    return problems;
}

std::optional<json> FixtureCheck::parse(const std::string& name, std::istream& in, std::string& problem) {
    bool tooDeep = false;
    const json::parser_callback_t depthCheck = [&tooDeep](int depth, json::parse_event_t, json&) {
        if (depth > base::kMaxJsonDepth) tooDeep = true;
        return !tooDeep;
    };
    json parsed = json::parse(in, depthCheck, false);
    if (tooDeep) {
        problem = name + ": nested deeper than " + std::to_string(base::kMaxJsonDepth) + " levels";
        return std::nullopt;
    }
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}
