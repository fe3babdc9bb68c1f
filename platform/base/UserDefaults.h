#pragma once
// The app's key-value store. Values keep their type (text, integer, real, boolean, data, date,
// list, dictionary) and read back with the platform's conversions. The store lives in the
// sandbox's Library/Preferences/ as an XML property list; every change is written through a
// temporary file and a rename, so a crash never leaves a half-written file. Safe from any thread.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>

#include "base/Value.h"

namespace base {

class UserDefaults {
public:
    static constexpr const char* kFileName = "com.kivora.client.plist";

    // The store of the current sandbox; loaded on first use and again when the sandbox moves.
    static UserDefaults& standard();
    // Forgets what is in memory so the next use reloads from disk, as after a restart.
    static void resetStandardForTesting();

    // A null value for a missing key.
    Value objectForKey(const std::string& key) const;
    std::string stringForKey(const std::string& key) const;
    std::int64_t integerForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;
    bool boolForKey(const std::string& key) const;
    Bytes dataForKey(const std::string& key) const;
    Date dateForKey(const std::string& key) const;
    List arrayForKey(const std::string& key) const;
    Dictionary dictionaryForKey(const std::string& key) const;

    // A null value removes the key. A value a property list cannot hold (a null inside a list
    // or dictionary) is refused with a warning and the old value stays.
    void setObject(const std::string& key, const Value& value);
    void setString(const std::string& key, const std::string& value) { setObject(key, value); }
    void setInteger(const std::string& key, std::int64_t value) { setObject(key, Value(static_cast<long long>(value))); }
    void setDouble(const std::string& key, double value) { setObject(key, value); }
    void setBool(const std::string& key, bool value) { setObject(key, value); }
    void setData(const std::string& key, const Bytes& value) { setObject(key, value); }
    void setDate(const std::string& key, Date value) { setObject(key, value); }
    void removeObjectForKey(const std::string& key);

    // Writes now if an earlier write failed; true when the file holds every value.
    bool synchronize();

    // The file the store of the current sandbox lives in.
    static std::filesystem::path filePath();

private:
    UserDefaults() = default;
    void loadIfNeeded() const;
    bool persist(const std::string& serialized);

    mutable std::mutex mutex_;
    mutable bool loaded_ = false;
    mutable bool dirty_ = false;
    mutable std::filesystem::path path_;
    mutable unsigned homeGeneration_ = 0;  // of the sandbox home path_ was built under
    mutable Dictionary values_;
};

}  // namespace base
