/*
 * Gathers the settings file, the user record unpacked from its JSON text, and the secrets of the
 * shared user into one flat object, and writes two such snapshots to a file.
 */
#include "StoredState.h"

#include <fstream>

#include "base/Json.h"
#include "base/PropertyList.h"
#include "base/UserDefaults.h"
#include "kivora/common/Encrypto.h"
#include "kivora/model/ModelUser.h"

using json = nlohmann::json;

namespace {

// Invalid UTF-8 is replaced, where a strict dump would throw. Strings keep their quotes, so the
// text "1" and the number 1 stay different.
std::string text(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// Objects key by key ("a.b"), so a record inside a record is compared field by field too.
void flatten(const std::string& key, const json& value, json& into) {
    // An empty object has no fields to walk; kept as "{}", its key still shows in the snapshot.
    if (!value.is_object() || value.empty()) {
        into[key] = text(value);
        return;
    }
    for (const auto& [k, v] : value.items()) flatten(key + "." + k, v, into);
}

}  // namespace

json storedState() {
    json state = json::object();
    base::UserDefaults::standard().synchronize();
    if (const auto root = base::PropertyList::readFile(base::UserDefaults::filePath()); root && root->dictionary()) {
        for (const auto& [key, value] : *root->dictionary()) {
            const json v = base::jsonFromValue(value);
            // A "user" text that does not parse to an object stays one entry under "user".
            const auto user = key == "user" && v.is_string() ? base::parseJson(v.get<std::string>()) : std::nullopt;
            flatten(key, user && user->is_object() ? *user : v, state);
        }
    }
    const auto user = ModelUser::shareUser();
    for (const auto& field : ModelUser::secretFields()) {
        const std::string& secret = (*user).*(field.member);
        // An unset secret stays empty, not a digest of nothing.
        state[std::string("secret.") + field.name] = secret.empty() ? std::string() : "sha1:" + sha1(secret);
    }
    return state;
}

bool writeStoredStates(const std::filesystem::path& file, const json& before, const json& after) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << json{{"before", before}, {"after", after}}.dump(1);
    return static_cast<bool>(out);
}
