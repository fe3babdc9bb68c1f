#pragma once
// The app's sandbox: Documents/, Library/Caches/, Library/Preferences/ and tmp/ under one home
// folder (KIVORA_HOME, or a folder under the user's data directory).
#include <filesystem>
#include <string>

namespace base {

class Sandbox {
public:
    static std::filesystem::path home();
    static std::filesystem::path documents();
    static std::filesystem::path caches();
    static std::filesystem::path preferences();
    static std::filesystem::path tmp();
    // Moves the sandbox (tests give each case a fresh one); creates the folders.
    static void setHome(const std::filesystem::path& home);
    // Counts the moves, so a reader can keep a path built under the home until the next one.
    static unsigned generation();
};

// The application bundle: resources from the assets folder and the bundle's info.
class Bundle {
public:
    // KIVORA_ASSETS_DIR, else the source tree's assets/ folder.
    static std::filesystem::path resourceDirectory();
    // The path of a bundled resource, or an empty path when there is none.
    static std::filesystem::path pathForResource(const std::string& name, const std::string& extension = "");
    // Bundle info: "CFBundleShortVersionString" and "CFBundleVersion"; empty for other keys.
    static std::string infoValue(const std::string& key);
    static std::string shortVersion();
};

}  // namespace base
