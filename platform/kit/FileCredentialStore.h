#pragma once
// The credential store in one file of the sandbox that only the user can read: the file is
// created with mode 0600 in a folder of mode 0700, and every change is written to a fresh
// temporary file renamed over the old one, so a crash leaves the old or the new items, never a
// mix. Thread-safe; nothing of it reaches a log.
#include <filesystem>

#include "kit/CredentialStore.h"

namespace kit {

class FileCredentialStore : public CredentialStore {
public:
    // An empty folder means <sandbox>/Library/Keychain, looked up on every call so a moved
    // sandbox is followed.
    explicit FileCredentialStore(std::filesystem::path folder = {});

    bool set(const std::string& service, const std::string& account, const std::string& secret) override;
    std::optional<std::string> read(const std::string& service, const std::string& account) const override;
    bool remove(const std::string& service, const std::string& account) override;

    std::filesystem::path folder() const;
    std::filesystem::path file() const;

private:
    std::filesystem::path folder_;
};

}  // namespace kit
