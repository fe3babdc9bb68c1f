/*
 * Keeps the credentials in one JSON file that is read on each call and rewritten whole for each
 * change. set and remove pass through loadForChange, alter the map and hand it to save; read loads
 * the file and looks up one key. Nothing is cached between calls, so stores on the same folder see
 * each other's changes. Each operation holds the shared lock from preparing the folder to its end,
 * because that preparation deletes temporary files and would otherwise remove one still being
 * written.
 */
#include "kit/FileCredentialStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "base/Log.h"
#include "base/PropertyList.h"
#include "base/Sandbox.h"
#include "kit/CallLog.h"
#include "kit/Services.h"

namespace kit {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using Items = std::map<std::pair<std::string, std::string>, std::string>;

constexpr mode_t kFolderMode = 0700;
constexpr const char* kFileName = "items.json";
// save names its temporary files with this prefix and prepareFolder deletes leftovers by it, so
// both must use the same one.
constexpr const char* kTemporaryPrefix = ".items-";

// One lock for every instance: two stores on the same folder must not interleave their writes.
std::mutex& storeMutex() {
    static std::mutex m;
    return m;
}

// Secrets are bytes; base64 keeps the file valid JSON whatever they hold.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// bits is the number of pending bits minus 6, so a character is due whenever it reaches 0. For "A"
// (65), bits goes from -6 to 2 and 65 >> 2 = 16 gives 'Q'; the two bits left over, filled up with
// zeros, give 16 again, and padding makes "QQ==".
std::string encode(const std::string& in) {
    std::string out;
    unsigned value = 0;
    int bits = -6;
    for (unsigned char c : in) {
        value = (value << 8) | c;
        for (bits += 8; bits >= 0; bits -= 6) out.push_back(kAlphabet[(value >> bits) & 0x3F]);
    }
    if (bits > -6) out.push_back(kAlphabet[((value << 8) >> (bits + 8)) & 0x3F]);
    while (out.size() % 4) out.push_back('=');
    return out;
}

// The reverse, with bits as the pending count minus 8. For "QQ==" the two 16s make 16 * 64 + 16 =
// 1040 with bits at 4, and 1040 >> 4 = 65 is "A"; the '=' then ends the loop.
std::optional<std::string> decode(const std::string& in) {
    std::string out;
    unsigned value = 0;
    int bits = -8;
    for (char c : in) {
        if (c == '=') break;
        // Searches exactly 64 characters, so the array's terminating null cannot match a zero byte
        // in the input.
        const char* at = std::char_traits<char>::find(kAlphabet, 64, c);
        if (!at) return std::nullopt;
        value = (value << 6) | static_cast<unsigned>(at - kAlphabet);
        if ((bits += 6) >= 0) {
            out.push_back(static_cast<char>((value >> bits) & 0xFF));
            bits -= 8;
        }
    }
    return out;
}

// Makes the folder (0700) and narrows a file or folder someone widened; false if unusable.
bool prepareFolder(const fs::path& folder) {
    std::error_code ec;
    // The error is not checked, because a missing parent makes the mkdir below fail.
    fs::create_directories(folder.parent_path(), ec);
    // mkdir sets the mode at creation, so the folder is never open to others for a moment. EEXIST
    // passes for now; the next check decides whether what is there will do.
    if (::mkdir(folder.c_str(), kFolderMode) != 0 && errno != EEXIST) return false;
    struct stat st {};
    // lstat does not follow links, so a symbolic link in place of the folder is refused.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if ((st.st_mode & 07777) != kFolderMode && ::chmod(folder.c_str(), kFolderMode) != 0) return false;
    fs::path file = folder / kFileName;
    // Any permission for group or others triggers this: 0644 & 077 is 044, so the file goes to
    // 0600.
    if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077)) ::chmod(file.c_str(), 0600);
    // Every write happens under the store's lock, held here: a temporary file now is from a
    // write that was killed, and it holds secrets.
    base::removeStaleTemporaryFiles(folder, kTemporaryPrefix);
    return true;
}

enum class Loaded { Ok, Missing, Damaged };

// Damaged means the text does not parse or has no "items" array. A single malformed entry is
// skipped instead, and the others still load.
Loaded load(const fs::path& file, Items& items) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Loaded::Missing;
    json j = json::parse(in, nullptr, false);
    auto list = j.is_object() ? j.find("items") : j.end();
    if (!j.is_object() || list == j.end() || !list->is_array()) return Loaded::Damaged;
    for (const auto& item : *list) {
        if (!item.is_object()) continue;
        auto service = item.find("service"), account = item.find("account"), secret = item.find("secret");
        if (service == item.end() || account == item.end() || secret == item.end() || !service->is_string() ||
            !account->is_string() || !secret->is_string())
            continue;
        if (auto value = decode(secret->get<std::string>()))
            items[{service->get<std::string>(), account->get<std::string>()}] = std::move(*value);
    }
    return Loaded::Ok;
}

// write may take fewer bytes than offered, so the loop goes on from done: if 4096 of 10000 are
// taken, the next call offers 5904. An interrupted call is retried; a result of 0 counts as
// failure, so the loop cannot spin.
bool writeAll(int fd, const std::string& data) {
    for (std::size_t done = 0; done < data.size();) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool save(const fs::path& folder, const Items& items) {
    json list = json::array();
    for (const auto& [key, secret] : items)
        list.push_back({{"service", key.first}, {"account", key.second}, {"secret", encode(secret)}});
    std::string data = json{{"version", 1}, {"items", list}}.dump(2);

    // mkstemp creates the file with mode 0600, so the secrets are never readable by others.
    std::string temp = (folder / (std::string(kTemporaryPrefix) + "XXXXXX")).string();
    // Replaces the six X's in place, so temp then holds the real name. The file sits in the
    // destination folder because rename cannot cross file systems.
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    // The contents must reach the disk before the rename, or a crash could leave the final name on
    // an incomplete file.
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    // close stands first so that it runs even when the write has already failed.
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(temp.c_str(), (folder / kFileName).c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Syncing the folder makes the rename itself durable. A failure here is not reported, as the
    // new file is already in place.
    if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// Reads the items for a change; a damaged file is moved aside rather than overwritten.
bool loadForChange(const fs::path& folder, Items& items) {
    if (!prepareFolder(folder)) return false;
    fs::path file = folder / kFileName;
    if (load(file, items) == Loaded::Damaged) {
        base::log::warning("credential store: unreadable item file kept aside");
        std::error_code ec;
        fs::rename(file, folder / "items.damaged.json", ec);
        // If the damaged file cannot be moved, the change is refused, since saving would overwrite
        // it.
        if (ec) return false;
        items.clear();
    }
    return true;
}

void record(const char* operation, const std::string& service, const std::string& account) {
    // Which item was touched, never what it holds.
    Services::calls().record("credentials", operation, {{"service", service}, {"account", account}});
}

}  // namespace

FileCredentialStore::FileCredentialStore(fs::path folder) : folder_(std::move(folder)) {}

fs::path FileCredentialStore::folder() const {
    return folder_.empty() ? base::Sandbox::home() / "Library" / "Keychain" : folder_;
}

fs::path FileCredentialStore::file() const { return folder() / kFileName; }

bool FileCredentialStore::set(const std::string& service, const std::string& account, const std::string& secret) {
    // Recorded before the work starts, so the log counts attempts, including those that fail.
    record("set", service, account);
    std::lock_guard lock(storeMutex());
    // Resolved once, so loading and saving use the same folder even if the sandbox moves in
    // between.
    fs::path dir = folder();
    Items items;
    if (!loadForChange(dir, items)) return false;
    items[{service, account}] = secret;
    if (!save(dir, items)) {
        base::log::warning("credential store: an item could not be written");
        return false;
    }
    return true;
}

std::optional<std::string> FileCredentialStore::read(const std::string& service, const std::string& account) const {
    record("read", service, account);
    std::lock_guard lock(storeMutex());
    fs::path dir = folder();
    prepareFolder(dir);
    Items items;
    // Missing and damaged files look like an absent item to the caller. Reading does not move a
    // damaged file aside; that waits for the next change.
    if (load(dir / kFileName, items) != Loaded::Ok) return std::nullopt;
    auto it = items.find({service, account});
    if (it == items.end()) return std::nullopt;
    return it->second;
}

bool FileCredentialStore::remove(const std::string& service, const std::string& account) {
    record("remove", service, account);
    std::lock_guard lock(storeMutex());
    fs::path dir = folder();
    Items items;
    // When nothing was erased the file is not rewritten.
    if (!loadForChange(dir, items) || items.erase({service, account}) == 0) return false;
    return save(dir, items);
}

}  // namespace kit
