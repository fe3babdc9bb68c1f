#include "base/SandboxLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace base {

std::unique_ptr<SandboxLock> SandboxLock::take(const std::filesystem::path& home, std::string& error) {
    const std::filesystem::path file = home / kFileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot make " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        char holder[32] = {};
        const ssize_t n = ::pread(fd, holder, sizeof holder - 1, 0);
        std::string pid = n > 0 ? std::string(holder, static_cast<std::size_t>(n)) : std::string();
        while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
        ::close(fd);
        error = "another app is running on the sandbox " + home.string() +
                (pid.empty() ? std::string() : " (process " + pid + ")") + "; close it first or use another sandbox";
        return nullptr;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) (void)::pwrite(fd, pid.data(), pid.size(), 0);
    return std::unique_ptr<SandboxLock>(new SandboxLock(fd));
}

SandboxLock::~SandboxLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace base
