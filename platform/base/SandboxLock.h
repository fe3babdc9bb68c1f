#pragma once
// One running app to a sandbox: a second one on the same folder would write the same stores
// under the first one's feet. The lock is a file in the sandbox held with an advisory lock for as
// long as this object lives; the system lets it go when the process ends, however it ends.
#include <filesystem>
#include <memory>
#include <string>

namespace base {

class SandboxLock {
public:
    // The lock on `home`, or none with the reason in `error` (another app holds it, naming its
    // process when it wrote it down, or the file cannot be made).
    static std::unique_ptr<SandboxLock> take(const std::filesystem::path& home, std::string& error);
    ~SandboxLock();
    SandboxLock(const SandboxLock&) = delete;
    SandboxLock& operator=(const SandboxLock&) = delete;

    static constexpr const char* kFileName = ".running";

private:
    explicit SandboxLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace base
