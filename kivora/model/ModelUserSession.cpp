// The stored session of ModelUser: plain fields as JSON text under "user" in the key-value store,
// the password and tokens in the secure credential store, one item per field.
#include <memory>

#include "base/Log.h"
#include "base/UserDefaults.h"
#include "kit/CredentialStore.h"
#include "kit/Services.h"
#include "kivora/model/ModelUser.h"

namespace {

constexpr const char* kUserKey = "user";
constexpr const char* kSecretService = "com.kivora.client.session";

}  // namespace

std::shared_ptr<ModelUser> ModelUser::shareUser() {
    const std::string stored = base::UserDefaults::standard().stringForKey(kUserKey);
    auto user = stored.empty() ? nullptr : ModelUser::objectFromJSON(stored);
    if (!user) return std::make_shared<ModelUser>();
    kit::CredentialStore& secrets = kit::Services::credentials();
    for (const auto& field : secretFields()) {
        // The secure store alone decides; a missing item leaves the field empty.
        std::optional<std::string> value = secrets.read(kSecretService, field.name);
        (*user).*(field.member) = value.value_or(std::string());
    }
    return user;
}

void ModelUser::save() const {
    base::UserDefaults& store = base::UserDefaults::standard();
    store.setString(kUserKey, storedJSONString());
    kit::CredentialStore& secrets = kit::Services::credentials();
    for (const auto& field : secretFields()) {
        const std::string& value = this->*(field.member);
        if (value.empty()) {
            secrets.remove(kSecretService, field.name);
        } else if (!secrets.set(kSecretService, field.name, value)) {
            base::log::warning(std::string("could not keep the session's ") + field.name);
        }
    }
    store.synchronize();
}

void ModelUser::clear() {
    base::UserDefaults& store = base::UserDefaults::standard();
    store.removeObjectForKey(kUserKey);
    // The main-team roles belong to the user who leaves; the next one must not inherit them.
    store.removeObjectForKey("isCaptain");
    store.removeObjectForKey("isAdmin");
    kit::CredentialStore& secrets = kit::Services::credentials();
    for (const auto& field : secretFields()) secrets.remove(kSecretService, field.name);
    store.synchronize();
}
