#pragma once
// Secrets (passwords, tokens) kept for the app alone, one item per service and account.
#include <optional>
#include <string>

namespace kit {

class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    // Adds or replaces the item; false when it could not be stored.
    virtual bool set(const std::string& service, const std::string& account, const std::string& secret) = 0;
    virtual std::optional<std::string> read(const std::string& service, const std::string& account) const = 0;
    // True when an item was there and is gone.
    virtual bool remove(const std::string& service, const std::string& account) = 0;
};

}  // namespace kit
