#include "base/Sandbox.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "BuildConfig.h"

namespace base {

namespace fs = std::filesystem;

namespace {

std::mutex& homeMutex() {
    static std::mutex m;
    return m;
}

fs::path& homeSlot() {
    static fs::path h;
    return h;
}

std::atomic<unsigned> homeMoves{0};

void createFolders(const fs::path& home) {
    std::error_code ec;
    for (const char* sub : {"Documents", "Library/Caches", "Library/Preferences", "tmp"})
        fs::create_directories(home / sub, ec);
}

fs::path defaultHome() {
    if (const char* h = std::getenv("KIVORA_HOME"); h && *h) return h;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "kivora";
    if (const char* user = std::getenv("HOME"); user && *user) return fs::path(user) / ".local/share/kivora";
    return fs::temp_directory_path() / "kivora-home";
}

}  // namespace

fs::path Sandbox::home() {
    std::lock_guard lock(homeMutex());
    if (homeSlot().empty()) {
        homeSlot() = defaultHome();
        createFolders(homeSlot());
    }
    return homeSlot();
}

fs::path Sandbox::documents() { return home() / "Documents"; }
fs::path Sandbox::caches() { return home() / "Library" / "Caches"; }
fs::path Sandbox::preferences() { return home() / "Library" / "Preferences"; }
fs::path Sandbox::tmp() { return home() / "tmp"; }

void Sandbox::setHome(const fs::path& home) {
    std::lock_guard lock(homeMutex());
    homeSlot() = home;
    createFolders(home);
    homeMoves.fetch_add(1, std::memory_order_release);
}

unsigned Sandbox::generation() { return homeMoves.load(std::memory_order_acquire); }

fs::path Bundle::resourceDirectory() {
    if (const char* d = std::getenv("KIVORA_ASSETS_DIR"); d && *d) return d;
    return fs::path(KIVORA_BUILD_SOURCE_DIR) / "assets";
}

fs::path Bundle::pathForResource(const std::string& name, const std::string& extension) {
    if (name.empty() || name.find("..") != std::string::npos) return {};
    fs::path p = resourceDirectory() / (extension.empty() ? name : name + "." + extension);
    std::error_code ec;
    return fs::is_regular_file(p, ec) ? p : fs::path{};
}

std::string Bundle::infoValue(const std::string& key) {
    if (key == "CFBundleShortVersionString" || key == "CFBundleVersion") return KIVORA_BUILD_APP_VERSION;
    return {};
}

std::string Bundle::shortVersion() { return infoValue("CFBundleShortVersionString"); }

}  // namespace base
